// Junk pasted into every entry field: very long text, control characters, emoji, right-to-left
// marks, NUL, characters that are no hexadecimal digits. Each field keeps only what its rules
// allow, EntryState follows the fields, and every number the window then shows is the one the
// fields' texts give, or the calculation ends in the box that names the bad text.
#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>

#include "scenario.h"
#include "vcl/dialogs.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace uitest {
namespace {

struct Junk {
  const char* Name;
  std::string Text;
  std::string FirstCharacter;  // the first character as the user sees it
};

void PrintTo(const Junk& junk, std::ostream* os) {
  *os << junk.Name;
}

// Texts compared whole; a failure shows their lengths and beginnings, not 100,000 characters.
::testing::AssertionResult SameText(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got " << actual.size() << " bytes beginning "
         << ::testing::PrintToString(actual.substr(0, 40)) << ", expected " << expected.size()
         << " bytes beginning " << ::testing::PrintToString(expected.substr(0, 40));
}

std::string Repeat(const std::string& piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// The text before its first line or paragraph break: what a one-line field keeps of a paste.
std::string FirstLine(const std::string& text) {
  std::size_t end = text.find_first_of("\n\r\v\f");
  for (const char* separator : {"\u0085", "\u2028", "\u2029"}) {
    end = std::min(end, text.find(separator));
  }
  return text.substr(0, end);
}

bool AllHexDigits(const std::string& text) {
  for (const char c : text) {
    if (std::string_view("0123456789ABCDEFabcdef").find(c) == std::string_view::npos) return false;
  }
  return true;
}

long Hex(const std::string& text) {
  return std::strtol(text.c_str(), nullptr, 16);
}

// 0 to 9 for a text that is one decimal digit, otherwise -1.
int Digit(const std::string& text) {
  return text.size() == 1 && text[0] >= '0' && text[0] <= '9' ? text[0] - '0' : -1;
}

std::string Field(const std::string& name, long number) {
  return name + ": \"" + std::to_string(number) + "\" [OK]";
}

// The fields' texts as the window shows them.
struct Texts {
  std::string Name, Seem, Rec, Offset, Bit, Value, Answer;
};

Lines ReadSheetFor(const Texts& t) {
  return {"Opcode: \"32\" [OK]",        "", Field("Field 1", Hex(t.Seem)),   "",
          Field("Field 2", Hex(t.Rec)), "", Field("Field 3", Hex(t.Offset)), "",
          "Field 4: \"1\" [OK]"};
}

Lines WriteSheetFor(const Texts& t, int bit, int value) {
  const long old = Hex(t.Answer);
  const long changed = value % 2 == 1 ? old | (1L << bit) : old & ~(1L << bit);
  const auto request = [&t](long byte) {
    return Lines{"Opcode: \"47\" [OK]",        Field("Field 1", Hex(t.Seem)),
                 Field("Field 2", Hex(t.Rec)), Field("Field 3", Hex(t.Offset)),
                 "Field 4: \"1\" [OK]",        Field("Field 5 (D)", byte),
                 "Перезагрузите телефон"};
  };
  Lines sheet{t.Name, "seem " + t.Seem + "_" + t.Rec + "; offset: " + t.Offset + "; bit: " + t.Bit,
              "---------------", "Для входа в opcode наберите [menu] 7 1 5 9 0 2 *"};
  for (const std::string& line : request(changed)) sheet.push_back(line);
  sheet.push_back("---------------");
  sheet.push_back("Откат:");
  for (const std::string& line : request(old)) sheet.push_back(line);
  return sheet;
}

class JunkPaste : public FormTest, public ::testing::WithParamInterface<Junk> {
 protected:
  // Pastes the junk at the end of the field, which held `before`, and checks what the field
  // kept against its rules: hexadecimal fields refuse a paste with any other character whole,
  // and every limit counts characters as the user sees them.
  void PasteInto(vcl::TEdit& edit, const std::string& before, const std::string& kept) {
    Drive().PasteText(edit, GetParam().Text);
    EXPECT_TRUE(SameText(Drive().FieldText(edit), before + kept));
  }

  // A hexadecimal field that held one digit, with room for `room` more.
  std::string HexKept(std::size_t room) const {
    const std::string& junk = GetParam().Text;
    return AllHexDigits(junk) ? junk.substr(0, room) : std::string();
  }

  Texts Shown() {
    const TForm1& form = Form();
    return {Drive().FieldText(*form.Edit6), Drive().FieldText(*form.Edit1),
            Drive().FieldText(*form.Edit2), Drive().FieldText(*form.Edit3),
            Drive().FieldText(*form.Edit4), Drive().FieldText(*form.Edit5),
            Drive().FieldText(*form.Edit7)};
  }

  void ExpectEntriesFollow(const Texts& t) {
    EXPECT_TRUE(SameText(EntryState.FunctionName, t.Name));
    EXPECT_EQ(EntryState.SeemText, t.Seem);
    EXPECT_EQ(EntryState.RecText, t.Rec);
    EXPECT_EQ(EntryState.OffsetText, t.Offset);
    EXPECT_EQ(EntryState.BitText, t.Bit);
    EXPECT_EQ(EntryState.ValueText, t.Value);
    EXPECT_EQ(EntryState.AnswerText, t.Answer);
    EXPECT_EQ(EntryState.SeemValue, Hex(t.Seem));
    EXPECT_EQ(EntryState.RecValue, Hex(t.Rec));
    EXPECT_EQ(EntryState.OffsetValue, Hex(t.Offset));
  }
};

TEST_P(JunkPaste, FieldsKeepTheirRulesAndEveryNumberShownIsRight) {
  const Junk& junk = GetParam();
#ifdef _WIN32
  // Wine's one-line EDIT control takes time that grows with the square of its text's length
  // (measured on a plain EDIT: 10 s to set 80,000 characters, 6 s to paint them), so the
  // 100,000-character texts run past the time limit there.
  if (junk.Text.size() > 20000 &&
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr) {
    GTEST_SKIP() << "Wine's EDIT control is too slow for a text this long";
  }
  // Windows' clipboard text ends at its first NUL, so no paste can bring one in.
  if (junk.Text.find('\0') != std::string::npos) {
    GTEST_SKIP() << "the Windows clipboard carries no NUL character";
  }
#endif
  TForm1& form = Form();
  Driver& drive = Drive();
  // One digit in each hexadecimal field, so that F2(D) is usable whatever the junk does.
  drive.TypeText(*form.Edit1, "1");
  drive.TypeText(*form.Edit2, "2");
  drive.TypeText(*form.Edit3, "3");
  drive.SwitchPage(Notebook(), 1);
  ASSERT_TRUE(drive.IsEnabled(*form.Edit7));
  drive.TypeText(*form.Edit7, "4");
  drive.SwitchPage(Notebook(), 0);

  PasteInto(*form.Edit1, "1", HexKept(3));
  PasteInto(*form.Edit2, "2", HexKept(3));
  PasteInto(*form.Edit3, "3", HexKept(1));
  PasteInto(*form.Edit4, "", junk.FirstCharacter);
  PasteInto(*form.Edit5, "", junk.FirstCharacter);
  PasteInto(*form.Edit6, "", FirstLine(junk.Text));
  ExpectEntriesFollow(Shown());

  drive.SwitchPage(Notebook(), 1);
  EXPECT_EQ(drive.MemoLines(*form.Memo2), ReadSheetFor(Shown()));
  ASSERT_TRUE(drive.IsEnabled(*form.Edit7));
  PasteInto(*form.Edit7, "4", HexKept(1));
  const Texts t = Shown();
  ExpectEntriesFollow(t);

  drive.ArmMessageBox();
  drive.Click(*form.Button2);
  const std::vector<MessageBoxSeen> boxes = drive.TakeMessageBoxes();
  const Lines memo1 = drive.MemoLines(*form.Memo1);

  // Value is converted before Bit; a bit number past 7 is refused.
  const std::string& notANumber = Digit(t.Value) < 0 ? t.Value : t.Bit;
  if (Digit(t.Value) < 0 || Digit(t.Bit) < 0) {
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].Caption, "Zelvane");
    // A NUL in the text shows as a space, on every platform.
    EXPECT_EQ(boxes[0].Text, vcl::DialogText("'" + notANumber + "' is not a valid integer value."));
    EXPECT_TRUE(memo1.empty());
  } else if (Digit(t.Bit) > 7) {
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].Caption, "Неверные данные");
    EXPECT_EQ(boxes[0].Text, "Номер бита должен быть от 0 до 7");
    EXPECT_TRUE(memo1.empty());
  } else {
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(memo1, WriteSheetFor(t, Digit(t.Bit), Digit(t.Value)));
  }
}

