// The Windows-1251 code page, in which the sheet file is written.
#pragma once

#include <string>
#include <string_view>

// One byte per character of the UTF-8 `text`: ASCII as it is, the upper half by the code page's
// table, and "?" for a character the code page lacks or a malformed byte.
std::string EncodeCp1251(std::string_view text);
