// The driver on the Win32 backend: real input (SendInput) to the native windows, read back with
// the system's own messages. Message boxes and the save dialog run their own modal loops; a
// thread timer finds them from inside those loops and answers them.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "driver.h"

namespace uitest {

class Win32Driver final : public ArmingDriver {
 public:
  Win32Driver();
  ~Win32Driver() override;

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
  void CloseFromFrame(const vcl::TForm& form, FrameClose how) override;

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
  std::string NamingFault() const override;
  Pixels Grab(const vcl::TControl& control) const override;

  int RunEventLoop(std::function<void()> inside, int timeoutMs) override;

 protected:
  void StartWatching() override { StartPolling(); }
  void DialogTaken() override;

 private:
  static void CALLBACK OnPollTimer(HWND, UINT, UINT_PTR, DWORD);
  static LRESULT CALLBACK OnCbt(int code, WPARAM wParam, LPARAM lParam);
  void StartPolling();
  // Looks for an armed box or dialog; runs inside their own modal loops.
  void Poll();
  void AnswerBox(HWND box);
  void AnswerDialog(HWND dialog);

  HWND form_ = nullptr;
  UINT_PTR poll_ = 0;

  // OpensSubmenu: the popup menu seen open, which the poll closes again.
  bool menuArmed_ = false;
  HMENU menuSeen_ = nullptr;
  // CloseFromFrame: the system menu, once open, is walked to Close and Close taken.
  bool systemMenuArmed_ = false;
  int systemMenuSteps_ = 0;

  // Watches the answered dialog's destruction for afterDialogClose_.
  HHOOK cbt_ = nullptr;
  HWND closingDialog_ = nullptr;
};

}  // namespace uitest
