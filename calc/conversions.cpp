#include "calc/conversions.h"

#include <vector>

#include "vcl/unicode.h"

namespace {

constexpr std::size_t kFieldDigits = 4;

std::int32_t HexDigitValue(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<std::int32_t>(c - U'0');
  if (c >= U'A' && c <= U'F') return static_cast<std::int32_t>(c - U'A' + 10);
  if (c >= U'a' && c <= U'f') return static_cast<std::int32_t>(c - U'a' + 10);
  return 0;
}

}  // namespace

std::int32_t HexFieldToInt(std::string_view text) {
  // Characters are counted as the user sees them (UTF-8 sequences), not as bytes, so a
  // non-ASCII character shifts the padding by one place just as a digit does.
  std::vector<char32_t> first;
  for (std::size_t pos = 0; pos < text.size() && first.size() < kFieldDigits;) {
    const vcl::Utf8Char c = vcl::DecodeUtf8At(text, pos);
    first.push_back(c.CodePoint);
    pos += c.Length;
  }
  // Padding with leading zeros adds nothing to the value: the digits present are the low ones.
  std::int32_t value = 0;
  for (const char32_t c : first) value = value * 16 + HexDigitValue(c);
  return value;
}

TBitVector ByteToBits(std::int32_t value) {
  TBitVector bits{};
  for (auto& bit : bits) {
    bit = value % 2;
    value /= 2;
  }
  return bits;
}

TBitVector HexFieldToBits(std::string_view text) {
  return ByteToBits(HexFieldToInt(text));
}

std::int32_t BitsToByte(const TBitVector& bits) {
  std::int32_t result = 0;
  for (auto k = bits.size(); k-- > 0;) result = result * 2 + (bits[k] & 1);
  return result;
}
