// Font inheritance: a control without a font of its own shows its parent's, and each change of
// a parent's font reaches the native side of every child that follows it.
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

TEST(FontInheritance, ParentFontReachesTheChildrenThatFollowIt) {
  auto form = std::make_unique<TForm>(nullptr);
  form->Show();
  auto* group = new TGroupBox(form.get());
  auto* following = new TEdit(form.get());
  auto* own = new TEdit(form.get());
  group->SetParent(form.get());
  following->SetParent(group);
  own->SetParent(group);
  own->SetFont(Font(-13, false));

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

}  // namespace
}  // namespace vcl
