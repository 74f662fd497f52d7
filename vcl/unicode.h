// Unicode text handling that the whole program shares (the request calculation, both backends,
// the tests): reading UTF-8, conversion between UTF-8 (the text type of the public API) and
// UTF-16 (the text type of the edit rule and of the native controls), and the segmentation of
// UTF-16 text into extended grapheme clusters (Unicode Standard Annex #29), the characters as the
// user sees them: "e" with a combining accent, an emoji with its skin tone or a family joined by
// zero-width joiners, a flag of two regional indicators. Positions are counted in UTF-16 code
// units. Standard library only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vcl {

// Malformed input, one rule for all text: UTF-8 is read one character at a time, a character
// being one well-formed sequence (the Unicode Standard's table 3-7). Each byte at which none
// starts (a stray continuation byte, the lead of a truncated sequence, an overlong form, an
// encoded surrogate, a code point past U+10FFFF, the bytes C0, C1 and F5 to FF) is one malformed
// character of its own, one byte long, and reading goes on at the next byte: every text splits
// into characters, and no byte is lost or read twice. A conversion puts one U+FFFD for each
// malformed character, and for each lone surrogate of UTF-16 text.

// The code point reported for a malformed character; it is no code point, so a U+FFFD that
// the text itself holds stays apart from it.
inline constexpr char32_t kMalformedUtf8 = 0xFFFFFFFF;

struct Utf8Char {
  char32_t CodePoint;  // kMalformedUtf8 for a malformed byte
  std::size_t Length;  // bytes taken, 1 to 4
};

// The character that starts at `pos`, which must be below text.size().
Utf8Char DecodeUtf8At(std::string_view text, std::size_t pos);

// The number of characters in `text`.
std::size_t Utf8Length(std::string_view text);

// Appends the UTF-8 form of `codePoint`, which must be below U+110000; a surrogate takes its
// three-byte form.
void AppendUtf8(std::string& out, char32_t codePoint);

// `text` in UTF-16.
std::u16string Utf8ToUtf16(std::string_view text);

// `text` in UTF-8.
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

// Whether `c` has Unicode's White_Space property (spaces, tabs, line and paragraph breaks, the
// no-break and other fixed-width spaces). None of them is a surrogate, so a pair is never split.
constexpr bool IsWhiteSpace(char16_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

}  // namespace vcl
