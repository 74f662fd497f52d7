#include "vcl/unicode.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace vcl {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char32_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

// Grapheme_Cluster_Break values, with Extended_Pictographic as one more value (no code point
// has both). The order up to kHangulSyllable is that of the generated table.
enum class GraphemeProp : std::uint8_t {
  kOther,
  kCR,
  kLF,
  kControl,
  kExtend,
  kZwj,
  kRegionalIndicator,
  kPrepend,
  kSpacingMark,
  kL,
  kV,
  kT,
  kHangulSyllable,  // LV or LVT; only in the table
  kExtendedPictographic,
  kLV,
  kLVT,
};

constexpr std::uint32_t kRuns[] = {
#include "vcl/grapheme_table.inc"
};

GraphemeProp PropOf(char32_t cp) {
  const auto next = std::upper_bound(std::begin(kRuns), std::end(kRuns), (cp << 8) | 0xFF);
  const auto prop = static_cast<GraphemeProp>(*std::prev(next) & 0xFF);
  if (prop != GraphemeProp::kHangulSyllable) return prop;
  // A syllable without a trailing consonant starts each block of 28.
  return (cp - 0xAC00) % 28 == 0 ? GraphemeProp::kLV : GraphemeProp::kLVT;
}

// The code point that starts at `pos`; a lone surrogate stands for itself.
char32_t CodePointAt(std::u16string_view text, std::size_t pos) {
  const char32_t unit = text[pos];
  if (IsHighSurrogate(unit) && pos + 1 < text.size() && IsLowSurrogate(text[pos + 1])) {
    return 0x10000 + ((unit - 0xD800) << 10) + (text[pos + 1] - 0xDC00u);
  }
  return unit;
}

// The start of the code point that ends at `pos` (> 0).
std::size_t CodePointStartBefore(std::u16string_view text, std::size_t pos) {
  if (pos >= 2 && IsLowSurrogate(text[pos - 1]) && IsHighSurrogate(text[pos - 2])) return pos - 2;
  return pos - 1;
}

bool IsControlLike(GraphemeProp p) {
  return p == GraphemeProp::kControl || p == GraphemeProp::kCR || p == GraphemeProp::kLF;
}

// The look-back of rules GB11 to GB13 stops at `floor`, a known boundary: no such sequence
// reaches across a boundary, and a run of regional indicators is paired off at one. So walking a
// text from boundary to boundary takes time linear in its length, even through a long run of
// flags.

// Rule GB11: whether the zero-width joiner starting at `zwj` follows an Extended_Pictographic
// code point and nothing but Extend between them.
bool ZwjFollowsPictograph(std::u16string_view text, std::size_t zwj, std::size_t floor) {
  std::size_t pos = zwj;
  while (pos > floor) {
    pos = CodePointStartBefore(text, pos);
    const GraphemeProp p = PropOf(CodePointAt(text, pos));
    if (p != GraphemeProp::kExtend) return p == GraphemeProp::kExtendedPictographic;
  }
  return false;
}

// Rules GB12 and GB13: the number of regional indicators directly before `pos`.
std::size_t RegionalIndicatorsBefore(std::u16string_view text, std::size_t pos, std::size_t floor) {
  std::size_t count = 0;
  while (pos > floor) {
    pos = CodePointStartBefore(text, pos);
    if (PropOf(CodePointAt(text, pos)) != GraphemeProp::kRegionalIndicator) break;
    ++count;
  }
  return count;
}

// Whether a boundary lies at `pos`, inside the text and after `floor`, a boundary.
bool IsBoundaryAfter(std::u16string_view text, std::size_t pos, std::size_t floor) {
  using P = GraphemeProp;
  if (IsLowSurrogate(text[pos]) && IsHighSurrogate(text[pos - 1])) return false;
  const std::size_t beforeStart = CodePointStartBefore(text, pos);
  const P before = PropOf(CodePointAt(text, beforeStart));
  const P after = PropOf(CodePointAt(text, pos));

  if (before == P::kCR && after == P::kLF) return false;           // GB3
  if (IsControlLike(before) || IsControlLike(after)) return true;  // GB4, GB5
  if (before == P::kL &&
      (after == P::kL || after == P::kV || after == P::kLV || after == P::kLVT)) {
    return false;  // GB6
  }
  if ((before == P::kLV || before == P::kV) && (after == P::kV || after == P::kT)) {
    return false;  // GB7
  }
  if ((before == P::kLVT || before == P::kT) && after == P::kT) return false;  // GB8
  if (after == P::kExtend || after == P::kZwj) return false;                   // GB9
  if (after == P::kSpacingMark) return false;                                  // GB9a
  if (before == P::kPrepend) return false;                                     // GB9b
  if (before == P::kZwj && after == P::kExtendedPictographic) {
    return !ZwjFollowsPictograph(text, beforeStart, floor);  // GB11
  }
  if (before == P::kRegionalIndicator && after == P::kRegionalIndicator) {
    return RegionalIndicatorsBefore(text, pos, floor) % 2 == 0;  // GB12, GB13
  }
  return true;  // GB999
}

