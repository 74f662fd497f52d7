// The operating system's simple message box.
#pragma once

namespace vcl {

using HWND = void*;
using UINT = unsigned int;

inline constexpr UINT MB_OK = 0x0;
inline constexpr int IDOK = 1;

// Shows `text` with `caption` and an OK button and returns when the box is closed. With no
// owner (nullptr) the box leaves every window usable while it is open. Texts are UTF-8.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);

}  // namespace vcl
