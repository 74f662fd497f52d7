#include "vcl/menus.h"

#include "vcl/qt/native.h"
#include "vcl/qt/peers.h"

namespace vcl {

TMenuItem::TMenuItem(TComponent* owner)
    : TComponent(owner), peer_(std::make_unique<backend::MenuItemPeer>()) {
  QAction* action = peer_->Action();
  QObject::connect(action, &QAction::triggered, action, [this] {
    backend::Guarded([&] {
      if (OnClick) OnClick(this);
    });
  });
}

TMenuItem::~TMenuItem() = default;

void TMenuItem::SetCaption(const std::string& caption) {
  caption_ = caption;
  QAction* action = peer_->Action();
  // A separator draws its text in some styles, so it has none.
  const bool separator = caption == "-";
  action->setSeparator(separator);
  action->setText(separator ? QString() : backend::ToQString(caption));
}

void TMenuItem::SetEnabled(bool enabled) {
  peer_->Action()->setEnabled(enabled);
}

bool TMenuItem::Enabled() const {
  return peer_->Action()->isEnabled();
}

void TMenuItem::Add(TMenuItem* item) {
  items_.push_back(item);
  peer_->Submenu()->addAction(item->Peer().Action());
}

TMainMenu::TMainMenu(TComponent* owner)
    : TComponent(owner), peer_(std::make_unique<backend::MainMenuPeer>()) {}

TMainMenu::~TMainMenu() = default;

void TMainMenu::Add(TMenuItem* item) {
  items_.push_back(item);
  peer_->Bar()->addAction(item->Peer().Action());
}

QAction* NativeAction(const TMenuItem& item) {
  return item.Peer().Action();
}

QMenuBar* NativeMenuBar(const TMainMenu& menu) {
  return menu.Peer().Bar();
}

}  // namespace vcl
