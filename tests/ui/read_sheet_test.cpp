// The read request on the page "OpCode": rebuilt at every page switch, before the new page is
// shown, black with F2(D) usable when Seem, Rec and Offset are filled, otherwise a red reminder.
#include "scenario.h"

namespace uitest {
namespace {

class ReadSheet : public FormTest {
 protected:
  struct PageChange {
    int NewTab;
    bool NewPageShown;  // at the time of the event
    bool OldPageShown;
  };

  // Records every page-change event, then lets the form's own handler run.
  void RecordPageChanges() {
    vcl::TTabbedNotebook& notebook = Notebook();
    notebook.OnChange = [this, &notebook, handler = notebook.OnChange](
                            vcl::TObject* sender, int newTab, bool& allowChange) {
      changes_.push_back({newTab, Drive().IsShown(*notebook.Page(newTab)),
                          Drive().IsShown(*notebook.Page(1 - newTab))});
      handler(sender, newTab, allowChange);
    };
  }

  std::vector<PageChange> changes_;
};

TEST_F(ReadSheet, BuiltBeforeTheNewPageIsShownOnEverySwitchAndNotAtStart) {
  TForm1& form = Form();
  Driver& drive = Drive();
  // Had the event run while the window was built, Memo2 would hold the reminder.
  EXPECT_TRUE(drive.MemoLines(*form.Memo2).empty());
  EXPECT_FALSE(drive.IsEnabled(*form.Edit7));

  RecordPageChanges();
  drive.SwitchPage(Notebook(), 1);
  drive.SwitchPage(Notebook(), 0);
  drive.Click(*form.Edit1);
  drive.PressKey(Key::CtrlTab);  // the keyboard's way to the next page
  EXPECT_TRUE(drive.IsShown(*Notebook().Page(1)));
  EXPECT_FALSE(drive.IsShown(*Notebook().Page(0)));

  ASSERT_EQ(changes_.size(), 3U);
  const int expectedTabs[] = {1, 0, 1};
  for (std::size_t i = 0; i < changes_.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(changes_[i].NewTab, expectedTabs[i]);
    EXPECT_FALSE(changes_[i].NewPageShown);
    EXPECT_TRUE(changes_[i].OldPageShown);
  }

  // A click on the tab of the page already shown is no page change.
  drive.SwitchPage(Notebook(), 1);
  EXPECT_EQ(changes_.size(), 3U);
}

TEST_F(ReadSheet, FollowsTheCoordinatesInBothDirections) {
  TForm1& form = Form();
  Driver& drive = Drive();

  drive.SwitchPage(Notebook(), 1);
  EXPECT_EQ(drive.MemoLines(*form.Memo2), IncompleteReadSheet());
  EXPECT_EQ(drive.MemoTextColor(*form.Memo2), vcl::clRed);
  EXPECT_FALSE(drive.IsEnabled(*form.Edit7));

  // Bit and Value play no part: the three coordinates alone complete the request.
  drive.SwitchPage(Notebook(), 0);
  drive.TypeText(*form.Edit1, "0032");
  drive.TypeText(*form.Edit2, "0001");
  drive.TypeText(*form.Edit3, "43");
  drive.SwitchPage(Notebook(), 1);
  EXPECT_EQ(drive.MemoLines(*form.Memo2), ExampleReadSheet());
  EXPECT_EQ(drive.MemoTextColor(*form.Memo2), vcl::clBlack);
  ASSERT_TRUE(drive.IsEnabled(*form.Edit7));
  drive.TypeText(*form.Edit7, "2A");

  // The way back rebuilds it too, replacing the lines rather than adding to them.
  drive.SwitchPage(Notebook(), 0);
  EXPECT_EQ(drive.MemoLines(*form.Memo2), ExampleReadSheet());

  // Without Offset the reminder returns and F2(D) is disabled, keeping its text.
  drive.EraseText(*form.Edit3);
  drive.SwitchPage(Notebook(), 1);
  EXPECT_EQ(drive.MemoLines(*form.Memo2), IncompleteReadSheet());
  EXPECT_EQ(drive.MemoTextColor(*form.Memo2), vcl::clRed);
  EXPECT_FALSE(drive.IsEnabled(*form.Edit7));
  EXPECT_EQ(drive.FieldText(*form.Edit7), "2A");
  EXPECT_EQ(EntryState.AnswerText, "2A");
}

}  // namespace
}  // namespace uitest
