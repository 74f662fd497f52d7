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
    notebook->SetParent(form.get());
    notebook->SetPages({"one", "two", "three"});
    field->SetParent(notebook->Page(0));
  }
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TTabbedNotebook* notebook = new TTabbedNotebook(form.get());
  TEdit* field = new TEdit(form.get());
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

}  // namespace
}  // namespace vcl
