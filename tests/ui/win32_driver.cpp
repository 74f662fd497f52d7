#include "win32_driver.h"

#include <gtest/gtest.h>

// After windows.h, which they need.
#include <commctrl.h>
#include <commdlg.h>
#include <oleacc.h>

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "vcl/unicode.h"
#include "vcl/win32/native.h"
#include "vcl/win32/wide.h"

namespace uitest {

namespace {

// Upper bound for conditions that hold within a few turns of the message loop.
constexpr DWORD kWaitMs = 2000;
// The input counts as handled once the queue has stayed empty this long.
constexpr DWORD kQuietMs = 15;
// Controls of the system's file dialog: the file-type list and the name field (a combo box with
// an edit field, or a plain edit field in the older template).
constexpr int kFileTypes = 0x470;
constexpr int kNameCombo = 0x47c;
constexpr int kNameEdit = 0x480;
// A message box's text.
constexpr int kBoxText = 0xFFFF;

Win32Driver* current = nullptr;

using vcl::win32::Narrow;
using vcl::win32::Widen;

std::wstring WindowText(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(std::max(copied, 0)));
  return text;
}

std::wstring ClassName(HWND hwnd) {
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  return name;
}

HWND Native(const vcl::TControl& control) {
  const HWND hwnd = vcl::NativeHandle(control);
  if (hwnd == nullptr) ADD_FAILURE() << "the control has no window";
  return hwnd;
}

// Dispatches what arrives, as the program's own loop does, until the queue has been quiet for
// kQuietMs (timers aside): SendInput hands the input to the system's queue at once, so an empty
// queue means it was handled. A WM_QUIT is put back for the loop it belongs to.
void Pump() {
  const DWORD start = GetTickCount();
  DWORD lastActivity = start;
  for (;;) {
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        return;
      }
      if (msg.message != WM_TIMER) lastActivity = GetTickCount();
      if (!vcl::NativePreTranslateMessage(msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
    const DWORD now = GetTickCount();
    if (now - lastActivity >= kQuietMs) return;
    if (now - start >= 10 * kWaitMs) {
      ADD_FAILURE() << "the message queue never became quiet";
      return;
    }
    MsgWaitForMultipleObjectsEx(0, nullptr, kQuietMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

// Pumps until `done` holds; false after kWaitMs.
template <class Condition>
bool PumpUntil(Condition done) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start >= kWaitMs) return false;
    Pump();
  }
  return true;
}

void Send(std::vector<INPUT> inputs) {
  const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  if (sent != inputs.size()) ADD_FAILURE() << "SendInput sent " << sent << " of " << inputs.size();
  Pump();
}

INPUT Mouse(DWORD flags, POINT screen = {}) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  // Absolute coordinates span the primary screen as 0 to 65535.
  input.mi.dx = MulDiv(screen.x, 65535, std::max(GetSystemMetrics(SM_CXSCREEN) - 1, 1));
  input.mi.dy = MulDiv(screen.y, 65535, std::max(GetSystemMetrics(SM_CYSCREEN) - 1, 1));
  input.mi.dwFlags = flags;
  return input;
}

INPUT VirtualKey(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

INPUT UnicodeKey(wchar_t unit, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wScan = static_cast<WORD>(unit);
  input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
  return input;
}

// A key pressed and released, with Ctrl held when `control` and Shift when `shift`.
void PressVirtualKey(WORD key, bool control = false, bool shift = false) {
  std::vector<INPUT> inputs;
  if (control) inputs.push_back(VirtualKey(VK_CONTROL, false));
  if (shift) inputs.push_back(VirtualKey(VK_SHIFT, false));
  inputs.push_back(VirtualKey(key, false));
  inputs.push_back(VirtualKey(key, true));
  if (shift) inputs.push_back(VirtualKey(VK_SHIFT, true));
  if (control) inputs.push_back(VirtualKey(VK_CONTROL, true));
  Send(std::move(inputs));
}

// One key per character, each carrying its text; a character outside the BMP as its two
// UTF-16 units, as an input method delivers it.
void TypeKeys(std::wstring_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::vector<INPUT> inputs{UnicodeKey(text[i], false), UnicodeKey(text[i], true)};
    if (IS_HIGH_SURROGATE(text[i]) && i + 1 < text.size()) {
      ++i;
      inputs.push_back(UnicodeKey(text[i], false));
      inputs.push_back(UnicodeKey(text[i], true));
    }
    Send(std::move(inputs));
  }
}

// Makes the window's top-level window the foreground one, as the user's click into it would. A
// window disabled by a modal one is left alone: the system drops input to it, as for a user.
void Activate(HWND hwnd) {
  const HWND top = GetAncestor(hwnd, GA_ROOT);
  if (top == nullptr || GetForegroundWindow() == top || IsWindowEnabled(top) == FALSE) return;
  SetForegroundWindow(top);
  Pump();
  if (GetForegroundWindow() != top) ADD_FAILURE() << "the window did not become the foreground one";
}

// Brings `hwnd`'s top-level window to the top when another window covers the point, as a user
// would before clicking there.
void Uncover(HWND hwnd, POINT screen) {
  const HWND top = GetAncestor(hwnd, GA_ROOT);
  const HWND hit = WindowFromPoint(screen);
  if (hit == hwnd || IsChild(hwnd, hit) != FALSE || GetAncestor(hit, GA_ROOT) == top) return;
  SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  Pump();
}

// A left click at `screen`, on `hwnd` or its frame, uncovered first.
void ClickOnScreen(HWND hwnd, POINT screen) {
  Uncover(hwnd, screen);
  Send({Mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, screen),
        Mouse(MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE, screen),
        Mouse(MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE, screen)});
}

