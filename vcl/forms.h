// Forms and the application object: start-up, the message loop and the standard error box.
#pragma once

#include <set>
#include <string>

#include "vcl/controls.h"
#include "vcl/menus.h"

namespace vcl {

enum class TBorderIcon { biSystemMenu, biMinimize, biMaximize };

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);

  void SetCaption(const std::string& caption);
  std::string Caption() const;
  // The window's place on screen and the size of its client area below the menu bar; the
  // window keeps exactly this size.
  void SetPosition(int left, int top);
  void SetFixedClientSize(int width, int height);
  void SetBorderIcons(const std::set<TBorderIcon>& icons);
  void SetMenu(TMainMenu* menu);

  void Show();
  // Closes the window; closing the main form ends the application's message loop.
  void Close();
};

class TApplication : public TComponent {
 public:
  TApplication();

  // Prepares the platform; returns false, having said why on stderr, when there is no display.
  bool Initialize(int& argc, char** argv);
  void SetTitle(const std::string& title) { title_ = title; }
  const std::string& Title() const { return title_; }
  // The name of the program's freedesktop desktop entry without ".desktop", by which a desktop
  // matches the program's windows to the entry and its icon.
  void SetDesktopFileName(const std::string& name);

  // Creates a form owned by the application; the first one created is the main form.
  template <class T>
  void CreateForm(T*& form) {
    form = new T(this);
    if (mainForm_ == nullptr) mainForm_ = form;
  }
  TForm* MainForm() const { return mainForm_; }

  // Shows the main form and handles events until it closes.
  void Run();

  // The standard error box: the message with a period added when its last character comes
  // after "." in code order, the title as caption, the error icon and OK; modal to every
  // window of the application.
  void ShowException(const Exception& error);

 private:
  std::string title_;
  TForm* mainForm_ = nullptr;
};

// The one application object.
extern TApplication* Application;

}  // namespace vcl