// The first boundary after `boundary`, itself a boundary before the end.
std::size_t NextBoundaryAfter(std::u16string_view text, std::size_t boundary) {
  std::size_t next = boundary + 1;
  while (next < text.size() && !IsBoundaryAfter(text, next, boundary)) ++next;
  return next;
}

}  // namespace

namespace {

// An encoded surrogate (ED A0 80 to ED BF BF) at the start of `bytes`, or 0.
char16_t EncodedSurrogate(std::string_view bytes) {
  const auto at = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() < 3 || at(0) != 0xED || at(1) < 0xA0 || at(1) > 0xBF || at(2) < 0x80 ||
      at(2) > 0xBF) {
    return 0;
  }
  return static_cast<char16_t>(0xD000 | ((at(1) & 0x3F) << 6) | (at(2) & 0x3F));
}

// `keepSurrogates`: a lone surrogate is carried in its three-byte form instead of U+FFFD.
std::u16string ToUtf16(std::string_view text, bool keepSurrogates) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const Utf8Char c = DecodeUtf8At(text, i);
    const char16_t surrogate =
        keepSurrogates && c.CodePoint == kMalformedUtf8 ? EncodedSurrogate(text.substr(i)) : 0;
    if (surrogate != 0) {
      out.push_back(surrogate);
      i += 3;
    } else {
      AppendUtf16(out, c.CodePoint == kMalformedUtf8 ? kReplacement : c.CodePoint);
      i += c.Length;
    }
  }
  return out;
}

std::string ToUtf8(std::u16string_view text, bool keepSurrogates) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t cp = CodePointAt(text, i);
    if (cp >= 0x10000) {
      ++i;  // the low surrogate
      AppendUtf8(out, cp);
    } else {
      const bool lone = IsHighSurrogate(cp) || IsLowSurrogate(cp);
      AppendUtf8(out, lone && !keepSurrogates ? kReplacement : cp);
    }
  }
  return out;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
  const auto byte = [&out](char32_t b) { out.push_back(static_cast<char>(b)); };
  if (cp < 0x80) {
    byte(cp);
  } else if (cp < 0x800) {
    byte(0xC0 | (cp >> 6));
    byte(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    byte(0xE0 | (cp >> 12));
    byte(0x80 | ((cp >> 6) & 0x3F));
    byte(0x80 | (cp & 0x3F));
  } else {
    byte(0xF0 | (cp >> 18));
    byte(0x80 | ((cp >> 12) & 0x3F));
    byte(0x80 | ((cp >> 6) & 0x3F));
    byte(0x80 | (cp & 0x3F));
  }
}

Utf8Char DecodeUtf8At(std::string_view text, std::size_t pos) {
  const auto at = [&text, pos](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  const unsigned lead = at(0);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  unsigned low = 0x80, high = 0xBF;  // the range of the second byte
  char32_t cp = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // no overlong forms
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return {kMalformedUtf8, 1};
  }
  if (text.size() - pos < length || at(1) < low || at(1) > high) return {kMalformedUtf8, 1};
  for (std::size_t i = 1; i < length; ++i) {
    if ((at(i) & 0xC0) != 0x80) return {kMalformedUtf8, 1};
    cp = (cp << 6) | (at(i) & 0x3F);
  }
  return {cp, length};
}

std::size_t Utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += DecodeUtf8At(text, pos).Length) ++count;
  return count;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  return ToUtf16(text, false);
}

std::string Utf16ToUtf8(std::u16string_view text) {
  return ToUtf8(text, false);
}

std::u16string PathUtf8ToUtf16(std::string_view path) {
  return ToUtf16(path, true);
}

std::string PathUtf16ToUtf8(std::u16string_view path) {
  return ToUtf8(path, true);
}

bool IsGraphemeBoundary(std::u16string_view text, std::size_t pos) {
  if (pos == 0 || pos == text.size()) return true;  // GB1, GB2
  return pos < text.size() && IsBoundaryAfter(text, pos, 0);
}

std::size_t NextGraphemeBoundary(std::u16string_view text, std::size_t pos) {
  if (pos >= text.size()) return text.size();
  // From the start of the cluster that holds `pos`.
  if (!IsGraphemeBoundary(text, pos)) pos = PreviousGraphemeBoundary(text, pos);
  return NextBoundaryAfter(text, pos);
}

std::size_t PreviousGraphemeBoundary(std::u16string_view text, std::size_t pos) {
  pos = std::min(pos, text.size());
  if (pos == 0) return 0;
  std::size_t previous = pos - 1;
  while (!IsGraphemeBoundary(text, previous)) --previous;
  return previous;
}

int GraphemeCount(std::u16string_view text) {
  int count = 0;
  for (std::size_t pos = 0; pos < text.size(); pos = NextBoundaryAfter(text, pos)) ++count;
  return count;
}

}  // namespace vcl
