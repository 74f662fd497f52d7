// The backend interface of the main menu.
#pragma once

#include <functional>
#include <string>

namespace vcl::backend {

struct MenuItemCallbacks {
  std::function<void()> Clicked;
};

// The public menu item behind a native one. Replay pushes its caption (SetCaption, or
// SetSeparator for a separator) and then its enabling, as ControlOwner::Replay does a control's:
// a backend calls it when the native item is about to exist (put into a menu), and a push before
// then is not applied.
class MenuItemOwner {
 public:
  virtual void Replay() = 0;

 protected:
  ~MenuItemOwner() = default;
};

// One menu item: a command, a separator, or (once it has items) a submenu.
class MenuItemImpl {
 public:
  MenuItemImpl() = default;
  MenuItemImpl(const MenuItemImpl&) = delete;
  MenuItemImpl& operator=(const MenuItemImpl&) = delete;
  virtual ~MenuItemImpl() = default;

  // The public item that owns this one, given once at its construction.
  void SetOwner(MenuItemOwner& owner) { owner_ = &owner; }

  // The caption with "&" before the access key's letter ("&&" for an ampersand).
  virtual void SetCaption(const std::string& caption) = 0;
  // Turns the item into a separator line, which has no caption and no command.
  virtual void SetSeparator() = 0;
  virtual void SetEnabled(bool enabled) = 0;
  // Appends `item` to this item's submenu, creating the submenu with the first item.
  virtual void Add(MenuItemImpl& item) = 0;

 protected:
  MenuItemOwner* Owner() const { return owner_; }

 private:
  MenuItemOwner* owner_ = nullptr;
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
