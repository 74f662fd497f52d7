// Tab traversal: Tab and Shift+Tab visit the stops in tab order, skip what cannot take the
// focus (disabled, or on a page not shown), wrap around, pass from a notebook's tab row into its
// shown page, and select the whole text of a field they enter.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "vcl/testing/recording.h"

namespace vcl {
namespace {

using testing::Recorded;

const TKeyPress kTab{.Key = TKey::Tab};
const TKeyPress kShiftTab{.Key = TKey::Tab, .Shift = true};

// first, a notebook (page 0: inPage, button; page 1: hidden), a group box holding grouped, and
// disabled last.
struct TabForm {
  TabForm() {
    form->Show();
    first->SetParent(form.get());
    notebook->SetParent(form.get());
    notebook->SetPages({"one", "two"});
    inPage->SetParent(notebook->Page(0));
    button->SetParent(notebook->Page(0));
    hidden->SetParent(notebook->Page(1));
    group->SetParent(form.get());
    grouped->SetParent(group);
    disabled->SetParent(form.get());
    disabled->SetEnabled(false);
    first->SetText("12");
  }
  std::string NameOf(const testing::RecordedControl* control) const {
    const std::pair<const TControl*, const char*> names[] = {
        {first, "first"},   {notebook, "notebook"}, {inPage, "inPage"},    {button, "button"},
        {hidden, "hidden"}, {grouped, "grouped"},   {disabled, "disabled"}};
    for (const auto& [c, name] : names) {
      if (&Recorded(*c) == control) return name;
    }
    return control == nullptr ? "nothing" : control->Id();
  }
  // The controls the focus visits with `key` pressed `times` times.
  std::vector<std::string> Visit(const TKeyPress& key, int times) {
    std::vector<std::string> visited;
    for (int i = 0; i < times; ++i) {
      EXPECT_TRUE(testing::PressKey(*form, key));
      visited.push_back(NameOf(testing::FocusedControl()));
    }
    return visited;
  }
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TEdit* first = new TEdit(form.get());
  TTabbedNotebook* notebook = new TTabbedNotebook(form.get());
  TEdit* inPage = new TEdit(form.get());
  TButton* button = new TButton(form.get());
  TEdit* hidden = new TEdit(form.get());
  TGroupBox* group = new TGroupBox(form.get());
  TEdit* grouped = new TEdit(form.get());
  TEdit* disabled = new TEdit(form.get());
};

using Names = std::vector<std::string>;

TEST(TabRules, CycleSkipsWhatCannotTakeTheFocusAndWraps) {
  TabForm f;
  testing::FocusByClick(*f.form);
  EXPECT_EQ(f.Visit(kTab, 6), (Names{"first", "notebook", "inPage", "button", "grouped", "first"}));
  EXPECT_EQ(f.Visit(kShiftTab, 6),
            (Names{"grouped", "button", "inPage", "notebook", "first", "grouped"}));
  // From no focus, Shift+Tab starts at the last stop that can take it.
  testing::FocusByClick(*f.form);
  EXPECT_EQ(f.Visit(kShiftTab, 1), Names{"grouped"});
}

TEST(TabRules, WhatChangesTheCycle) {
  const struct {
    const char* name;
    void (*change)(TabForm&);
    Names visited;  // from first, with Tab
  } cases[] = {
      {"the other page shown",
       [](TabForm& f) { f.notebook->SetPageIndex(1); },
       {"notebook", "hidden", "grouped", "first"}},
      {"a container disabled",
       [](TabForm& f) { f.group->SetEnabled(false); },
       {"notebook", "inPage", "button", "first"}},
      {"a stop enabled",
       [](TabForm& f) { f.disabled->SetEnabled(true); },
       {"notebook", "inPage", "button", "grouped", "disabled", "first"}},
      {"tab order",
       [](TabForm& f) {
         f.group->SetTabOrder(0);
         f.first->SetTabOrder(1);
       },
       {"notebook", "inPage", "button", "grouped", "first"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TabForm f;
    c.change(f);
    testing::FocusByClick(*f.first);
    EXPECT_EQ(f.Visit(kTab, static_cast<int>(c.visited.size())), c.visited);
  }
}

TEST(TabRules, FromInsideAPageTheCycleGoesOnAfterIt) {
  TabForm f;
  testing::FocusByClick(*f.inPage);
  EXPECT_EQ(f.Visit(kShiftTab, 1), Names{"notebook"});
  testing::FocusByClick(*f.button);
  EXPECT_EQ(f.Visit(kTab, 1), Names{"grouped"});
}

TEST(TabRules, TabIntoAFieldSelectsItsText) {
  TabForm f;
  testing::FocusByClick(*f.grouped);
  testing::PlaceCaret(*f.first, 1);
  ASSERT_FALSE(Recorded(*f.first).AllSelected());
  EXPECT_TRUE(testing::PressKey(*f.form, kTab));
  EXPECT_EQ(testing::FocusedControl(), &Recorded(*f.first));
  EXPECT_TRUE(Recorded(*f.first).AllSelected());
  EXPECT_EQ(Recorded(*f.first).Content, u"12");
}

TEST(TabRules, CtrlOrAltTabIsNoTraversal) {
  TabForm f;
  testing::FocusByClick(*f.first);
  EXPECT_FALSE(testing::PressKey(*f.form, {.Key = TKey::Tab, .Alt = true}));
  EXPECT_EQ(testing::FocusedControl(), &Recorded(*f.first));
}

}  // namespace
}  // namespace vcl
