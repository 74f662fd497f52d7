// The rule of a one-line edit field, the same for every backend: what the field keeps of a change
// (typed, pasted, cut, deleted, a selection replaced) and of a text set by the program. A
// "character" here is an extended grapheme cluster, a character as the user sees it (see
// vcl/unicode.h); texts and positions are UTF-16. Standard library only.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vcl {

struct TEditRules {
  int MaxLength = 0;         // in extended grapheme clusters; 0: no limit
  std::string AllowedChars;  // ASCII characters that may be entered; empty: any
};

// Why a change was refused, or cut: nothing of it refused; a line break where the field holds one
// line; a character outside AllowedChars; more than MaxLength.
enum class TEditRefusal { erNone, erLineBreak, erChars, erLength };

struct TEditResult {
  std::u16string Text;
  std::size_t Caret;  // in UTF-16 units
};

// What the field keeps when the user changes `accepted` into `proposed`, the caret then at
// `proposedCaret`; nullopt: the change is refused and `accepted` stays.
// - The change is the part between the common prefix and suffix of both texts, both widened to
//   grapheme cluster boundaries of `proposed`; an empty insertion (a deletion) is always taken.
// - An insertion of more than one character (a paste or a drop; a key types one) loses the white
//   space at both its ends (spaces, tabs, line breaks, no-break spaces), as values copied from
//   a post or a table bring it; the rest is judged.
// - The field holds one line: the insertion is cut at its first line or paragraph break
//   (LF, CR, VT, FF, NEL, LS, PS); an insertion that starts with one is refused.
// - An inserted code unit outside AllowedChars (so any non-ASCII one) refuses the change whole.
// - Past MaxLength, the insertion is cut at the limit in whole grapheme clusters; when none of
//   it fits, the change is refused.
// - The caret stays at `proposedCaret` unless the insertion was trimmed or cut; then it follows
//   the kept insertion.
// `refused`, when given, is set to why the change was refused or cut, erNone when taken whole.
std::optional<TEditResult> ApplyEditRule(std::u16string_view accepted, std::u16string_view proposed,
                                         std::size_t proposedCaret, const TEditRules& rules,
                                         TEditRefusal* refused = nullptr);

// What the field holds after the program sets `text`: the same as a paste of `text` into the
// empty field. So the field keeps the first line, cut at MaxLength in whole grapheme clusters;
// a first line that is empty or holds a character outside AllowedChars leaves the field empty.
// Empty rather than the old text: the program's value is visibly not taken, as a refused paste is,
// and a stale value never passes for the new one.
std::u16string ClampEditText(std::u16string_view text, const TEditRules& rules);

}  // namespace vcl
