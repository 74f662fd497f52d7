/*
 * Each conversion passes through char16_t text, viewed or copied as wchar_t.
 */
#include "vcl/win32/wide.h"

namespace vcl::win32 {

std::wstring Widen(std::string_view utf8) {
  // AsWide copies the units, so the result owns its text.
  return AsWide(Utf8ToUtf16(utf8));
}

std::string Narrow(std::wstring_view wide) {
  return Utf16ToUtf8(AsUtf16(wide));
}

std::wstring WidenPath(std::string_view path) {
  return AsWide(PathUtf8ToUtf16(path));
}

std::string NarrowPath(std::wstring_view path) {
  return PathUtf16ToUtf8(AsUtf16(path));
}

}  // namespace vcl::win32
