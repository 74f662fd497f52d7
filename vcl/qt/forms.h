// The form and the platform on Qt. Internal to the Qt backend.
#pragma once

#include <QMenuBar>
#include <QPointer>
#include <QWidget>

#include "vcl/backend/forms.h"
#include "vcl/forms.h"
#include "vcl/qt/control.h"

namespace vcl::qt {

// A top-level window with a menu bar above its client area.
class FormWindow : public QWidget {
 public:
  explicit FormWindow(backend::FormCallbacks& callbacks);
  QWidget* Client() const { return client_; }
  void SetMenuBar(QMenuBar* bar);
  QMenuBar* MenuBar() const { return menuBar_.data(); }
  void SetClientSize(const QSize& size);
  void Relayout();
  // Hands a key pressed in the window to the public layer; true when it took the key.
  bool KeyDown(const TKeyPress& key) const;

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  backend::FormCallbacks& callbacks_;
  QWidget* client_;
  QPointer<QMenuBar> menuBar_;
  QSize clientSize_{0, 0};
  // The icon's installation: queued once the window is complete, or timed for a window that is
  // not activated (InstallProgramIcon installs it once).
  static constexpr int kIconDelayMs = 200;
  bool iconQueued_ = false;
  bool iconTimed_ = false;
};

class Form : public Control<FormWindow, backend::FormImpl> {
 public:
  Form(const TForm& form, backend::FormCallbacks callbacks);
  QWidget* ClientWidget() const override { return Native()->Client(); }

  void SetBounds(const TRect& /*bounds*/) override {}
  void SetCaption(const std::string& caption) override;
  void SetPosition(int left, int top) override;
  void SetFixedClientSize(int width, int height) override;
  void SetBorderIcons(bool systemMenu, bool minimize, bool maximize) override;
  void SetMenu(backend::MainMenuImpl& menu) override;
  void OpenMenuItem(backend::MenuItemImpl& item, char32_t accessKey) override;
  void SetTabChain(const std::vector<backend::ControlImpl*>& chain) override;
  void Show() override;
  void Close() override;
  TRect FrameRect() const override;
  TRect WorkArea() const override;

 private:
  backend::FormCallbacks callbacks_;
};

}  // namespace vcl::qt
