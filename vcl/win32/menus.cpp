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
  MenuItem(const TMenuItem& item, backend::MenuItemCallbacks callbacks)
      : item_(item), callbacks_(std::move(callbacks)), id_(NewId(this)) {}

  ~MenuItem() override {
    Items().erase(id_);
    // Off its menu first; then the submenu is this item's alone to destroy.
    if (const int position = Position(); position >= 0)
      RemoveMenu(parent_, static_cast<UINT>(position), MF_BYPOSITION);
    if (submenu_ != nullptr && IsMenu(submenu_) != FALSE) DestroyMenu(submenu_);
  }

  // Each push changes the item's entry in its menu; before the item is in a menu it is not
  // applied: InsertInto reads the public item.
  void SetCaption(const std::string& caption) override {
    std::wstring text = Widen(caption);
    MENUITEMINFOW info{};
    info.fMask = MIIM_FTYPE | MIIM_STRING;
    info.fType = MFT_STRING;
    info.dwTypeData = text.data();
    Change(info);
  }

  void SetSeparator() override {
    MENUITEMINFOW info{};
    info.fMask = MIIM_FTYPE;
    info.fType = MFT_SEPARATOR;
    Change(info);
  }

  void SetEnabled(bool enabled) override {
    MENUITEMINFOW info{};
    info.fMask = MIIM_STATE;
    info.fState = enabled ? MFS_ENABLED : MFS_DISABLED;
    Change(info);
  }

  void Add(MenuItemImpl& item) override {
    if (submenu_ == nullptr) {
      submenu_ = CreatePopupMenu();
      MENUITEMINFOW info{};
      info.fMask = MIIM_SUBMENU;
      info.hSubMenu = submenu_;
      Change(info);
    }
    static_cast<MenuItem&>(item).InsertInto(submenu_);
  }

  // The item's entry goes at the end of `menu`, with the public item's caption and enabling.
  void InsertInto(HMENU menu) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU;
    info.fType = item_.IsSeparator() ? MFT_SEPARATOR : MFT_STRING;
    info.fState = item_.Enabled() ? MFS_ENABLED : MFS_DISABLED;
    info.wID = id_;
    info.hSubMenu = submenu_;
    std::wstring caption = Widen(item_.Caption());
    if (info.fType == MFT_STRING) {
      info.fMask |= MIIM_STRING;
      info.dwTypeData = caption.data();
    }
    parent_ = menu;
    InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &info);
    RedrawMenuBars();
  }

  void Click() {
    if (callbacks_.Clicked) callbacks_.Clicked();
  }

  UINT Id() const { return id_; }

 private:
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

  // Applies the parts of `change` that its mask names to the entry in its menu, if it is in one.
  void Change(MENUITEMINFOW change) {
    const int position = Position();
    if (position < 0) return;
    change.cbSize = sizeof change;
    SetMenuItemInfoW(parent_, static_cast<UINT>(position), TRUE, &change);
    RedrawMenuBars();
  }

  const TMenuItem& item_;
  backend::MenuItemCallbacks callbacks_;  // where the user's input goes to the public object
  UINT id_;                               // by which WM_COMMAND finds the item, and it its entry
  HMENU submenu_ = nullptr;               // the item's own submenu, once it has items
  HMENU parent_ = nullptr;                // the menu the item's entry is in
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
  HMENU bar_;  // the menu bar itself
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

std::unique_ptr<backend::MenuItemImpl> MakeMenuItem(const TMenuItem& item,
                                                    backend::MenuItemCallbacks callbacks) {
  return std::make_unique<MenuItem>(item, std::move(callbacks));
}

std::unique_ptr<backend::MainMenuImpl> MakeMainMenu() {
  return std::make_unique<MainMenu>();
}

}  // namespace vcl::win32
