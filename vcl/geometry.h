// Rectangles on screen, and where a window goes when it does not fit. Standard library only.
#pragma once

namespace vcl {

struct TRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool operator==(const TRect&) const = default;
};

// `window` moved as little as possible so that it lies within `area`: unchanged when it fits;
// a window larger than the area keeps its top left corner at the area's.
TRect FitWithin(const TRect& window, const TRect& area);

// Where a notebook of `width` x `height` holds its pages: 4 pixels in from the sides and the
// bottom and 24 from the top, below the tab row. In the notebook's own pixels at 96 dpi.
TRect NotebookPageArea(int width, int height);

// Where a group box `width` pixels wide puts its caption on the top line of its frame: the text
// begins `indent` in from the box's left edge, and the line is left out from `margin` before the
// text to `margin` after its measured width `textWidth`, so that no part of the line touches a
// letter. A caption too wide for the box is cut where the line resumes, as far from the right edge
// as it ends from the left, so that the frame's top right corner stays whole. No caption leaves
// the line whole (an empty gap). In device pixels; at 96 dpi the indent is
// kGroupCaptionIndent and the margin kGroupCaptionMargin.
struct GroupCaption {
  int TextLeft = 0;
  int TextRight = 0;  // where the text is cut off, at most TextLeft + textWidth
  int GapLeft = 0;    // the top line is left out on [GapLeft, GapRight)
  int GapRight = 0;
  bool operator==(const GroupCaption&) const = default;
};
inline constexpr int kGroupCaptionIndent = 8;
inline constexpr int kGroupCaptionMargin = 2;
GroupCaption PlaceGroupCaption(int width, int textWidth, int indent, int margin);

}  // namespace vcl
