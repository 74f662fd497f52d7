// The word-wrapping label's line breaks, measured in a fixed-width font where every character
// (a surrogate pair counting as one) is one unit wide.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "vcl/label_wrap.h"

namespace vcl {
namespace {

// Serves as the measure handed to WrapLabelLines. Low surrogates (0xDC00 to 0xDFFF) are skipped,
// so a pair counts once, through its high half: "a😀b" is four UTF-16 units but measures 3. A low
// surrogate without its high half would measure 0.
int CharacterCount(std::u16string_view text) {
  int count = 0;
  for (const char16_t c : text) {
    if (c < 0xDC00 || c > 0xDFFF) ++count;
  }
  return count;
}

struct WrapCase {
  const char* Name;
  std::u16string_view Text;
  // In the units of CharacterCount, so a width of 6 holds six characters.
  int Width;
  std::vector<std::u16string> Expected;
};

TEST(WrapLabelLines, BreaksAsTheClassicLabel) {
  // Neighbouring rows pin the limits. "abc  def" measures 8: at width 8 it stays whole with both
  // spaces, at 7 it breaks and the two spaces belong to neither line. "abcdefg hi" at width 6
  // breaks inside the word, and the leftover "g" shares its line with "hi"; at width 4 the
  // leftover "efg" fills 3, so "hi" moves down.
  const WrapCase cases[] = {
      {"empty text is one empty line", u"", 10, {u""}},
      {"fits on one line", u"abc def", 10, {u"abc def"}},
      {"word fits exactly", u"abc de", 6, {u"abc de"}},
      {"breaks at the space", u"abc def", 5, {u"abc", u"def"}},
      {"a run of spaces keeps its width inside a line", u"abc  def", 8, {u"abc  def"}},
      {"a run of spaces that does not fit hangs", u"abc  def", 7, {u"abc", u"def"}},
      {"a long run pushes the next piece to a fresh line",
       u"Seem: [0032]                                       Rec: [0001]",
       30,
       {u"Seem: [0032]", u"Rec: [0001]"}},
      {"trailing spaces hang on the last line", u"abc     ", 3, {u"abc"}},
      {"leading spaces stay", u"  abc", 5, {u"  abc"}},
      {"leading spaces that leave no room stand alone", u"  abc", 4, {u"  ", u"abc"}},
      {"a wide word breaks between characters", u"abcdefgh", 3, {u"abc", u"def", u"gh"}},
      {"a wide word starts a line of its own", u"ab cdefgh", 4, {u"ab", u"cdef", u"gh"}},
      {"text goes on after a broken word", u"abcdefg hi", 6, {u"abcdef", u"g hi"}},
      {"the next word wraps after a broken word", u"abcdefg hi", 4, {u"abcd", u"efg", u"hi"}},
      {"newline breaks", u"ab\ncd ef", 10, {u"ab", u"cd ef"}},
      {"empty paragraphs stay", u"a\n\nb\n", 10, {u"a", u"", u"b", u""}},
      {"each paragraph wraps alone", u"ab cd\nef gh", 3, {u"ab", u"cd", u"ef", u"gh"}},
      {"zero width still takes one character a line", u"ab", 0, {u"a", u"b"}},
      {"a surrogate pair is not split", u"a\U0001F600b", 1, {u"a", u"\U0001F600", u"b"}},
      {"Cyrillic", u"Имя функции:", 8, {u"Имя", u"функции:"}},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(WrapLabelLines(c.Text, c.Width, CharacterCount), c.Expected);
  }
}

}  // namespace
}  // namespace vcl
