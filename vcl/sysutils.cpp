/*
 * Converts decimal text to a 32-bit integer and closes a message with a period, in two functions
 * that share no state.
 */
#include "vcl/sysutils.h"

#include <charconv>
#include <cstdint>

namespace vcl {

int StrToInt(std::string_view text) {
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  std::int64_t magnitude = 0;
  const char* end = digits.data() + digits.size();
  bool valid = !digits.empty();
  for (const char c : digits) {
    // from_chars takes a leading "-" itself, so without this test "--5" would pass as a number.
    if (c < '0' || c > '9') valid = false;
  }
  if (valid) {
    const auto [ptr, ec] = std::from_chars(digits.data(), end, magnitude);
    valid = ec == std::errc() && ptr == end;
  }
  // The sign comes before the range test: "-2147483648" converts, "2147483648" throws.
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (!valid || value < INT32_MIN || value > INT32_MAX) {
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
  }
  return static_cast<int>(value);
}

std::string WithClosingPeriod(std::string_view message) {
  std::string text(message);
  // The last byte of a multi-byte UTF-8 character is above "." as the character itself is.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

}  // namespace vcl
