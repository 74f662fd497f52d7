// The main window's layout as the native windows show it, at the screen's DPI and, in a second
// program, at 144 dpi (ZELVANE_TEST_DPI): where the notebook holds its pages, that the whole
// window lies on the screen, and that every font scales.
#include <gtest/gtest.h>

#include "vcl/win32/win32.h"

#include <memory>
#include <string>

#include "Unit1.h"
#include "vcl/backend/access.h"
#include "vcl/forms.h"

namespace {

using vcl::win32::Scale;

HWND Handle(const vcl::TControl& control) {
  const vcl::win32::Window* window = vcl::win32::WindowOf(vcl::backend::ImplOf(control));
  return window != nullptr ? window->Handle() : nullptr;
}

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
  const HWND notebook = Handle(*form_->TabbedNotebook1);
  ASSERT_NE(notebook, nullptr);
  RECT client{};
  GetClientRect(notebook, &client);
  const RECT expected{Scale(4), Scale(24), Scale(492 - 4), Scale(352 - 4)};
  ASSERT_EQ(Show(client), Show({0, 0, Scale(492), Scale(352)}));
  for (const vcl::TControl* onPage : {static_cast<const vcl::TControl*>(form_->Label1),
                                      static_cast<const vcl::TControl*>(form_->Label8)}) {
    const HWND page = GetParent(Handle(*onPage));
    ASSERT_EQ(GetParent(page), notebook);
    EXPECT_EQ(Show(PlaceIn(page, notebook)), Show(expected));
  }
  // The tab control's own display area, inside which it draws its frame, is the same.
  RECT display = client;
  TabCtrl_AdjustRect(notebook, FALSE, &display);
  EXPECT_EQ(display.top, expected.top);
}

TEST_F(MainWindow, TheWholeWindowLiesWithinTheScreensWorkArea) {
  const HWND window = Handle(*form_);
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
    const auto font = reinterpret_cast<HFONT>(SendMessageW(Handle(*control), WM_GETFONT, 0, 0));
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
  const HWND label = Handle(*form_->Label7);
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

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
#ifdef ZELVANE_TEST_DPI
  vcl::win32::SetDpiForTests(ZELVANE_TEST_DPI);
#endif
  if (!vcl::Application->Initialize(argc, argv)) return 1;
  return RUN_ALL_TESTS();
}
