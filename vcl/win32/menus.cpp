// The main menu: a menu bar (CreateMenu) of commands and submenus (CreatePopupMenu). Every item
// carries an identifier of its own, by which WM_COMMAND finds it and by which it finds its entry.
#include <map>

#include "vcl/win32/win32.h"

namespace vcl::win32 {

namespace {

class MenuItem;

// The items by identifier. Identifiers start above the dialog keys' IDOK and IDCANCEL, which the
// dialog navigation may send to the form as commands without a control.
std::map<UINT, MenuItem*>& Items() {
  static std::map<UINT, MenuItem*> items;
  return items;
}

UINT NewId(MenuItem* item) {
  static UINT next = 0x1000;
  while (Items().contains(next)) next = next >= 0xEFFF ? 0x1000 : next + 1;
  const UINT id = next;
  Items().emplace(id, item);
  next = next >= 0xEFFF ? 0x1000 : next + 1;
  return id;
}

class MenuItem : public backend::MenuItemImpl {
 public:
  explicit MenuItem(backend::MenuItemCallbacks callbacks)
      : callbacks_(std::move(callbacks)), id_(NewId(this)) {}

  ~MenuItem() override {
    Items().erase(id_);
    // Off its menu first; then the submenu is this item's alone to destroy.
    if (const int position = Position(); position >= 0)
      RemoveMenu(parent_, static_cast<UINT>(position), MF_BYPOSITION);
    if (submenu_ != nullptr && IsMenu(submenu_) != FALSE) DestroyMenu(submenu_);
  }

  void SetCaption(const std::string& caption) override {
    caption_ = Widen(caption);
    Update();
  }

  void SetSeparator() override {
    separator_ = true;
    Update();
  }

  void SetEnabled(bool enabled) override {
    enabled_ = enabled;
    Update();
  }

  void Add(MenuItemImpl& item) override {
    if (submenu_ == nullptr) {
      submenu_ = CreatePopupMenu();
      Update();
    }
    static_cast<MenuItem&>(item).InsertInto(submenu_);
  }

  void InsertInto(HMENU menu) {
    parent_ = menu;
    MENUITEMINFOW info = Info();
    InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &info);
    RedrawMenuBars();
  }

  void Click() {
    if (callbacks_.Clicked) callbacks_.Clicked();
  }

  UINT Id() const { return id_; }

 private:
  MENUITEMINFOW Info() {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU;
    info.fType = separator_ ? MFT_SEPARATOR : MFT_STRING;
    info.fState = enabled_ ? MFS_ENABLED : MFS_DISABLED;
    info.wID = id_;
    info.hSubMenu = submenu_;
    if (!separator_) {
      info.fMask |= MIIM_STRING;
      info.dwTypeData = caption_.data();
    }
    return info;
  }

  // The item's place in its menu, or -1 when it is in none.
  int Position() const {
    if (parent_ == nullptr || IsMenu(parent_) == FALSE) return -1;
    const int count = GetMenuItemCount(parent_);
    for (int i = 0; i < count; ++i) {
      MENUITEMINFOW info{};
      info.cbSize = sizeof info;
      info.fMask = MIIM_ID;
      if (GetMenuItemInfoW(parent_, static_cast<UINT>(i), TRUE, &info) != FALSE &&
          info.wID == id_) {
        return i;
      }
    }
    return -1;
  }

  void Update() {
    const int position = Position();
    if (position < 0) return;
    MENUITEMINFOW info = Info();
    SetMenuItemInfoW(parent_, static_cast<UINT>(position), TRUE, &info);
    RedrawMenuBars();
  }

  backend::MenuItemCallbacks callbacks_;
  UINT id_;
  std::wstring caption_;
  bool separator_ = false;
  bool enabled_ = true;
  HMENU submenu_ = nullptr;
  HMENU parent_ = nullptr;
};

class MainMenu : public backend::MainMenuImpl {
 public:
  MainMenu() : bar_(CreateMenu()) {}
  ~MainMenu() override {
    DetachMenuBar(bar_);
    DestroyMenu(bar_);
  }
  void Add(backend::MenuItemImpl& item) override { static_cast<MenuItem&>(item).InsertInto(bar_); }
  HMENU Bar() const { return bar_; }

 private:
  HMENU bar_;
};

}  // namespace

HMENU BarOf(backend::MainMenuImpl& menu) {
  return static_cast<MainMenu&>(menu).Bar();
}

UINT IdOf(backend::MenuItemImpl& item) {
  return static_cast<MenuItem&>(item).Id();
}

void RunMenuCommand(UINT id) {
  if (const auto found = Items().find(id); found != Items().end()) found->second->Click();
}

std::unique_ptr<backend::MenuItemImpl> MakeMenuItem(backend::MenuItemCallbacks callbacks) {
  return std::make_unique<MenuItem>(std::move(callbacks));
}

std::unique_ptr<backend::MainMenuImpl> MakeMainMenu() {
  return std::make_unique<MainMenu>();
}

}  // namespace vcl::win32
