/*
 * Finds a segment by growing a run outwards from one unit, then reaches its neighbours by probing
 * the unit just outside that run.
 */
#include "vcl/text_segments.h"

#include "vcl/unicode.h"

namespace vcl {

namespace {

// The segment holding the unit at `pos`, which must be below text.size().
TextRange SegmentHolding(std::u16string_view text, std::size_t pos, TextUnit unit) {
  if (unit == TextUnit::Sentence) return {0, text.size()};
  // Testing single units cannot split a surrogate pair: every White_Space character lies in the
  // Basic Multilingual Plane, so both halves count as non-space.
  const bool space = IsWhiteSpace(text[pos]);
  std::size_t start = pos;
  while (start > 0 && IsWhiteSpace(text[start - 1]) == space) --start;
  std::size_t end = pos + 1;
  while (end < text.size() && IsWhiteSpace(text[end]) == space) ++end;
  return {start, end};
}

}  // namespace

std::optional<TextRange> FieldTextSegment(std::u16string_view text, std::size_t offset,
                                          TextUnit unit, TextSide side) {
  if (offset > text.size() || text.empty()) return std::nullopt;
  if (offset == text.size()) {
    if (side != TextSide::Before) return std::nullopt;
    return SegmentHolding(text, offset - 1, unit);
  }
  const TextRange at = SegmentHolding(text, offset, unit);
  switch (side) {
    case TextSide::At:
      return at;
    case TextSide::Before:
      if (at.Start == 0) return std::nullopt;
      // In "ab  cd", offset 3 lies in {2, 4}, so unit 1 is probed and gives {0, 2}.
      return SegmentHolding(text, at.Start - 1, unit);
    case TextSide::After:
      if (at.End == text.size()) return std::nullopt;
      return SegmentHolding(text, at.End, unit);
  }
  return std::nullopt;
}

}  // namespace vcl
