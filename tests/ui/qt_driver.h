// The driver on the Qt backend: QTest key and mouse events sent to the native windows.
//
// Events go to the window (QWindow), not to the widget, so that Qt's modality applies as it does
// to a user: input to a window blocked by a modal box is dropped.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "driver.h"

class QFileDialog;
class QMessageBox;

namespace uitest {

class QtDriver final : public ArmingDriver {
 public:
  QtDriver();

  void ShowForm(vcl::TForm& form) override;

  void Click(const vcl::TControl& control) override;
  void TypeText(const vcl::TEdit& edit, std::string_view text) override;
  void PasteText(const vcl::TEdit& edit, std::string_view text) override;
  void EraseText(const vcl::TEdit& edit) override;
  void PressKey(Key key) override;
  void PressAltKey(char character) override;
  void PressLayoutKey(Layout layout, char key, Held held) override;
  bool OpensSubmenu(const vcl::TMenuItem& item, std::function<void()> press) override;
  void ChooseMenuItem(const vcl::TMainMenu& menu, const vcl::TMenuItem& item) override;
  void SwitchPage(const vcl::TTabbedNotebook& notebook, int page) override;

  std::vector<std::string> MemoLines(const vcl::TMemo& memo) const override;
  vcl::TColor MemoTextColor(const vcl::TMemo& memo) const override;
  std::string FieldText(const vcl::TEdit& edit) const override;
  std::string HintShown(const vcl::TEdit& edit) const override;
  std::string ClipboardText() const override;
  bool IsEnabled(const vcl::TControl& control) const override;
  bool IsEnabled(const vcl::TMenuItem& item) const override;
  bool IsShown(const vcl::TControl& control) const override;
  bool HasFocus(const vcl::TControl& control) const override;
  std::string AccessibleName(const vcl::TControl& control) const override;
  Pixels Grab(const vcl::TControl& control) const override;

  int RunEventLoop(std::function<void()> inside, int timeoutMs) override;
  void CloseFromFrame(const vcl::TForm& form, FrameClose how) override;

 protected:
  void StartWatching() override { poll_.start(); }

 private:
  // Looks for an armed box or dialog; runs inside their own event loops.
  void Poll();
  void Answer(QMessageBox& box);
  void Answer(QFileDialog& dialog);

  QTimer poll_;
  QPointer<QWidget> formWindow_;
};

}  // namespace uitest
