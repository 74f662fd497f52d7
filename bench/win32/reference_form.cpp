// The Windows start-up reference: Zelvane's main window written directly against the Win32 API
// (no platform layer): the same window class and style, menu, tab control, pages, edit fields,
// labels, group boxes, buttons and memos, at the same places with the same texts and "MS Sans
// Serif" fonts, in a fixed 492 x 352 client area. Both pages' controls are created. The start-up
// benchmark compares the Windows program against it under Wine.
#include <windows.h>
// After windows.h: the common controls.
#include <commctrl.h>

#include <string>
#include <string_view>

#include "HelpText.h"

namespace {

constexpr const wchar_t* kFormClass = L"ZelvaneReferenceForm";
constexpr const wchar_t* kPageClass = L"ZelvaneReferencePage";
constexpr int kClientWidth = 492;
constexpr int kClientHeight = 352;

std::wstring Wide(std::string_view utf8) {
  // The first call only measures. The size is passed explicitly, so the view needs no terminator
  // and none is counted; an empty text gives length 0 and an empty string.
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

// "MS Sans Serif" at a pixel height, asked for with the Cyrillic character set.
HFONT SansSerif(int height, bool bold = false) {
  // A negative height selects the character height instead of the cell height, so -11 asks for
  // 11-pixel characters.
  return CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                     RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
}

// One set of handles shared by the controls. WM_SETFONT does not pass on ownership, so a handle
// must stay valid while a control uses it.
struct Fonts {
  HFONT window = SansSerif(-11);
  HFONT bold = SansSerif(-11, true);
  HFONT label = SansSerif(-13);
  HFONT hint = SansSerif(-12);
};

// Creates a visible child and gives it its font. In `place`, right and bottom carry the width and
// height: {8, 40, 241, 21} spans x 8 to 249 and y 40 to 61.
HWND Add(HWND parent, const wchar_t* className, const std::wstring& text, DWORD style,
         DWORD exStyle, RECT place, HFONT font) {
  const HWND hwnd = CreateWindowExW(exStyle, className, text.c_str(), WS_CHILD | WS_VISIBLE | style,
                                    place.left, place.top, place.right, place.bottom, parent,
                                    nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return hwnd;
}

HWND Label(HWND parent, RECT place, std::string_view text, HFONT font) {
  return Add(parent, WC_STATICW, Wide(text), SS_LEFT, 0, place, font);
}

HWND Edit(HWND parent, RECT place, int maxLength, HFONT font) {
  const HWND edit = Add(parent, WC_EDITW, L"", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP,
                        WS_EX_CLIENTEDGE, place, font);
  // A maxLength of 0 leaves the control's default limit in force.
  if (maxLength > 0) SendMessageW(edit, EM_SETLIMITTEXT, static_cast<WPARAM>(maxLength), 0);
  return edit;
}

// ES_READONLY makes the control ask its parent for colours with WM_CTLCOLORSTATIC, which PageProc
// answers. Passing WS_VSCROLL as `scroll` therefore changes the background as well as adding the
// bar.
HWND Memo(HWND parent, RECT place, DWORD scroll, HFONT font) {
  return Add(parent, WC_EDITW, L"",
             ES_LEFT | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | WS_TABSTOP | scroll, 0, place,
             font);
}

HWND Page(HWND tabs, bool shown) {
  RECT area{};
  GetClientRect(tabs, &area);
  // Shrinks the client area to the part the captions leave free. The result depends on the caption
  // row, so the tabs must be inserted before a page is created.
  TabCtrl_AdjustRect(tabs, FALSE, &area);
  return CreateWindowExW(WS_EX_CONTROLPARENT, kPageClass, L"",
                         WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (shown ? WS_VISIBLE : 0),
                         area.left, area.top, area.right - area.left, area.bottom - area.top, tabs,
                         nullptr, GetModuleHandleW(nullptr), nullptr);
}

void AddSeemPage(HWND page, const Fonts& fonts) {
  Label(page, {8, 16, 90, 16}, "Имя функции:", fonts.label);
  Edit(page, {8, 40, 241, 21}, 0, fonts.window);
  const struct {
    int top, labelWidth, maxLength;
    const char* caption;
  } fields[] = {
      {72, 39, 4, "Seem:"}, {104, 28, 4, "Rec:"}, {136, 37, 2, "Offset:"}, {168, 18, 1, "Bit:"}};
  for (const auto& field : fields) {
    // The widest label ends at 16 + 39 = 55, clear of the fields that start at 64.
    Label(page, {16, field.top, field.labelWidth, 16}, field.caption, fonts.label);
    Edit(page, {64, field.top, 49, 21}, field.maxLength, fonts.window);
  }
  Label(page, {16, 208, 176, 16}, "Установить значение [1/0]:", fonts.label);
  Edit(page, {200, 208, 17, 21}, 1, fonts.window);
  const HWND help =
      Add(page, WC_BUTTONW, L"Помощь", BS_GROUPBOX, 0, {256, 8, 209, 305}, fonts.window);
  Label(page, {264, 23, 193, 247}, HelpText(), fonts.window);
  // Puts the frame behind the help label lying inside it. The flags keep position, size and
  // activation, so the zeros are ignored.
  SetWindowPos(help, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void AddOpCodePage(HWND page, const Fonts& fonts) {
  Label(page, {0, 16, 182, 26}, "Для входа в меню opcode наберите  [menu] 7 1 5 9 0 2 *",
        fonts.hint);
  Memo(page, {0, 64, 233, 129}, 0, fonts.bold);
  const HWND answer =
      Add(page, WC_BUTTONW, L"Ответ телефона", BS_GROUPBOX, 0, {0, 200, 233, 73}, fonts.window);
  Label(page, {8, 220, 26, 13}, "F1:0", fonts.bold);
  Label(page, {8, 244, 36, 13}, "F2(D):", fonts.bold);
  EnableWindow(Edit(page, {48, 240, 49, 21}, 2, fonts.window), FALSE);
  SetWindowPos(answer, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Add(page, WC_BUTTONW, Wide("Рассчитать OpCode"), BS_PUSHBUTTON | WS_TABSTOP, 0, {0, 296, 201, 25},
      fonts.window);
  Memo(page, {272, 8, 201, 281}, WS_VSCROLL, fonts.window);
  EnableWindow(Add(page, WC_BUTTONW, Wide("Сохранить OpCode"), BS_PUSHBUTTON | WS_TABSTOP, 0,
                   {272, 296, 201, 25}, fonts.window),
               FALSE);
}

// An appended popup belongs to the bar, and the bar to the window that receives it, so destroying
// the window frees both. Identifier 2 must match the test in FormProc.
HMENU MainMenu() {
  const HMENU file = CreatePopupMenu();
  AppendMenuW(file, MF_STRING | MF_GRAYED, 1, Wide("&Сохранить OpCode...").c_str());
  AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(file, MF_STRING, 2, Wide("Вы&ход").c_str());
  const HMENU bar = CreateMenu();
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), Wide("&Файл").c_str());
  AppendMenuW(bar, MF_STRING, 3, L"&About...");
  return bar;
}

// The read-only memos: the read request on the menu bar's colour, the write request on white.
LRESULT CALLBACK PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CTLCOLORSTATIC) {
    const auto control = reinterpret_cast<HWND>(lParam);
    wchar_t className[16] = {};
    GetClassNameW(control, className, 16);
    // Read-only and disabled edit controls send WM_CTLCOLORSTATIC just as labels do, so the class
    // name has to tell them apart.
    if (lstrcmpiW(className, WC_EDITW) == 0) {
      const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
      const int color = (style & WS_VSCROLL) != 0 ? COLOR_BTNHIGHLIGHT : COLOR_MENUBAR;
      // This colour goes behind the characters and the returned brush fills the rest, so both must
      // use the same index. System brushes are shared and must not be deleted.
      SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(color));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(color));
    }
    SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // Menu commands arrive with a high word of 0. IDCANCEL is also 2, so Escape, turned into a
      // command by IsDialogMessageW, closes the form too.
      if (HIWORD(wParam) == 0 && LOWORD(wParam) == 2) DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      // Makes GetMessageW return 0, which ends the loop in wWinMain; the 0 given here becomes the
      // exit code.
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

bool RegisterClasses(HINSTANCE instance) {
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  // The tab class must be registered before wWinMain creates the tab control, or that creation
  // fails.
  controls.dwICC = ICC_STANDARD_CLASSES | ICC_TAB_CLASSES;
  InitCommonControlsEx(&controls);
  WNDCLASSEXW form{};
  form.cbSize = sizeof form;
  form.lpfnWndProc = FormProc;
  form.hInstance = instance;
  form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  form.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  form.hIcon =
      static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                    GetSystemMetrics(SM_CXICON), LR_DEFAULTCOLOR));
  form.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CXSMICON), LR_DEFAULTCOLOR));
  form.lpszClassName = kFormClass;
  // The page class inherits the instance, cursor and background brush; only the procedure, icons
  // and name differ.
  WNDCLASSEXW page = form;
  page.lpfnWndProc = PageProc;
  page.hIcon = nullptr;
  page.hIconSm = nullptr;
  page.lpszClassName = kPageClass;
  return RegisterClassExW(&form) != 0 && RegisterClassExW(&page) != 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int /*show*/) {
  if (!RegisterClasses(instance)) return 1;
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX;
  const HMENU menu = MainMenu();
  RECT outer{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&outer, style, TRUE, WS_EX_CONTROLPARENT);
  const HWND form = CreateWindowExW(WS_EX_CONTROLPARENT, kFormClass, L"Zelvane by Ruspo", style,
                                    233, 109, outer.right - outer.left, outer.bottom - outer.top,
                                    nullptr, menu, instance, nullptr);
  if (form == nullptr) return 1;

  const Fonts fonts;
  const HWND tabs = Add(form, WC_TABCONTROLW, L"", WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP,
                        WS_EX_CONTROLPARENT, {0, 0, kClientWidth, kClientHeight}, fonts.window);
  for (const wchar_t* caption : {L"Seem", L"OpCode"}) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(caption);
    TabCtrl_InsertItem(tabs, TabCtrl_GetItemCount(tabs), &item);
  }
  AddSeemPage(Page(tabs, true), fonts);
  AddOpCodePage(Page(tabs, false), fonts);

  // The focus starts where the program's does, on the tab control (the window's first tab stop),
  // given once the window is active and before anything is painted, so that the tab control's
  // first paint shows it.
  ShowWindow(form, SW_SHOW);
  SetForegroundWindow(form);
  SetFocus(tabs);
  UpdateWindow(form);
  MSG msg{};
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(form, &msg) != FALSE) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}
