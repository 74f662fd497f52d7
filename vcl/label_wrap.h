// The line breaking of a word-wrapping label, as the classic desktop labels do it: lines break
// only at spaces, a run of spaces takes its full width inside a line and hangs at the end of
// one, a word wider than the label breaks between characters, and "\n" always breaks. Standard
// library only; each backend measures with its own font.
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

}  // namespace vcl
