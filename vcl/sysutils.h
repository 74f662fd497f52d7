// Run-time support that the calculation relies on: the exception base, the conversion error
// and the decimal integer conversion. Standard library only.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace vcl {

// Base of every error the program raises on purpose; carries the text the user is shown.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message), message_(message) {}
  // The whole message; what() ends at the first NUL character.
  const std::string& Message() const { return message_; }

 private:
  std::string message_;
};

// A text that is not a number of the expected kind.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// Decimal integer of `text`: an optional sign followed by one or more digits 0-9, within the
// range of a signed 32-bit integer, nothing else (no spaces, no prefix). Anything else raises
// EConvertError "'<text>' is not a valid integer value".
int StrToInt(std::string_view text);

// The text of the standard error box: `message` with a period added when its last character
// comes after "." in code order.
std::string WithClosingPeriod(std::string_view message);

}  // namespace vcl
