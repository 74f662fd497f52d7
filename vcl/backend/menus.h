// The backend interface of the main menu.
#pragma once

#include <functional>
#include <string>

namespace vcl::backend {

struct MenuItemCallbacks {
  std::function<void()> Clicked;
};

// One menu item: a command, a separator, or (once it has items) a submenu. A backend whose
// native item exists only inside a menu makes it when the item is added to one, reading the
// public item's caption and enabling (TMenuItem); a push before then is not applied.
class MenuItemImpl {
 public:
  MenuItemImpl() = default;
  MenuItemImpl(const MenuItemImpl&) = delete;
  MenuItemImpl& operator=(const MenuItemImpl&) = delete;
  virtual ~MenuItemImpl() = default;

  // The caption with "&" before the access key's letter ("&&" for an ampersand).
  virtual void SetCaption(const std::string& caption) = 0;
  // Turns the item into a separator line, which has no caption and no command.
  virtual void SetSeparator() = 0;
  virtual void SetEnabled(bool enabled) = 0;
  // Appends `item` to this item's submenu, creating the submenu with the first item.
  virtual void Add(MenuItemImpl& item) = 0;
};

class MainMenuImpl {
 public:
  MainMenuImpl() = default;
  MainMenuImpl(const MainMenuImpl&) = delete;
  MainMenuImpl& operator=(const MainMenuImpl&) = delete;
  virtual ~MainMenuImpl() = default;

  // Appends `item` to the bar: a submenu when it has items by then, otherwise a command.
  virtual void Add(MenuItemImpl& item) = 0;
};

}  // namespace vcl::backend
