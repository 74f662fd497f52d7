// The edit field's rule: a proposed new text, judged against the text last accepted, is taken,
// cut at the length limit in characters as the user sees them, or refused; and what a text set
// by the program becomes.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "vcl/edit_rule.h"

namespace {

struct ChangeCase {
  const char* Name;
  int MaxLength;        // 0: none
  const char* Allowed;  // "": any character
  std::u16string Accepted;
  std::u16string Proposed;
  std::size_t Caret;                     // after the change
  std::optional<std::u16string> Result;  // nullopt where refused
  std::size_t ResultCaret;
};

// Names the case in test listings instead of its bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) {
  *os << c.Name;
}

constexpr const char* kHex = "0123456789ABCDEFabcdef";
const std::nullopt_t kRefused = std::nullopt;

class EditRuleChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(EditRuleChange, Apply) {
  const ChangeCase& c = GetParam();
  const std::optional<vcl::TEditResult> kept =
      vcl::ApplyEditRule(c.Accepted, c.Proposed, c.Caret, {c.MaxLength, c.Allowed});
  ASSERT_EQ(kept.has_value(), c.Result.has_value());
  if (kept) {
    EXPECT_EQ(kept->Text, *c.Result);
    EXPECT_EQ(kept->Caret, c.ResultCaret);
  }
}

const std::u16string kFamily =
    u"👨‍👩‍👧";  // one character of five code points, 8 UTF-16 units

INSTANTIATE_TEST_SUITE_P(
    Cases, EditRuleChange,
    ::testing::Values(
        ChangeCase{"TypedWithinTheLimit", 4, kHex, u"12", u"12a", 3, u"12a", 3},
        ChangeCase{"TypedIntoAFullField", 4, kHex, u"1234", u"12345", 5, kRefused, 0},
        ChangeCase{"PasteCutAtTheLimit", 4, kHex, u"", u"123456", 6, u"1234", 4},
        ChangeCase{"PasteInTheMiddleCutAtTheLimit", 4, kHex, u"14", u"1abc4", 4, u"1ab4", 3},
        // "23" of "1234" selected and replaced by "5678".
        ChangeCase{"SelectionReplacedAndCut", 4, kHex, u"1234", u"156784", 5, u"1564", 3},
        ChangeCase{"SelectionReplacedByLess", 4, kHex, u"1234", u"194", 2, u"194", 2},
        ChangeCase{"TypedCharacterNotAllowed", 4, kHex, u"1", u"1g", 2, kRefused, 0},
        ChangeCase{"PasteWithOneCharacterNotAllowed", 4, kHex, u"", u"12g4", 4, kRefused, 0},
        // A non-ASCII unit never matches, even one whose low byte is an allowed character.
        ChangeCase{"NonAsciiNeverAllowed", 0, kHex, u"", u"\u0131", 1, kRefused, 0},
        // A deletion is taken even from a text that the rule would not let in.
        ChangeCase{"DeletionFromAnyText", 2, kHex, u"zz1", u"z1", 0, u"z1", 0},
        ChangeCase{"ClearingTheField", 4, kHex, u"1234", u"", 0, u"", 0},
        ChangeCase{"UnchangedText", 2, kHex, u"zzz", u"zzz", 1, u"zzz", 1},
        // A one-line field keeps the first line of a paste; a paste that starts with a break
        // is refused.
        ChangeCase{"PasteCutAtALineBreak", 0, "", u"x", u"xab\ncd", 6, u"xab", 3},
        ChangeCase{"PasteCutAtAParagraphSeparator", 0, "", u"", u"ab\u2029cd", 5, u"ab", 2},
        ChangeCase{"PasteCutAtANextLine", 0, "", u"", u"ab\u0085cd", 5, u"ab", 2},
        ChangeCase{"PasteStartingWithALineBreakLosesIt", 0, "", u"x", u"x\r\nab", 5, u"xab", 3},
        // A paste loses the white space at both its ends before it is judged; a typed space
        // stays.
        ChangeCase{"PasteTrimmedOfSpaces", 2, kHex, u"", u" 43 ", 4, u"43", 2},
        ChangeCase{"PasteTrimmedOfATab", 2, kHex, u"", u"2A\t", 3, u"2A", 2},
        ChangeCase{"PasteTrimmedOfABreakBefore", 2, kHex, u"", u"\n2A", 3, u"2A", 2},
        ChangeCase{"PasteTrimmedOfNoBreakSpaces", 4, kHex, u"", u"\u00A000AB\u00A0\r\n", 8, u"00AB",
                   4},
        ChangeCase{"PasteTrimmedInTheMiddle", 4, kHex, u"14", u"1 23\t4", 5, u"1234", 3},
        ChangeCase{"PasteOfWhiteSpaceOnly", 0, "", u"a", u"a \t", 3, kRefused, 0},
        ChangeCase{"InnerSpaceStillRefused", 4, kHex, u"", u" 12 4 ", 6, kRefused, 0},
        ChangeCase{"TypedSpaceKept", 0, "", u"ab", u"ab ", 3, u"ab ", 3},
        ChangeCase{"TypedSpaceRefusedInAHexField", 4, kHex, u"ab", u"ab ", 3, kRefused, 0},
        // The break is cut off before the allowed set is checked.
        ChangeCase{"NotAllowedOnlyAfterTheBreak", 0, kHex, u"", u"12\nzz", 5, u"12", 2},
        ChangeCase{"NoLimitNoFilter", 0, "", u"", u"любой текст 😀", 13, u"любой текст 😀", 13},
        // Characters as the user sees them.
        ChangeCase{"EmojiIsOneCharacter", 1, "", u"", u"😀", 2, u"😀", 2},
        ChangeCase{"TypedAfterAnEmoji", 2, "", u"😀", u"😀a", 3, u"😀a", 3},
        ChangeCase{"EmojiPasteCutBetweenEmoji", 2, "", u"a", u"a😀😀", 5, u"a😀", 3},
        ChangeCase{"CombiningMarkJoinsItsLetter", 1, "", u"e", u"e\u0301", 2, u"e\u0301", 2},
        ChangeCase{"CombiningMarkStaysWithItsLetterInACut", 1, "", u"", u"e\u0301f", 3, u"e\u0301",
                   2},
        ChangeCase{"EmojiSequenceIsOneCharacter", 1, "", u"", kFamily + u"x", 9, kFamily, 8},
        ChangeCase{"FlagIsOneCharacter", 1, "", u"", u"🇷🇺🇷🇺", 8, u"🇷🇺", 4},
        // The new text shares the first half of an emoji with the old one: the cut still keeps
        // whole characters.
        ChangeCase{"PasteBeforeAnEmojiThatStartsAlike", 2, "", u"😀", u"😁😁😀", 4, u"😁😀", 2},
        ChangeCase{"SelectionOfAnEmojiReplacedByOneThatStartsAlike", 1, "", u"😀", u"😁x", 3, u"😁",
                   2}),
    [](const ::testing::TestParamInfo<ChangeCase>& param) {
      return std::string(param.param.Name);
    });

