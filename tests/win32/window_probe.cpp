// Reads from outside what another program's window shows, for the tests that drive the Windows
// program through the X server: it answers only when the program shows what the test waits for,
// so no step depends on how fast keys or clicks arrive.
//
//   window_probe focus TITLE X Y   waits until the keyboard focus of the thread that owns the
//                                  visible top-level window TITLE lies on a window containing
//                                  the point X, Y (relative to TITLE's top-left corner)
//   window_probe text TITLE TEXT   waits until the focused window of that thread shows TEXT
//
// Waits are bounded (ZELVANE_PROBE_SECONDS, default 20). Exit code 0 when the state was seen,
// 1 with a message naming what the program shows instead, 2 for a usage error. Texts are UTF-8
// on the command line and in the messages.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <shellapi.h>

#include <cstdlib>
#include <cwchar>
#include <string>

#include "vcl/win32/wide.h"

namespace {

// Bytes as they are: the console's code page would change the Cyrillic.
void Print(HANDLE stream, const std::wstring& text) {
  const std::string bytes = vcl::win32::Narrow(text + L"\n");
  DWORD written = 0;
  WriteFile(stream, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

struct Search {
  const wchar_t* title;
  HWND found;
};

BOOL CALLBACK MatchTitle(HWND hwnd, LPARAM param) noexcept {
  auto* search = reinterpret_cast<Search*>(param);
  wchar_t text[512] = {};
  GetWindowTextW(hwnd, text, 512);
  if (IsWindowVisible(hwnd) && std::wcscmp(text, search->title) == 0) {
    search->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

HWND FindTopLevel(const wchar_t* title) {
  Search search{title, nullptr};
  EnumWindows(MatchTitle, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND FocusOf(HWND top) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

// The window's text as the window itself answers WM_GETTEXT (an edit's contents too).
std::wstring TextOf(HWND hwnd) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) {
    return L"<no answer>";
  }
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(hwnd, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()),
                      SMTO_ABORTIFHUNG, 2000, &copied);
  text.resize(copied);
  return text;
}

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[128] = {};
  GetClassNameW(hwnd, name, 128);
  return name;
}

// Polls `seen` every 50 ms until it holds or the time is up; `describe` tells what is shown.
template <class Seen, class Describe>
int WaitFor(Seen seen, Describe describe, const std::wstring& wanted) {
  const char* setting = std::getenv("ZELVANE_PROBE_SECONDS");
  const DWORD seconds = setting != nullptr ? static_cast<DWORD>(std::atoi(setting)) : 20;
  const DWORD deadline = GetTickCount() + seconds * 1000;
  while (!seen()) {
    if (static_cast<LONG>(GetTickCount() - deadline) >= 0) {
      Print(GetStdHandle(STD_ERROR_HANDLE), L"window_probe: waited " + std::to_wstring(seconds) +
                                                L" s for " + wanted + L"; the program shows " +
                                                describe());
      return 1;
    }
    Sleep(50);
  }
  return 0;
}

int WaitForFocus(const wchar_t* title, int x, int y) {
  HWND focus = nullptr;
  auto seen = [&] {
    HWND top = FindTopLevel(title);
    if (top == nullptr) return false;
    focus = FocusOf(top);
    RECT frame{}, place{};
    if (focus == nullptr || !GetWindowRect(top, &frame) || !GetWindowRect(focus, &place)) {
      return false;
    }
    const POINT point{frame.left + x, frame.top + y};
    return PtInRect(&place, point) != FALSE;
  };
  auto describe = [&] {
    if (FindTopLevel(title) == nullptr) return std::wstring(L"no window of that title");
    if (focus == nullptr) return std::wstring(L"no focused window");
    return L"the focus on a " + ClassOf(focus) + L" showing \"" + TextOf(focus) + L"\"";
  };
  return WaitFor(seen, describe,
                 L"the focus at " + std::to_wstring(x) + L"," + std::to_wstring(y) + L" of \"" +
                     title + L"\"");
}

int WaitForText(const wchar_t* title, const std::wstring& text) {
  HWND focus = nullptr;
  std::wstring shown;
  auto seen = [&] {
    HWND top = FindTopLevel(title);
    focus = top != nullptr ? FocusOf(top) : nullptr;
    if (focus == nullptr) return false;
    shown = TextOf(focus);
    return shown == text;
  };
  auto describe = [&] {
    if (focus == nullptr) return std::wstring(L"no focused window");
    return L"\"" + shown + L"\" in its focused " + ClassOf(focus);
  };
  return WaitFor(seen, describe, L"\"" + text + L"\" in the focused field of \"" + title + L"\"");
}

}  // namespace

int main() {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argv == nullptr) return 2;
  const std::wstring command = argc > 1 ? argv[1] : L"";
  if (command == L"focus" && argc == 5) {
    return WaitForFocus(argv[2], _wtoi(argv[3]), _wtoi(argv[4]));
  }
  if (command == L"text" && argc == 4) return WaitForText(argv[2], argv[3]);
  Print(GetStdHandle(STD_ERROR_HANDLE),
        L"usage: window_probe focus TITLE X Y | window_probe text TITLE TEXT");
  return 2;
}
