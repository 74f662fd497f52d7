#include "vcl/geometry.h"

#include <algorithm>

namespace vcl {

namespace {

// The start of a span of `length` at `start`, moved into [areaStart, areaStart + areaLength].
int FitSpan(int start, int length, int areaStart, int areaLength) {
  const int latest = areaStart + areaLength - length;
  return std::max(areaStart, std::min(start, latest));
}

}  // namespace

TRect FitWithin(const TRect& window, const TRect& area) {
  TRect fitted = window;
  fitted.Left = FitSpan(window.Left, window.Width, area.Left, area.Width);
  fitted.Top = FitSpan(window.Top, window.Height, area.Top, area.Height);
  return fitted;
}

TRect NotebookPageArea(int width, int height) {
  constexpr int kInset = 4;
  constexpr int kTop = 24;
  return {kInset, kTop, std::max(0, width - 2 * kInset), std::max(0, height - kTop - kInset)};
}

GroupCaption PlaceGroupCaption(int width, int textWidth, int indent, int margin) {
  if (textWidth <= 0) return {indent, indent, indent, indent};
  const int gapLeft = indent - margin;
  // The line before the caption runs from the left edge to gapLeft; as much stays at the right.
  const int gapRight = std::max(gapLeft, std::min(indent + textWidth + margin, width - gapLeft));
  const int textRight = std::max(indent, std::min(indent + textWidth, gapRight - margin));
  return {indent, textRight, gapLeft, gapRight};
}

}  // namespace vcl
