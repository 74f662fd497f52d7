// BuildWriteSheet: presence checks, conversions, the new byte and the 20 lines.
#include "calc/write_sheet.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/common/example_sheet.h"
#include "vcl/sysutils.h"

// Names the outcome in failure messages.
static void PrintTo(TWriteOutcome outcome, std::ostream* os) {
  static const char* const kNames[] = {"woMissingBitOrValue", "woMissingAnswer", "woSheetReady",
                                       "woBitOutOfRange"};
  *os << kNames[static_cast<int>(outcome)];
}

namespace {

// Distinct from any vector ByteToBits makes, to see whether WorkBits was written.
constexpr TBitVector kStaleBits = {7, 7, 7, 7, 7, 7, 7, 7};

TEntryState State(const std::string& bit, const std::string& value, const std::string& answer) {
  TEntryState state;
  SetEntryText(state, TEntryField::efSeem, "0032");
  SetEntryText(state, TEntryField::efRec, "0001");
  SetEntryText(state, TEntryField::efOffset, "43");
  SetEntryText(state, TEntryField::efBit, bit);
  SetEntryText(state, TEntryField::efValue, value);
  SetEntryText(state, TEntryField::efAnswer, answer);
  state.WorkBits = kStaleBits;
  return state;
}

std::string Describe(const std::string& bit, const std::string& value, const std::string& answer) {
  return "bit \"" + bit + "\" value \"" + value + "\" answer \"" + answer + "\"";
}

TEST(BuildWriteSheet, ExampleLineByLine) {
  TEntryState state = State("0", "1", "2A");
  SetEntryText(state, TEntryField::efFunctionName, "Загрузка JAVA приложений");
  const TWriteSheet sheet = BuildWriteSheet(state);
  ASSERT_EQ(sheet.Outcome, TWriteOutcome::woSheetReady);
  const TSheet expected = ExampleSheetLines();
  ASSERT_EQ(sheet.Lines.size(), 20u);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(sheet.Lines[i], expected[i]) << "line " << i + 1;
  }
}

TEST(BuildWriteSheet, NewAndOldByte) {
  struct Case {
    std::string answer, bit, value;
    std::string newByte, oldByte;  // Field 5 (D) in lines 10 and 19
    TBitVector workBits;
  };
  // F2(D), Bit, Value; new byte, old byte; WorkBits afterwards (slot 0 first).
  const Case cases[] = {
      {"2A", "0", "1", "43", "42", {1, 1, 0, 1, 0, 1, 0, 0}},
      {"ff", "7", "0", "127", "255", {1, 1, 1, 1, 1, 1, 1, 0}},
      {"00", "7", "1", "128", "0", {0, 0, 0, 0, 0, 0, 0, 1}},
      {"2B", "0", "1", "43", "43", {1, 1, 0, 1, 0, 1, 0, 0}},  // bit already set
      {"2A", "1", "0", "40", "42", {0, 0, 0, 1, 0, 1, 0, 0}},
      // The slot takes the value unchanged; its lowest bit decides.
      {"2B", "0", "2", "42", "43", {2, 1, 0, 1, 0, 1, 0, 0}},
      {"2A", "0", "3", "43", "42", {3, 1, 0, 1, 0, 1, 0, 0}},
      {"FF", "4", "8", "239", "255", {1, 1, 1, 1, 8, 1, 1, 1}},
      {"5", "1", "1", "7", "5", {1, 1, 1, 0, 0, 0, 0, 0}},  // one-digit answer
      // An answer longer than a byte (not admitted by the window) rolls back its low byte.
      {"100", "0", "1", "1", "0", {1, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.bit, c.value, c.answer));
    TEntryState state = State(c.bit, c.value, c.answer);
    const TWriteSheet sheet = BuildWriteSheet(state);
    ASSERT_EQ(sheet.Outcome, TWriteOutcome::woSheetReady);
    ASSERT_EQ(sheet.Lines.size(), 20u);
    EXPECT_EQ(sheet.Lines[1], "seem 0032_0001; offset: 43; bit: " + c.bit);
    EXPECT_EQ(sheet.Lines[9], "Field 5 (D): \"" + c.newByte + "\" [OK]");
    EXPECT_EQ(sheet.Lines[18], "Field 5 (D): \"" + c.oldByte + "\" [OK]");
    EXPECT_EQ(state.WorkBits, c.workBits);
  }
}

