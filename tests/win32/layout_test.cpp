// The main window's layout as the native windows show it, at the screen's DPI and, in a second
// program, at 144 dpi (ZELVANE_TEST_DPI): where the notebook holds its pages, that the whole
// window lies on the screen, that every font scales, and what the labels and group boxes draw.
#include <gtest/gtest.h>

#include "vcl/win32/native.h"
// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Unit1.h"
#include "vcl/forms.h"

namespace {

using vcl::NativeHandle;
using vcl::NativeScale;

// The window's rectangle in `ancestor`'s client area, in device pixels.
RECT PlaceIn(HWND hwnd, HWND ancestor) {
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  MapWindowPoints(nullptr, ancestor, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

std::string Show(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " to " + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

// Pixels read back from a device context, row by row.
struct Pixels {
  int Width = 0;
  int Height = 0;
  std::vector<COLORREF> Colors;
  COLORREF At(int x, int y) const {
    return Colors[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                  static_cast<std::size_t>(x)];
  }
};

// Reads `width` x `height` pixels of `dc` from its origin through a 32-bit bitmap; `draw`, when
// given, draws into a white bitmap of that size in place of the copy.
template <class Draw>
Pixels Capture(HDC dc, int width, int height, Draw&& draw) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HDC memory = CreateCompatibleDC(dc);
  const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  Pixels pixels{width, height, {}};
  if (memory == nullptr || bitmap == nullptr || bits == nullptr) {
    if (bitmap != nullptr) DeleteObject(bitmap);
    if (memory != nullptr) DeleteDC(memory);
    return pixels;
  }
  const HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
  draw(memory);
  GdiFlush();
  const auto* words = static_cast<const std::uint32_t*>(bits);
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
       ++i) {
    const std::uint32_t word = words[i];  // 0x00RRGGBB
    pixels.Colors.push_back(RGB((word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF));
  }
  SelectObject(memory, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);
  return pixels;
}

// What a window shows in its client area.
Pixels ClientPixels(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  const HDC dc = GetDC(hwnd);
  Pixels pixels = Capture(dc, client.right, client.bottom, [&](HDC memory) {
    BitBlt(memory, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
  });
  ReleaseDC(hwnd, dc);
  return pixels;
}

// `text` as the system draws it alone in `font`, black on white from the top left corner.
Pixels DrawnAlone(HFONT font, const std::wstring& text) {
  const HDC screen = GetDC(nullptr);
  const HGDIOBJ oldFont = SelectObject(screen, font);
  SIZE size{};
  GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(screen, oldFont);
  // Room on the right for a letter whose ink overhangs its advance.
  Pixels pixels = Capture(screen, size.cx + size.cy, size.cy, [&](HDC memory) {
    const RECT all{0, 0, size.cx + size.cy, size.cy};
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const HGDIOBJ old = SelectObject(memory, font);
    SetBkMode(memory, TRANSPARENT);
    SetTextColor(memory, RGB(0, 0, 0));
    TextOutW(memory, 0, 0, text.c_str(), static_cast<int>(text.size()));
    SelectObject(memory, old);
  });
  ReleaseDC(nullptr, screen);
  return pixels;
}

// The columns and rows of a picture's ink (pixels for which `ink` holds), empty when none.
struct InkBox {
  int Left = 0;
  int Top = 0;
  int Right = -1;  // inclusive
  int Bottom = -1;
  bool Empty() const { return Right < Left; }
};

template <class Ink>
InkBox InkWithin(const Pixels& pixels, RECT area, Ink&& ink) {
  InkBox box{area.right, area.bottom, -1, -1};
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (!ink(pixels.At(x, y))) continue;
      box.Left = std::min(box.Left, x);
      box.Top = std::min(box.Top, y);
      box.Right = std::max(box.Right, x);
      box.Bottom = std::max(box.Bottom, y);
    }
  }
  return box;
}

// A window's text and the text extent the system measures for it in the window's font.
struct Caption {
  std::wstring Text;
  HFONT Font = nullptr;
  SIZE Extent{};
};

Caption CaptionOf(HWND hwnd) {
  Caption caption;
  wchar_t buffer[256] = {};
  caption.Text.assign(buffer, static_cast<std::size_t>(GetWindowTextW(hwnd, buffer, 256)));
  caption.Font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
  const HDC screen = GetDC(nullptr);
  const HGDIOBJ oldFont = SelectObject(screen, caption.Font);
  GetTextExtentPoint32W(screen, caption.Text.c_str(), static_cast<int>(caption.Text.size()),
                        &caption.Extent);
  SelectObject(screen, oldFont);
  ReleaseDC(nullptr, screen);
  return caption;
}

class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TForm1>(nullptr);
    form_->Show();
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE) DispatchMessageW(&msg);
  }
  std::unique_ptr<TForm1> form_;
};

