// What the platform itself reports of the window, alike on every backend: the names assistive
// technology reads, and the read request drawn readable when a dark high-contrast theme makes
// the menu bar's colour black.
#include <algorithm>
#include <cmath>
#include <map>

#include "scenario.h"
#include "vcl/stdctrls.h"

namespace uitest {
namespace {

class AccessibleNames : public FormTest {};

// A label's name is its text as written, runs of spaces kept.
TEST_F(AccessibleNames, LabelsAreNamedByTheirTextAsWritten) {
  TForm1& form = Form();
  ASSERT_NE(form.Label7->Caption().find("  "), std::string::npos)
      << "the help text no longer has a run of spaces to keep";
  EXPECT_EQ(Drive().AccessibleName(*form.Label7), vcl::LabelAccessibleName(form.Label7->Caption()));
  EXPECT_EQ(Drive().AccessibleName(*form.Label8),
            "Для входа в меню opcode наберите  [menu] 7 1 5 9 0 2 *");
}

// A field takes its label's name without the colon; a memo the name the program gives it.
TEST_F(AccessibleNames, FieldsAreNamedByTheirLabelOrTheProgram) {
  if (const std::string fault = Drive().NamingFault(); !fault.empty()) {
    GTEST_SKIP() << "the platform cannot report names the program gives: " << fault;
  }
  EXPECT_EQ(Drive().AccessibleName(*Form().Edit1), "Seem");
  EXPECT_EQ(Drive().AccessibleName(*Form().Memo2), "Запрос на чтение");
}

// Relative luminance and contrast ratio of colours as drawn (sRGB).
double Luminance(vcl::TColor color) {
  const auto channel = [color](int shift) {
    const double c = static_cast<double>(color >> shift & 0xFF) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(0) + 0.7152 * channel(8) + 0.0722 * channel(16);
}

double Contrast(vcl::TColor a, vcl::TColor b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The dark theme is on while the form is made and shown.
class HighContrast : public FormTest {
 protected:
  void SetUp() override {
    UseDarkTheme(true);
    FormTest::SetUp();
  }
  void TearDown() override {
    FormTest::TearDown();
    UseDarkTheme(false);
  }
};

TEST_F(HighContrast, TheCompleteReadRequestIsReadableOnTheBlackMenuBarColour) {
  TForm1& form = Form();
  TypeExampleEntries();
  Drive().SwitchPage(Notebook(), 1);
  ASSERT_EQ(Drive().MemoLines(*form.Memo2), ExampleReadSheet());

  const Pixels drawn = Drive().Grab(*form.Memo2);
  ASSERT_FALSE(drawn.Colors.empty());
  // The colour most pixels have is the background; of the others, the most frequent is the
  // text's own colour (the rest are its smoothed edges).
  std::map<vcl::TColor, std::size_t> counts;
  for (const vcl::TColor color : drawn.Colors) ++counts[color];
  const auto byCount = [](const auto& a, const auto& b) { return a.second < b.second; };
  const vcl::TColor background = std::max_element(counts.begin(), counts.end(), byCount)->first;
  counts.erase(background);
  EXPECT_LT(Luminance(background), 0.01) << "the theme's black did not reach the read request";
  ASSERT_FALSE(counts.empty()) << "no text drawn: every pixel has the background's colour";
  const vcl::TColor text = std::max_element(counts.begin(), counts.end(), byCount)->first;
  EXPECT_GE(Contrast(text, background), 3.0)
      << std::hex << "text 0x" << text << " on background 0x" << background;
}

}  // namespace
}  // namespace uitest
