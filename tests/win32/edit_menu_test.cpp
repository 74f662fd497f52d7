// The edit field's own ways of changing its text, the system control's, as the user meets them:
// the Delete key, Shift+Delete, Ctrl+X, Shift+Insert and the control's own messages, and its
// context menu, opened as a right-click opens it, read while it waits for the user and its items
// chosen with the keyboard. Each change passes the field's rule: what it refuses is told in a
// hint, what it takes reaches the program's OnChange, which updates the sheet.
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vcl/forms.h"
#include "vcl/stdctrls.h"
#include "vcl/win32/native.h"
// After windows.h, which it needs.
#include <commctrl.h>

#include "vcl/win32/wide.h"

namespace {

// The commands that stand for the item: Undo is EM_UNDO in Wine's menu and WM_UNDO in
// Windows'; the other items have one each.
std::vector<UINT> CommandsOf(UINT command) {
  if (command == EM_UNDO || command == WM_UNDO) return {EM_UNDO, WM_UNDO};
  return {command};
}

// The item's command as the menu has it; 0: the menu has no such item.
UINT FindCommand(HMENU menu, UINT command) {
  for (const UINT id : CommandsOf(command)) {
    if (GetMenuState(menu, id, MF_BYCOMMAND) != static_cast<UINT>(-1)) return id;
  }
  return 0;
}

// What the field's menu showed the user.
struct MenuSeen {
  bool waited = false;   // the menu opened and waited for the user
  UINT command = 0;      // the item's command; 0: the menu had no such item
  bool offered = false;  // the item was neither greyed nor disabled
  bool chosen = false;   // the item was selected and Enter pressed on it
};

// Opens the field's context menu and, each time the menu waits for the user (WM_ENTERIDLE to
// its owner, the field, once the field's procedure has handled it), reads the item of `command`:
// closes the menu, or (`choose`) moves the selection down until the item is selected and
// presses Enter, as a user would. The menu's loop takes the keys posted to the thread.
class FieldMenu {
 public:
  static MenuSeen Open(HWND field, UINT command, bool choose) {
    FieldMenu menu(field, command, choose);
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
  FieldMenu(HWND field, UINT command, bool choose)
      : field_(field), command_(command), choose_(choose) {}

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
    const UINT id = menu != nullptr ? FindCommand(menu, command_) : 0;
    const UINT state = id != 0 ? GetMenuState(menu, id, MF_BYCOMMAND) : 0;
    if (!seen_.waited) {
      seen_.waited = true;
      seen_.command = id;
      seen_.offered = id != 0 && (state & (MF_GRAYED | MF_DISABLED)) == 0;
    }
    // Down at most once round the menu; a greyed item that the selection never reaches, or
    // that Enter does not take, leaves the text as it was.
    if (!choose_ || id == 0 || moves_ > GetMenuItemCount(menu)) {
      EndMenu();
      return;
    }
    const WPARAM key = (state & MF_HILITE) != 0 ? VK_RETURN : VK_DOWN;
    if (key == VK_RETURN) {
      seen_.chosen = true;
      choose_ = false;
    } else {
      ++moves_;
    }
    PostMessageW(field_, WM_KEYDOWN, key, 0);
    PostMessageW(field_, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
  }

  static inline FieldMenu* current_ = nullptr;
  HWND field_;
  UINT command_;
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
    const MenuSeen seen = FieldMenu::Open(field_, EM_UNDO, false);
    ASSERT_TRUE(seen.waited) << "the field's context menu did not open";
    ASSERT_NE(seen.command, 0u) << "the field's context menu has no Undo item";
    EXPECT_EQ(seen.offered, c.offered);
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
    const MenuSeen seen = FieldMenu::Open(field_, EM_UNDO, true);
    ASSERT_TRUE(seen.waited) << "the field's context menu did not open";
    EXPECT_TRUE(seen.offered);
    EXPECT_TRUE(seen.chosen) << "the selection never reached Undo";
    EXPECT_EQ(edit_->Text(), expected);
    wchar_t shown[16] = {};
    GetWindowTextW(field_, shown, 16);
    EXPECT_EQ(vcl::win32::Narrow(shown), expected);
  }
}

// ---- The field's own editing paths, each through the field's rule

void SetClipboard(HWND owner, const std::wstring& text) {
  ASSERT_NE(OpenClipboard(owner), FALSE) << "the clipboard could not be opened";
  EmptyClipboard();
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (memory != nullptr) {
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
  }
  CloseClipboard();
}

std::wstring Clipboard(HWND owner) {
  std::wstring text;
  if (OpenClipboard(owner) == FALSE) {
    ADD_FAILURE() << "the clipboard could not be opened";
    return text;
  }
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data)); chars != nullptr) {
      text.assign(chars, wcsnlen(chars, GlobalSize(data) / sizeof(wchar_t)));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

BOOL CALLBACK CollectHint(HWND hwnd, LPARAM data) {
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  if (IsWindowVisible(hwnd) == FALSE || std::wstring(name) != TOOLTIPS_CLASSW) return TRUE;
  std::wstring text(1024, L'\0');
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.lpszText = text.data();
  if (SendMessageW(hwnd, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool)) != FALSE) {
    text.resize(wcslen(text.c_str()));
    if (!text.empty()) *reinterpret_cast<std::wstring*>(data) = text;
  }
  return TRUE;
}

