// The native side of the public controls: each public object owns one peer, which owns the Qt
// object that stands for it. Internal to the Qt backend.
#pragma once

#include <QAction>
#include <QColor>
#include <QFont>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <string>

#include "vcl/forms.h"
#include "vcl/graphics.h"
#include "vcl/sysutils.h"

namespace vcl::backend {

inline QString ToQString(const std::string& text) {
  return QString::fromStdString(text);
}
inline std::string ToStdString(const QString& text) {
  return text.toStdString();
}

QColor ToQColor(TColor color);
QFont ToQFont(const TFont& font);

class ControlPeer {
 public:
  explicit ControlPeer(QWidget* widget) : widget_(widget) {}
  ControlPeer(const ControlPeer&) = delete;
  ControlPeer& operator=(const ControlPeer&) = delete;
  virtual ~ControlPeer() { delete widget_.data(); }

  QWidget* Widget() const { return widget_.data(); }
  template <class W>
  W* As() const {
    return static_cast<W*>(widget_.data());
  }

  // Takes a child control's widget into this control.
  virtual void Adopt(QWidget* child) {
    child->setParent(widget_.data());
    child->show();
  }

 private:
  QPointer<QWidget> widget_;
};

class MenuItemPeer {
 public:
  MenuItemPeer() : action_(new QAction) {}
  MenuItemPeer(const MenuItemPeer&) = delete;
  MenuItemPeer& operator=(const MenuItemPeer&) = delete;
  ~MenuItemPeer() {
    delete submenu_.data();
    delete action_.data();
  }
  QAction* Action() const { return action_.data(); }
  // The item's submenu, created with its first item.
  QMenu* Submenu() {
    if (submenu_.isNull()) {
      submenu_ = new QMenu;
      action_->setMenu(submenu_.data());
    }
    return submenu_.data();
  }

 private:
  QPointer<QAction> action_;
  QPointer<QMenu> submenu_;
};

class MainMenuPeer {
 public:
  MainMenuPeer() : bar_(new QMenuBar) {}
  MainMenuPeer(const MainMenuPeer&) = delete;
  MainMenuPeer& operator=(const MainMenuPeer&) = delete;
  ~MainMenuPeer() { delete bar_.data(); }
  QMenuBar* Bar() const { return bar_.data(); }

 private:
  QPointer<QMenuBar> bar_;
};

// Runs one event handler. No exception may cross into Qt's event loop: an error ends the
// handler and is shown in the application's standard error box, and the program goes on.
template <class Handler>
void Guarded(Handler&& handler) noexcept {
  try {
    handler();
  } catch (const Exception& error) {
    Application->ShowException(error);
  } catch (const std::exception& error) {
    Application->ShowException(Exception(error.what()));
  } catch (...) {
    Application->ShowException(Exception("Unexpected error"));
  }
}

}  // namespace vcl::backend
