// Access keys: Alt and the key marked in a label's caption move the focus to the label's
// control. When labels share a key, the first usable one wins, as on Windows; keys outside the
// Basic Multilingual Plane work like any other.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "vcl/testing/recording.h"

namespace vcl {
namespace {

using testing::Recorded;

TKeyPress Alt(char32_t c) {
  return {.Key = TKey::Character, .Char = c, .Alt = true};
}

TEST(AccessKeyRules, CaptionKeyAgainstThePressedKey) {
  const struct {
    const char* caption;
    TKeyPress key;
    bool matches;
  } cases[] = {
      {"&Name:", Alt(U'n'), true},
      {"&Name:", Alt(U'N'), true},
      {"&name:", {.Key = TKey::Character, .Char = U'N', .Shift = true, .Alt = true}, true},
      {"&Name:", Alt(U'm'), false},
      {"&Name:", {.Key = TKey::Character, .Char = U'n'}, false},  // no Alt
      // AltGr is Ctrl+Alt: it types a character and asks for no access key.
      {"&Name:", {.Key = TKey::Character, .Char = U'n', .Ctrl = true, .Alt = true}, false},
      {"Вы&ход", Alt(U'Х'), true},
      {"&Ёлка", Alt(U'ё'), true},
      {"&Ωμέγα", Alt(U'ω'), true},
      {"&Ärger", Alt(U'ä'), true},
      {"&×", Alt(U'÷'), false},                   // not a letter pair
      {"&\U00010400", Alt(U'\U00010428'), true},  // Deseret, outside the BMP
      {"Smile &\U0001F600", Alt(U'\U0001F600'), true},
      {"Smile &\U0001F600", Alt(U'\U0001F601'), false},
      {"Tom && Jerry", Alt(U'&'), false},
      {"No key", Alt(U'n'), false},
      {"Trailing &", Alt(U' '), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AccessKeyMatches(c.caption, PressedAccessKey(c.key)), c.matches)
        << c.caption << " / U+" << std::hex << static_cast<unsigned>(c.key.Char);
  }
}

// Two labels with the same key, each naming a field; the second placed after the first.
struct TwoLabels {
  TwoLabels() {
    form->Show();
    notebook->SetParent(form.get());
    notebook->SetPages({"one", "two"});
    for (int i = 0; i < 2; ++i) {
      labels[i] = new TLabel(form.get());
      fields[i] = new TEdit(form.get());
      labels[i]->SetParent(notebook->Page(0));
      fields[i]->SetParent(notebook->Page(0));
      labels[i]->SetCaption(i == 0 ? "&Seed:" : "&Step:");
      labels[i]->SetFocusControl(fields[i]);
      fields[i]->SetText("12");
    }
    other->SetParent(form.get());
    testing::FocusByClick(*other);
  }
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TTabbedNotebook* notebook = new TTabbedNotebook(form.get());
  TLabel* labels[2] = {};
  TEdit* fields[2] = {};
  TButton* other = new TButton(form.get());
};

TEST(AccessKeyRules, FirstUsableLabelWins) {
  const struct {
    const char* name;
    std::function<void(TwoLabels&)> setUp;
    int target;  // the field that takes the focus; -1: the key is not taken
  } cases[] = {
      {"both usable: the first", [](TwoLabels&) {}, 0},
      {"first label disabled", [](TwoLabels& f) { f.labels[0]->SetEnabled(false); }, 1},
      {"first field disabled", [](TwoLabels& f) { f.fields[0]->SetEnabled(false); }, 1},
      {"first without a control", [](TwoLabels& f) { f.labels[0]->SetFocusControl(nullptr); }, 1},
      {"first moved to a hidden page",
       [](TwoLabels& f) { f.labels[0]->SetParent(f.notebook->Page(1)); }, 1},
      {"first field on a hidden page",
       [](TwoLabels& f) { f.fields[0]->SetParent(f.notebook->Page(1)); }, 1},
      {"both on a hidden page", [](TwoLabels& f) { f.notebook->SetPageIndex(1); }, -1},
      {"the container disabled", [](TwoLabels& f) { f.notebook->Page(0)->SetEnabled(false); }, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TwoLabels f;
    c.setUp(f);
    EXPECT_EQ(testing::PressKey(*f.form, Alt(U's')), c.target >= 0);
    if (c.target < 0) {
      EXPECT_EQ(testing::FocusedControl(), &Recorded(*f.other));
      continue;
    }
    EXPECT_EQ(testing::FocusedControl(), &Recorded(*f.fields[c.target]));
    // The field shows its whole text selected, as after Tab.
    EXPECT_TRUE(Recorded(*f.fields[c.target]).AllSelected());
  }
}

TEST(AccessKeyRules, TheKeyFollowsTheCaptionAndTheControl) {
  TwoLabels f;
  f.labels[1]->SetCaption("&Width:");
  EXPECT_TRUE(testing::PressKey(*f.form, Alt(U'W')));
  EXPECT_EQ(testing::FocusedControl(), &Recorded(*f.fields[1]));
  // A control destroyed is forgotten: the key goes nowhere.
  delete f.fields[1];
  testing::FocusByClick(*f.other);
  EXPECT_FALSE(testing::PressKey(*f.form, Alt(U'w')));
  EXPECT_EQ(testing::FocusedControl(), &Recorded(*f.other));
}

// The menu bar's items answer Alt and the character the active layout types, after the labels:
// with the Russian layout the key marked A types ф and opens "&Файл", never "&About..." by the
// Latin letter of the same key.
TEST(AccessKeyRules, MenuBarItemsFollowTheTypedCharacter) {
  const auto alt = [](char32_t c, char32_t usLetter, bool shift = false) {
    return TKeyPress{
        .Key = TKey::Character, .Char = c, .UsLetter = usLetter, .Shift = shift, .Alt = true};
  };
  const struct {
    const char* name;
    TKeyPress key;
    const char* opened;  // the caption of the item opened; nullptr: none
  } cases[] = {
      {"ru: A types ф", alt(U'ф', U'a'), "&Файл"},
      {"ru: Shift+A types Ф", alt(U'Ф', U'a', true), "&Файл"},
      {"us: A", alt(U'a', U'a'), "&About..."},
      {"us: F, no item", alt(U'f', U'f'), nullptr},
      {"an item of the submenu is not on the bar", alt(U'х', U'['), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto form = std::make_unique<TForm>(nullptr);
    form->Show();
    auto* menu = new TMainMenu(form.get());
    auto* file = new TMenuItem(form.get());
    auto* exit = new TMenuItem(form.get());
    auto* about = new TMenuItem(form.get());
    file->SetCaption("&Файл");
    exit->SetCaption("Вы&ход");
    about->SetCaption("&About...");
    file->Add(exit);
    menu->Add(file);
    menu->Add(about);
    form->SetMenu(menu);
    testing::ClearCalls();
    EXPECT_EQ(testing::PressKey(*form, c.key), c.opened != nullptr);
    const std::vector<std::string> opened = testing::CallsWith("OpenMenuItem");
    if (c.opened == nullptr) {
      EXPECT_TRUE(opened.empty());
      continue;
    }
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_NE(opened[0].find(std::string("OpenMenuItem(") + c.opened + ","), std::string::npos)
        << opened[0];
  }
}

TEST(AccessKeyRules, LabelsBeforeTheMenuBarAndNoDisabledItem) {
  TwoLabels f;
  auto* menu = new TMainMenu(f.form.get());
  auto* seed = new TMenuItem(f.form.get());
  auto* other = new TMenuItem(f.form.get());
  seed->SetCaption("&Sow");
  other->SetCaption("&Quit");
  menu->Add(seed);
  menu->Add(other);
  f.form->SetMenu(menu);
  testing::ClearCalls();
  EXPECT_TRUE(testing::PressKey(*f.form, Alt(U's')));
  EXPECT_EQ(testing::FocusedControl(), &Recorded(*f.fields[0]));
  EXPECT_TRUE(testing::CallsWith("OpenMenuItem").empty());
  other->SetEnabled(false);
  EXPECT_FALSE(testing::PressKey(*f.form, Alt(U'q')));
  EXPECT_TRUE(testing::CallsWith("OpenMenuItem").empty());
}

}  // namespace
}  // namespace vcl
