// A key press as every backend reports it, and the rules that say what it means. The backend
// translates its own key events into TKeyPress and hands each to the form
// (backend::FormCallbacks::KeyDown); the form offers it to the control with the focus and its
// containers (TWinControl::KeyDown: a button's Enter, a notebook's page keys, a field's undo and
// editing shortcuts), then keeps Tab traversal and the access keys for itself.
#pragma once

#include <string>

#include "vcl/edit_rule.h"

namespace vcl {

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
  // The key's place on the keyboard: the letter ('a' to 'z') that the key types in the US layout,
  // whatever layout is active (under the Russian layout the key marked Ф and A gives 'a'); 0 for
  // a key without a letter there, or where the backend cannot tell. On Windows it is the letter of
  // the key's virtual key, which is that under every layout without Latin letters and the
  // layout's own letter under a Latin one.
  char32_t UsLetter = 0;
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

// The Latin letter that Ctrl with this key stands for in a shortcut: the letter typed where the
// layout types a Latin one (so the letters of a Latin layout other than US stay theirs), else the
// key's letter in the US layout, as Windows reads shortcuts by the key under any other layout;
// 0 for a key with neither.
char32_t ShortcutLetter(const TKeyPress& key);

// The editing shortcuts of fields and memos, Ctrl with a letter (ShortcutLetter) and without
// Shift or Alt: A selects all, C copies, X cuts, V pastes. Undo has its keys of its own.
enum class TEditCommand { ecNone, ecSelectAll, ecCopy, ecCut, ecPaste };
TEditCommand EditCommandOf(const TKeyPress& key);

// The letter a typed key enters instead of its own character in a field with `rules`, or 0 for
// none: a key that types a letter of another script (Cyrillic ф on the key marked A) which the
// field refuses, on a key whose US letter the field takes, enters that letter, in the case of the
// character typed (Ф gives A). A Latin character the field refuses stays refused, and a paste is
// never read this way: only a key knows its place.
char32_t LetterInstead(const TKeyPress& key, const TEditRules& rules);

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

}  // namespace vcl
