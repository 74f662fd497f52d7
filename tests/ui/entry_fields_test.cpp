// The entry fields: length limits counted in characters as the user sees them, the
// hexadecimal-only coordinate fields, the free function-name field, and the Tab order.
#include <utility>

#include "scenario.h"

namespace uitest {
namespace {

// The two member pointers let one test body serve all the fields: Field picks the edit on the
// form, Stored the text in EntryState that must follow it. Pair them correctly in a new case,
// since Kept is expected in both.
struct FieldCase {
  const char* Name;
  vcl::TEdit* TForm1::*Field;
  std::string TEntryState::*Stored;
  bool Paste;  // otherwise typed, one key per character
  std::string Input;
  std::string Kept;
};

// Names the case in test listings instead of its bytes.
void PrintTo(const FieldCase& c, std::ostream* os) {
  *os << c.Name;
}

// WithParamInterface adds the case parameter to the existing form fixture, so each case runs with
// whatever FormTest provides.
class EntryField : public FormTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(EntryField, KeepsWhatTheFieldAllows) {
  const FieldCase& c = GetParam();
  const vcl::TEdit& edit = *(Form().*c.Field);
  // The route matters to the result: typed characters are judged one at a time, so the good ones
  // survive a bad one, while a paste is judged as a whole.
  if (c.Paste) {
    Drive().PasteText(edit, c.Input);
  } else {
    Drive().TypeText(edit, c.Input);
  }
  // Checking the field and the stored text separately catches a cut or refusal that reaches the
  // screen but not the program's state, or the other way round.
  EXPECT_EQ(Drive().FieldText(edit), c.Kept);
  EXPECT_EQ(EntryState.*c.Stored, c.Kept);
}

const std::string kFamily = "👨‍👩‍👧";  // one character made of five code points
const std::string kLongName = [] {
  std::string name;
  for (int i = 0; i < 40; ++i) name += "Функция 😀 ";
  name.pop_back();  // a paste loses the white space at its ends
  return name;
}();

INSTANTIATE_TEST_SUITE_P(
    Cases, EntryField,
    ::testing::Values(
        // Past the limit, typed or pasted: cut at the limit.
        FieldCase{"SeemTypedPastFour", &TForm1::Edit1, &TEntryState::SeemText, false, "12345",
                  "1234"},
        FieldCase{"SeemPastedPastFour", &TForm1::Edit1, &TEntryState::SeemText, true, "ABCDEF",
                  "ABCD"},
        FieldCase{"RecTypedPastFour", &TForm1::Edit2, &TEntryState::RecText, false, "0001F",
                  "0001"},
        FieldCase{"OffsetTypedPastTwo", &TForm1::Edit3, &TEntryState::OffsetText, false, "432",
                  "43"},
        FieldCase{"OffsetPastedPastTwo", &TForm1::Edit3, &TEntryState::OffsetText, true, "fff",
                  "ff"},
        FieldCase{"BitTypedPastOne", &TForm1::Edit4, &TEntryState::BitText, false, "01", "0"},
        FieldCase{"BitPastedPastOne", &TForm1::Edit4, &TEntryState::BitText, true, "76", "7"},
        FieldCase{"ValuePastedPastOne", &TForm1::Edit5, &TEntryState::ValueText, true, "10", "1"},
        // Hexadecimal only: a typed character that is not a digit is refused on its own, a
        // paste that holds one is refused whole.
        FieldCase{"SeemTypedNonHex", &TForm1::Edit1, &TEntryState::SeemText, false, "1g2h", "12"},
        FieldCase{"RecTypedNonHex", &TForm1::Edit2, &TEntryState::RecText, false, " 0x1", "01"},
        FieldCase{"OffsetTypedNonHex", &TForm1::Edit3, &TEntryState::OffsetText, false, "-4.3",
                  "43"},
        FieldCase{"SeemPastedNonHex", &TForm1::Edit1, &TEntryState::SeemText, true, "12 4", ""},
        FieldCase{"RecPastedNonHex", &TForm1::Edit2, &TEntryState::RecText, true, "0x20", ""},
        FieldCase{"OffsetPastedCyrillic", &TForm1::Edit3, &TEntryState::OffsetText, true, "4б", ""},
        // A paste loses the white space around it, as values copied from posts and tables
        // bring it; what is left is judged whole.
        FieldCase{"OffsetPastedAfterASpace", &TForm1::Edit3, &TEntryState::OffsetText, true, " 43",
                  "43"},
        FieldCase{"OffsetPastedBeforeASpace", &TForm1::Edit3, &TEntryState::OffsetText, true, "43 ",
                  "43"},
        FieldCase{"OffsetPastedAfterALineBreak", &TForm1::Edit3, &TEntryState::OffsetText, true,
                  "\n2A", "2A"},
        FieldCase{"OffsetPastedBeforeATab", &TForm1::Edit3, &TEntryState::OffsetText, true, "2A\t",
                  "2A"},
        FieldCase{"SeemPastedCyrillicA", &TForm1::Edit1, &TEntryState::SeemText, true, "00А1", ""},
        // Bit and Value take any character.
        FieldCase{"BitTakesALetter", &TForm1::Edit4, &TEntryState::BitText, false, "x", "x"},
        FieldCase{"ValueTakesCyrillic", &TForm1::Edit5, &TEntryState::ValueText, false, "ж", "ж"},
        // A limit never leaves half a character.
        FieldCase{"BitPastedEmoji", &TForm1::Edit4, &TEntryState::BitText, true, "😀😀", "😀"},
        FieldCase{"ValuePastedCyrillic", &TForm1::Edit5, &TEntryState::ValueText, true, "ЖЖ", "Ж"},
        FieldCase{"BitPastedCombiningMark", &TForm1::Edit4, &TEntryState::BitText, true, "e\u0301z",
                  "e\u0301"},
        FieldCase{"BitTypedCombiningMark", &TForm1::Edit4, &TEntryState::BitText, false, "e\u0301z",
                  "e\u0301"},
        FieldCase{"ValuePastedEmojiSequence", &TForm1::Edit5, &TEntryState::ValueText, true,
                  kFamily + "x", kFamily},
        // The function name has no limit and takes any text.
        FieldCase{"FunctionNamePastedLong", &TForm1::Edit6, &TEntryState::FunctionName, true,
                  kLongName, kLongName},
        FieldCase{"FunctionNameTypedAnything", &TForm1::Edit6, &TEntryState::FunctionName, false,
                  "Любой текст: !@#$%^&*()_+ 😀", "Любой текст: !@#$%^&*()_+ 😀"}),
    [](const ::testing::TestParamInfo<FieldCase>& param) { return std::string(param.param.Name); });

// A fixture without a parameter, for scenarios of several steps that do not fit the table; TEST_F
// cannot use the parameterised one.
class EntryFields : public FormTest {};

TEST_F(EntryFields, AnswerTakesTwoHexadecimalDigits) {
  TForm1& form = Form();
  Driver& drive = Drive();
  // The three coordinates are filled in before the page change, because the answer field is
  // expected to be enabled once they are there.
  drive.TypeText(*form.Edit1, "0032");
  drive.TypeText(*form.Edit2, "0001");
  drive.TypeText(*form.Edit3, "43");
  drive.SwitchPage(Notebook(), 1);
  // Stops the test here if the field is disabled, since the input that follows would then say
  // nothing about its filter.
  ASSERT_TRUE(drive.IsEnabled(*form.Edit7));

  // 2 is taken, g and the space are refused, A fills the second place and 3 is past the limit,
  // which leaves "2A".
  drive.TypeText(*form.Edit7, "2g A3");
  EXPECT_EQ(drive.FieldText(*form.Edit7), "2A");
  EXPECT_EQ(EntryState.AnswerText, "2A");

  // Emptied first so that the length limit plays no part: "f-" would fit in two characters, and it
  // is the dash that gets the paste refused.
  drive.EraseText(*form.Edit7);
  drive.PasteText(*form.Edit7, "f-");
  EXPECT_EQ(drive.FieldText(*form.Edit7), "");
  EXPECT_EQ(EntryState.AnswerText, "");
}

TEST_F(EntryFields, EveryKeystrokeAndDeletionReachesTheEntries) {
  std::vector<int> values;
  for (const char key : std::string("1234")) {
    // TypeText moves to the end of the field on each call, so single keys add up to "1234".
    // Reading the value after each key shows that the entry follows every keystroke and not just
    // the finished text.
    Drive().TypeText(*Form().Edit1, std::string(1, key));
    values.push_back(EntryState.SeemValue);
  }
  EXPECT_EQ(values, (std::vector<int>{0x1, 0x12, 0x123, 0x1234}));

  // An emptied field must give the value 0, not keep the last number, 0x1234.
  Drive().EraseText(*Form().Edit1);
  EXPECT_EQ(EntryState.SeemText, "");
  EXPECT_EQ(EntryState.SeemValue, 0);
}

TEST_F(EntryFields, TabVisitsTheCoordinatesThenTheFunctionName) {
  Drive().Click(*Form().Edit1);
  // Each Tab starts from the field reached before it, so the walk means nothing unless it begins
  // in Edit1.
  ASSERT_TRUE(Drive().HasFocus(*Form().Edit1));
  const std::pair<const char*, const vcl::TEdit*> order[] = {{"Edit2", Form().Edit2},
                                                             {"Edit3", Form().Edit3},
                                                             {"Edit4", Form().Edit4},
                                                             {"Edit5", Form().Edit5},
                                                             {"Edit6", Form().Edit6}};
  for (const auto& [name, edit] : order) {
    Drive().PressKey(Key::Tab);
    // The name is there for the failure message. One missed stop can make the later ones fail as
    // well, so look at the first failure.
    EXPECT_TRUE(Drive().HasFocus(*edit)) << name << " should have the focus";
  }
}

}  // namespace
}  // namespace uitest
