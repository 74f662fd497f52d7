// The Win32 objects behind the public controls, for tests that drive or inspect the native
// windows directly. Not for the program's own code.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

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

}  // namespace vcl
