// Unicode text handling that every backend shares: conversion between UTF-8 (the text type of
// the public API) and UTF-16 (the text type of the edit rule and of the native controls), and
// the segmentation of UTF-16 text into extended grapheme clusters (Unicode Standard Annex #29),
// the characters as the user sees them: "e" with a combining accent, an emoji with its skin
// tone or a family joined by zero-width joiners, a flag of two regional indicators. Positions
// are counted in UTF-16 code units. Standard library only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vcl {

// `text` in UTF-16. Each byte that does not belong to a well-formed UTF-8 sequence (a stray
// continuation byte, a truncated sequence's lead, an overlong form, an encoded surrogate, a code
// point past U+10FFFF) becomes one U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

// `text` in UTF-8; each lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// The same for file names, which on Windows are sequences of UTF-16 units that need not pair
// up (NTFS takes a lone surrogate): a lone surrogate travels in the UTF-8 string as its own
// three-byte form (ED A0 80 to ED BF BF, which UTF-8 proper does not allow) and comes back as
// itself, so that the name reaches the file system as chosen. Everything else converts as above.
std::u16string PathUtf8ToUtf16(std::string_view path);
std::string PathUtf16ToUtf8(std::u16string_view path);

// Whether an extended grapheme cluster boundary lies before `text[pos]`. The start and the end
// of the text are boundaries; a position inside a surrogate pair or past the end is not.
bool IsGraphemeBoundary(std::u16string_view text, std::size_t pos);

// The first grapheme cluster boundary after `pos`; text.size() for a `pos` at or past the end.
std::size_t NextGraphemeBoundary(std::u16string_view text, std::size_t pos);

// The last grapheme cluster boundary before `pos`; 0 for `pos` 0. A `pos` past the end is taken
// as the end.
std::size_t PreviousGraphemeBoundary(std::u16string_view text, std::size_t pos);

// The number of extended grapheme clusters in `text`.
int GraphemeCount(std::u16string_view text);

}  // namespace vcl