void ClickAt(HWND hwnd, POINT client) {
  Activate(hwnd);
  ClientToScreen(hwnd, &client);
  ClickOnScreen(hwnd, client);
}

void ClickCentre(HWND hwnd) {
  RECT rect{};
  GetClientRect(hwnd, &rect);
  ClickAt(hwnd, {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}

void SetClipboardText(HWND owner, std::wstring_view text) {
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (memory == nullptr) {
    ADD_FAILURE() << "GlobalAlloc failed";
    return;
  }
  auto* chars = static_cast<wchar_t*>(GlobalLock(memory));
  text.copy(chars, text.size());
  chars[text.size()] = L'\0';
  GlobalUnlock(memory);
  if (OpenClipboard(owner) == FALSE) {
    GlobalFree(memory);
    ADD_FAILURE() << "the clipboard could not be opened";
    return;
  }
  EmptyClipboard();
  if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
    GlobalFree(memory);
    ADD_FAILURE() << "SetClipboardData failed";
  }
  CloseClipboard();
}

// System callbacks are plain functions declared CALLBACK: a lambda's conversion has the default
// calling convention, which is not the system's on 32-bit Windows.
BOOL CALLBACK CollectDialog(HWND hwnd, LPARAM data) {
  if (IsWindowVisible(hwnd) != FALSE && ClassName(hwnd) == L"#32770") {
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(hwnd);
  }
  return TRUE;
}

// The visible windows of this thread of the window class in `data` (a ClassWindows).
struct ClassWindows {
  const wchar_t* Class;
  std::vector<HWND> Found;
};

BOOL CALLBACK CollectOfClass(HWND hwnd, LPARAM data) {
  auto& windows = *reinterpret_cast<ClassWindows*>(data);
  if (IsWindowVisible(hwnd) != FALSE && ClassName(hwnd) == windows.Class) {
    windows.Found.push_back(hwnd);
  }
  return TRUE;
}

std::vector<HWND> ThreadWindowsOfClass(const wchar_t* className) {
  ClassWindows windows{className, {}};
  EnumThreadWindows(GetCurrentThreadId(), CollectOfClass, reinterpret_cast<LPARAM>(&windows));
  return windows.Found;
}

// The visible dialog-class windows of this thread.
std::vector<HWND> OpenDialogs() {
  std::vector<HWND> found;
  EnumThreadWindows(GetCurrentThreadId(), CollectDialog, reinterpret_cast<LPARAM>(&found));
  return found;
}

struct FoundIcon {
  HICON icon = nullptr;
};

BOOL CALLBACK FindIcon(HWND child, LPARAM data) {
  const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
  if (ClassName(child) == L"Static" && (style & SS_TYPEMASK) == SS_ICON &&
      IsWindowVisible(child) != FALSE) {
    reinterpret_cast<FoundIcon*>(data)->icon =
        reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
  }
  return TRUE;
}

BOOL CALLBACK CollectClass(HWND child, LPARAM data) {
  reinterpret_cast<std::vector<std::string>*>(data)->push_back(Narrow(ClassName(child)));
  return TRUE;
}

bool IsFileDialog(HWND dialog) {
  return GetDlgItem(dialog, kFileTypes) != nullptr || GetDlgItem(dialog, kNameEdit) != nullptr ||
         GetDlgItem(dialog, kNameCombo) != nullptr;
}

// The box's icon: the shown icon control's image among the system's standard ones.
BoxIcon IconOf(HWND box) {
  FoundIcon found;
  EnumChildWindows(box, FindIcon, reinterpret_cast<LPARAM>(&found));
  if (found.icon == nullptr) return BoxIcon::None;
  const std::pair<LPCWSTR, BoxIcon> standard[] = {{IDI_HAND, BoxIcon::Critical},
                                                  {IDI_EXCLAMATION, BoxIcon::Warning},
                                                  {IDI_ASTERISK, BoxIcon::Information},
                                                  {IDI_QUESTION, BoxIcon::Question}};
  for (const auto& [id, icon] : standard) {
    if (LoadIconW(nullptr, id) == found.icon) return icon;
  }
  ADD_FAILURE() << "the box shows an icon that is none of the standard ones";
  return BoxIcon::None;
}

// The file-type list: each entry's text, and the patterns the dialog keeps with it (a pointer
// into the filter string it was given, in this process).
std::vector<FileFilter> FiltersOf(HWND types) {
  std::vector<FileFilter> filters;
  const auto count = static_cast<int>(SendMessageW(types, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    const auto length = SendMessageW(types, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
    std::wstring text(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
    SendMessageW(types, CB_GETLBTEXT, static_cast<WPARAM>(i),
                 reinterpret_cast<LPARAM>(text.data()));
    text.resize(wcslen(text.c_str()));
    const auto data = SendMessageW(types, CB_GETITEMDATA, static_cast<WPARAM>(i), 0);
    const auto* patterns =
        data != 0 && data != CB_ERR ? reinterpret_cast<const wchar_t*>(data) : L"";
    filters.push_back({Narrow(text), Narrow(patterns)});
  }
  return filters;
}

// A point of the window's close box on the screen: where the window's own hit test answers
// HTCLOSE, along the middle of its title bar.
std::optional<POINT> CloseBoxOf(HWND window) {
  RECT frame{};
  GetWindowRect(window, &frame);
  POINT clientTop{0, 0};
  ClientToScreen(window, &clientTop);
  const int barTop = frame.top + GetSystemMetrics(SM_CYFRAME);
  for (int y = barTop; y < clientTop.y; ++y) {
    for (int x = frame.right - 1; x > frame.left; --x) {
      if (SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) {
        // The middle of the box's row from here leftwards.
        int left = x;
        while (left > frame.left &&
               SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(left - 1, y)) == HTCLOSE) {
          --left;
        }
        return POINT{(left + x) / 2, y + GetSystemMetrics(SM_CYSIZE) / 2};
      }
    }
  }
  return std::nullopt;
}

}  // namespace

Win32Driver::Win32Driver() {
  current = this;
}

Win32Driver::~Win32Driver() {
  if (poll_ != 0) KillTimer(nullptr, poll_);
  if (cbt_ != nullptr) UnhookWindowsHookEx(cbt_);
  if (current == this) current = nullptr;
}

void Win32Driver::ShowForm(vcl::TForm& form) {
  form.Show();
  form_ = Native(form);
  if (!PumpUntil([this] { return IsWindowVisible(form_) != FALSE; })) {
    ADD_FAILURE() << "the form's window was not shown";
  }
  SetForegroundWindow(form_);
  if (!PumpUntil([this] { return GetForegroundWindow() == form_; })) {
    ADD_FAILURE() << "the form's window did not become the foreground window";
  }
}

void Win32Driver::Click(const vcl::TControl& control) {
  ClickCentre(Native(control));
}

void Win32Driver::TypeText(const vcl::TEdit& edit, std::string_view text) {
  ClickCentre(Native(edit));
  PressVirtualKey(VK_END);
  TypeKeys(Widen(text));
}

void Win32Driver::PasteText(const vcl::TEdit& edit, std::string_view text) {
  SetClipboardText(form_, Widen(text));
  ClickCentre(Native(edit));
  PressVirtualKey(VK_END);
  PressVirtualKey('V', true);
}

void Win32Driver::EraseText(const vcl::TEdit& edit) {
  ClickCentre(Native(edit));
  PressVirtualKey('A', true);
  PressVirtualKey(VK_BACK);
}

void Win32Driver::PressKey(Key key) {
  switch (key) {
    case Key::Tab:
      PressVirtualKey(VK_TAB);
      break;
    case Key::ShiftTab:
      PressVirtualKey(VK_TAB, false, true);
      break;
    case Key::Enter:
      PressVirtualKey(VK_RETURN);
      break;
    case Key::CtrlTab:
      PressVirtualKey(VK_TAB, true);
      break;
    case Key::CtrlShiftTab:
      PressVirtualKey(VK_TAB, true, true);
      break;
    case Key::CtrlPageDown:
      PressVirtualKey(VK_NEXT, true);
      break;
    case Key::CtrlPageUp:
      PressVirtualKey(VK_PRIOR, true);
      break;
  }
}

// Alt held with the letter's or digit's virtual key, as the keyboard sends it. A character sent
// as its text (KEYEVENTF_UNICODE, VK_PACKET) cannot stand in for a key of another layout: with
// Alt held, Wine 8 posts its WM_SYSCHAR with the key's context bits in the character (U+0441
// arrives as 0x2441) and without the Alt bit in lParam.
void Win32Driver::PressAltKey(char character) {
  const auto key =
      static_cast<WORD>(character >= 'a' && character <= 'z' ? character - 'a' + 'A' : character);
  Send({VirtualKey(VK_MENU, false), VirtualKey(key, false), VirtualKey(key, true),
        VirtualKey(VK_MENU, true)});
}

// The command the menu sends when the item is clicked; a greyed item sends none.
// With the US layout, the key itself. With the Russian layout, what Windows then delivers as the
// key's text: the Cyrillic character, in the message that carries the key's scan code (a
// WM_CHAR, or WM_SYSCHAR with Alt), posted as the system's translation posts it; the input that
// SendInput gives would be translated with the US layout. With Ctrl the key goes in as itself
// (its virtual key is the same under both layouts), followed by the key's Cyrillic letter with
// Ctrl still held, as Wine translates Ctrl with a letter under a layout without Latin letters.
void Win32Driver::PressLayoutKey(Layout layout, char key, Held held) {
  const auto virtualKey =
      static_cast<WORD>(key >= 'a' && key <= 'z' ? key - 'a' + 'A' : static_cast<WORD>(key));
  const bool shift = held == Held::Shift;
  if (layout == Layout::Us || held == Held::Ctrl) {
    if (held == Held::Alt) {
      Send({VirtualKey(VK_MENU, false), VirtualKey(virtualKey, false), VirtualKey(virtualKey, true),
            VirtualKey(VK_MENU, true)});
      return;
    }
    if (held != Held::Ctrl) {
      PressVirtualKey(virtualKey, false, shift);
      return;
    }
    Send({VirtualKey(VK_CONTROL, false), VirtualKey(virtualKey, false),
          VirtualKey(virtualKey, true)});
  }
  const auto scan = static_cast<LPARAM>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
  if (layout == Layout::Russian) {
    const auto typed = static_cast<WPARAM>(LayoutCharacter(layout, key, shift));
    const HWND focus = GetFocus();
    if (held == Held::Alt) {
      PostMessageW(focus, WM_SYSCHAR, typed, 1 | scan << 16 | LPARAM{1} << 29);
    } else {
      PostMessageW(focus, WM_CHAR, typed, 1 | scan << 16);
    }
    Pump();
  }
  if (held == Held::Ctrl) Send({VirtualKey(VK_CONTROL, true)});
}

bool Win32Driver::OpensSubmenu(const vcl::TMenuItem& item, std::function<void()> press) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_SUBMENU;
  if (GetMenuItemInfoW(GetMenu(form_), vcl::NativeMenuId(item), FALSE, &info) == FALSE ||
      info.hSubMenu == nullptr) {
    ADD_FAILURE() << "the item has no submenu";
    return false;
  }
  // The menu's own loop runs the poll, which notes the menu open and ends the loop.
  menuArmed_ = true;
  menuSeen_ = nullptr;
  StartPolling();
  press();
  PumpUntil([this] { return menuSeen_ != nullptr; });
  menuArmed_ = false;
  return menuSeen_ == info.hSubMenu;
}

void Win32Driver::ChooseMenuItem(const vcl::TMainMenu& menu, const vcl::TMenuItem& item) {
  const HMENU bar = vcl::NativeMenuBar(menu);
  const UINT id = vcl::NativeMenuId(item);
  const UINT state = GetMenuState(bar, id, MF_BYCOMMAND);
  if (state == static_cast<UINT>(-1)) {
    ADD_FAILURE() << "the item is not in this menu";
    return;
  }
  if ((state & (MF_GRAYED | MF_DISABLED)) != 0) return;
  PostMessageW(form_, WM_COMMAND, MAKEWPARAM(id, 0), 0);
  Pump();
}

void Win32Driver::SwitchPage(const vcl::TTabbedNotebook& notebook, int page) {
  const HWND tabs = vcl::NativeTabControl(notebook);
  RECT rect{};
  if (TabCtrl_GetItemRect(tabs, page, &rect) == FALSE) {
    ADD_FAILURE() << "no tab " << page;
    return;
  }
  ClickAt(tabs, {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}

void Win32Driver::CloseFromFrame(const vcl::TForm& form, FrameClose how) {
  const HWND window = Native(form);
  Activate(window);
  if (how == FrameClose::CloseBox) {
    const std::optional<POINT> box = CloseBoxOf(window);
    if (!box) {
      ADD_FAILURE() << "the window has no close box";
      return;
    }
    if (SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(box->x, box->y)) != HTCLOSE) {
      ADD_FAILURE() << "the middle of the close box is not the close box";
      return;
    }
    ClickOnScreen(window, *box);
    return;
  }
  // Alt+Space opens the system menu in its own loop, where the poll walks it to Close.
  systemMenuArmed_ = true;
  systemMenuSteps_ = 0;
  StartPolling();
  Send({VirtualKey(VK_MENU, false), VirtualKey(VK_SPACE, false), VirtualKey(VK_SPACE, true),
        VirtualKey(VK_MENU, true)});
  if (!PumpUntil([this] { return !systemMenuArmed_; })) {
    systemMenuArmed_ = false;
    ADD_FAILURE() << "the system menu did not open";
  }
}

void Win32Driver::StartPolling() {
  if (poll_ == 0) poll_ = SetTimer(nullptr, 0, 5, OnPollTimer);
}

void CALLBACK Win32Driver::OnPollTimer(HWND, UINT, UINT_PTR, DWORD) {
  if (current != nullptr) current->Poll();
}

void Win32Driver::DialogTaken() {
  if (cbt_ != nullptr) UnhookWindowsHookEx(cbt_);
  cbt_ = nullptr;
}

void Win32Driver::Poll() {
  for (const HWND dialog : OpenDialogs()) {
    if (IsFileDialog(dialog)) {
      if (dialogArmed_ && !dialogSeen_) AnswerDialog(dialog);
    } else if (boxArmed_ && !answering_) {
      AnswerBox(dialog);
    }
  }
  if (menuArmed_ && menuSeen_ == nullptr) {
    for (const HWND popup : ThreadWindowsOfClass(L"#32768")) {
      menuSeen_ = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
      EndMenu();
      break;
    }
  }
  // One key at a time, each once the menu has taken the one before: Up from the first item
  // wraps to Close, the last.
  MSG pending{};
  if (systemMenuArmed_ &&
      PeekMessageW(&pending, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE) == FALSE) {
    for (const HWND popup : ThreadWindowsOfClass(L"#32768")) {
      const auto menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
      const UINT state = GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND);
      if (state == static_cast<UINT>(-1) || (state & (MF_GRAYED | MF_DISABLED)) != 0 ||
          ++systemMenuSteps_ > 2 * GetMenuItemCount(menu)) {
        ADD_FAILURE() << "the open menu offers no Close the selection reaches";
        systemMenuArmed_ = false;
        EndMenu();
        break;
      }
      const WPARAM key = (state & MF_HILITE) != 0 ? VK_RETURN : VK_UP;
      if (key == VK_RETURN) systemMenuArmed_ = false;
      PostMessageW(form_, WM_KEYDOWN, key, 0);
      PostMessageW(form_, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
      break;
    }
  }
  if (!boxArmed_ && !dialogArmed_ && !menuArmed_ && !systemMenuArmed_ && poll_ != 0) {
    KillTimer(nullptr, poll_);
    poll_ = 0;
  }
}

void Win32Driver::AnswerBox(HWND box) {
  answering_ = true;
  MessageBoxSeen seen;
  seen.Caption = Narrow(WindowText(box));
  seen.Text = Narrow(WindowText(GetDlgItem(box, kBoxText)));
  seen.Icon = IconOf(box);
  // The form is disabled while a box that blocks the application is open.
  seen.Modality = IsWindowEnabled(form_) == FALSE ? BoxModality::Application : BoxModality::None;
  boxesSeen_.push_back(seen);
  if (whileBoxOpen_) whileBoxOpen_();
  const HWND ok = GetDlgItem(box, IDOK);
  if (boxClose_ == BoxClose::CloseBox) {
    const std::optional<POINT> close = CloseBoxOf(box);
    if (close) ClickOnScreen(box, *close);
    if (!close || IsWindowVisible(box) != FALSE) {
      ADD_FAILURE() << "the box's close box did not close it";
      EndDialog(box, IDCANCEL);
    }
  } else if (ok == nullptr) {
    ADD_FAILURE() << "the box has no OK button";
    EndDialog(box, IDCANCEL);
  } else {
    // The box may lie under the form that was clicked while it was open: ClickCentre brings it
    // to the front first.
    ClickCentre(ok);
    if (IsWindowVisible(box) != FALSE) {
      ADD_FAILURE() << "OK did not close the box";
      EndDialog(box, IDOK);
    }
  }
  answering_ = false;
}

LRESULT CALLBACK Win32Driver::OnCbt(int code, WPARAM wParam, LPARAM lParam) {
  Win32Driver* self = current;
  if (code == HCBT_DESTROYWND && self != nullptr && self->closingDialog_ != nullptr &&
      reinterpret_cast<HWND>(wParam) == self->closingDialog_) {
    self->closingDialog_ = nullptr;
    if (self->afterDialogClose_) {
      const std::function<void()> afterClose = std::move(self->afterDialogClose_);
      self->afterDialogClose_ = {};
      afterClose();
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

void Win32Driver::AnswerDialog(HWND dialog) {
  HWND name = GetDlgItem(dialog, kNameCombo);
  if (name == nullptr) name = GetDlgItem(dialog, kNameEdit);
  const HWND types = GetDlgItem(dialog, kFileTypes);
  SaveDialogSeen seen;
  seen.Title = Narrow(WindowText(dialog));
  seen.SuggestedName = name != nullptr ? Narrow(WindowText(name)) : std::string();
  std::wstring folder(MAX_PATH * 4, L'\0');
  const auto length = SendMessageW(dialog, CDM_GETFOLDERPATH, folder.size(),
                                   reinterpret_cast<LPARAM>(folder.data()));
  folder.resize(length > 0 ? wcslen(folder.c_str()) : 0);
  seen.Directory = Narrow(folder);
  if (types != nullptr) {
    seen.Filters = FiltersOf(types);
    seen.SelectedFilter = static_cast<int>(SendMessageW(types, CB_GETCURSEL, 0, 0));
  }
  EnumChildWindows(dialog, CollectClass, reinterpret_cast<LPARAM>(&seen.Parts));
  dialogSeen_ = std::move(seen);
  if (afterDialogClose_) {
    closingDialog_ = dialog;
    if (cbt_ == nullptr) cbt_ = SetWindowsHookExW(WH_CBT, OnCbt, nullptr, GetCurrentThreadId());
  }

  if (name == nullptr) {
    ADD_FAILURE() << "the dialog has no name field";
    EndDialog(dialog, IDCANCEL);
    return;
  }
  const HWND button = GetDlgItem(dialog, dialogPath_ || acceptSuggestion_ ? IDOK : IDCANCEL);
  if (dialogPath_) {
    // A path, so that a name with a lone surrogate reaches the field as itself.
    const std::u16string path = vcl::PathUtf8ToUtf16(*dialogPath_);
    SetWindowTextW(name, std::wstring(path.begin(), path.end()).c_str());
  }
  if (button == nullptr) {
    ADD_FAILURE() << "the dialog has no OK or Cancel button";
    EndDialog(dialog, IDCANCEL);
    return;
  }
  ClickCentre(button);
  if (IsWindowVisible(dialog) != FALSE) {
    ADD_FAILURE() << "the dialog stayed open";
    EndDialog(dialog, IDCANCEL);
  }
}

std::vector<std::string> Win32Driver::MemoLines(const vcl::TMemo& memo) const {
  std::vector<std::string> lines;
  const std::wstring text = WindowText(Native(memo));
  if (text.empty()) return lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(L"\r\n", start);
    lines.push_back(Narrow(std::wstring_view(text).substr(start, end - start)));
    if (end == std::wstring::npos) break;
    start = end + 2;
  }
  return lines;
}

vcl::TColor Win32Driver::MemoTextColor(const vcl::TMemo& memo) const {
  return vcl::NativeTextColor(memo);
}

std::string Win32Driver::FieldText(const vcl::TEdit& edit) const {
  return Narrow(WindowText(Native(edit)));
}

// The text of the visible balloon tip: the system's tooltip window, whose one tool holds it.
std::string Win32Driver::HintShown(const vcl::TEdit& /*edit*/) const {
  for (const HWND tip : ThreadWindowsOfClass(TOOLTIPS_CLASSW)) {
    std::wstring text(1024, L'\0');
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.lpszText = text.data();
    if (SendMessageW(tip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool)) == FALSE) continue;
    text.resize(wcslen(text.c_str()));
    if (!text.empty()) return Narrow(text);
  }
  return {};
}

std::string Win32Driver::ClipboardText() const {
  std::wstring text;
  if (OpenClipboard(form_) == FALSE) {
    ADD_FAILURE() << "the clipboard could not be opened";
    return {};
  }
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data)); chars != nullptr) {
      text.assign(chars, wcsnlen(chars, GlobalSize(data) / sizeof(wchar_t)));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return Narrow(text);
}

bool Win32Driver::IsEnabled(const vcl::TControl& control) const {
  return IsWindowEnabled(Native(control)) != FALSE;
}

bool Win32Driver::IsEnabled(const vcl::TMenuItem& item) const {
  const UINT state = GetMenuState(GetMenu(form_), vcl::NativeMenuId(item), MF_BYCOMMAND);
  if (state == static_cast<UINT>(-1)) {
    ADD_FAILURE() << "the item is not in the form's menu";
    return false;
  }
  return (state & (MF_GRAYED | MF_DISABLED)) == 0;
}

bool Win32Driver::IsShown(const vcl::TControl& control) const {
  return IsWindowVisible(Native(control)) != FALSE;
}

bool Win32Driver::HasFocus(const vcl::TControl& control) const {
  return GetFocus() == Native(control);
}

namespace {

// As assistive technology reads it: the name of the window's client object.
std::string ReadAccessibleName(HWND hwnd) {
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IAccessible* object = nullptr;
  std::string name;
  if (FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT),
                                        __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&object))) ||
      object == nullptr) {
    ADD_FAILURE() << "the window has no accessible object";
  } else {
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    if (object->get_accName(self, &text) == S_OK && text != nullptr) name = Narrow(text);
    SysFreeString(text);
    object->Release();
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return name;
}

}  // namespace

