// Windows' wide strings are UTF-16: the conversions of vcl/unicode.h for them, with the same rule
// for malformed text (wide.cpp, in vcl_rtl on Windows). For the Win32 backend, the file
// operations on Windows and the Windows tests; standard library only.
#pragma once

#include <string>
#include <string_view>

#include "vcl/unicode.h"

namespace vcl::win32 {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "wide characters are UTF-16 code units");

// The same code units seen as the other type.
inline std::u16string_view AsUtf16(std::wstring_view text) {
  return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

inline std::wstring AsWide(std::u16string_view text) {
  return {reinterpret_cast<const wchar_t*>(text.data()), text.size()};
}

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);
// For file names, which may hold lone surrogates (PathUtf8ToUtf16, PathUtf16ToUtf8).
std::wstring WidenPath(std::string_view path);
std::string NarrowPath(std::wstring_view path);

}  // namespace vcl::win32