// The text of the visible balloon tip of this thread (the system's, or the field's own tooltip
// window where the system's field has none), empty when none shows.
std::string HintShown() {
  std::wstring hint;
  EnumThreadWindows(GetCurrentThreadId(), CollectHint, reinterpret_cast<LPARAM>(&hint));
  return vcl::win32::Narrow(hint);
}

// Handles what is waiting in the thread's queue as the program's message loop does: the form's
// key rules first, then the control.
void RunPendingThroughTheLoop() {
  MSG msg{};
  for (int i = 0; i < 1000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE; ++i) {
    if (vcl::NativePreTranslateMessage(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

enum Held { kNone = 0, kShift = 1, kCtrl = 2 };

// `key` pressed and released in `field` with `held` held, as the keyboard delivers it: the
// modifiers down in the thread's key state (which GetKeyState reads), the key's messages through
// the program's message loop.
void PressKey(HWND field, WORD key, int held) {
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  const auto set = [&keys](bool down, std::initializer_list<int> codes) {
    for (const int code : codes) keys[code] = down ? 0x80 : 0;
  };
  set((held & kShift) != 0, {VK_SHIFT, VK_LSHIFT});
  set((held & kCtrl) != 0, {VK_CONTROL, VK_LCONTROL});
  SetKeyboardState(keys);
  const auto scan = static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
  PostMessageW(field, WM_KEYDOWN, key, scan | 1);
  PostMessageW(field, WM_KEYUP, key, scan | static_cast<LPARAM>(0xC0000001));
  RunPendingThroughTheLoop();
  set(false, {VK_SHIFT, VK_LSHIFT, VK_CONTROL, VK_LCONTROL});
  SetKeyboardState(keys);
}

// One way of changing the field's text, done to the field's window.
struct EditPath {
  const char* name;
  std::function<void(HWND field)> apply;
};

void ChooseFromMenu(HWND field, UINT command) {
  const MenuSeen seen = FieldMenu::Open(field, command, true);
  EXPECT_TRUE(seen.waited) << "the field's context menu did not open";
  EXPECT_NE(seen.command, 0u) << "the field's context menu has no such item";
  EXPECT_TRUE(seen.offered) << "the item is greyed";
  EXPECT_TRUE(seen.chosen) << "the selection never reached the item";
}

EditPath Key(const char* name, WORD key, int held) {
  return {name, [key, held](HWND field) { PressKey(field, key, held); }};
}
EditPath Message(const char* name, UINT message) {
  return {name, [message](HWND field) { SendMessageW(field, message, 0, 0); }};
}
EditPath Menu(const char* name, UINT command) {
  return {name, [command](HWND field) { ChooseFromMenu(field, command); }};
}

// A shown field that takes at most two hexadecimal digits, as the coordinates' fields do,
// holding `text` with [start, end) selected; every OnChange records the text then.
class HexField {
 public:
  HexField(const std::string& text, int start, int end) {
    form_->SetFixedClientSize(200, 60);
    edit_->SetParent(form_.get());
    edit_->SetBounds(8, 8, 120, 21);
    edit_->SetMaxLength(2);
    edit_->SetAllowedChars("0123456789ABCDEFabcdef");
    edit_->SetText(text);
    edit_->OnChange = [this](vcl::TObject*) { changes.push_back(edit_->Text()); };
    form_->Show();
    field = vcl::NativeHandle(*edit_);
    SetFocus(field);
    SendMessageW(field, EM_SETSEL, static_cast<WPARAM>(start), end);
  }
  vcl::TEdit& Edit() const { return *edit_; }

  HWND field = nullptr;
  std::vector<std::string> changes;

 private:
  std::unique_ptr<vcl::TForm> form_ = std::make_unique<vcl::TForm>(nullptr);
  vcl::TEdit* edit_ = new vcl::TEdit(form_.get());
};

// Each of the field's own ways of changing its text is judged by the field's rule: a deletion or
// cut is taken and reaches OnChange once; a paste the rule refuses changes nothing and is told;
// one it cuts at the limit keeps what fits and is told. A cut leaves the text on the clipboard.
TEST(EditPaths, EachOfTheFieldsOwnWaysPassesTheRule) {
  const std::string refusedChar = vcl::TEdit(nullptr).RefusalHint(vcl::TEditRefusal::erChars);
  const std::string tooLong = [] {
    vcl::TEdit edit(nullptr);
    edit.SetMaxLength(2);
    return edit.RefusalHint(vcl::TEditRefusal::erLength);
  }();
  const struct {
    EditPath path;
    const char* text;
    int start, end;                         // the selection before
    std::optional<std::wstring> clipboard;  // put there before; nullopt: the test's own marker
    const char* expected;
    std::wstring clipboardAfter;
    std::string hint;  // empty: none
  } cases[] = {
      {Key("Delete", VK_DELETE, kNone), "1F", 0, 0, std::nullopt, "F", L"marker", ""},
      {Key("Delete on a selection", VK_DELETE, kNone), "1F", 0, 2, std::nullopt, "", L"marker", ""},
      {Key("Shift+Delete", VK_DELETE, kShift), "1F", 0, 1, std::nullopt, "F", L"1", ""},
      {Key("Ctrl+X", 'X', kCtrl), "1F", 1, 2, std::nullopt, "1", L"F", ""},
      {Message("WM_CUT", WM_CUT), "1F", 0, 2, std::nullopt, "", L"1F", ""},
      {Message("WM_CLEAR", WM_CLEAR), "1F", 1, 2, std::nullopt, "1", L"marker", ""},
      {Key("Shift+Insert", VK_INSERT, kShift), "1", 1, 1, L"A", "1A", L"A", ""},
      {Key("Shift+Insert refused", VK_INSERT, kShift), "1", 1, 1, L"Ж", "1", L"Ж", refusedChar},
      {Key("Shift+Insert past the limit", VK_INSERT, kShift), "", 0, 0, L"ABC", "AB", L"ABC",
       tooLong},
      {Message("WM_PASTE refused", WM_PASTE), "1", 1, 1, L"g", "1", L"g", refusedChar},
      {Menu("the menu's Cut", WM_CUT), "1F", 0, 1, std::nullopt, "F", L"1", ""},
      {Menu("the menu's Paste", WM_PASTE), "1", 1, 1, L"A", "1A", L"A", ""},
      {Menu("the menu's Paste refused", WM_PASTE), "1", 1, 1, L"Ж", "1", L"Ж", refusedChar},
      {Menu("the menu's Delete", WM_CLEAR), "1F", 1, 2, std::nullopt, "1", L"marker", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.name);
    HexField f(c.text, c.start, c.end);
    ASSERT_NE(f.field, nullptr);
    SetClipboard(f.field, c.clipboard.value_or(L"marker"));
    ASSERT_EQ(HintShown(), "");
    c.path.apply(f.field);
    RunPendingThroughTheLoop();
    EXPECT_EQ(f.Edit().Text(), c.expected);
    wchar_t shown[16] = {};
    GetWindowTextW(f.field, shown, 16);
    EXPECT_EQ(vcl::win32::Narrow(shown), c.expected);
    const bool changed = std::string(c.expected) != c.text;
    EXPECT_EQ(f.changes,
              changed ? std::vector<std::string>{c.expected} : std::vector<std::string>{});
    EXPECT_EQ(HintShown(), c.hint);
    EXPECT_EQ(Clipboard(f.field), c.clipboardAfter);
  }
}

// The menu's Undo takes back a change made by its Cut, through the public layer's one step.
TEST(EditPaths, TheMenusUndoTakesBackItsCut) {
  HexField f("1F", 0, 1);
  ChooseFromMenu(f.field, WM_CUT);
  ASSERT_EQ(f.Edit().Text(), "F");
  ChooseFromMenu(f.field, EM_UNDO);
  EXPECT_EQ(f.Edit().Text(), "1F");
  EXPECT_EQ(f.changes, (std::vector<std::string>{"F", "1F"}));
}

// ---- The program's loop and the dialog keys' filter

// A field that counts the keys the form's rules offer it.
class CountingEdit : public vcl::TEdit {
 public:
  using vcl::TEdit::TEdit;
  bool KeyDown(const vcl::TKeyPress& key) override {
    ++offered;
    return vcl::TEdit::KeyDown(key);
  }
  int offered = 0;
};

// A key that no rule takes goes on to the dialog keys, which hand it to the thread's message
// filter: it still meets the key rules once, whatever modifiers it comes with.
TEST(FormKeys, AKeyNoRuleTakesMeetsTheRulesOnce) {
  const struct {
    const char* name;
    WORD key;
    int held;
  } cases[] = {{"Ctrl+Q", 'Q', kCtrl}, {"Ctrl+Shift+Q", 'Q', kCtrl | kShift}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto form = std::make_unique<vcl::TForm>(nullptr);
    auto* edit = new CountingEdit(form.get());
    edit->SetParent(form.get());
    edit->SetBounds(8, 8, 120, 21);
    form->SetFixedClientSize(200, 60);
    form->Show();
    const HWND field = vcl::NativeHandle(*edit);
    ASSERT_NE(field, nullptr);
    SetFocus(field);
    PressKey(field, c.key, c.held);
    EXPECT_EQ(edit->offered, 1);
    EXPECT_EQ(edit->Text(), "");
  }
}

}  // namespace
