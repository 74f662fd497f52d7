// The Win32 objects behind the public controls, for tests that drive or inspect the native
// windows directly. Not for the program's own code.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <functional>
#include <memory>

#include "vcl/controls.h"
#include "vcl/graphics.h"
#include "vcl/menus.h"
#include "vcl/tabnotbk.h"

namespace vcl {

// The control's window; for a notebook, its tab control.
HWND NativeHandle(const TControl& control);
HWND NativeTabControl(const TTabbedNotebook& notebook);
HMENU NativeMenuBar(const TMainMenu& menu);
// The command identifier that WM_COMMAND carries for the item.
UINT NativeMenuId(const TMenuItem& item);
// The colour the control paints its text in (its font's colour).
TColor NativeTextColor(const TControl& control);
// The keyboard navigation the program's message loop applies to `msg` before dispatching it;
// true when it handled the message. A test's own message loop calls it as the program's does.
bool NativePreTranslateMessage(MSG& msg);

// The form's layout pixels (96 dpi) in the screen's device pixels, and back (rounded down).
int NativeScale(int layoutPixels);
int NativeUnscale(int devicePixels);
// The DPI to scale to in place of the screen's; called before any window or font is made.
void NativeSetDpiForTests(int dpi);
// The window class of every form's window.
const wchar_t* NativeFormClass();

// A small top-level window (WS_POPUP, 40 x 40 at the screen's top left corner) on the backend's
// own window procedure, for tests of how the backend guards what the system calls: a window of
// the backend's container class, or (`subclass`) a system STATIC window reached through the
// backend's subclass procedure. Each message goes first to the handler, inside that guard; true
// when it handled the message, with its result. The window lives as long as the object.
using NativeMessageHandler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;
class NativeProbeWindow {
 public:
  virtual ~NativeProbeWindow() = default;
  // nullptr when the window could not be created.
  virtual HWND Handle() const = 0;
};
std::unique_ptr<NativeProbeWindow> MakeNativeProbeWindow(bool subclass,
                                                         NativeMessageHandler handler);

}  // namespace vcl
