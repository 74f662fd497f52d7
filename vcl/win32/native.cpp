/*
 * Reaches through public controls and menus to their backend objects and reads the native state
 * kept there.
 */
#include "vcl/win32/native.h"

#include "vcl/backend/access.h"
#include "vcl/win32/win32.h"

namespace vcl {

HWND NativeHandle(const TControl& control) {
  const win32::Window* window = win32::WindowOf(backend::ImplOf(control));
  // Also null while the control has no native window, such as before its parent's exists.
  return window != nullptr ? window->Handle() : nullptr;
}

HWND NativeTabControl(const TTabbedNotebook& notebook) {
  return NativeHandle(notebook);
}

HMENU NativeMenuBar(const TMainMenu& menu) {
  return win32::BarOf(backend::ImplOf(menu));
}

UINT NativeMenuId(const TMenuItem& item) {
  return win32::IdOf(backend::ImplOf(item));
}

TColor NativeTextColor(const TControl& control) {
  const win32::Window* window = win32::WindowOf(backend::ImplOf(control));
  // This stays the font's colour even while a disabled label is painted grey.
  return window != nullptr ? window->Font().Color : clBlack;
}

bool NativePreTranslateMessage(MSG& msg) {
  return win32::PreTranslateFormMessage(msg);
}

}  // namespace vcl
