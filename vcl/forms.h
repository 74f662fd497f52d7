// Forms and the application object: start-up, the message loop and the standard error box.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "vcl/controls.h"
#include "vcl/menus.h"

namespace vcl {

namespace backend {
class FormImpl;
}  // namespace backend

enum class TBorderIcon { biSystemMenu, biMinimize, biMaximize };

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);

  void SetCaption(const std::string& caption);
  const std::string& Caption() const { return caption_; }
  // The window's place on screen (Left, Top), kept when the whole window fits on the screen's
  // usable area and otherwise moved just enough to lie within it. Until set, the platform's.
  void SetPosition(int left, int top);
  // The size of the client area below the menu bar (Width, Height); the window keeps exactly
  // this size.
  void SetFixedClientSize(int width, int height);
  // Whether SetPosition was called: until then, the platform places the window (Left and Top
  // mean nothing).
  bool Positioned() const { return placed_; }
  // Until set, the platform's own.
  void SetBorderIcons(const std::set<TBorderIcon>& icons);
  // The icons set; nothing while the platform's own show.
  const std::optional<std::set<TBorderIcon>>& BorderIcons() const { return borderIcons_; }
  void SetMenu(TMainMenu* menu);
  TMainMenu* Menu() const { return menu_; }

  // Makes the window and its controls (CreateNative), then shows it with the focus on the first
  // control of the Tab key's cycle.
  void Show();
  // Closes the window; closing the main form ends the application's message loop.
  void Close();

 private:
  // The native window while it exists, else nullptr.
  backend::FormImpl* LiveForm() const;
  // The place once set, the client size once not empty.
  void PushBounds() override;
  void Closed();
  // A key pressed in the window, as the backend reports it: offered to the control with the
  // focus and its containers (KeyDown), then Tab traversal and the access keys. True when one of
  // them took it.
  bool KeyPressed(const TKeyPress& key);

  std::string caption_;
  bool placed_ = false;
  std::optional<std::set<TBorderIcon>> borderIcons_;
  TMainMenu* menu_ = nullptr;
};

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // Prepares the window system; false, having told the user why, when no window can be shown
  // (on Linux: no display).
  bool Initialize(int& argc, char** argv);
  void SetTitle(const std::string& title) { title_ = title; }
  const std::string& Title() const { return title_; }
  // The name of the program's freedesktop desktop entry without ".desktop", by which a desktop
  // matches the program's windows to the entry and its icon; ignored on other platforms.
  void SetDesktopFileName(const std::string& name);

  // Creates a form owned by the application; the first one created is the main form.
  template <class T>
  void CreateForm(T*& form) {
    form = new T(this);
    if (mainForm_ == nullptr) mainForm_ = form;
  }
  TForm* MainForm() const { return mainForm_; }

  // Shows the main form and handles events until it closes; then destroys every form and
  // releases the window system. Forms created afterwards need a new Initialize. Returns the
  // program's exit code: 0, or 1 when the main form could not be shown (the standard error box
  // has told why).
  int Run();
  // Ends Run's loop, with every message box still open in it.
  void Terminate();

  // Runs one event handler. An error ends the handler and is shown in the standard error box;
  // the program goes on. Every event of every control reaches the program through here, so no
  // exception leaves it.
  void Dispatch(const std::function<void()>& handler) noexcept;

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