TEST_F(MainWindow, PagesBeginAt4And24InsideTheNotebookWithinTheTabControlsFrame) {
  const HWND notebook = NativeHandle(*form_->TabbedNotebook1);
  ASSERT_NE(notebook, nullptr);
  RECT client{};
  GetClientRect(notebook, &client);
  const RECT expected{NativeScale(4), NativeScale(24), NativeScale(492 - 4), NativeScale(352 - 4)};
  ASSERT_EQ(Show(client), Show({0, 0, NativeScale(492), NativeScale(352)}));
  for (const vcl::TControl* onPage : {static_cast<const vcl::TControl*>(form_->Label1),
                                      static_cast<const vcl::TControl*>(form_->Label8)}) {
    const HWND page = GetParent(NativeHandle(*onPage));
    ASSERT_EQ(GetParent(page), notebook);
    EXPECT_EQ(Show(PlaceIn(page, notebook)), Show(expected));
  }
  // The tab control's own display area, inside which it draws its frame, is the same.
  RECT display = client;
  TabCtrl_AdjustRect(notebook, FALSE, &display);
  EXPECT_EQ(display.top, expected.top);
}

// The window keeps its size: it has no sizing border and no maximise box, and the system's size
// limits are its own size. Asked to grow, to shrink or to maximise, it keeps its client area.
TEST_F(MainWindow, TheWindowCannotBeResized) {
  const HWND window = NativeHandle(*form_);
  ASSERT_NE(window, nullptr);
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  EXPECT_EQ(style & WS_THICKFRAME, 0);
  EXPECT_EQ(style & WS_MAXIMIZEBOX, 0);
  EXPECT_NE(style & WS_MINIMIZEBOX, 0);
  const SIZE client{NativeScale(492), NativeScale(352)};
  const auto clientSize = [window] {
    RECT rect{};
    GetClientRect(window, &rect);
    return SIZE{rect.right, rect.bottom};
  };
  ASSERT_EQ(clientSize().cx, client.cx);
  ASSERT_EQ(clientSize().cy, client.cy);

  RECT frame{};
  GetWindowRect(window, &frame);
  const POINT outer{frame.right - frame.left, frame.bottom - frame.top};
  MINMAXINFO limits{};
  SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  for (const POINT& limit : {limits.ptMinTrackSize, limits.ptMaxTrackSize, limits.ptMaxSize}) {
    EXPECT_EQ(limit.x, outer.x);
    EXPECT_EQ(limit.y, outer.y);
  }

  // No point of the frame's edges and corners is a sizing border.
  const int midX = (frame.left + frame.right) / 2;
  const int midY = (frame.top + frame.bottom) / 2;
  const POINT edges[] = {{frame.left, midY},
                         {frame.right - 1, midY},
                         {midX, frame.top},
                         {midX, frame.bottom - 1},
                         {frame.left, frame.top},
                         {frame.right - 1, frame.top},
                         {frame.left, frame.bottom - 1},
                         {frame.right - 1, frame.bottom - 1}};
  for (const POINT& at : edges) {
    const LRESULT hit = SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y));
    EXPECT_FALSE(hit >= HTSIZEFIRST && hit <= HTSIZELAST)
        << "a sizing border (" << hit << ") at " << at.x << "," << at.y;
  }

  const struct {
    const char* name;
    void (*attempt)(HWND);
  } attempts[] = {
      {"grown",
       [](HWND hwnd) {
         SetWindowPos(hwnd, nullptr, 0, 0, NativeScale(700), NativeScale(600),
                      SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
       }},
      {"shrunk",
       [](HWND hwnd) {
         SetWindowPos(hwnd, nullptr, 0, 0, NativeScale(200), NativeScale(100),
                      SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
       }},
      {"maximised by its command",
       [](HWND hwnd) { SendMessageW(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0); }},
      {"maximised", [](HWND hwnd) { ShowWindow(hwnd, SW_MAXIMIZE); }},
  };
  for (const auto& a : attempts) {
    SCOPED_TRACE(a.name);
    a.attempt(window);
    const SIZE now = clientSize();
    EXPECT_EQ(now.cx, client.cx);
    EXPECT_EQ(now.cy, client.cy);
    ShowWindow(window, SW_RESTORE);
  }
}

TEST_F(MainWindow, TheWholeWindowLiesWithinTheScreensWorkArea) {
  const HWND window = NativeHandle(*form_);
  RECT frame{};
  GetWindowRect(window, &frame);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
  const RECT& work = info.rcWork;
  EXPECT_TRUE(frame.left >= work.left && frame.top >= work.top && frame.right <= work.right &&
              frame.bottom <= work.bottom)
      << "window " << Show(frame) << ", work area " << Show(work);
}

TEST_F(MainWindow, EveryControlsFontIsAScalableFace) {
  // "MS Sans Serif" is a bitmap face of a few sizes: at another DPI the system snaps it or
  // replaces it. (Wine stands in Liberation Sans for either face.)
  const vcl::TControl* controls[] = {form_->Label6, form_->Edit6,   form_->GroupBox1,
                                     form_->Label8, form_->Button2, form_->Memo2};
  const HDC dc = GetDC(nullptr);
  for (const vcl::TControl* control : controls) {
    const auto font =
        reinterpret_cast<HFONT>(SendMessageW(NativeHandle(*control), WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    LOGFONTW asked{};
    ASSERT_NE(GetObjectW(font, sizeof asked, &asked), 0);
    EXPECT_NE(std::wstring(asked.lfFaceName), L"MS Sans Serif");
    const HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    EXPECT_NE(metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE), 0);
  }
  ReleaseDC(nullptr, dc);
}

TEST_F(MainWindow, HelpTextIsDrawnWithinTheWidthItWasWrappedFor) {
  // A letter drawn past the width its line was wrapped for is cut at the label's right edge:
  // the last column of the label's pixels shows none of the text.
  const HWND label = NativeHandle(*form_->Label7);
  ASSERT_NE(label, nullptr);
  UpdateWindow(label);
  RECT client{};
  GetClientRect(label, &client);
  const HDC dc = GetDC(label);
  const COLORREF background = GetPixel(dc, client.right - 1, client.bottom - 1);
  int inked = 0;
  int inkedAtTheEdge = 0;
  for (int y = 0; y < client.bottom; ++y) {
    for (int x = 0; x < client.right; ++x) {
      if (GetPixel(dc, x, y) == background) continue;
      ++inked;
      if (x == client.right - 1) ++inkedAtTheEdge;
    }
  }
  ReleaseDC(label, dc);
  ASSERT_GT(inked, 1000) << "the label's pixels cannot be read";
  EXPECT_EQ(inkedAtTheEdge, 0);
}

// A group box's caption is readable whole: its frame's top line leaves out the whole text box
// that the system measures for the caption in the box's font, and the caption's last letter is
// drawn whole, as the system draws that letter alone.
TEST_F(MainWindow, GroupBoxCaptionsAreWholeAndClearOfTheFrame) {
  const struct {
    const vcl::TGroupBox* Box;
    int Page;
  } boxes[] = {{form_->GroupBox1, 0}, {form_->GroupBox2, 1}};
  for (const auto& [group, page] : boxes) {
    SCOPED_TRACE(group->Caption());
    form_->TabbedNotebook1->SetPageIndex(page);
    const HWND box = NativeHandle(*group);
    ASSERT_NE(box, nullptr);
    UpdateWindow(GetParent(box));
    UpdateWindow(box);
    const Pixels shown = ClientPixels(box);
    ASSERT_GT(shown.Width, 8);
    ASSERT_GT(shown.Height, 8);

    const Caption measured = CaptionOf(box);
    const std::wstring& caption = measured.Text;
    const HFONT font = measured.Font;
    const SIZE extent = measured.Extent;
    ASSERT_NE(font, nullptr);
    ASSERT_GE(caption.size(), 2U);

    // The frame's top line, read near the right edge, beyond the caption: its colours, an
    // etched line's two or a visual theme's one. The caption's ink, in the text colour, lies in
    // the rows of the caption's line of text.
    const int right = shown.Width - 5;
    const COLORREF background = shown.At(right, shown.Height - 5);
    int lineTop = 0;
    while (lineTop < shown.Height / 2 && shown.At(right, lineTop) == background) ++lineTop;
    ASSERT_LT(lineTop, shown.Height / 2) << "no frame line found";
    const COLORREF line = shown.At(right, lineTop);
    const COLORREF under = shown.At(right, lineTop + 1);
    const auto isFrame = [&](COLORREF c) { return c == line || (c == under && c != background); };
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    const auto isInk = [&](COLORREF c) { return c == text; };
    const int textRows = std::min<int>(extent.cy, shown.Height);
    const InkBox ink = InkWithin(shown, {0, 0, shown.Width, textRows}, isInk);
    ASSERT_FALSE(ink.Empty()) << "no caption drawn";

    // The text box: where the first letter's ink begins, less that letter's own blank columns.
    const Pixels first = DrawnAlone(font, caption.substr(0, 1));
    const auto isBlack = [](COLORREF c) { return c != RGB(255, 255, 255); };
    const InkBox firstInk = InkWithin(first, {0, 0, first.Width, first.Height}, isBlack);
    ASSERT_FALSE(firstInk.Empty());
    const int textLeft = ink.Left - firstInk.Left;
    const int textRight = textLeft + extent.cx;
    for (int y = 0; y < textRows; ++y) {
      for (int x = std::max(textLeft, 0); x < std::min(textRight, shown.Width); ++x) {
        ASSERT_FALSE(isFrame(shown.At(x, y)))
            << "the frame crosses the caption's text box " << textLeft << " to " << textRight
            << " at " << x << "," << y;
      }
    }

    // The last letter, as drawn alone, matches the caption's last letter pixel for pixel, its
    // last inked column on the caption's.
    const Pixels last = DrawnAlone(font, caption.substr(caption.size() - 1));
    const InkBox lastInk = InkWithin(last, {0, 0, last.Width, last.Height}, isBlack);
    ASSERT_FALSE(lastInk.Empty());
    const int dx = ink.Right - lastInk.Right;
    bool whole = false;
    for (int dy = -lastInk.Top; dy + lastInk.Bottom < textRows && !whole; ++dy) {
      whole = true;
      for (int y = lastInk.Top; y <= lastInk.Bottom && whole; ++y) {
        for (int x = lastInk.Left; x <= lastInk.Right && whole; ++x) {
          whole = x + dx >= 0 && isBlack(last.At(x, y)) == isInk(shown.At(x + dx, y + dy));
        }
      }
    }
    EXPECT_TRUE(whole) << "the last letter is not drawn whole before column " << ink.Right + 1;
  }
}

// A disabled group box shows its caption in the system's grey text colour: every pixel of the
// caption's text colour turns grey.
TEST_F(MainWindow, DisabledGroupBoxCaptionIsGrey) {
  form_->TabbedNotebook1->SetPageIndex(1);
  const HWND box = NativeHandle(*form_->GroupBox2);
  ASSERT_NE(box, nullptr);
  UpdateWindow(GetParent(box));
  UpdateWindow(box);
  const Pixels enabled = ClientPixels(box);
  form_->GroupBox2->SetEnabled(false);
  UpdateWindow(box);
  const Pixels disabled = ClientPixels(box);
  ASSERT_EQ(disabled.Colors.size(), enabled.Colors.size());
  const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
  ASSERT_NE(text, grey);
  const int rows = std::min<int>(CaptionOf(box).Extent.cy, enabled.Height);
  int letters = 0;
  int notGrey = 0;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < enabled.Width; ++x) {
      if (enabled.At(x, y) != text) continue;
      ++letters;
      if (disabled.At(x, y) != grey) ++notGrey;
    }
  }
  ASSERT_GT(letters, 20) << "no caption in the text colour";
  EXPECT_EQ(notGrey, 0) << "of " << letters;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
#ifdef ZELVANE_TEST_DPI
  vcl::NativeSetDpiForTests(ZELVANE_TEST_DPI);
#endif
  if (!vcl::Application->Initialize(argc, argv)) return 1;
  return RUN_ALL_TESTS();
}
