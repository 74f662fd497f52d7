// vcl::StrToInt: the decimal conversion behind the Bit and Value fields.
#include <gtest/gtest.h>

#include <string>

#include "vcl/sysutils.h"

namespace {

// The conversion error's message for `text`, or a note of the value when none was raised.
std::string ConvertErrorOf(const std::string& text) {
  try {
    return "no error, value " + std::to_string(vcl::StrToInt(text));
  } catch (const vcl::EConvertError& e) {
    return e.Message();
  }
}

std::string Expected(const std::string& text) {
  return "'" + text + "' is not a valid integer value";
}

TEST(StrToInt, ConvertsTheTenDigits) {
  for (int d = 0; d <= 9; ++d) {
    EXPECT_EQ(vcl::StrToInt(std::string(1, static_cast<char>('0' + d))), d);
  }
}

TEST(StrToInt, EveryOtherOneByteTextIsAnError) {
  for (int b = 0; b <= 255; ++b) {
    if (b >= '0' && b <= '9') continue;
    const std::string text(1, static_cast<char>(b));
    EXPECT_EQ(ConvertErrorOf(text), Expected(text)) << "byte " << b;
  }
}

TEST(StrToInt, Int32RangeAndSigns) {
  struct Case {
    std::string text;
    int expected;
  };
  // text, value.
  const Case cases[] = {
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"-7", -7},
      {"+7", 7},
      {"007", 7},
      {"-0", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConvertErrorOf(c.text), "no error, value " + std::to_string(c.expected))
        << "text " << c.text;
  }
}

TEST(StrToInt, OtherTextsAreErrors) {
  // Each text must raise EConvertError naming it exactly.
  const std::string texts[] = {
      "",    "ж",   "١",          " 1",          "1 ",         "+",
      "-",   "--1", "+-1",        "0x1A",        "$1A",        "1.0",
      "1e3", "1,5", "2147483648", "-2147483649", "4294967296", "99999999999999999999",
  };
  for (const std::string& text : texts) {
    EXPECT_EQ(ConvertErrorOf(text), Expected(text)) << "text " << testing::PrintToString(text);
  }
}

}  // namespace
