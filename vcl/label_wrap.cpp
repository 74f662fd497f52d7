#include "vcl/label_wrap.h"

#include <algorithm>
#include <initializer_list>

namespace vcl {

namespace {

using Measure = std::function<int(std::u16string_view)>;

bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// Text is measured as one joined string, since the widths of separate pieces need not add up to
// the width of the whole.
std::u16string Joined(std::initializer_list<std::u16string_view> parts) {
  std::u16string joined;
  for (const std::u16string_view part : parts) joined += part;
  return joined;
}

// Breaks `word` into pieces that each fit `width`, at least one character per piece; the
// pieces go to `lines`, except the last, which is returned to start the next line.
std::u16string SplitWord(std::u16string_view word, const Measure& measure, int width,
                         std::vector<std::u16string>& lines) {
  std::u16string piece;
  std::size_t pos = 0;
  while (pos < word.size()) {
    std::size_t length = 1;
    if (IsHighSurrogate(word[pos]) && pos + 1 < word.size() && IsLowSurrogate(word[pos + 1])) {
      length = 2;
    }
    const std::u16string_view character = word.substr(pos, length);
    // The first character of a piece is taken even when it alone is too wide; otherwise the loop
    // would push empty pieces.
    if (!piece.empty() && measure(Joined({piece, character})) > width) {
      lines.push_back(std::move(piece));
      piece.clear();
    }
    piece += character;
    pos += length;
  }
  return piece;
}

void WrapParagraph(std::u16string_view paragraph, int width, const Measure& measure,
                   std::vector<std::u16string>& lines) {
  std::u16string line;
  std::size_t pos = 0;
  const std::size_t size = paragraph.size();
  while (pos < size) {
    const std::size_t gapStart = pos;
    while (pos < size && paragraph[pos] == u' ') ++pos;
    const std::u16string_view gap = paragraph.substr(gapStart, pos - gapStart);
    const std::size_t wordStart = pos;
    while (pos < size && paragraph[pos] != u' ') ++pos;
    const std::u16string_view word = paragraph.substr(wordStart, pos - wordStart);
    if (word.empty()) break;  // trailing spaces hang at the end of the last line

    if (!line.empty()) {
      // Measured once: the line as it would be with the word is the line it then becomes.
      std::u16string joined = Joined({line, gap, word});
      if (measure(joined) <= width) {
        line = std::move(joined);
        continue;
      }
      lines.push_back(std::move(line));
      line.clear();
    } else {
      line += gap;
    }
    if (measure(Joined({line, word})) <= width) {
      line += word;
      continue;
    }
    // A word wider than the label starts a line of its own and breaks between characters.
    if (!line.empty()) {
      lines.push_back(std::move(line));
      line.clear();
    }
    line = SplitWord(word, measure, width, lines);
  }
  lines.push_back(std::move(line));
}

}  // namespace

std::vector<std::u16string> WrapLabelLines(std::u16string_view text, int width,
                                           const Measure& measure) {
  std::vector<std::u16string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(u'\n', start);
    // On the last paragraph end is npos, and substr cuts the oversized length to what remains.
    WrapParagraph(text.substr(start, end - start), width, measure, lines);
    if (end == std::u16string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

std::vector<std::u16string> LabelLines(std::u16string_view text, bool wordWrap, int width,
                                       const Measure& measure) {
  if (wordWrap) return WrapLabelLines(text, width, measure);
  std::vector<std::u16string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(u'\n', start)) != std::u16string_view::npos;
       start = end + 1) {
    lines.emplace_back(text.substr(start, end - start));
  }
  lines.emplace_back(text.substr(start));
  return lines;
}

int LabelWidth(std::u16string_view text, bool wordWrap, int width, const Measure& measure) {
  if (wordWrap) return width;
  for (const std::u16string& line : LabelLines(text, false, width, measure)) {
    width = std::max(width, measure(line));
  }
  return width;
}

int LabelLineStep(int lineHeight, int pixelSize, int lineCount, int boxHeight) {
  // A single line has no step to fit, and the division below would be by zero.
  if (lineCount <= 1) return lineHeight;
  const int fitting = (boxHeight - lineHeight) / (lineCount - 1);
  // For a line height of 16, a pixel size of 11 and three lines in a box of 44, the step is (44 -
  // 16) / 2 = 14, so the last line ends at 44. The inner min keeps the lower bound from passing
  // the upper one.
  return std::clamp(fitting, std::min(pixelSize, lineHeight), lineHeight);
}

}  // namespace vcl
