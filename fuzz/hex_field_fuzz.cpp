// The hexadecimal field conversions on arbitrary bytes: the value against an independent reading
// of the field, the bits against the value, and the byte formed from arbitrary slots.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "calc/conversions.h"
#include "fuzz/fuzz_check.h"
#include "vcl/unicode.h"

namespace {

bool IsHexDigit(char32_t c) {
  return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'F') || (c >= U'a' && c <= U'f');
}

// strtol's reading of the field's first four characters, each character that is not a
// hexadecimal digit (a multi-byte one included) standing as one "0". Missing leading characters
// add nothing, so no padding is needed.
std::int32_t ReferenceValue(std::string_view text) {
  std::string digits;
  for (std::size_t pos = 0; pos < text.size() && digits.size() < 4;) {
    const vcl::Utf8Char c = vcl::DecodeUtf8At(text, pos);
    digits.push_back(IsHexDigit(c.CodePoint) ? static_cast<char>(c.CodePoint) : '0');
    pos += c.Length;
  }
  return static_cast<std::int32_t>(std::strtol(digits.c_str(), nullptr, 16));
}

void CheckBitsOf(const TBitVector& bits, std::int32_t value) {
  for (std::size_t k = 0; k < bits.size(); ++k) FUZZ_CHECK(bits[k] == ((value >> k) & 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const std::int32_t value = HexFieldToInt(text);
  FUZZ_CHECK(value >= 0 && value <= 0xFFFF);
  FUZZ_CHECK(value == ReferenceValue(text));

  const TBitVector bits = HexFieldToBits(text);
  FUZZ_CHECK(bits == ByteToBits(value));
  CheckBitsOf(bits, value);
  FUZZ_CHECK(BitsToByte(bits) == (value & 0xFF));

  // The same bytes as a non-negative number and as eight arbitrary slots.
  std::uint32_t raw = 0;
  std::memcpy(&raw, data, size < sizeof raw ? size : sizeof raw);
  const auto number = static_cast<std::int32_t>(raw & 0x7FFFFFFF);
  CheckBitsOf(ByteToBits(number), number);

  TBitVector slots{};
  std::memcpy(slots.data(), data, size < sizeof slots ? size : sizeof slots);
  std::int32_t byte = 0;
  for (std::size_t k = 0; k < slots.size(); ++k) {
    byte |= static_cast<std::int32_t>((static_cast<std::uint32_t>(slots[k]) & 1U) << k);
  }
  FUZZ_CHECK(BitsToByte(slots) == byte);
  return 0;
}
