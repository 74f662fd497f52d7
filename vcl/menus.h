// The window's main menu: a bar of items, each a command or a submenu of items.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vcl/classes.h"

namespace vcl {

namespace backend {
class MenuItemPeer;
class MainMenuPeer;
}  // namespace backend

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* owner);
  ~TMenuItem() override;

  // "&" marks the access key of the letter that follows; "-" makes the item a separator.
  void SetCaption(const std::string& caption);
  std::string Caption() const { return caption_; }
  void SetEnabled(bool enabled);
  bool Enabled() const;

  // Appends `item` to this item's submenu.
  void Add(TMenuItem* item);
  const std::vector<TMenuItem*>& Items() const { return items_; }

  TNotifyEvent OnClick;

  backend::MenuItemPeer& Peer() const { return *peer_; }

 private:
  std::unique_ptr<backend::MenuItemPeer> peer_;
  std::string caption_;
  std::vector<TMenuItem*> items_;
};

class TMainMenu : public TComponent {
 public:
  explicit TMainMenu(TComponent* owner);
  ~TMainMenu() override;
  // Appends `item` to the menu bar: a submenu if it has items, otherwise a command.
  void Add(TMenuItem* item);
  const std::vector<TMenuItem*>& Items() const { return items_; }

  backend::MainMenuPeer& Peer() const { return *peer_; }

 private:
  std::unique_ptr<backend::MainMenuPeer> peer_;
  std::vector<TMenuItem*> items_;
};

}  // namespace vcl
