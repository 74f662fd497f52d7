// A key press as every backend reports it, and what the public layer reads from one. The
// backend translates its own key events into TKeyPress and hands each to the form
// (FormCallbacks::KeyDown), which decides what the key does (vcl/keys.cpp, vcl/forms.cpp).
#pragma once

#include <string>

namespace vcl::backend {

enum class TKey {
  Other,      // a key that no rule of the public layer concerns
  Character,  // a key that gives a character: TKeyPress::Char
  Tab,
  Enter,
  PageUp,
  PageDown,
  Backspace,
};

struct TKeyPress {
  TKey Key = TKey::Other;
  // The character of a Character key as the keyboard layout gives it without Ctrl and Alt (with
  // Alt held: the letter pressed with it; with Ctrl: the Latin letter of the key, as a shortcut
  // reads it); a whole code point, also outside the Basic Multilingual Plane.
  char32_t Char = 0;
  bool Shift = false;
  bool Ctrl = false;
  bool Alt = false;
};

// The rules, one function each, on both platforms as the classic Windows dialog keys have them.

// The notebook's page keys: +1 for Ctrl+Tab and Ctrl+PgDn, -1 for Ctrl+Shift+Tab and
// Ctrl+PgUp (Shift does not matter to the page keys), 0 for any other key.
int NotebookStepOf(const TKeyPress& key);

// Tab traversal: +1 for Tab, -1 for Shift+Tab (without Ctrl or Alt), 0 for any other key.
int TabStepOf(const TKeyPress& key);

// Whether the key clicks the focused push button: Enter, without Ctrl or Alt.
bool ClicksButton(const TKeyPress& key);

// The undo keys of a one-line field: Ctrl+Z and Alt+Backspace. The classic field has one step
// of undo, which undoing again redoes, and no redo keys: Ctrl+Y and Ctrl+Shift+Z do nothing
// there (IsRedoKey), also where the platform's own field would redo.
bool IsUndoKey(const TKeyPress& key);
bool IsRedoKey(const TKeyPress& key);

// The access key that an Alt+key press asks for, its case folded (FoldCase); 0 for a press
// without Alt or with Ctrl too (AltGr comes as Ctrl+Alt, and types a character instead).
char32_t PressedAccessKey(const TKeyPress& key);

// Whether `caption`'s access key (vcl::AccessKeyOf) is `pressed` (PressedAccessKey's), either
// case. Keys outside the Basic Multilingual Plane count like any other.
bool AccessKeyMatches(const std::string& caption, char32_t pressed);

// `c` in lower case where Latin (Basic Latin, Latin-1), Greek, Cyrillic and Deseret have
// upper and lower case letters; any other character is itself.
char32_t FoldCase(char32_t c);

}  // namespace vcl::backend
