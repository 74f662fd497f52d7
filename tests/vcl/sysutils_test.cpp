// vcl::WithClosingPeriod: the text of the standard error box.
#include <gtest/gtest.h>

#include <string>

#include "vcl/sysutils.h"

namespace {

using namespace std::string_literals;

TEST(WithClosingPeriod, AddsAPeriodAfterCharactersAboveIt) {
  struct Case {
    std::string message;
    std::string expected;
  };
  // A period follows when the last byte's code is above that of "." (0x2E); the last byte of a
  // multi-byte UTF-8 character always is.
  const Case cases[] = {
      {"", ""},
      {".", "."},
      {"-", "-"},
      {"/", "/."},
      {"!", "!"},
      {")", ")"},
      {"a", "a."},
      {"я", "я."},
      {"\U0001F600", "\U0001F600."},
      {"Stop\0"s, "Stop\0"s},
      {"Stream write error", "Stream write error."},
      {"Path not found.", "Path not found."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vcl::WithClosingPeriod(c.message), c.expected)
        << "message " << testing::PrintToString(c.message);
  }
}

}  // namespace