// Why a change was refused or cut, which the field tells the user.
TEST(EditRuleRefusal, SaysWhy) {
  using vcl::TEditRefusal;
  const struct {
    const char* name;
    int maxLength;
    const char* allowed;
    std::u16string accepted;
    std::u16string proposed;
    TEditRefusal why;
  } cases[] = {
      {"taken whole", 4, kHex, u"1", u"12", TEditRefusal::erNone},
      {"trimmed, then taken whole", 4, kHex, u"", u" 12\n", TEditRefusal::erNone},
      {"a deletion", 4, kHex, u"zz", u"z", TEditRefusal::erNone},
      {"a character refused", 4, kHex, u"1", u"1g", TEditRefusal::erChars},
      {"white space only", 0, "", u"", u"  ", TEditRefusal::erChars},
      {"typed into a full field", 2, kHex, u"12", u"123", TEditRefusal::erLength},
      {"a paste cut at the limit", 2, kHex, u"", u"123", TEditRefusal::erLength},
      {"a paste cut at a line break", 0, "", u"", u"ab\ncd", TEditRefusal::erLineBreak},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TEditRefusal why = TEditRefusal::erChars;
    vcl::ApplyEditRule(c.accepted, c.proposed, c.proposed.size(), {c.maxLength, c.allowed}, &why);
    EXPECT_EQ(why, c.why);
  }
}

struct SetTextCase {
  const char* Name;
  int MaxLength;
  const char* Allowed;
  std::u16string Text;
  std::u16string Kept;
};

void PrintTo(const SetTextCase& c, std::ostream* os) {
  *os << c.Name;
}

class EditRuleSetText : public ::testing::TestWithParam<SetTextCase> {};

TEST_P(EditRuleSetText, Clamp) {
  const SetTextCase& c = GetParam();
  EXPECT_EQ(vcl::ClampEditText(c.Text, {c.MaxLength, c.Allowed}), c.Kept);
}

INSTANTIATE_TEST_SUITE_P(Cases, EditRuleSetText,
                         ::testing::Values(SetTextCase{"KeptWhole", 4, kHex, u"1aF", u"1aF"},
                                           SetTextCase{"CutAtTheLimit", 2, kHex, u"12345", u"12"},
                                           SetTextCase{"FirstLineOnly", 0, "", u"a\nb", u"a"},
                                           SetTextCase{"StartingWithALineBreak", 0, "", u"\r\nab",
                                                       u"ab"},
                                           SetTextCase{"CharacterNotAllowed", 4, kHex, u"0x1", u""},
                                           SetTextCase{"EmojiSequenceAtTheLimit", 2, "",
                                                       u"a" + kFamily + u"b", u"a" + kFamily},
                                           SetTextCase{"Empty", 2, kHex, u"", u""}),
                         [](const ::testing::TestParamInfo<SetTextCase>& param) {
                           return std::string(param.param.Name);
                         });

}  // namespace
