// The recording backend: native objects without a window system, for the tests of the public
// layer's rules. Every call the public layer makes is written to one journal, each object keeps
// what it was told or read, and a test plays the user: keys, clicks, typing and tab choices go in
// through the callbacks a real backend would call. Linked instead of a window system's backend
// (vcl_recording); built on every platform.
//
// It makes its native objects late, as the Win32 backend does: a control's exists once the
// public layer creates it (ControlImpl::Create, a form's at its first Show), and its creation
// reads every property from the public object and writes what it read to the journal as one
// line, "<kind>#<n>.Create(<container>|<what it read>)".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "vcl/backend/forms.h"
#include "vcl/backend/stdctrls.h"
#include "vcl/backend/tabnotbk.h"
#include "vcl/controls.h"
#include "vcl/forms.h"
#include "vcl/keys.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"
#include "vcl/tabnotbk.h"

namespace vcl::testing {

// Every call the public layer made since the last ClearCalls, in order, one line each:
// "<kind>#<number>.<Method>(<arguments>)", as in "Edit#3.SetText(abc)". Numbers count the
// objects created since the program started. A creation's line lists, after its container's id
// ("-" for none), the shared properties read ("<bounds>|<enabled>|<font>|[colour|]name=...|
// description=...") and then the kind's own, each as "<property>=<value>".
const std::vector<std::string>& Calls();
void ClearCalls();
// The calls whose line contains `part`.
std::vector<std::string> CallsWith(const std::string& part);

// What the native side of a control was told, and its focus.
class RecordedControl {
 public:
  virtual ~RecordedControl() = default;
  const std::string& Id() const { return id_; }
  RecordedControl* Parent() const { return parent_; }
  TRect Bounds;
  bool Enabled = true;
  TFont Font;
  std::optional<TColor> Color;
  std::string AccessibleName;
  std::string AccessibleDescription;
  std::string Caption;
  // False for a notebook page that is not shown.
  bool Visible = true;
  // Whether the window shows the control: it and every container up to the form are visible.
  bool Shown() const;
  // Whether the native object exists (ControlImpl::Create has made it).
  bool Created() const { return created_; }

  // Takes `child` into this container.
  void TakeChild(RecordedControl& child) { child.parent_ = this; }
  // Whether a child made in this container is shown at once: a notebook shows only its
  // selected page.
  virtual bool ShowsChild(const RecordedControl& /*child*/) const { return true; }

 protected:
  explicit RecordedControl(const std::string& kind);
  void Record(const std::string& call) const;
  bool created_ = false;

 private:
  std::string id_;
  RecordedControl* parent_ = nullptr;
};

// The control that has the keyboard focus (nullptr: none).
RecordedControl* FocusedControl();

// An edit field's text, caret and selection as the user sees them.
class RecordedEdit : public RecordedControl {
 public:
  std::u16string Content;
  std::size_t Caret = 0;
  // The selected range [SelectionStart, Caret) or [Caret, SelectionStart); none when equal.
  std::size_t SelectionStart = 0;
  bool ReadOnly = false;
  // Every refusal hint the field showed, in order.
  std::vector<std::string> Hints;
  bool AllSelected() const { return SelectionStart == 0 && Caret == Content.size(); }

 protected:
  using RecordedControl::RecordedControl;
};

// A label measures its text at this many pixels per UTF-16 unit, whatever its font.
inline constexpr int kCharacterWidth = 6;

// The recording objects behind the public ones.
RecordedControl& Recorded(const TControl& control);
RecordedEdit& Recorded(const TEdit& edit);

// The user's input. Each returns what a real backend would see happen.
//
// A key pressed in `form`'s window; true when the public layer handled it (the focused control
// then never sees it).
bool PressKey(TForm& form, const TKeyPress& key);
// A key that types a character, pressed while `edit` has the focus: the form has it first, as on
// every platform, and the field types the key's character (Type) when the form leaves it.
void TypeKey(TForm& form, TEdit& edit, const TKeyPress& key);
// A click on the button.
void Click(TButton& button);
// Typing into the field where its caret stands, one character (UTF-16 unit pair for one outside
// the Basic Multilingual Plane) at a time, each replacing the selection; as the native field
// does, each change is asked of the public layer first.
void Type(TEdit& edit, const std::u16string& text);
// A paste of `text` over the field's selection, one change.
void Paste(TEdit& edit, const std::u16string& text);
// The clipboard that the fields and memos copy to and paste from.
std::u16string& Clipboard();
// Moves the field's caret, selecting nothing.
void PlaceCaret(TEdit& edit, std::size_t caret);
// Undo from the field's own context menu, when its item is enabled; true when it undid.
bool UndoFromMenu(TEdit& edit);
// The user moves the notebook's tab row to `index` (a click on the tab).
void ClickTab(TTabbedNotebook& notebook, int index);
// The user focuses the control directly (a click into it).
void FocusByClick(TControl& control);

// What the platform was asked to show: every error box and message box, as "caption|text".
const std::vector<std::string>& Boxes();
// The palette that system colours show in: the system's default one (black text, light grey
// faces and menu bar, white fields) until a test sets one of its own, a high-contrast theme's
// say. SetSystemColors({}) goes back to the default.
struct TSystemColor {
  TColor System;  // clWindowText, clMenuBar, ...
  TColor Plain;
};
void SetSystemColors(const std::vector<TSystemColor>& colors);

// The answer the next save dialogs give (nothing: cancelled).
void SetSaveDialogAnswer(std::optional<std::string> path);

}  // namespace vcl::testing
