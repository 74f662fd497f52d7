// The main menu on Qt: an action per item, a menu per submenu, a menu bar. Internal to the Qt
// backend.
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include "vcl/backend/menus.h"

namespace vcl::qt {

class MenuItem : public backend::MenuItemImpl {
 public:
  explicit MenuItem(backend::MenuItemCallbacks callbacks);
  ~MenuItem() override;
  QAction* Action() const { return action_.data(); }

  void SetCaption(const std::string& caption) override;
  void SetSeparator() override;
  void SetEnabled(bool enabled) override;
  void Add(backend::MenuItemImpl& item) override;

 private:
  backend::MenuItemCallbacks callbacks_;
  QPointer<QAction> action_;
  QPointer<QMenu> submenu_;  // created with the first item
};

class MainMenu : public backend::MainMenuImpl {
 public:
  MainMenu() : bar_(new QMenuBar) {}
  ~MainMenu() override { delete bar_.data(); }
  QMenuBar* Bar() const { return bar_.data(); }
  void Add(backend::MenuItemImpl& item) override;

 private:
  QPointer<QMenuBar> bar_;
};

}  // namespace vcl::qt
