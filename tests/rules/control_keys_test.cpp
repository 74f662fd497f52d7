// Each control answers its own keys: the form offers a key to the control with the focus, then
// to each container up to the form, and reads Tab traversal and the access keys only for a key
// that none of them took. A kind of control that the library does not have takes part like the
// standard ones, through the virtuals of the public classes.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vcl/testing/recording.h"

namespace vcl {
namespace {

using testing::Recorded;

// A kind of the program's own: a frame that Tab stops at and that takes the keys of kind
// `takes`, counting them.
class TKeyFrame : public TGroupBox {
 public:
  using TGroupBox::TGroupBox;
  bool TabStop() const override { return true; }
  bool KeyDown(const TKeyPress& key) override {
    if (key.Key != takes) return false;
    ++taken;
    return true;
  }
  std::optional<TKey> takes;
  int taken = 0;
};

// field, named by the label "&Name:"; outer, holding inner. Tab visits field, outer, inner.
struct KeyForm {
  KeyForm() {
    form->Show();
    label->SetParent(form.get());
    label->SetCaption("&Name:");
    label->SetFocusControl(field);
    field->SetParent(form.get());
    outer->SetParent(form.get());
    inner->SetParent(outer);
  }
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TLabel* label = new TLabel(form.get());
  TEdit* field = new TEdit(form.get());
  TKeyFrame* outer = new TKeyFrame(form.get());
  TKeyFrame* inner = new TKeyFrame(form.get());
};

TEST(ControlKeyRules, TheFocusedControlThenItsContainersThenTheForm) {
  const TKeyPress tab{.Key = TKey::Tab};
  const TKeyPress altN{.Key = TKey::Character, .Char = U'n', .Alt = true};
  const struct {
    const char* name;
    std::optional<TKey> innerTakes, outerTakes;
    TKeyPress key;
    bool handled;
    int innerTaken, outerTaken;
    bool fieldFocused;  // else the focus stays on inner
  } cases[] = {
      {"Tab left to the form moves on", {}, {}, tab, true, 0, 0, true},
      {"Tab taken by the focused control", TKey::Tab, {}, tab, true, 1, 0, false},
      {"Tab taken by its container", {}, TKey::Tab, tab, true, 0, 1, false},
      {"both take it: the focused control", TKey::Tab, TKey::Tab, tab, true, 1, 0, false},
      {"an access key taken by the focused control", TKey::Character, {}, altN, true, 1, 0, false},
      {"an access key left to the form", {}, {}, altN, true, 0, 0, true},
      {"other keys taken, Tab left to the form", TKey::Enter, TKey::PageDown, tab, true, 0, 0,
       true},
      {"Enter that nobody takes", {}, {}, {.Key = TKey::Enter}, false, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KeyForm f;
    f.inner->takes = c.innerTakes;
    f.outer->takes = c.outerTakes;
    testing::FocusByClick(*f.inner);

    EXPECT_EQ(testing::PressKey(*f.form, c.key), c.handled);
    EXPECT_EQ(f.inner->taken, c.innerTaken);
    EXPECT_EQ(f.outer->taken, c.outerTaken);
    EXPECT_EQ(testing::FocusedControl(),
              c.fieldFocused ? &Recorded(*f.field) : &Recorded(*f.inner));
  }
}

TEST(ControlKeyRules, WithTheFocusOnNoControlTheFormHasTheKeys) {
  KeyForm f;
  f.inner->takes = TKey::Tab;
  f.outer->takes = TKey::Tab;
  testing::FocusByClick(*f.form);
  EXPECT_TRUE(testing::PressKey(*f.form, {.Key = TKey::Tab}));
  EXPECT_EQ(f.inner->taken + f.outer->taken, 0);
  EXPECT_EQ(testing::FocusedControl(), &Recorded(*f.field));
}

// A kind of the program's own with an access key: the frame's caption's key moves the focus to
// its first control.
class TCaptionFrame : public TGroupBox {
 public:
  using TGroupBox::TGroupBox;
  TWinControl* AccessKeyTarget(char32_t pressed) const override {
    if (!AccessKeyMatches(Caption(), pressed) || Controls().empty()) return nullptr;
    return dynamic_cast<TWinControl*>(Controls().front());
  }
};

TEST(ControlKeyRules, ANewKindAnswersItsAccessKeyAsALabelDoes) {
  enum Setup { kAlone, kDisabled, kLabelBefore, kLabelAfter };
  const struct {
    const char* name;
    Setup setup;
    int focused;  // 0: the frame's field, 1: the label's, -1: the key is not taken
  } cases[] = {
      {"the frame's key", kAlone, 0},
      {"the frame disabled", kDisabled, -1},
      {"a label placed before it with the same key", kLabelBefore, 1},
      {"a label placed after it with the same key", kLabelAfter, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto form = std::make_unique<TForm>(nullptr);
    form->Show();
    auto* label = new TLabel(form.get());
    auto* frame = new TCaptionFrame(form.get());
    TEdit* fields[2] = {new TEdit(form.get()), new TEdit(form.get())};
    auto* other = new TButton(form.get());
    if (c.setup == kLabelBefore) label->SetParent(form.get());
    frame->SetParent(form.get());
    if (c.setup == kLabelAfter) label->SetParent(form.get());
    fields[0]->SetParent(frame);
    fields[1]->SetParent(form.get());
    other->SetParent(form.get());
    frame->SetCaption("&Seed");
    label->SetCaption("&Step:");
    label->SetFocusControl(fields[1]);
    frame->SetEnabled(c.setup != kDisabled);
    for (TEdit* field : fields) field->SetText("12");
    testing::FocusByClick(*other);
    testing::ClearCalls();

    EXPECT_EQ(testing::PressKey(*form, {.Key = TKey::Character, .Char = U's', .Alt = true}),
              c.focused >= 0);
    if (c.focused < 0) {
      EXPECT_EQ(testing::FocusedControl(), &Recorded(*other));
      continue;
    }
    TEdit& target = *fields[c.focused];
    EXPECT_EQ(testing::FocusedControl(), &Recorded(target));
    // The field's whole text is selected before the focus arrives, as after Tab.
    const std::string id = Recorded(target).Id();
    EXPECT_EQ(testing::CallsWith(id + "."),
              (std::vector<std::string>{id + ".Select(0,2)", id + ".SetFocus()"}));
  }
}

}  // namespace
}  // namespace vcl
