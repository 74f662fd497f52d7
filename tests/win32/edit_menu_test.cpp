// The edit field's own context menu, the system control's, as the user meets it: opened as a
// right-click opens it, read while it waits for the user, and its Undo chosen with the keyboard.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "vcl/forms.h"
#include "vcl/stdctrls.h"
#include "vcl/win32/native.h"
#include "vcl/win32/wide.h"

namespace {

// The Undo item's command: EM_UNDO in Wine's menu, WM_UNDO in Windows'.
UINT UndoCommand(HMENU menu) {
  for (const UINT command : {UINT{EM_UNDO}, UINT{WM_UNDO}}) {
    if (GetMenuState(menu, command, MF_BYCOMMAND) != static_cast<UINT>(-1)) return command;
  }
  return 0;
}

// What the field's menu showed the user.
struct MenuSeen {
  bool waited = false;       // the menu opened and waited for the user
  UINT undoCommand = 0;      // 0: the menu had no Undo item
  bool undoOffered = false;  // the Undo item was neither greyed nor disabled
  bool undoChosen = false;   // the Undo item was selected and Enter pressed on it
};

// Opens the field's context menu and, each time the menu waits for the user (WM_ENTERIDLE to
// its owner, the field, once the field's procedure has handled it), reads it: closes it, or
// moves the selection down until Undo is selected and presses Enter, as a user would. The menu's
// loop takes the keys posted to the thread.
class FieldMenu {
 public:
  static MenuSeen Open(HWND field, bool chooseUndo) {
    FieldMenu menu(field, chooseUndo);
    current_ = &menu;
    const HHOOK hook =
        SetWindowsHookExW(WH_CALLWNDPROCRET, OnReturn, nullptr, GetCurrentThreadId());
    RECT place{};
    GetWindowRect(field, &place);
    // As a right-click in the field: the system's procedure sends this on the button's release.
    SendMessageW(field, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(field),
                 MAKELPARAM(place.left + 4, place.top + 4));
    UnhookWindowsHookEx(hook);
    current_ = nullptr;
    return menu.seen_;
  }

 private:
  FieldMenu(HWND field, bool chooseUndo) : field_(field), choose_(chooseUndo) {}

  static LRESULT CALLBACK OnReturn(int code, WPARAM wParam, LPARAM lParam) noexcept {
    const auto& call = *reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && current_ != nullptr && call.hwnd == current_->field_ &&
        call.message == WM_ENTERIDLE && call.wParam == MSGF_MENU) {
      current_->Waiting(reinterpret_cast<HWND>(call.lParam));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  void Waiting(HWND menuWindow) {
    const auto menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
    const UINT undo = menu != nullptr ? UndoCommand(menu) : 0;
    const UINT state = undo != 0 ? GetMenuState(menu, undo, MF_BYCOMMAND) : 0;
    if (!seen_.waited) {
      seen_.waited = true;
      seen_.undoCommand = undo;
      seen_.undoOffered = undo != 0 && (state & (MF_GRAYED | MF_DISABLED)) == 0;
    }
    // Down at most once round the menu; a greyed Undo that the selection never reaches, or
    // that Enter does not take, leaves the text as it was.
    if (!choose_ || undo == 0 || moves_ > GetMenuItemCount(menu)) {
      EndMenu();
      return;
    }
    const WPARAM key = (state & MF_HILITE) != 0 ? VK_RETURN : VK_DOWN;
    if (key == VK_RETURN) {
      seen_.undoChosen = true;
      choose_ = false;
    } else {
      ++moves_;
    }
    PostMessageW(field_, WM_KEYDOWN, key, 0);
    PostMessageW(field_, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
  }

  static inline FieldMenu* current_ = nullptr;
  HWND field_;
  bool choose_;
  int moves_ = 0;
  MenuSeen seen_;
};

class EditMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    form_->SetFixedClientSize(200, 60);
    edit_->SetParent(form_.get());
    edit_->SetBounds(8, 8, 120, 21);
    form_->Show();
    field_ = vcl::NativeHandle(*edit_);
    ASSERT_NE(field_, nullptr);
    SetFocus(field_);
  }

  // Types `text` into the field, a character at a time, as the keyboard does.
  void Type(const std::wstring& text) const {
    for (const wchar_t ch : text) SendMessageW(field_, WM_CHAR, ch, 1);
  }

  std::unique_ptr<vcl::TForm> form_ = std::make_unique<vcl::TForm>(nullptr);
  vcl::TEdit* edit_ = new vcl::TEdit(form_.get());
  HWND field_ = nullptr;
};

// The menu offers Undo exactly when the public layer has a step to undo.
TEST_F(EditMenu, OffersUndoWhenThePublicLayerHasIt) {
  const struct {
    const char* name;
    bool setText;
    bool readOnly;
    bool offered;
  } cases[] = {
      {"typed", false, false, true},
      {"after SetText", true, false, false},
      {"read-only", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    edit_->SetReadOnly(false);
    edit_->SetText("");
    Type(L"12");
    ASSERT_EQ(edit_->Text(), "12");
    if (c.setText) edit_->SetText("34");
    edit_->SetReadOnly(c.readOnly);
    const MenuSeen seen = FieldMenu::Open(field_, false);
    ASSERT_TRUE(seen.waited) << "the field's context menu did not open";
    ASSERT_NE(seen.undoCommand, 0u) << "the field's context menu has no Undo item";
    EXPECT_EQ(seen.undoOffered, c.offered);
  }
}

// Choosing Undo takes back the run of typing; choosing it again redoes it.
TEST_F(EditMenu, ChoosingUndoTakesBackTheTypingAndAgainRedoesIt) {
  edit_->SetText("A");
  SendMessageW(field_, EM_SETSEL, 1, 1);
  Type(L"12");
  ASSERT_EQ(edit_->Text(), "A12");
  for (const char* expected : {"A", "A12"}) {
    SCOPED_TRACE(expected);
    const MenuSeen seen = FieldMenu::Open(field_, true);
    ASSERT_TRUE(seen.waited) << "the field's context menu did not open";
    EXPECT_TRUE(seen.undoOffered);
    EXPECT_TRUE(seen.undoChosen) << "the selection never reached Undo";
    EXPECT_EQ(edit_->Text(), expected);
    wchar_t shown[16] = {};
    GetWindowTextW(field_, shown, 16);
    EXPECT_EQ(vcl::win32::Narrow(shown), expected);
  }
}

}  // namespace
