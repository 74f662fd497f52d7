// SetEntryText and the read-request sheet.
#include "calc/entry_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

namespace {

// Checks how typed text becomes hexadecimal coordinates and how those become the lines of the read
// request. SetEntryText stores a field's text and, for Seem, Rec and Offset, updates the number
// beside it in the same call. BuildReadSheet then gives either the full sheet, with those numbers
// in decimal, or this fixed notice when one of the three texts is empty. The tests go through
// SetEntryText to fill a state, so text and number agree before a sheet is built.
const TSheet kIncomplete = {"", "", "Введите значения на", "", "вкладке Seem"};

// Takes the fields as the decimal text expected in the sheet, not as typed: Seem "32" is passed
// here as "50". Opcode and Field 4 are the same in each complete sheet, and an empty line
// separates neighbouring entries.
TSheet CompleteSheet(const std::string& seem, const std::string& rec, const std::string& offset) {
  return {"Opcode: \"32\" [OK]",
          "",
          "Field 1: \"" + seem + "\" [OK]",
          "",
          "Field 2: \"" + rec + "\" [OK]",
          "",
          "Field 3: \"" + offset + "\" [OK]",
          "",
          "Field 4: \"1\" [OK]"};
}

// Bit, Value and Answer stay untouched, so a sheet that comes out complete needed none of them.
TEntryState Coordinates(const std::string& seem, const std::string& rec,
                        const std::string& offset) {
  TEntryState state;
  SetEntryText(state, TEntryField::efSeem, seem);
  SetEntryText(state, TEntryField::efRec, rec);
  SetEntryText(state, TEntryField::efOffset, offset);
  return state;
}

// One state per field takes all the texts in turn, so leftovers of an earlier text would show. In
// " 2a " a space counts as the digit 0: 02A0 is 2*256 + 10*16 = 672. The final empty text must
// bring the number back to 0.
TEST(SetEntryText, StoresTheTextAsTypedAndRecomputesCoordinatesAtOnce) {
  struct Case {
    TEntryField field;
    std::string TEntryState::*text;
    std::int32_t TEntryState::*value;  // nullptr: the field has no value
    const char* name;
  };
  // field, its text member, its value member.
  const Case cases[] = {
      {TEntryField::efFunctionName, &TEntryState::FunctionName, nullptr, "FunctionName"},
      {TEntryField::efSeem, &TEntryState::SeemText, &TEntryState::SeemValue, "Seem"},
      {TEntryField::efRec, &TEntryState::RecText, &TEntryState::RecValue, "Rec"},
      {TEntryField::efOffset, &TEntryState::OffsetText, &TEntryState::OffsetValue, "Offset"},
      {TEntryField::efBit, &TEntryState::BitText, nullptr, "Bit"},
      {TEntryField::efValue, &TEntryState::ValueText, nullptr, "Value"},
      {TEntryField::efAnswer, &TEntryState::AnswerText, nullptr, "Answer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TEntryState state;
    // text, its hex value. Each text replaces the previous one whole; no trimming, padding or
    // case change.
    const std::pair<std::string, std::int32_t> steps[] = {
        {"20", 32}, {" 2a ", 672}, {"3", 3}, {"", 0}};
    for (const auto& [text, hex] : steps) {
      SetEntryText(state, c.field, text);
      EXPECT_EQ(state.*c.text, text);
      // A field without a number expects 0 throughout, so typing "20" into Bit must leave all
      // three coordinates alone.
      const std::int32_t expected = c.value != nullptr ? hex : 0;
      // Looks at all three numbers after each step, which also catches a text that lands in a
      // neighbour's value.
      for (auto value :
           {&TEntryState::SeemValue, &TEntryState::RecValue, &TEntryState::OffsetValue}) {
        EXPECT_EQ(state.*value, value == c.value ? expected : 0) << "after " << text;
      }
    }
  }
}

// Completeness depends on the text, not on the number: "0" and " " both convert to 0 and still
// give a complete sheet, while "" does not. Leading zeros vanish in the output, as "0032" is 0x32
// = 50.
TEST(BuildReadSheet, CompleteWhenSeemRecAndOffsetAreNonEmpty) {
  struct Case {
    std::string seem, rec, offset;
    bool complete;
    std::string field1, field2, field3;
  };
  // Seem, Rec and Offset texts; whether complete; Fields 1 to 3 of the complete sheet.
  const Case cases[] = {
      {"32", "1", "43", true, "50", "1", "67"},
      {"0032", "0001", "43", true, "50", "1", "67"},
      {"0", "1", "43", true, "0", "1", "67"},
      {"FFFF", "abcd", "ff", true, "65535", "43981", "255"},
      {" ", " ", " ", true, "0", "0", "0"},  // a space is not empty
      {"", "", "", false, "", "", ""},
      {"", "1", "43", false, "", "", ""},
      {"32", "", "43", false, "", "", ""},
      {"32", "1", "", false, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("seem \"" + c.seem + "\" rec \"" + c.rec + "\" offset \"" + c.offset + "\"");
    const TReadSheet sheet = BuildReadSheet(Coordinates(c.seem, c.rec, c.offset));
    EXPECT_EQ(sheet.Complete, c.complete);
    EXPECT_EQ(sheet.Lines, c.complete ? CompleteSheet(c.field1, c.field2, c.field3) : kIncomplete);
  }
}

TEST(BuildReadSheet, UntouchedStateIsIncomplete) {
  const TReadSheet sheet = BuildReadSheet(TEntryState{});
  EXPECT_FALSE(sheet.Complete);
  EXPECT_EQ(sheet.Lines, kIncomplete);
}

// Starts from a complete state, so the sheet must follow the current texts and not remember that
// it was once complete.
TEST(BuildReadSheet, ClearingAFieldMakesItIncompleteAgain) {
  TEntryState state = Coordinates("32", "1", "43");
  SetEntryText(state, TEntryField::efOffset, "");
  const TReadSheet sheet = BuildReadSheet(state);
  EXPECT_FALSE(sheet.Complete);
  EXPECT_EQ(sheet.Lines, kIncomplete);
}

// Run with and without coordinates: the extra entries must neither spoil a complete sheet nor
// complete an empty one. Bit "x" is no integer, so the sheet must also come out without converting
// it.
TEST(BuildReadSheet, BitValueNameAndAnswerPlayNoPart) {
  for (const bool withCoordinates : {true, false}) {
    SCOPED_TRACE(withCoordinates ? "with coordinates" : "without coordinates");
    const TEntryState plain = withCoordinates ? Coordinates("32", "1", "43") : TEntryState{};
    TEntryState other = plain;
    SetEntryText(other, TEntryField::efFunctionName, "Загрузка JAVA приложений");
    SetEntryText(other, TEntryField::efBit, "x");
    SetEntryText(other, TEntryField::efValue, "9");
    SetEntryText(other, TEntryField::efAnswer, "2A");
    // Set directly, since this is not one of the texts SetEntryText takes.
    other.WorkBits = {1, 1, 1, 1, 1, 1, 1, 1};
    const TReadSheet expected = BuildReadSheet(plain);
    const TReadSheet actual = BuildReadSheet(other);
    EXPECT_EQ(actual.Complete, expected.Complete);
    EXPECT_EQ(actual.Lines, expected.Lines);
  }
}

}  // namespace
