// The edit fields' filter on its own: a proposed new text, judged against the text last
// accepted, is taken, cut at the length limit in characters as the user sees them, or refused.
#include <gtest/gtest.h>

#include <QObject>
#include <ostream>

#include "vcl/qt/edit_filter.h"

namespace uitest {
namespace {

using vcl::backend::EditFilter;

struct FilterCase {
  const char* Name;
  int MaxLength;        // 0: none
  const char* Allowed;  // "": any character
  const char* Accepted;
  const char* Proposed;
  int Cursor;  // after the change
  QValidator::State State;
  const char* Result;  // the text after validate(), nullptr where refused
  int ResultCursor;
};

// Names the case in test listings instead of its bytes.
void PrintTo(const FilterCase& c, std::ostream* os) {
  *os << c.Name;
}

constexpr const char* kHex = "0123456789ABCDEFabcdef";
constexpr QValidator::State kTaken = QValidator::Acceptable;
constexpr QValidator::State kRefused = QValidator::Invalid;

class EditFilterCase : public ::testing::TestWithParam<FilterCase> {};

TEST_P(EditFilterCase, Validate) {
  const FilterCase& c = GetParam();
  QObject owner;
  EditFilter filter(&owner);
  filter.SetMaxLength(c.MaxLength);
  filter.SetAllowedChars(QString::fromUtf8(c.Allowed));
  filter.SetAccepted(QString::fromUtf8(c.Accepted));

  QString text = QString::fromUtf8(c.Proposed);
  int cursor = c.Cursor;
  EXPECT_EQ(filter.validate(text, cursor), c.State);
  if (c.State == kTaken) {
    EXPECT_EQ(text, QString::fromUtf8(c.Result));
    EXPECT_EQ(cursor, c.ResultCursor);
  }
}

const char* const kFamily =
    "👨‍👩‍👧";  // one character of five code points, 8 UTF-16 units

INSTANTIATE_TEST_SUITE_P(
    Cases, EditFilterCase,
    ::testing::Values(
        FilterCase{"TypedWithinTheLimit", 4, kHex, "12", "12a", 3, kTaken, "12a", 3},
        FilterCase{"TypedIntoAFullField", 4, kHex, "1234", "12345", 5, kRefused, nullptr, 0},
        FilterCase{"PasteCutAtTheLimit", 4, kHex, "", "123456", 6, kTaken, "1234", 4},
        FilterCase{"PasteInTheMiddleCutAtTheLimit", 4, kHex, "14", "1abc4", 4, kTaken, "1ab4", 3},
        // "23" of "1234" selected and replaced by "5678".
        FilterCase{"SelectionReplacedAndCut", 4, kHex, "1234", "156784", 5, kTaken, "1564", 3},
        FilterCase{"SelectionReplacedByLess", 4, kHex, "1234", "194", 2, kTaken, "194", 2},
        FilterCase{"TypedCharacterNotAllowed", 4, kHex, "1", "1g", 2, kRefused, nullptr, 0},
        FilterCase{"PasteWithOneCharacterNotAllowed", 4, kHex, "", "12g4", 4, kRefused, nullptr, 0},
        // A deletion is taken even from a text that the filter would not let in.
        FilterCase{"DeletionFromAnyText", 2, kHex, "zz1", "z1", 0, kTaken, "z1", 0},
        FilterCase{"ClearingTheField", 4, kHex, "1234", "", 0, kTaken, "", 0},
        // A one-line field keeps the first line of a paste; a paste that starts with a break
        // is refused.
        FilterCase{"PasteCutAtALineBreak", 0, "", "x", "xab\ncd", 6, kTaken, "xab", 3},
        FilterCase{"PasteCutAtAParagraphSeparator", 0, "", "", "ab\u2029cd", 5, kTaken, "ab", 2},
        FilterCase{"PasteStartingWithALineBreak", 0, "", "x", "x\r\nab", 5, kRefused, nullptr, 0},
        FilterCase{"NoLimitNoFilter", 0, "", "", "любой текст 😀", 13, kTaken, "любой текст 😀", 13},
        // Characters as the user sees them.
        FilterCase{"EmojiIsOneCharacter", 1, "", "", "😀", 2, kTaken, "😀", 2},
        FilterCase{"TypedAfterAnEmoji", 2, "", "😀", "😀a", 3, kTaken, "😀a", 3},
        FilterCase{"EmojiPasteCutBetweenEmoji", 2, "", "a", "a😀😀", 5, kTaken, "a😀", 3},
        FilterCase{"CombiningMarkJoinsItsLetter", 1, "", "e", "e\u0301", 2, kTaken, "e\u0301", 2},
        FilterCase{"CombiningMarkStaysWithItsLetterInACut", 1, "", "", "e\u0301f", 3, kTaken,
                   "e\u0301", 2},
        FilterCase{"EmojiSequenceIsOneCharacter", 1, "", "", "👨‍👩‍👧x", 9, kTaken,
                   kFamily, 8},
        // The new text shares the first half of an emoji with the old one: the cut still keeps
        // whole characters.
        FilterCase{"PasteBeforeAnEmojiThatStartsAlike", 2, "", "😀", "😁😁😀", 4, kTaken, "😁😀", 2},
        FilterCase{"SelectionOfAnEmojiReplacedByOneThatStartsAlike", 1, "", "😀", "😁x", 3, kTaken,
                   "😁", 2}),
    [](const ::testing::TestParamInfo<FilterCase>& param) {
      return std::string(param.param.Name);
    });

}  // namespace
}  // namespace uitest
