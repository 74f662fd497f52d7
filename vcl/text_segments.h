// The words and sentences of a one-line field's text, as assistive technology steps through
// them (a screen reader reading the word at the caret, or the one before or after it). The same
// rule for every backend; texts and positions are UTF-16. Standard library only.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace vcl {

enum class TextUnit { Word, Sentence };
enum class TextSide { At, Before, After };

struct TextRange {
  std::size_t Start;  // the first UTF-16 unit
  std::size_t End;    // past the last one
};

// The segment of `text` at, before or after `offset`; nullopt: there is none.
// - Words: the text is cut into alternating runs of white space (Unicode's White_Space
//   characters) and of everything else; each run is one segment. Sentences: a field holds one
//   value, so its whole text is one sentence.
// - At: the segment holding the character at `offset`; none at the end of the text.
// - Before: the segment that ends where the one at `offset` starts; at the end of the text, the
//   last segment. After: the segment that starts where the one at `offset` ends.
// - An offset past the end, or any offset in an empty text, has none.
std::optional<TextRange> FieldTextSegment(std::u16string_view text, std::size_t offset,
                                          TextUnit unit, TextSide side);

}  // namespace vcl
