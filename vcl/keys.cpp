// What a key press means to the public layer (vcl/keys.h).
#include "vcl/keys.h"

#include <array>

#include "vcl/stdctrls.h"
#include "vcl/unicode.h"

namespace vcl {

int NotebookStepOf(const TKeyPress& key) {
  if (!key.Ctrl || key.Alt) return 0;
  switch (key.Key) {
    case TKey::Tab:
      return key.Shift ? -1 : 1;
    case TKey::PageDown:
      return 1;
    case TKey::PageUp:
      return -1;
    default:
      return 0;
  }
}

// Ctrl is refused here and required by NotebookStepOf, so no press counts as a step for both.
int TabStepOf(const TKeyPress& key) {
  if (key.Key != TKey::Tab || key.Ctrl || key.Alt) return 0;
  return key.Shift ? -1 : 1;
}

bool ClicksButton(const TKeyPress& key) {
  return key.Key == TKey::Enter && !key.Ctrl && !key.Alt;
}

char32_t ShortcutLetter(const TKeyPress& key) {
  if (key.Key != TKey::Character) return 0;
  // A German layout's z on the key with UsLetter 'y' stays 'z'. Cyrillic ф (0x444) folds to
  // nothing in a to z, so UsLetter 'a' decides.
  const char32_t typed = FoldCase(key.Char);
  if (typed >= U'a' && typed <= U'z') return typed;
  return key.UsLetter >= U'a' && key.UsLetter <= U'z' ? key.UsLetter : 0;
}

TEditCommand EditCommandOf(const TKeyPress& key) {
  if (!key.Ctrl || key.Alt || key.Shift) return TEditCommand::ecNone;
  switch (ShortcutLetter(key)) {
    case U'a':
      return TEditCommand::ecSelectAll;
    case U'c':
      return TEditCommand::ecCopy;
    case U'x':
      return TEditCommand::ecCut;
    case U'v':
      return TEditCommand::ecPaste;
    default:
      return TEditCommand::ecNone;
  }
}

char32_t LetterInstead(const TKeyPress& key, const TEditRules& rules) {
  if (key.Key != TKey::Character || key.Ctrl || key.Alt || key.Char < 0x80) return 0;
  if (rules.AllowedChars.empty() || key.UsLetter < U'a' || key.UsLetter > U'z') return 0;
  const auto allowed = [&rules](char32_t c) {
    // The cast loses nothing: UsLetter was checked to be a to z above, so both candidates are
    // ASCII.
    return rules.AllowedChars.find(static_cast<char>(c)) != std::string::npos;
  };
  const char32_t lower = key.UsLetter;
  const char32_t upper = lower - U'a' + U'A';
  // FoldCase changes only capitals, so a difference means one was typed. The other case remains as
  // second choice: with only "ABC" allowed, ф on the A key tries 'a', then enters 'A'.
  const bool typedUpper = FoldCase(key.Char) != key.Char;
  for (const char32_t letter : typedUpper ? std::array{upper, lower} : std::array{lower, upper}) {
    if (allowed(letter)) return letter;
  }
  return 0;
}

bool IsUndoKey(const TKeyPress& key) {
  // Backspace needs its own test, since ShortcutLetter gives 0 for anything but a Character key.
  if (key.Key == TKey::Backspace) return key.Alt && !key.Ctrl && !key.Shift;
  return ShortcutLetter(key) == U'z' && key.Ctrl && !key.Alt && !key.Shift;
}

bool IsRedoKey(const TKeyPress& key) {
  if (!key.Ctrl || key.Alt) return false;
  const char32_t letter = ShortcutLetter(key);
  return (letter == U'y' && !key.Shift) || (letter == U'z' && key.Shift);
}

char32_t PressedAccessKey(const TKeyPress& key) {
  if (key.Key != TKey::Character || !key.Alt || key.Ctrl) return 0;
  return FoldCase(key.Char);
}

bool AccessKeyMatches(const std::string& caption, char32_t pressed) {
  const std::u16string key = Utf8ToUtf16(AccessKeyOf(caption));
  if (key.empty() || pressed == 0) return false;
  char32_t c = key[0];
  if (key.size() == 2 && c >= 0xD800 && c < 0xDC00 && key[1] >= 0xDC00 && key[1] < 0xE000) {
    // Joins a surrogate pair into one code point: 0xD801 0xDC00 gives 0x10000 + 0x400 + 0 =
    // 0x10400, which FoldCase turns into 0x10428.
    c = 0x10000 + ((c - 0xD800) << 10) + (key[1] - 0xDC00U);
  }
  // Only the caption's side is folded here, so `pressed` must come folded already; a capital would
  // never match.
  return FoldCase(c) == pressed;
}

char32_t FoldCase(char32_t c) {
  const auto in = [c](char32_t first, char32_t last) { return c >= first && c <= last; };
  if (in(U'A', U'Z')) return c + 0x20;
  if (in(0xC0, 0xDE) && c != 0xD7) return c + 0x20;     // Latin-1, without the multiplication sign
  if (in(0x391, 0x3AB) && c != 0x3A2) return c + 0x20;  // Greek capitals
  // These lower case letters follow those of А to Я, hence the wider step: 0x400 becomes 0x450,
  // while 0x410 becomes 0x430.
  if (in(0x400, 0x40F)) return c + 0x50;                // Cyrillic Ѐ to Џ
  if (in(0x410, 0x42F)) return c + 0x20;                // Cyrillic А to Я
  if (in(0x10400, 0x10427)) return c + 0x28;            // Deseret
  return c;
}

}  // namespace vcl
