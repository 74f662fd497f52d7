// The layout of a label's text, as the classic desktop labels do it. With word wrap, lines break
// only at spaces, a run of spaces takes its full width inside a line and hangs at the end of
// one, a word wider than the label breaks between characters; "\n" always breaks. Standard
// library only; each backend measures with its own font and draws what these decide.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

// The lines that `text` occupies at `width`, where `measure` gives the width of a piece of
// text in the same unit. A line that breaks at spaces keeps none of them at its end; a surrogate
// pair is never split.
std::vector<std::u16string> WrapLabelLines(std::u16string_view text, int width,
                                           const std::function<int(std::u16string_view)>& measure);

// The lines a label shows at `width`: WrapLabelLines with word wrap, else the text cut at each
// "\n".
std::vector<std::u16string> LabelLines(std::u16string_view text, bool wordWrap, int width,
                                       const std::function<int(std::u16string_view)>& measure);

// The width a label placed `width` wide takes. One that does not wrap grows to the right as far
// as its widest line needs, as the classic label sizes itself to its text: a face wider than the
// one the layout was made with (the system's stand-in for a missing font) would otherwise cut
// off its last letters. One that wraps keeps its width.
int LabelWidth(std::u16string_view text, bool wordWrap, int width,
               const std::function<int(std::u16string_view)>& measure);

// The distance from one line's top to the next when `lineCount` lines are drawn in a box
// `boxHeight` high: the font's `lineHeight`; where that would push the last line out of the
// box, the lines close up as far as the font's `pixelSize`, so that no text is cut off.
int LabelLineStep(int lineHeight, int pixelSize, int lineCount, int boxHeight);

}  // namespace vcl
