#include "calc/cp1251.h"

#include <array>

#include "vcl/unicode.h"

namespace {

// Characters of bytes 0x80 to 0xBF; 0xC0 to 0xFF are А to я (U+0410 to U+044F) in order.
constexpr std::array<char32_t, 64> kUpperTable = {
    // 0x80
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  //
    // 0x90 (0x98 is unassigned)
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  //
    // 0xA0
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  //
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  //
    // 0xB0
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  //
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  //
};

constexpr char32_t kFirstLetter = 0x0410;  // А, byte 0xC0
constexpr char32_t kLastLetter = 0x044F;   // я, byte 0xFF

char ByteOf(char32_t c) {
  if (c < 0x80) return static_cast<char>(c);
  if (c >= kFirstLetter && c <= kLastLetter) return static_cast<char>(0xC0 + (c - kFirstLetter));
  for (std::size_t i = 0; i < kUpperTable.size(); ++i) {
    if (kUpperTable[i] == c && c != 0) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace

std::string EncodeCp1251(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const vcl::Utf8Char c = vcl::DecodeUtf8At(text, pos);
    bytes.push_back(c.CodePoint == vcl::kMalformedUtf8 ? '?' : ByteOf(c.CodePoint));
    pos += c.Length;
  }
  return bytes;
}
