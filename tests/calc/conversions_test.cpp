// HexFieldToInt, ByteToBits, HexFieldToBits and BitsToByte.
#include "calc/conversions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(HexFieldToInt, Table) {
  struct Case {
    std::string text;
    std::int32_t expected;
  };
  // text, value. Texts shorter than four characters are padded with "0" in front; only the
  // first four characters count; a character that is not a hex digit contributes 0.
  // Characters are UTF-8 code points, and a malformed byte counts as one character.
  const Case cases[] = {
      // Hex digits.
      {"", 0},
      {"7", 7},
      {"32", 50},
      {"0032", 50},
      {"43", 67},
      {"aB", 171},
      {"Ab", 171},
      {"FFFF", 65535},
      {"ffff", 65535},
      {"abcd", 43981},
      {"09AF", 2479},
      {"12345", 4660},
      {"0000F", 0},
      // Other ASCII characters contribute 0 at their place.
      {"G", 0},
      {"G7", 7},
      {"7G", 112},
      {" 1", 1},
      {"1 ", 16},
      {"-1", 1},
      {"1g2h", 4128},
      {"1/:@", 4096},  // the neighbours of "0"-"9" and "A"
      {"1`g", 256},    // the neighbours of "a"-"f"
      // Multi-byte characters count as one character each.
      {"Ж123", 291},
      {"1Ж2", 258},
      {"12Ж34", 4611},
      {"ЖЖЖЖ5", 0},
      {"1€2", 258},
      {"1😀2", 258},
      {"😀😀😀😀1", 0},
      // A malformed byte counts as one character of its own.
      // clang-format off
      {"\xFF" "1", 1},
      {"1\xFF" "2", 258},
      {"\xD0" "12", 18},            // lead byte without its continuation
      {"\x96\x96" "12", 18},        // stray continuation bytes
      {"\xC0\x80" "123", 18},       // overlong encoding of U+0000: two characters
      {"\xED\xA0\x80" "12", 1},     // encoded surrogate: three characters
      {"\xF4\x90\x80\x80" "1", 0},  // above U+10FFFF: four characters, "1" is the fifth
      // clang-format on
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HexFieldToInt(c.text), c.expected) << "text " << testing::PrintToString(c.text);
  }
}

TEST(ByteToBits, Table) {
  struct Case {
    std::int32_t value;
    TBitVector bits;
  };
  // value, slots 0..7 (slot 0 the least significant bit).
  const Case cases[] = {
      {0, {0, 0, 0, 0, 0, 0, 0, 0}},     {1, {1, 0, 0, 0, 0, 0, 0, 0}},
      {43, {1, 1, 0, 1, 0, 1, 0, 0}},    {128, {0, 0, 0, 0, 0, 0, 0, 1}},
      {255, {1, 1, 1, 1, 1, 1, 1, 1}},   {256, {0, 0, 0, 0, 0, 0, 0, 0}},
      {257, {1, 0, 0, 0, 0, 0, 0, 0}},   {511, {1, 1, 1, 1, 1, 1, 1, 1}},
      {65535, {1, 1, 1, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ByteToBits(c.value), c.bits) << "value " << c.value;
  }
}

TEST(BitsToByte, RoundTripsEveryByte) {
  for (std::int32_t v = 0; v <= 255; ++v) {
    EXPECT_EQ(BitsToByte(ByteToBits(v)), v) << "byte " << v;
  }
}

TEST(BitsToByte, OnlyTheLowestBitOfASlotCounts) {
  struct Case {
    TBitVector bits;
    std::int32_t expected;
  };
  // slots 0..7, byte.
  const Case cases[] = {
      {{1, 1, 0, 1, 0, 1, 0, 0}, 43},  {{0, 0, 0, 0, 0, 0, 0, 1}, 128},
      {{0, 0, 0, 2, 0, 0, 0, 0}, 0},   {{0, 0, 0, 3, 0, 0, 0, 0}, 8},
      {{2, 3, 4, 5, 6, 7, 8, 9}, 170},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BitsToByte(c.bits), c.expected) << "bits " << testing::PrintToString(c.bits);
  }
}

TEST(HexFieldToBits, IsByteToBitsOfTheFieldValue) {
  EXPECT_EQ(HexFieldToBits("2A"), (TBitVector{0, 1, 0, 1, 0, 1, 0, 0}));
  EXPECT_EQ(HexFieldToBits("1FE"), (TBitVector{0, 1, 1, 1, 1, 1, 1, 1}));
}

}  // namespace