std::string Win32Driver::AccessibleName(const vcl::TControl& control) const {
  return ReadAccessibleName(Native(control));
}

// Names a window of its own through the annotation service and reads the name back.
std::string Win32Driver::NamingFault() const {
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
  IAccPropServices* props = nullptr;
  std::string fault;
  if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IAccPropServices, reinterpret_cast<void**>(&props)))) {
    fault = "the annotation service (CLSID_AccPropServices) cannot be created";
  } else {
    const HRESULT set = props->SetHwndPropStr(probe, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                              PROPID_ACC_NAME, L"probe");
    const std::string name = ReadAccessibleName(probe);
    if (FAILED(set) || name != "probe") {
      fault = "a name set through the annotation service reads back as \"" + name + "\"";
    }
    props->Release();
  }
  DestroyWindow(probe);
  if (SUCCEEDED(com)) CoUninitialize();
  return fault;
}

// The window's client area copied from the screen once every pending paint is done.
Pixels Win32Driver::Grab(const vcl::TControl& control) const {
  const HWND hwnd = Native(control);
  RedrawWindow(hwnd, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump();
  RECT rect{};
  GetClientRect(hwnd, &rect);
  Pixels pixels{rect.right, rect.bottom, {}};
  if (pixels.Width <= 0 || pixels.Height <= 0) return pixels;
  const HDC screen = GetDC(hwnd);
  const HDC copy = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, pixels.Width, pixels.Height);
  const HGDIOBJ old = SelectObject(copy, bitmap);
  BitBlt(copy, 0, 0, pixels.Width, pixels.Height, screen, 0, 0, SRCCOPY);
  SelectObject(copy, old);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = pixels.Width;
  info.bmiHeader.biHeight = -pixels.Height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<DWORD> bgrx(static_cast<std::size_t>(pixels.Width) *
                          static_cast<std::size_t>(pixels.Height));
  if (GetDIBits(copy, bitmap, 0, static_cast<UINT>(pixels.Height), bgrx.data(), &info,
                DIB_RGB_COLORS) != pixels.Height) {
    ADD_FAILURE() << "GetDIBits failed";
  }
  DeleteObject(bitmap);
  DeleteDC(copy);
  ReleaseDC(hwnd, screen);
  // 0x00RRGGBB as a DIB holds it, to 0x00BBGGRR.
  pixels.Colors.reserve(bgrx.size());
  for (const DWORD p : bgrx) {
    pixels.Colors.push_back(RGB(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF));
  }
  return pixels;
}

