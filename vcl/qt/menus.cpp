/*
 * Builds the main menu from Qt actions: an item wraps one action, gets a popup menu when its first
 * subitem is added, and is hung into a parent item or the bar by that action. Clicks go back
 * through the callbacks.
 */
#include "vcl/qt/menus.h"

#include "vcl/qt/control.h"

namespace vcl::qt {

MenuItem::MenuItem(backend::MenuItemCallbacks callbacks)
    : callbacks_(std::move(callbacks)), action_(new QAction) {
  QObject::connect(action_.data(), &QAction::triggered, action_.data(),
                   [this] { callbacks_.Clicked(); });
}

MenuItem::~MenuItem() {
  // Setting a menu on an action or adding an action to a menu passes no ownership, so both are
  // deleted here. The guarded pointers are null if Qt deleted either first.
  delete submenu_.data();
  delete action_.data();
}

void MenuItem::SetCaption(const std::string& caption) {
  action_->setText(ToQString(caption));
}

// A separator draws its text in some styles, so it has none.
void MenuItem::SetSeparator() {
  action_->setSeparator(true);
  action_->setText(QString());
}

void MenuItem::SetEnabled(bool enabled) {
  action_->setEnabled(enabled);
}

void MenuItem::Add(backend::MenuItemImpl& item) {
  if (submenu_.isNull()) {
    submenu_ = new QMenu;
    action_->setMenu(submenu_.data());
  }
  submenu_->addAction(static_cast<MenuItem&>(item).Action());
}

void MainMenu::Add(backend::MenuItemImpl& item) {
  bar_->addAction(static_cast<MenuItem&>(item).Action());
}

}  // namespace vcl::qt
