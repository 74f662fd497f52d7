// Text colours kept readable on their background.
#include "vcl/graphics.h"

#include <gtest/gtest.h>

namespace {

TEST(ContrastRatio, SpansOneToTwentyOneWhicheverComesFirst) {
  EXPECT_DOUBLE_EQ(vcl::ContrastRatio(0x000000, 0xFFFFFF), 21.0);
  EXPECT_DOUBLE_EQ(vcl::ContrastRatio(0xFFFFFF, 0x000000), 21.0);
  EXPECT_DOUBLE_EQ(vcl::ContrastRatio(0x353535, 0x353535), 1.0);
}

TEST(ReadableOn, KeepsReadableColoursAndMovesOthersJustFarEnough) {
  constexpr vcl::TColor kDark = 0x353535;   // a dark desktop's window colour
  constexpr vcl::TColor kLight = 0xEFEFEF;  // a light one's
  struct Case {
    const char* Name;
    vcl::TColor Text;
    vcl::TColor Background;
    bool Unchanged;
  };
  const Case cases[] = {
      {"black on light", vcl::clBlack, kLight, true},
      {"red on light", vcl::clRed, kLight, true},
      {"red on dark", vcl::clRed, kDark, true},  // 3.07:1
      {"black on dark", vcl::clBlack, kDark, false},
      {"dark grey on black", 0x202020, 0x000000, false},
  };
  for (const Case& c : cases) {
    const vcl::TColor shown = vcl::ReadableOn(c.Text, c.Background);
    EXPECT_GE(vcl::ContrastRatio(shown, c.Background), 3.0) << c.Name;
    EXPECT_EQ(shown == c.Text, c.Unchanged) << c.Name;
  }
  // Black on a dark background turns lighter than the background, not darker.
  EXPECT_GT(vcl::ReadableOn(vcl::clBlack, kDark) & 0xFF, kDark & 0xFF);
}

}  // namespace
