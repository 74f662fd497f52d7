// The backend interface of the form, the application and the standard boxes and dialogs.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "vcl/backend/controls.h"
#include "vcl/backend/menus.h"
#include "vcl/dialogs.h"
#include "vcl/keys.h"

namespace vcl::backend {

struct FormCallbacks {
  // The window was closed, by Close() or by the user (close box, system menu, Alt+F4).
  std::function<void()> Closed;
  // A key pressed while the window is active, before the focused control sees it; true when the
  // public layer handled it, and then the control never sees it.
  std::function<bool(const TKeyPress& key)> KeyDown;
};

class FormImpl : public ControlImpl {
 public:
  virtual void SetCaption(const std::string& caption) = 0;
  // The window's outer top left corner on screen.
  virtual void SetPosition(int left, int top) = 0;
  // The client area below the menu bar; the window cannot be resized.
  virtual void SetFixedClientSize(int width, int height) = 0;
  virtual void SetBorderIcons(bool systemMenu, bool minimize, bool maximize) = 0;
  virtual void SetMenu(MainMenuImpl& menu) = 0;
  // Opens `item`, an item of the menu bar, as its access key does: its submenu open, or its
  // command run. `accessKey` is the key pressed, in lower case.
  virtual void OpenMenuItem(MenuItemImpl& item, char32_t accessKey) = 0;
  // The controls that Tab visits, in order (Shift+Tab backwards); a notebook stands for its tab
  // row. Called before each Show, the native objects made. Default: nothing, for a backend whose
  // native order is the creation order (CreationOrder makes it the tab order).
  virtual void SetTabChain(const std::vector<ControlImpl*>& /*chain*/) {}
  // Shows the window and makes it the active one; its native object exists (Create).
  virtual void Show() = 0;
  virtual void Close() = 0;
  // The window's outer rectangle on screen, frame and title bar included, and the part of the
  // screen it is on that windows may use (without task bars and panels).
  virtual TRect FrameRect() const = 0;
  virtual TRect WorkArea() const = 0;
};

struct SaveDialogOptions {
  std::string Title;
  // The folder the dialog opens in; empty: the platform's choice.
  std::string Folder;
  // What the name field shows at first: a name in Folder, or a whole path (one whose folder is
  // gone, kept whole so that accepting it tries that path again).
  std::string FileName;
  std::vector<TFileFilter> Filters;
  int FilterIndex = 0;     // 0-based, the filter selected at first
  std::string DefaultExt;  // without its dot; appended to a name typed without one; empty: none
  bool OverwritePrompt = false;
};

// The platform: start-up, the event loop and the standard boxes. One object per program.
class PlatformImpl {
 public:
  PlatformImpl() = default;
  PlatformImpl(const PlatformImpl&) = delete;
  PlatformImpl& operator=(const PlatformImpl&) = delete;
  virtual ~PlatformImpl() = default;

  // Connects to the window system; false, having told the user why in the platform's way,
  // when no window can be shown.
  virtual bool Initialize(int& argc, char** argv) = 0;
  // The name of the program's freedesktop desktop entry; ignored where there is none.
  virtual void SetDesktopFileName(const std::string& /*name*/) {}
  // Handles events until Quit; returns Quit's code.
  virtual int Run() = 0;
  // Ends Run's loop and every box or dialog still waiting inside it.
  virtual void Quit(int code) = 0;
  // Releases the window system after the last native object is gone.
  virtual void Shutdown() = 0;
  // The plain colour (0x00BBGGRR) that `color` shows as now: a system colour in the palette's
  // current colours (a high-contrast theme's, say), a plain colour as it is.
  virtual TColor PlainColor(TColor color) = 0;
  // The busy cursor over every window of the program while `busy`, the usual one again after.
  virtual void ShowBusyCursor(bool busy) = 0;

  // The standard error box: error icon, OK, modal to every window of the program; returns when
  // it is closed. `owner` is the main form, or nullptr.
  virtual void ShowErrorBox(FormImpl* owner, const std::string& caption,
                            const std::string& text) = 0;
  // A box with OK only and no icon; returns when it is closed. With an owner the box is modal to
  // it; without one (nullptr) it blocks no window: every window goes on handling its events
  // while it is open, and boxes may nest. `over` is the window the box belongs with, shown over
  // (the main form, or nullptr), which a backend may use to place it where the system would not.
  virtual void ShowMessageBox(FormImpl* owner, FormImpl* over, const std::string& caption,
                              const std::string& text) = 0;
  // The save dialog, modal to `owner`; the chosen full path, or nothing when cancelled. A
  // dialog that fails instead raises vcl::Exception with the system's error.
  virtual std::optional<std::string> ExecuteSaveDialog(FormImpl* owner,
                                                       const SaveDialogOptions& options) = 0;
};

}  // namespace vcl::backend