// The program's own loop (GetMessage, the form's keyboard navigation, dispatch), with `inside`
// and the time limit on thread timers.
namespace {

std::function<void()> pendingInside;

void CALLBACK RunPendingInside(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  const std::function<void()> run = std::move(pendingInside);
  pendingInside = {};
  if (run) run();
}

void CALLBACK LoopTimedOut(HWND, UINT, UINT_PTR, DWORD) {
  PostQuitMessage(Driver::kLoopTimedOut);
}

}  // namespace

int Win32Driver::RunEventLoop(std::function<void()> inside, int timeoutMs) {
  pendingInside = std::move(inside);
  SetTimer(nullptr, 0, 0, RunPendingInside);
  const UINT_PTR guard = SetTimer(nullptr, 0, static_cast<UINT>(timeoutMs), LoopTimedOut);
  MSG msg{};
  int code = 1;
  for (;;) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      code = static_cast<int>(msg.wParam);
      break;
    }
    if (got == -1) break;
    if (vcl::NativePreTranslateMessage(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  KillTimer(nullptr, guard);
  return code;
}

void UseDarkTheme(bool on) {
  SetUpWindowSystem();
  static const int elements[] = {COLOR_MENUBAR, COLOR_MENU, COLOR_MENUTEXT, COLOR_WINDOWTEXT,
                                 COLOR_BTNTEXT};
  static const COLORREF dark[] = {RGB(0, 0, 0), RGB(0, 0, 0), RGB(32, 32, 32), RGB(32, 32, 32),
                                  RGB(32, 32, 32)};
  static std::optional<std::vector<COLORREF>> before;
  if (!on) {
    if (before) SetSysColors(static_cast<int>(std::size(elements)), elements, before->data());
    before.reset();
  } else {
    if (!before) {
      before.emplace();
      for (const int element : elements) before->push_back(GetSysColor(element));
    }
    if (SetSysColors(static_cast<int>(std::size(elements)), elements, dark) == FALSE) {
      ADD_FAILURE() << "SetSysColors failed";
    }
  }
  Pump();
}

// The first driver sets up the platform as the program does.
std::unique_ptr<Driver> MakeDriver() {
  SetUpWindowSystem();
  return std::make_unique<Win32Driver>();
}

}  // namespace uitest
