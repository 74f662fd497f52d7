// Reading UTF-8 text one character at a time.
//
// A character is one well-formed UTF-8 sequence. Any byte that does not start a well-formed
// sequence (a stray continuation byte, a truncated or overlong sequence, an encoded surrogate,
// a value above U+10FFFF) counts as one character of its own, so every text splits into
// characters and no byte is lost or read twice.
#pragma once

#include <cstddef>
#include <string_view>

// Code point reported for a byte that does not start a well-formed sequence.
inline constexpr char32_t kInvalidUtf8 = 0xFFFFFFFF;

struct TUtf8Char {
  char32_t CodePoint;  // kInvalidUtf8 for a malformed byte
  std::size_t Length;  // bytes taken, 1 to 4
};

// The character that starts at `pos` (which must be below text.size()).
TUtf8Char DecodeUtf8At(std::string_view text, std::size_t pos);

// The number of characters in `text`.
std::size_t Utf8Length(std::string_view text);
