// Font inheritance: a control without a font of its own shows its parent's, and each change of
// a parent's font reaches the native side of every child that follows it; the native side is
// told a font only when the font it shows changes.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "vcl/testing/recording.h"

namespace vcl {
namespace {

using testing::Recorded;

TFont Font(int height, bool bold) {
  TFont font;
  font.Height = height;
  font.Bold = bold;
  return font;
}

// The height and weight the native side was last told.
std::pair<int, bool> Shown(const TControl& control) {
  const TFont& font = Recorded(control).Font;
  return {font.Height, font.Bold};
}

// A shown form holding a group box with two fields: one follows the group's font, one has its
// own (13 pixels, regular).
class FontInheritance : public ::testing::Test {
 protected:
  FontInheritance() {
    form->Show();
    group->SetParent(form.get());
    following->SetParent(group);
    own->SetParent(group);
    own->SetFont(Font(-13, false));
  }

  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TGroupBox* group = new TGroupBox(form.get());
  TEdit* following = new TEdit(form.get());
  TEdit* own = new TEdit(form.get());
};

TEST_F(FontInheritance, ParentFontReachesTheChildrenThatFollowIt) {
  // Before any font is set, a control shows the default font and says so.
  EXPECT_EQ(following->Font().Height, TFont{}.Height);
  EXPECT_EQ(Shown(*following), std::make_pair(TFont{}.Height, false));

  form->SetFont(Font(-20, true));
  for (const TControl* control :
       {static_cast<TControl*>(group), static_cast<TControl*>(following)}) {
    EXPECT_EQ(control->Font().Height, -20);
    EXPECT_TRUE(control->Font().Bold);
    EXPECT_EQ(Shown(*control), std::make_pair(-20, true));
  }
  EXPECT_EQ(own->Font().Height, -13);
  EXPECT_EQ(Shown(*own), std::make_pair(-13, false));

  // A control placed later takes its new parent's font.
  auto* late = new TEdit(form.get());
  late->SetParent(group);
  EXPECT_EQ(Shown(*late), std::make_pair(-20, true));
}

TEST_F(FontInheritance, NativeSideToldOnlyWhenTheShownFontChanges) {
  const auto told = [](const TControl& control) {
    return testing::CallsWith(Recorded(control).Id() + ".SetFont(").size();
  };

  testing::ClearCalls();
  form->SetFont(form->Font());  // the same font again
  own->SetFont(Font(-13, false));
  EXPECT_EQ(told(*group) + told(*following) + told(*own), 0U);

  // A parent's change reaches each follower once; the control with its own font is not told.
  form->SetFont(Font(-20, true));
  EXPECT_EQ(told(*group), 1U);
  EXPECT_EQ(told(*following), 1U);
  EXPECT_EQ(told(*own), 0U);

  // A new colour alone is a change.
  TFont red = Font(-13, false);
  red.Color = clRed;
  own->SetFont(red);
  EXPECT_EQ(told(*own), 1U);
  EXPECT_NE(Recorded(*own).Font.Color, TFont{}.Color);
}

}  // namespace
}  // namespace vcl
