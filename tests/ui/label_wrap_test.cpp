// Label wrapping measured with Qt's font metrics: lines break only at spaces, a run of spaces
// that does not fit pushes the next word onto a new line, and a word wider than the label breaks
// between characters.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

#include "vcl/label_wrap.h"
#include "vcl/qt/native.h"

namespace uitest {
namespace {

struct WrapCase {
  const char* Name;
  QString Text;
  QString WidthOf;  // the label is as wide as this text, plus Extra pixels
  int Extra;
  QStringList Lines;
};

// Names the case in test listings instead of its bytes.
void PrintTo(const WrapCase& c, std::ostream* os) {
  *os << c.Name;
}

class LabelWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(LabelWrap, Lines) {
  const WrapCase& c = GetParam();
  QFont font("MS Sans Serif");
  font.setPixelSize(11);
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(c.WidthOf) + c.Extra;
  QStringList lines;
  for (const std::u16string& line :
       vcl::LabelLines(c.Text.toStdU16String(), true, width, vcl::NativeTextMeasurer(metrics))) {
    lines << QString::fromStdU16String(line);
  }
  EXPECT_EQ(lines, c.Lines);
}

const QString k30Spaces(30, ' ');

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelWrap,
    ::testing::Values(
        WrapCase{"Empty", "", "ab", 0, {""}},
        WrapCase{"FitsExactly", "ab cd", "ab cd", 0, {"ab cd"}},
        WrapCase{"BreaksAtTheSpace", "ab cd", "ab cd", -1, {"ab", "cd"}},
        WrapCase{"InnerDoubleSpaceKept", "ab  cd ef", "ab  cd ef", 0, {"ab  cd ef"}},
        WrapCase{"RunOfSpacesPushesTheNextWordDown",
                 "ab" + k30Spaces + "cd",
                 "ab     cd",
                 0,
                 {"ab", "cd"}},
        WrapCase{"TrailingSpacesAddNoLine", "ab" + k30Spaces, "ab", 0, {"ab"}},
        WrapCase{"LeadingSpacesKept", "  ab", "  ab", 0, {"  ab"}},
        WrapCase{"NewlineBreaks", "ab\ncd", "ab cd", 50, {"ab", "cd"}},
        WrapCase{"LongWordBrokenBetweenCharacters", "x abcdef", "abc", 0, {"x", "abc", "def"}},
        WrapCase{"CyrillicWords",
                 "Этой  функцией включается",
                 "Этой  функцией",
                 2,
                 {"Этой  функцией", "включается"}}),
    [](const ::testing::TestParamInfo<WrapCase>& param) { return std::string(param.param.Name); });

}  // namespace
}  // namespace uitest
