// The notebook's change protocol: the program's OnChange decides a page change the user asks
// for, before the new page is shown.
#include <gtest/gtest.h>

#include <memory>

#include "vcl/testing/recording.h"

namespace vcl {
namespace {

using testing::CallsWith;
using testing::Recorded;

struct NotebookForm {
  NotebookForm() {
    form->Show();
    notebook->SetParent(form.get());
    notebook->SetPages({"one", "two", "three"});
    field->SetParent(notebook->Page(0));
    outside->SetParent(form.get());
  }
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TTabbedNotebook* notebook = new TTabbedNotebook(form.get());
  TEdit* field = new TEdit(form.get());
  TEdit* outside = new TEdit(form.get());
};

TEST(NotebookRules, TabChoiceAskedBeforeThePageShows) {
  for (const bool allow : {true, false}) {
    SCOPED_TRACE(allow ? "allowed" : "refused");
    NotebookForm f;
    testing::FocusByClick(*f.field);
    int asked = -1;
    bool shownWhenAsked = false;
    f.notebook->OnChange = [&](TObject*, int newTab, bool& allowChange) {
      asked = newTab;
      shownWhenAsked = Recorded(*f.notebook->Page(newTab)).Shown();
      allowChange = allow;
    };
    testing::ClearCalls();
    testing::ClickTab(*f.notebook, 2);

    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(shownWhenAsked);
    EXPECT_EQ(f.notebook->PageIndex(), allow ? 2 : 0);
    EXPECT_EQ(Recorded(*f.notebook->Page(2)).Shown(), allow);
    EXPECT_EQ(Recorded(*f.notebook->Page(0)).Shown(), !allow);
    // Refused, the tab row goes back to the page shown; allowed, the focus leaves the page that
    // was hidden for the tabs.
    EXPECT_EQ(CallsWith(".SelectTab(0)").size(), allow ? 0u : 1u);
    EXPECT_EQ(testing::FocusedControl(), allow ? &Recorded(*f.notebook) : &Recorded(*f.field));
  }
}

TEST(NotebookRules, NoQuestionForTheShownPageOrSetPageIndex) {
  NotebookForm f;
  int asked = 0;
  f.notebook->OnChange = [&](TObject*, int, bool&) { ++asked; };
  testing::ClickTab(*f.notebook, 0);
  f.notebook->SetPageIndex(1);
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(Recorded(*f.notebook->Page(1)).Shown());
}

// Ctrl+Tab, Ctrl+PgDn forwards and Ctrl+Shift+Tab, Ctrl+PgUp backwards, wrapping around, from
// anywhere inside the notebook; through OnChange like a click on a tab.
TEST(NotebookRules, PageKeys) {
  enum Focus { kPageField, kTabs, kOutside };
  const struct {
    const char* name;
    TKeyPress key;
    Focus focus;
    int page;  // the page shown afterwards, from page 0; -1: the key is not taken
  } cases[] = {
      {"Ctrl+Tab", {.Key = TKey::Tab, .Ctrl = true}, kPageField, 1},
      {"Ctrl+PgDn", {.Key = TKey::PageDown, .Ctrl = true}, kPageField, 1},
      {"Ctrl+Shift+Tab wraps", {.Key = TKey::Tab, .Shift = true, .Ctrl = true}, kPageField, 2},
      {"Ctrl+PgUp wraps", {.Key = TKey::PageUp, .Ctrl = true}, kTabs, 2},
      {"Ctrl+Shift+PgDn", {.Key = TKey::PageDown, .Shift = true, .Ctrl = true}, kTabs, 1},
      {"Ctrl+Tab on the tabs", {.Key = TKey::Tab, .Ctrl = true}, kTabs, 1},
      {"Ctrl+Tab outside", {.Key = TKey::Tab, .Ctrl = true}, kOutside, -1},
      {"Ctrl+Alt+Tab", {.Key = TKey::Tab, .Ctrl = true, .Alt = true}, kPageField, -1},
      {"PgDn alone", {.Key = TKey::PageDown}, kPageField, -1},
      {"Ctrl+Enter", {.Key = TKey::Enter, .Ctrl = true}, kTabs, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NotebookForm f;
    if (c.focus == kPageField) testing::FocusByClick(*f.field);
    if (c.focus == kTabs) testing::FocusByClick(*f.notebook);
    if (c.focus == kOutside) testing::FocusByClick(*f.outside);
    int asked = -1;
    f.notebook->OnChange = [&](TObject*, int newTab, bool&) { asked = newTab; };

    EXPECT_EQ(testing::PressKey(*f.form, c.key), c.page >= 0);
    EXPECT_EQ(asked, c.page);
    EXPECT_EQ(f.notebook->PageIndex(), c.page >= 0 ? c.page : 0);
  }
}

TEST(NotebookRules, PageKeyRefusedByOnChangeLeavesTheTabRowOnTheShownPage) {
  NotebookForm f;
  testing::FocusByClick(*f.field);
  f.notebook->OnChange = [](TObject*, int, bool& allow) { allow = false; };
  testing::ClearCalls();
  EXPECT_TRUE(testing::PressKey(*f.form, {.Key = TKey::PageDown, .Ctrl = true}));
  EXPECT_EQ(f.notebook->PageIndex(), 0);
  EXPECT_EQ(CallsWith(".SelectTab(").back(), Recorded(*f.notebook).Id() + ".SelectTab(0)");
  EXPECT_TRUE(CallsWith(".ShowPage(").empty());
  EXPECT_EQ(testing::FocusedControl(), &Recorded(*f.field));
}

}  // namespace
}  // namespace vcl
