// Enter on a focused push button clicks it, on every platform, as the classic Windows dialog
// does; Enter elsewhere and Ctrl/Alt+Enter are left to the focused control.
#include <gtest/gtest.h>

#include <memory>

#include "vcl/testing/recording.h"

namespace vcl {
namespace {

TEST(ButtonRules, EnterClicksTheFocusedButtonOnly) {
  enum Focus { kButton, kField, kNothing };
  const struct {
    const char* name;
    Focus focus;
    TKeyPress key;
    bool clicks;
  } cases[] = {
      {"Enter on the button", kButton, {.Key = TKey::Enter}, true},
      {"Shift+Enter on the button", kButton, {.Key = TKey::Enter, .Shift = true}, true},
      {"Ctrl+Enter on the button", kButton, {.Key = TKey::Enter, .Ctrl = true}, false},
      {"Alt+Enter on the button", kButton, {.Key = TKey::Enter, .Alt = true}, false},
      {"Space is the button's own", kButton, {.Key = TKey::Character, .Char = U' '}, false},
      {"Enter in a field", kField, {.Key = TKey::Enter}, false},
      {"Enter with no focus", kNothing, {.Key = TKey::Enter}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto form = std::make_unique<TForm>(nullptr);
    form->Show();
    auto* field = new TEdit(form.get());
    field->SetParent(form.get());
    auto* button = new TButton(form.get());
    button->SetParent(form.get());
    int clicks = 0;
    button->OnClick = [&](TObject* sender) {
      EXPECT_EQ(sender, button);
      ++clicks;
    };
    if (c.focus == kButton) testing::FocusByClick(*button);
    if (c.focus == kField) testing::FocusByClick(*field);
    if (c.focus == kNothing) testing::FocusByClick(*form);

    EXPECT_EQ(testing::PressKey(*form, c.key), c.clicks);
    EXPECT_EQ(clicks, c.clicks ? 1 : 0);
  }
}

TEST(ButtonRules, AnErrorInTheClickHandlerIsShownAndTheFormGoesOn) {
  auto form = std::make_unique<TForm>(nullptr);
  form->Show();
  auto* button = new TButton(form.get());
  button->SetParent(form.get());
  button->OnClick = [](TObject*) { throw Exception("No room left"); };
  testing::FocusByClick(*button);
  const std::size_t before = testing::Boxes().size();

  EXPECT_TRUE(testing::PressKey(*form, {.Key = TKey::Enter}));
  ASSERT_EQ(testing::Boxes().size(), before + 1);
  EXPECT_EQ(testing::Boxes().back(), "|No room left.");
}

}  // namespace
}  // namespace vcl
