// The window's main menu: a bar of items, each a command or a submenu of items.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vcl/classes.h"

namespace vcl {

class TMenuItem;
class TMainMenu;

namespace backend {
class MenuItemImpl;
class MainMenuImpl;
MenuItemImpl& ImplOf(const TMenuItem& item);
MainMenuImpl& ImplOf(const TMainMenu& menu);
}  // namespace backend

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* owner);
  ~TMenuItem() override;

  // "&" marks the access key of the letter that follows; "-" makes the item a separator.
  void SetCaption(const std::string& caption);
  const std::string& Caption() const { return caption_; }
  bool IsSeparator() const { return caption_ == "-"; }
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }

  // Appends `item` to this item's submenu.
  void Add(TMenuItem* item);
  const std::vector<TMenuItem*>& Items() const { return items_; }

  TNotifyEvent OnClick;

 private:
  friend backend::MenuItemImpl& backend::ImplOf(const TMenuItem& item);
  std::unique_ptr<backend::MenuItemImpl> impl_;
  std::string caption_;
  bool enabled_ = true;
  std::vector<TMenuItem*> items_;
};

class TMainMenu : public TComponent {
 public:
  explicit TMainMenu(TComponent* owner);
  ~TMainMenu() override;
  // Appends `item` to the menu bar: a submenu if it has items, otherwise a command. An item's
  // submenu is complete before the item goes onto the bar.
  void Add(TMenuItem* item);
  const std::vector<TMenuItem*>& Items() const { return items_; }

 private:
  friend backend::MainMenuImpl& backend::ImplOf(const TMainMenu& menu);
  std::unique_ptr<backend::MainMenuImpl> impl_;
  std::vector<TMenuItem*> items_;
};

}  // namespace vcl
