// When the Windows backend creates its native windows: a form's controls get theirs as the form
// first shows, each with every property set before; a control taken in later gets its window at
// once, or waits, hidden, for a container that has none yet; a memo's creation style changed
// makes its window again, at the same place among its siblings.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "vcl/forms.h"
#include "vcl/stdctrls.h"
#include "vcl/tabnotbk.h"
#include "vcl/win32/native.h"
// After windows.h, which it needs.
#include <commctrl.h>

namespace {

using vcl::NativeHandle;

std::wstring Text(HWND hwnd) {
  wchar_t buffer[256] = {};
  GetWindowTextW(hwnd, buffer, 256);
  return buffer;
}

// The window's place in its parent's client area, in layout pixels.
RECT Place(HWND hwnd) {
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&rect), 2);
  return {vcl::NativeUnscale(rect.left), vcl::NativeUnscale(rect.top),
          vcl::NativeUnscale(rect.right), vcl::NativeUnscale(rect.bottom)};
}

bool HasStyle(HWND hwnd, LONG_PTR style) {
  return (GetWindowLongPtrW(hwnd, GWL_STYLE) & style) == style;
}

class WindowCreation : public ::testing::Test {
 protected:
  void SetUp() override { form_->SetFixedClientSize(400, 300); }
  std::unique_ptr<vcl::TForm> form_ = std::make_unique<vcl::TForm>(nullptr);
};