TEST(BuildWriteSheet, MissingInputInItsOrder) {
  struct Case {
    std::string bit, value, answer;
    TWriteOutcome outcome;
  };
  // Bit, Value, F2(D); outcome. Presence is checked before anything is converted.
  const Case cases[] = {
      {"", "1", "2A", TWriteOutcome::woMissingBitOrValue},
      {"0", "", "2A", TWriteOutcome::woMissingBitOrValue},
      {"", "", "", TWriteOutcome::woMissingBitOrValue},
      {"", "1", "", TWriteOutcome::woMissingBitOrValue},
      {"", "x", "2A", TWriteOutcome::woMissingBitOrValue},
      {"x", "", "2A", TWriteOutcome::woMissingBitOrValue},
      {"0", "1", "", TWriteOutcome::woMissingAnswer},
      {"x", "y", "", TWriteOutcome::woMissingAnswer},
      {"9", "1", "", TWriteOutcome::woMissingAnswer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.bit, c.value, c.answer));
    TEntryState state = State(c.bit, c.value, c.answer);
    const TWriteSheet sheet = BuildWriteSheet(state);
    EXPECT_EQ(sheet.Outcome, c.outcome);
    EXPECT_TRUE(sheet.Lines.empty());
    EXPECT_EQ(state.WorkBits, kStaleBits);
  }
}

TEST(BuildWriteSheet, ValueIsConvertedBeforeBit) {
  struct Case {
    std::string bit, value;
    std::string named;  // the text the error names
  };
  // Bit, Value; the text in the conversion error. A Bit out of range is found only after
  // both conversions, so a bad Value still raises.
  const Case cases[] = {
      {"0", "x", "x"}, {"b", "1", "b"}, {"b", "v", "v"}, {"8", "v", "v"},
      {"9", " ", " "}, {"-", "1", "-"}, {"ж", "1", "ж"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.bit, c.value, "2A"));
    TEntryState state = State(c.bit, c.value, "2A");
    try {
      BuildWriteSheet(state);
      ADD_FAILURE() << "no EConvertError";
    } catch (const vcl::EConvertError& e) {
      EXPECT_STREQ(e.what(), ("'" + c.named + "' is not a valid integer value").c_str());
    }
  }
}

TEST(BuildWriteSheet, BitOutsideTheByteGivesItsOwnOutcome) {
  // Bits the record admits although the window allows one character only.
  for (const std::string bit : {"8", "9", "10", "-1", "2147483647", "-2147483648"}) {
    SCOPED_TRACE("bit " + bit);
    TEntryState state = State(bit, "1", "2A");
    const TWriteSheet sheet = BuildWriteSheet(state);
    EXPECT_EQ(sheet.Outcome, TWriteOutcome::woBitOutOfRange);
    EXPECT_TRUE(sheet.Lines.empty());
    // The answer's bits, no slot changed, and nothing written beside them.
    EXPECT_EQ(state.WorkBits, (TBitVector{0, 1, 0, 1, 0, 1, 0, 0}));
    EXPECT_EQ(state.SeemValue, 50);
    EXPECT_EQ(state.RecValue, 1);
    EXPECT_EQ(state.OffsetValue, 67);
  }
}

TEST(BuildWriteSheet, EmptyCoordinatesGiveZeroFields) {
  TEntryState state;
  SetEntryText(state, TEntryField::efBit, "0");
  SetEntryText(state, TEntryField::efValue, "1");
  SetEntryText(state, TEntryField::efAnswer, "2A");
  const TWriteSheet sheet = BuildWriteSheet(state);
  ASSERT_EQ(sheet.Outcome, TWriteOutcome::woSheetReady);
  ASSERT_EQ(sheet.Lines.size(), 20u);
  EXPECT_EQ(sheet.Lines[0], "");
  EXPECT_EQ(sheet.Lines[1], "seem _; offset: ; bit: 0");
  for (const std::size_t first : {5u, 14u}) {  // lines 6-8 and 15-17
    EXPECT_EQ(sheet.Lines[first], "Field 1: \"0\" [OK]");
    EXPECT_EQ(sheet.Lines[first + 1], "Field 2: \"0\" [OK]");
    EXPECT_EQ(sheet.Lines[first + 2], "Field 3: \"0\" [OK]");
  }
}

}  // namespace
