// What Qt's accessibility reports of a label and of the field it names: the names and the
// description the public layer gives reach the widgets (the rules that decide them, the access
// keys and the links' lifetime are tested in tests/rules; the access keys pressed on Qt in
// tests/ui/keyboard_test.cpp); and the notebook's tab row as assistive technology lists it.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTabBar>
#include <QToolButton>
#include <memory>

#include "vcl/forms.h"
#include "vcl/qt/native.h"
#include "vcl/stdctrls.h"
#include "vcl/tabnotbk.h"

namespace {

// Returns a marker text when Qt has no interface for the widget, so a missing interface cannot
// pass as an empty name where a test expects "".
QString AccessibleText(const vcl::TControl& control, QAccessible::Text text) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(vcl::NativeWidget(control));
  return iface != nullptr ? iface->text(text) : QStringLiteral("<no interface>");
}

// A window with a label and the field it may name.
class LabelForm : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<vcl::TForm>(nullptr);
    form_->SetFixedClientSize(300, 100);
    label_ = new vcl::TLabel(form_.get());
    label_->SetParent(form_.get());
    label_->SetBounds(8, 8, 60, 16);
    label_->SetCaption("&Name:");
    edit_ = new vcl::TEdit(form_.get());
    edit_->SetParent(form_.get());
    edit_->SetBounds(72, 8, 100, 21);
  }

  std::unique_ptr<vcl::TForm> form_;
  vcl::TLabel* label_ = nullptr;
  vcl::TEdit* edit_ = nullptr;
};

TEST_F(LabelForm, LabelIsStaticTextShownWithoutMarkers) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(vcl::NativeWidget(*label_));
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::StaticText);
  EXPECT_EQ(iface->text(QAccessible::Name), "Name:");
  // The interface obtained before the change is read again, so its name has to follow the caption
  // without a new query.
  label_->SetCaption("Other &text:");
  EXPECT_EQ(iface->text(QAccessible::Name), "Other text:");
}

TEST_F(LabelForm, FieldReportsTheNamesAndDescriptionItIsGiven) {
  EXPECT_EQ(AccessibleText(*edit_, QAccessible::Name), "");
  label_->SetFocusControl(edit_);
  EXPECT_EQ(AccessibleText(*edit_, QAccessible::Name), "Name");
  label_->SetCaption("&Full name:");
  EXPECT_EQ(AccessibleText(*edit_, QAccessible::Name), "Full name");
  edit_->SetAccessibleName("Own");
  EXPECT_EQ(AccessibleText(*edit_, QAccessible::Name), "Own");
  edit_->SetAccessibleDescription("Hexadecimal digits");
  EXPECT_EQ(AccessibleText(*edit_, QAccessible::Description), "Hexadecimal digits");
}

TEST(NotebookTabRow, ListsTabsAndOnlyTheScrollButtonsShown) {
  vcl::TForm form(nullptr);
  form.SetFixedClientSize(300, 200);
  auto* notebook = new vcl::TTabbedNotebook(&form);
  notebook->SetParent(&form);
  notebook->SetBounds(0, 0, 300, 200);
  notebook->SetPages({"First", "Second"});
  form.Show();
  QTabBar* bar = vcl::NativeTabBar(*notebook);
  QAccessibleInterface* row = QAccessible::queryAccessibleInterface(bar);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->role(), QAccessible::PageTabList);
  // At 300 pixels wide the row lists just its two tabs. The count is asserted because the loop
  // dereferences each child.
  ASSERT_EQ(row->childCount(), 2);
  for (int i = 0; i < 2; ++i) {
    QAccessibleInterface* tab = row->child(i);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->role(), QAccessible::PageTab);
    EXPECT_EQ(tab->text(QAccessible::Name), i == 0 ? "First" : "Second");
    EXPECT_EQ(tab->state().selected, i == 0);
    EXPECT_EQ(row->indexOfChild(tab), i);
    EXPECT_EQ(row->child(i), tab) << "one object per tab";
  }

  // Pressing a tab is the user's choice: the change event decides, the page follows.
  int chosen = -1;
  notebook->OnChange = [&](vcl::TObject*, int newTab, bool&) { chosen = newTab; };
  // The press goes through the accessibility action, as a screen reader would send it, not through
  // a mouse event. The handler leaves its bool untouched and the page changes.
  row->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(notebook->PageIndex(), 1);
  // The row's own name is the selected tab's title, so it moves from "First" to "Second".
  EXPECT_EQ(row->text(QAccessible::Name), "Second");

  // Too narrow for its tabs, the row shows its scroll buttons, and lists them.
  notebook->SetBounds(0, 0, 60, 200);
  QApplication::processEvents();
  int shown = 0;
  // The expected count comes from the buttons not hidden at this moment; two of them, for example,
  // would make four children.
  for (auto* button : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
    shown += button->isHidden() ? 0 : 1;
  }
  // Stops the test before child 2 is dereferenced, since that index exists only when a button is
  // shown. Buttons come after the tabs, which hold 0 and 1.
  ASSERT_GT(shown, 0) << "the narrow row shows no scroll button";
  EXPECT_EQ(row->childCount(), 2 + shown);
  EXPECT_EQ(row->child(2)->role(), QAccessible::Button);
}

}  // namespace

// A main of its own is needed because the application must be initialized before a test creates a
// control.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Qt reads the platform name when the application object is created, so it is set before
  // Initialize. A value already in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (!vcl::Application->Initialize(argc, argv)) return 1;
  return RUN_ALL_TESTS();
}
