// The keys every platform handles alike: Enter on a focused button, the notebook's page keys and
// the labels' access keys, pressed as the keyboard sends them.
#include "scenario.h"

namespace uitest {
namespace {

class PageKeys : public FormTest {};

TEST_F(PageKeys, SwitchPagesFromInsideThePageAndFromTheTabs) {
  Drive().Click(*Form().Edit1);
  const struct {
    Key key;
    int page;
  } steps[] = {
      {Key::CtrlPageDown, 1}, {Key::CtrlPageUp, 0}, {Key::CtrlShiftTab, 1}, {Key::CtrlTab, 0}};
  for (const auto& step : steps) {
    Drive().PressKey(step.key);
    EXPECT_EQ(Notebook().PageIndex(), step.page);
    EXPECT_TRUE(Drive().IsShown(*Notebook().Page(step.page)));
    EXPECT_FALSE(Drive().IsShown(*Notebook().Page(1 - step.page)));
  }
  // The focus left the page it was in for the tab row, from where the keys go on.
  EXPECT_FALSE(Drive().HasFocus(*Form().Edit1));
}

// A small form of its own: three labels naming three fields, two of them with the same access
// key, and a button.
class FormKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    driver_ = MakeDriver();
    form_ = new vcl::TForm(vcl::Application);
    form_->SetCaption("Keys");
    form_->SetPosition(40, 40);
    form_->SetFixedClientSize(320, 150);
    const char* captions[] = {"&Seed:", "&Step:", "&Width:"};
    for (int i = 0; i < 3; ++i) {
      labels_[i] = new vcl::TLabel(form_);
      labels_[i]->SetParent(form_);
      labels_[i]->SetBounds(8, 12 + 30 * i, 80, 16);
      labels_[i]->SetCaption(captions[i]);
      fields_[i] = new vcl::TEdit(form_);
      fields_[i]->SetParent(form_);
      fields_[i]->SetBounds(96, 8 + 30 * i, 120, 21);
      labels_[i]->SetFocusControl(fields_[i]);
    }
    button_ = new vcl::TButton(form_);
    button_->SetParent(form_);
    button_->SetBounds(8, 110, 100, 25);
    button_->SetCaption("OK");
    button_->OnClick = [this](vcl::TObject*) { ++clicks_; };
    driver_->ShowForm(*form_);
  }
  void TearDown() override {
    driver_.reset();
    delete form_;
  }

  std::unique_ptr<Driver> driver_;
  vcl::TForm* form_ = nullptr;
  vcl::TLabel* labels_[3] = {};
  vcl::TEdit* fields_[3] = {};
  vcl::TButton* button_ = nullptr;
  int clicks_ = 0;
};

TEST_F(FormKeys, EnterClicksTheFocusedButtonOnly) {
  Driver& drive = *driver_;
  drive.Click(*fields_[2]);
  drive.PressKey(Key::Enter);
  EXPECT_EQ(clicks_, 0);
  drive.PressKey(Key::Tab);
  ASSERT_TRUE(drive.HasFocus(*button_));
  drive.PressKey(Key::Enter);
  EXPECT_EQ(clicks_, 1);
  // Tab goes round to the first field, Shift+Tab back to the button.
  drive.PressKey(Key::Tab);
  EXPECT_TRUE(drive.HasFocus(*fields_[0]));
  drive.PressKey(Key::ShiftTab);
  EXPECT_TRUE(drive.HasFocus(*button_));
}

TEST_F(FormKeys, AccessKeyFocusesTheFirstUsableLabelsField) {
  Driver& drive = *driver_;
  drive.Click(*fields_[2]);
  drive.PressAltKey('s');
  EXPECT_TRUE(drive.HasFocus(*fields_[0]));
  labels_[0]->SetEnabled(false);
  drive.PressAltKey('s');
  EXPECT_TRUE(drive.HasFocus(*fields_[1]));
  labels_[0]->SetEnabled(true);
  fields_[0]->SetEnabled(false);
  drive.Click(*fields_[2]);
  drive.PressAltKey('s');
  EXPECT_TRUE(drive.HasFocus(*fields_[1]));
  drive.PressAltKey('w');
  EXPECT_TRUE(drive.HasFocus(*fields_[2]));
}

}  // namespace
}  // namespace uitest