TEST_F(WindowCreation, ControlsSetUpBeforeTheFormShowsKeepEveryProperty) {
  auto* notebook = new vcl::TTabbedNotebook(form_.get());
  notebook->SetParent(form_.get());
  notebook->SetBounds(0, 0, 400, 300);
  notebook->SetPages({"One", "Two"});
  vcl::TTabPage* one = notebook->Page(0);
  vcl::TTabPage* two = notebook->Page(1);

  auto* edit = new vcl::TEdit(form_.get());
  edit->SetParent(one);
  edit->SetBounds(10, 20, 80, 21);
  edit->SetText("1F");
  edit->SetEnabled(false);

  // Put into its group box before the box has a parent.
  auto* box = new vcl::TGroupBox(form_.get());
  auto* button = new vcl::TButton(form_.get());
  button->SetParent(box);
  button->SetBounds(8, 16, 60, 25);
  button->SetCaption("Пуск");
  box->SetCaption("Группа");
  box->SetParent(one);
  box->SetBounds(100, 10, 120, 60);

  // Every creation style changed before the window exists.
  auto* memo = new vcl::TMemo(form_.get());
  memo->SetParent(two);
  memo->SetBounds(5, 5, 150, 100);
  memo->SetReadOnly(true);
  memo->SetBorderless(true);
  memo->SetScrollBars(vcl::TScrollStyle::ssVertical);
  memo->Lines().Add("первая");
  memo->Lines().Add("вторая");
  notebook->SetPageIndex(1);

  form_->Show();

  const HWND editWindow = NativeHandle(*edit);
  ASSERT_NE(editWindow, nullptr);
  EXPECT_EQ(Text(editWindow), L"1F");
  EXPECT_EQ(IsWindowEnabled(editWindow), FALSE);
  const RECT editPlace = Place(editWindow);
  EXPECT_EQ(editPlace.left, 10);
  EXPECT_EQ(editPlace.top, 20);
  EXPECT_EQ(editPlace.right, 90);
  EXPECT_EQ(GetParent(editWindow), NativeHandle(*one));

  const HWND buttonWindow = NativeHandle(*button);
  ASSERT_NE(buttonWindow, nullptr);
  EXPECT_EQ(GetParent(buttonWindow), NativeHandle(*box));
  EXPECT_EQ(Text(buttonWindow), L"Пуск");
  EXPECT_EQ(Text(NativeHandle(*box)), L"Группа");
  EXPECT_EQ(Place(NativeHandle(*box)).left, 100);

  const HWND memoWindow = NativeHandle(*memo);
  ASSERT_NE(memoWindow, nullptr);
  EXPECT_EQ(Text(memoWindow), L"первая\r\nвторая");
  EXPECT_TRUE(HasStyle(memoWindow, ES_READONLY | WS_VSCROLL | ES_MULTILINE));
  EXPECT_EQ(GetWindowLongPtrW(memoWindow, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);

  const HWND tabs = NativeTabControl(*notebook);
  EXPECT_EQ(TabCtrl_GetItemCount(tabs), 2);
  EXPECT_EQ(TabCtrl_GetCurSel(tabs), 1);
  EXPECT_EQ(IsWindowVisible(NativeHandle(*two)), TRUE);
  EXPECT_EQ(IsWindowVisible(NativeHandle(*one)), FALSE);
}

TEST_F(WindowCreation, ControlTakenInLaterGetsItsWindowOnceItsContainerHasOne) {
  form_->Show();
  auto* edit = new vcl::TEdit(form_.get());
  edit->SetParent(form_.get());
  edit->SetBounds(8, 8, 60, 21);
  const HWND editWindow = NativeHandle(*edit);
  ASSERT_NE(editWindow, nullptr);
  EXPECT_EQ(GetParent(editWindow), NativeHandle(*form_));

  // Into a group box that is not placed yet: the field's window waits there, hidden, and moves
  // in with the box.
  auto* box = new vcl::TGroupBox(form_.get());
  edit->SetParent(box);
  EXPECT_EQ(IsWindowVisible(editWindow), FALSE);
  box->SetParent(form_.get());
  box->SetBounds(100, 10, 120, 60);
  ASSERT_NE(NativeHandle(*box), nullptr);
  EXPECT_EQ(NativeHandle(*edit), editWindow);
  EXPECT_EQ(GetParent(editWindow), NativeHandle(*box));
  EXPECT_EQ(IsWindowVisible(editWindow), TRUE);
}

// A creation style changed on a shown memo takes a new window, which gets every property again;
// a change the window can take keeps it.
TEST_F(WindowCreation, MemoMadeAgainForACreationStyleKeepsEveryProperty) {
  // Between two fields in the tab order, which the new window keeps.
  auto* before = new vcl::TEdit(form_.get());
  before->SetParent(form_.get());
  before->SetTabOrder(0);
  auto* memo = new vcl::TMemo(form_.get());
  memo->SetParent(form_.get());
  memo->SetTabOrder(1);
  memo->SetBounds(5, 5, 150, 100);
  memo->SetReadOnly(true);
  memo->Lines().Add("первая");
  auto* after = new vcl::TEdit(form_.get());
  after->SetParent(form_.get());
  after->SetTabOrder(2);
  form_->Show();
  const HWND first = NativeHandle(*memo);
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(HasStyle(first, WS_HSCROLL));
  const auto keepsItsPlace = [&](HWND window) {
    EXPECT_EQ(GetWindow(window, GW_HWNDPREV), NativeHandle(*before));
    EXPECT_EQ(GetWindow(window, GW_HWNDNEXT), NativeHandle(*after));
  };
  keepsItsPlace(first);

  memo->Lines().Add("вторая");
  memo->SetEnabled(false);
  memo->SetWordWrap(false);
  const HWND second = NativeHandle(*memo);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(IsWindow(first), FALSE);
  EXPECT_TRUE(HasStyle(second, ES_READONLY | ES_AUTOHSCROLL | WS_HSCROLL));
  EXPECT_EQ(Text(second), L"первая\r\nвторая");
  EXPECT_EQ(IsWindowEnabled(second), FALSE);
  EXPECT_EQ(IsWindowVisible(second), TRUE);
  EXPECT_EQ(GetParent(second), NativeHandle(*form_));
  const RECT place = Place(second);
  EXPECT_EQ(place.left, 5);
  EXPECT_EQ(place.bottom, 105);
  keepsItsPlace(second);

  memo->SetReadOnly(false);
  memo->SetWordWrap(false);
  EXPECT_EQ(NativeHandle(*memo), second);
  EXPECT_FALSE(HasStyle(second, ES_READONLY));
  // The focus stays with the memo's new window.
  memo->SetEnabled(true);
  SetFocus(second);
  ASSERT_EQ(GetFocus(), second);
  memo->SetBorderless(true);
  EXPECT_NE(NativeHandle(*memo), second);
  EXPECT_EQ(GetFocus(), NativeHandle(*memo));
  keepsItsPlace(NativeHandle(*memo));
  EXPECT_EQ(GetWindowLongPtrW(NativeHandle(*memo), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
  EXPECT_TRUE(HasStyle(NativeHandle(*memo), WS_HSCROLL));
  EXPECT_FALSE(HasStyle(NativeHandle(*memo), ES_READONLY));
}

TEST_F(WindowCreation, ControlDestroyedBeforeItsWindowIsMadeLeavesItsContainerSound) {
  auto* box = new vcl::TGroupBox(form_.get());
  auto* gone = new vcl::TButton(form_.get());
  gone->SetParent(box);
  auto* kept = new vcl::TButton(form_.get());
  kept->SetParent(box);
  kept->SetCaption("Остаётся");
  delete gone;
  box->SetParent(form_.get());
  form_->Show();
  ASSERT_NE(NativeHandle(*kept), nullptr);
  EXPECT_EQ(GetParent(NativeHandle(*kept)), NativeHandle(*box));
  EXPECT_EQ(Text(NativeHandle(*kept)), L"Остаётся");
}

// The dialog manager's Tab order (the windows' z-order) follows the tab order: the windows are
// made in it as the form first shows.
TEST_F(WindowCreation, WindowOrderFollowsTheTabOrder) {
  const auto fields = [this](vcl::TWinControl* parent, int top) {
    std::vector<vcl::TEdit*> made;
    for (int order : {1, 0, 2}) {
      auto* edit = new vcl::TEdit(form_.get());
      edit->SetParent(parent);
      edit->SetBounds(8, top + 25 * order, 60, 21);
      edit->SetTabOrder(order);
      made.push_back(edit);
    }
    return made;
  };
  const auto expectOrder = [this](const std::vector<vcl::TEdit*>& made) {
    const HWND form = NativeHandle(*form_);
    EXPECT_EQ(GetNextDlgTabItem(form, NativeHandle(*made[1]), FALSE), NativeHandle(*made[0]));
    EXPECT_EQ(GetNextDlgTabItem(form, NativeHandle(*made[0]), FALSE), NativeHandle(*made[2]));
  };
  auto* box = new vcl::TGroupBox(form_.get());
  box->SetParent(form_.get());
  box->SetBounds(100, 0, 200, 120);
  const std::vector<vcl::TEdit*> first = fields(box, 20);
  form_->Show();
  expectOrder(first);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!vcl::Application->Initialize(argc, argv)) return 1;
  return RUN_ALL_TESTS();
}
