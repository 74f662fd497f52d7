// A key press as every backend reports it: the backend translates its own key events into this
// type, and the public layer decides what the key does (vcl/forms.cpp).
#pragma once

namespace vcl::backend {

enum class TKey {
  Other,      // a key that no rule of the public layer concerns
  Character,  // a key that gives a character: TKeyPress::Char
  Tab,
  Enter,
  PageUp,
  PageDown,
};

struct TKeyPress {
  TKey Key = TKey::Other;
  // The character of a Character key as the keyboard layout gives it without Ctrl and Alt (with
  // Alt held: the letter pressed with it); a whole code point, also outside the Basic
  // Multilingual Plane.
  char32_t Char = 0;
  bool Shift = false;
  bool Ctrl = false;
  bool Alt = false;
};

}  // namespace vcl::backend