// 100,000 hexadecimal digits of both cases.
const std::string kLongHex = Repeat("5aBcDeF9876543210", 100000 / 17 + 1).substr(0, 100000);

INSTANTIATE_TEST_SUITE_P(
    Cases, JunkPaste,
    ::testing::Values(
        // 100,000 characters: hexadecimal digits are cut at each limit, and one letter at the
        // very end still refuses the paste in the hexadecimal fields.
        Junk{"LongHexDigits", kLongHex, "5"},
        Junk{"LongHexDigitsEndingInALetter", "7" + kLongHex.substr(1) + "g", "7"},
        Junk{"LongCyrillicText", Repeat("Ж", 100000), "Ж"},
        // Control characters, alone or after a digit; a tab inside the paste is kept.
        Junk{"ControlCharacters", "\x01\t\x07\x1b[31m\x7f", "\x01"},
        Junk{"DigitThenEscape", "3\x1b\x08", "3"},
        // Emoji: a skin tone and a family sequence are one character each.
        Junk{"EmojiWithSkinTone", "👍🏽😀", "👍🏽"},
        Junk{"EmojiFamilyThenDigit", "👨‍👩‍👧1", "👨‍👩‍👧"},
        // A bit number past 7, followed by an invisible space.
        Junk{"NineThenZeroWidthSpace", "9\u200B", "9"},
        // Right-to-left marks and overrides: invisible, yet not digits.
        Junk{"RightToLeftMarkFirst", "\u200F12\u202E34\u202C", "\u200F"},
        Junk{"DigitThenDirectionMarks", "1\u200E\u202B", "1"},
        // NUL, first or after a digit.
        Junk{"NulFirst", std::string(1, '\0') + "5", std::string(1, '\0')},
        Junk{"DigitThenNul", "5" + std::string(1, '\0') + "9", "5"},
        // Characters that look like numbers but are no hexadecimal or decimal digits.
        Junk{"HexPrefix", "0x1F", "0"},
        Junk{"FullwidthDigits", "１２", "１"},  // wide forms of 1 and 2
        Junk{"DigitWithCombiningAccent", "3\u0301", "3\u0301"},
        // Several lines: a one-line field keeps the first.
        Junk{"SeveralLines", "zz\r\nqq\u2028rr", "z"}),
    [](const ::testing::TestParamInfo<Junk>& param) { return std::string(param.param.Name); });

}  // namespace
}  // namespace uitest
