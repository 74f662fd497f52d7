// Rules of the platform layer seen through the Qt widgets: what a control shows is what its
// public object says, fonts included, and SetText keeps what a paste into the empty field would.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QLineEdit>

#include "vcl/forms.h"
#include "vcl/qt/native.h"
#include "vcl/stdctrls.h"

namespace uitest {
namespace {

vcl::TFont Font(int height, bool bold) {
  vcl::TFont font;
  font.Height = height;
  font.Bold = bold;
  return font;
}

// The pixel size and weight the native widget draws with, as a TFont's height and bold.
std::pair<int, bool> Shown(const vcl::TControl& control) {
  const QFont font = vcl::NativeWidget(control)->font();
  return {-font.pixelSize(), font.bold()};
}

TEST(FontInheritance, ParentFontReachesTheChildrenThatFollowIt) {
  vcl::TForm form(nullptr);
  auto* group = new vcl::TGroupBox(&form);
  auto* following = new vcl::TEdit(&form);
  auto* own = new vcl::TEdit(&form);
  group->SetParent(&form);
  following->SetParent(group);
  own->SetParent(group);
  own->SetFont(Font(-13, false));

  // Before any font is set, a control shows the default font and says so.
  EXPECT_EQ(following->Font().Height, vcl::TFont{}.Height);
  EXPECT_EQ(Shown(*following), std::make_pair(vcl::TFont{}.Height, false));

  form.SetFont(Font(-20, true));
  for (const vcl::TControl* control :
       {static_cast<vcl::TControl*>(group), static_cast<vcl::TControl*>(following)}) {
    EXPECT_EQ(control->Font().Height, -20);
    EXPECT_TRUE(control->Font().Bold);
    EXPECT_EQ(Shown(*control), std::make_pair(-20, true));
  }
  EXPECT_EQ(own->Font().Height, -13);
  EXPECT_EQ(Shown(*own), std::make_pair(-13, false));

  // A control placed later takes its new parent's font.
  auto* late = new vcl::TEdit(&form);
  late->SetParent(group);
  EXPECT_EQ(Shown(*late), std::make_pair(-20, true));
}

struct SetTextCase {
  const char* Name;
  int MaxLength;
  const char* Allowed;
  const char* Given;
  const char* Kept;
};

// Names the case in test listings instead of its bytes.
void PrintTo(const SetTextCase& c, std::ostream* os) {
  *os << c.Name;
}

class SetTextRule : public ::testing::TestWithParam<SetTextCase> {};

TEST_P(SetTextRule, KeepsWhatAPasteIntoTheEmptyFieldWould) {
  const SetTextCase& c = GetParam();
  vcl::TForm form(nullptr);
  auto* edit = new vcl::TEdit(&form);
  edit->SetParent(&form);
  edit->SetMaxLength(c.MaxLength);
  edit->SetAllowedChars(c.Allowed);
  int changes = 0;
  edit->OnChange = [&](vcl::TObject*) { ++changes; };
  edit->SetText("1");
  edit->SetText(c.Given);
  EXPECT_EQ(edit->Text(), c.Kept);
  EXPECT_EQ(static_cast<QLineEdit*>(vcl::NativeWidget(*edit))->text().toStdString(), c.Kept);
  EXPECT_GE(changes, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SetTextRule,
                         ::testing::Values(
                             // name                 limit allowed              given         kept
                             SetTextCase{"Fits", 4, "0123456789ABCDEF", "0032", "0032"},
                             SetTextCase{"PastTheLimit", 2, "", "12345", "12"},
                             SetTextCase{"LineBreak", 0, "", "a\nb", "a"},
                             SetTextCase{"OutsideTheSet", 4, "0123456789ABCDEF", "0x1", ""},
                             SetTextCase{"EmojiCountsOne", 2, "", "👍🏽ab", "👍🏽a"},
                             SetTextCase{"Empty", 4, "", "", ""}),
                         [](const auto& row) { return std::string(row.param.Name); });

}  // namespace
}  // namespace uitest
