#include "vcl/edit_rule.h"

#include <algorithm>
#include <utility>

#include "vcl/unicode.h"

namespace vcl {

namespace {

// The index of the first line or paragraph break in `text`, or npos.
std::size_t FirstLineBreak(std::u16string_view text) {
  return text.find_first_of(u"\n\r\v\f\u0085\u2028\u2029");
}

// White space, and the byte-order mark that a copy from a file may bring along.
bool IsPasteSpace(char16_t c) {
  return IsWhiteSpace(c) || c == u'\uFEFF';
}

// `text` without the white space at both ends.
std::u16string_view Trimmed(std::u16string_view text) {
  std::size_t start = 0;
  std::size_t end = text.size();
  while (start < end && IsPasteSpace(text[start])) ++start;
  while (end > start && IsPasteSpace(text[end - 1])) --end;
  return text.substr(start, end - start);
}

bool IsAllowed(char16_t c, const std::string& allowed) {
  return c < 0x80 && allowed.find(static_cast<char>(c)) != std::string::npos;
}

// The first `count` grapheme clusters of `text`.
std::u16string_view LeadingGraphemes(std::u16string_view text, int count) {
  std::size_t end = 0;
  for (int taken = 0; taken < count && end < text.size(); ++taken) {
    end = NextGraphemeBoundary(text, end);
  }
  return text.substr(0, end);
}

std::u16string Joined(std::u16string_view a, std::u16string_view b, std::u16string_view c) {
  std::u16string out;
  out.reserve(a.size() + b.size() + c.size());
  out.append(a).append(b).append(c);
  return out;
}

}  // namespace

std::optional<TEditResult> ApplyEditRule(std::u16string_view accepted, std::u16string_view proposed,
                                         std::size_t proposedCaret, const TEditRules& rules,
                                         TEditRefusal* refused) {
  TEditRefusal ignored = TEditRefusal::erNone;
  TEditRefusal& why = refused != nullptr ? *refused : ignored;
  why = TEditRefusal::erNone;
  TEditResult result{std::u16string(proposed), proposedCaret};
  if (proposed == accepted) return result;

  // The change replaced the middle of the accepted text: keep the common prefix and suffix.
  // Both end on grapheme boundaries of the new text, so that a new character that begins like
  // an old one (two emoji with the same first surrogate) is not split between kept and inserted.
  const std::size_t shorter = std::min(proposed.size(), accepted.size());
  std::size_t prefix = 0;
  while (prefix < shorter && proposed[prefix] == accepted[prefix]) ++prefix;
  if (!IsGraphemeBoundary(proposed, prefix)) prefix = PreviousGraphemeBoundary(proposed, prefix);
  std::size_t suffix = 0;
  while (suffix < shorter - prefix &&
         proposed[proposed.size() - 1 - suffix] == accepted[accepted.size() - 1 - suffix]) {
    ++suffix;
  }
  if (!IsGraphemeBoundary(proposed, proposed.size() - suffix)) {
    suffix = proposed.size() - NextGraphemeBoundary(proposed, proposed.size() - suffix);
  }
  const std::u16string_view head = proposed.substr(0, prefix);
  const std::u16string_view tail = proposed.substr(proposed.size() - suffix);
  std::u16string_view inserted = proposed.substr(prefix, proposed.size() - prefix - suffix);
  if (inserted.empty()) return result;  // a deletion is always allowed

  // Pasted text loses the white space around it; a key's one character stays as typed.
  if (NextGraphemeBoundary(inserted, 0) < inserted.size()) {
    const std::u16string_view trimmed = Trimmed(inserted);
    if (trimmed.empty()) {
      why = TEditRefusal::erChars;
      return std::nullopt;
    }
    if (trimmed.size() != inserted.size()) {
      inserted = trimmed;
      result = {Joined(head, inserted, tail), prefix + inserted.size()};
    }
  }

  // A field holds one line: new text is cut at its first line break, as a paste of several
  // lines into a one-line field keeps only the first.
  const std::size_t lineBreak = FirstLineBreak(inserted);
  if (lineBreak != std::u16string_view::npos) {
    why = TEditRefusal::erLineBreak;
    if (lineBreak == 0) return std::nullopt;
    inserted = inserted.substr(0, lineBreak);
    result = {Joined(head, inserted, tail), prefix + inserted.size()};
  }

  if (!rules.AllowedChars.empty()) {
    for (const char16_t c : inserted) {
      if (!IsAllowed(c, rules.AllowedChars)) {
        why = TEditRefusal::erChars;
        return std::nullopt;
      }
    }
  }
  if (rules.MaxLength <= 0 || GraphemeCount(result.Text) <= rules.MaxLength) return result;

  why = TEditRefusal::erLength;
  const int room = rules.MaxLength - GraphemeCount(Joined(head, {}, tail));
  if (room <= 0) return std::nullopt;
  const std::u16string_view fitting = LeadingGraphemes(inserted, room);
  return TEditResult{Joined(head, fitting, tail), prefix + fitting.size()};
}

std::u16string ClampEditText(std::u16string_view text, const TEditRules& rules) {
  std::optional<TEditResult> kept = ApplyEditRule(u"", text, text.size(), rules);
  return kept ? std::move(kept->Text) : std::u16string();
}

}  // namespace vcl
