// The label: its caption as shown, the names it gives (its own and its focus control's), the
// width it takes and the distance between its lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "vcl/label_wrap.h"
#include "vcl/testing/recording.h"

namespace vcl {
namespace {

using testing::kCharacterWidth;
using testing::Recorded;

struct NameCase {
  const char* caption;
  const char* shown;  // also the label's own accessible name
  const char* name;   // the name it gives its focus control
  const char* accessKey;
};

TEST(LabelNameRule, CaptionToShownTextAndNames) {
  const NameCase cases[] = {
      {"F2(D):", "F2(D):", "F2(D)", ""},
      {"&Seem:", "Seem:", "Seem", "S"},
      {"Установить значение [1/0]:", "Установить значение [1/0]:", "Установить значение [1/0]", ""},
      {"Вы&ход", "Выход", "Выход", "х"},
      {"Tom && Jerry:", "Tom & Jerry:", "Tom & Jerry", ""},
      {"&&&Save", "&Save", "&Save", "S"},
      {"  Bit :  ", "  Bit :  ", "Bit", ""},
      {"Ratio 1:2", "Ratio 1:2", "Ratio 1:2", ""},
      {"Only the last::", "Only the last::", "Only the last:", ""},
      {"Trailing &", "Trailing ", "Trailing", ""},
      // Runs of spaces stay in the label's own name, as the classic platform reads it.
      {"Seem: [0032]     Rec:  [0001]", "Seem: [0032]     Rec:  [0001]",
       "Seem: [0032]     Rec:  [0001]", ""},
      {"", "", "", ""},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(StripAccessKeyMarkers(c.caption), c.shown);
    EXPECT_EQ(LabelAccessibleName(c.caption), c.shown);
    EXPECT_EQ(NameFromLabelCaption(c.caption), c.name);
    EXPECT_EQ(AccessKeyOf(c.caption), c.accessKey);
  }
}

struct LabelForm {
  LabelForm() {
    form->Show();
    label->SetParent(form.get());
  }
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TLabel* label = new TLabel(form.get());
};

// The native label is told its name: the caption's, runs of spaces kept, or one of its own.
TEST(LabelNameRule, TheLabelAnnouncesItsCaptionUntilGivenANameOfItsOwn) {
  LabelForm f;
  f.label->SetCaption("&Помощь:   один  два");
  EXPECT_EQ(Recorded(*f.label).AccessibleName, "Помощь:   один  два");
  f.label->SetAccessibleName("Справка");
  f.label->SetCaption("Другой текст");
  EXPECT_EQ(Recorded(*f.label).AccessibleName, "Справка");
  f.label->SetAccessibleName("");
  EXPECT_EQ(Recorded(*f.label).AccessibleName, "Другой текст");
  EXPECT_EQ(f.label->AccessibleName(), "Другой текст");
}

// A label names its focus control for assistive technology: the native field is told the
// label's caption as a name (without markers and the closing colon), again whenever the caption
// changes, until the field has a name of its own; a second label takes the field over, and
// neither outlives the other's destruction.
TEST(LabelNameRule, AFieldTakesItsLabelsNameUntilItHasItsOwn) {
  LabelForm f;
  auto* edit = new TEdit(f.form.get());
  edit->SetParent(f.form.get());
  f.label->SetCaption("&Имя:");
  EXPECT_EQ(Recorded(*edit).AccessibleName, "");
  f.label->SetFocusControl(edit);
  EXPECT_EQ(f.label->FocusControl(), edit);
  EXPECT_EQ(Recorded(*edit).AccessibleName, "Имя");
  EXPECT_EQ(edit->AccessibleName(), "Имя");
  f.label->SetCaption("&Полное имя:");
  EXPECT_EQ(Recorded(*edit).AccessibleName, "Полное имя");

  edit->SetAccessibleName("Своё");
  f.label->SetCaption("Другое:");
  EXPECT_EQ(Recorded(*edit).AccessibleName, "Своё");
  edit->SetAccessibleName("");
  EXPECT_EQ(Recorded(*edit).AccessibleName, "Другое");

  // A second label takes the field over: the first one names nothing and its key goes nowhere.
  auto* second = new TLabel(f.form.get());
  second->SetParent(f.form.get());
  second->SetCaption("&Второе:");
  second->SetFocusControl(edit);
  EXPECT_EQ(f.label->FocusControl(), nullptr);
  EXPECT_EQ(Recorded(*edit).AccessibleName, "Второе");
  f.label->SetCaption("&Новое:");
  EXPECT_EQ(Recorded(*edit).AccessibleName, "Второе");
  EXPECT_FALSE(
      testing::PressKey(*f.form, {.Key = vcl::TKey::Character, .Char = U'н', .Alt = true}));

  // The field destroyed: its label forgets it. The label destroyed: the field keeps its name.
  delete edit;
  EXPECT_EQ(second->FocusControl(), nullptr);
  second->SetCaption("&Снова:");
  auto* field = new TEdit(f.form.get());
  field->SetParent(f.form.get());
  second->SetFocusControl(field);
  delete second;
  field->SetAccessibleDescription("всё ещё в порядке");
  EXPECT_EQ(field->AccessibleName(), "Снова");
  EXPECT_EQ(Recorded(*field).AccessibleName, "Снова");
}

// The lines a label shows and the width it takes, measured one unit per character.
int CharacterCount(std::u16string_view text) {
  return static_cast<int>(text.size());
}

TEST(LabelWidth, ALabelThatDoesNotWrapGrowsToItsText) {
  struct Case {
    const char* Name;
    std::u16string_view Text;
    bool Wrap;
    int Width;
    std::vector<std::u16string> Lines;
    int Taken;
  };
  const Case cases[] = {
      {"fits: keeps its width", u"abc", false, 5, {u"abc"}, 5},
      {"too narrow: grows to the text", u"abc def", false, 4, {u"abc def"}, 7},
      {"the widest line counts", u"ab\nabcdef\nabc", false, 3, {u"ab", u"abcdef", u"abc"}, 6},
      {"a wrapping label keeps its width", u"abc def", true, 4, {u"abc", u"def"}, 4},
      {"empty", u"", false, 0, {u""}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(LabelLines(c.Text, c.Wrap, c.Width, CharacterCount), c.Lines);
    EXPECT_EQ(LabelWidth(c.Text, c.Wrap, c.Width, CharacterCount), c.Taken);
  }
}

// The public label places its native label at the width its text takes, whichever platform.
TEST(LabelWidth, TheNativeLabelIsPlacedAtTheWidthItsTextTakes) {
  LabelForm f;
  f.label->SetBounds(8, 4, 30, 13);
  f.label->SetCaption("&Offset:");  // 7 characters shown
  EXPECT_EQ(Recorded(*f.label).Bounds, (TRect{8, 4, 7 * kCharacterWidth, 13}));
  EXPECT_EQ(f.label->Width(), 30);
  f.label->SetCaption("Bit");
  EXPECT_EQ(Recorded(*f.label).Bounds.Width, 30);
  f.label->SetCaption("Offset: [43]");
  f.label->SetWordWrap(true);
  EXPECT_EQ(Recorded(*f.label).Bounds.Width, 30);
  f.label->SetBounds(0, 0, 40, 26);
  EXPECT_EQ(Recorded(*f.label).Bounds, (TRect{0, 0, 40, 26}));
}

// Lines follow at the line height, closing up towards the pixel size when the box is too low.
TEST(LabelLineStep, ClosesUpOnlyAsFarAsThePixelSize) {
  struct Case {
    const char* Name;
    int LineHeight, PixelSize, LineCount, BoxHeight, Step;
  };
  const Case cases[] = {
      {"one line", 16, 13, 1, 5, 16},
      {"room enough", 16, 13, 3, 48, 16},
      {"closes up to fit", 16, 13, 3, 44, 14},
      {"no closer than the pixel size", 16, 13, 3, 20, 13},
      {"a pixel size above the line height", 16, 20, 3, 20, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(LabelLineStep(c.LineHeight, c.PixelSize, c.LineCount, c.BoxHeight), c.Step);
  }
}

}  // namespace
}  // namespace vcl
