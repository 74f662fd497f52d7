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

}  // namespace vcl
