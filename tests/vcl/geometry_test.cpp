// Where a window goes on a screen's usable area: kept where it fits, otherwise moved as little as
// possible to lie within, with its top left corner kept on the area when it is larger. Where a
// group box's caption breaks its frame.
#include <gtest/gtest.h>

#include <ostream>

#include "vcl/geometry.h"

namespace vcl {

void PrintTo(const TRect& r, std::ostream* os) {
  *os << r.Left << "," << r.Top << " " << r.Width << "x" << r.Height;
}

namespace {

struct FitCase {
  const char* Name;
  TRect Window;
  TRect Area;
  TRect Expected;
};

TEST(FitWithin, MovesTheWindowOnlyAsFarAsItMust) {
  // A 1280 x 1024 screen at twice the scale with a 24 px panel at the top: 640 x 500 from 0, 12.
  const TRect area{0, 12, 640, 500};
  const FitCase cases[] = {
      {"fits", {100, 50, 500, 400}, area, {100, 50, 500, 400}},
      {"fits exactly", {140, 112, 500, 400}, area, {140, 112, 500, 400}},
      {"off right", {233, 109, 500, 300}, area, {140, 109, 500, 300}},
      {"off bottom", {100, 300, 500, 400}, area, {100, 112, 500, 400}},
      {"off right and bottom", {233, 109, 500, 420}, area, {140, 92, 500, 420}},
      {"off left", {-30, 50, 500, 400}, area, {0, 50, 500, 400}},
      {"above the panel", {20, 0, 500, 400}, area, {20, 12, 500, 400}},
      {"wider than the area", {233, 109, 700, 400}, area, {0, 109, 700, 400}},
      {"larger both ways", {233, 109, 700, 600}, area, {0, 12, 700, 600}},
      {"area not at the origin", {0, 500, 100, 100}, {1280, -200, 800, 600}, {1280, 300, 100, 100}},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(FitWithin(c.Window, c.Area), c.Expected);
  }
}

struct CaptionCase {
  const char* Name;
  int Width;
  int TextWidth;
  int Indent;
  int Margin;
  GroupCaption Expected;
};

TEST(PlaceGroupCaption, LeavesTheLineOutAroundTheWholeTextAndKeepsTheCorners) {
  const CaptionCase cases[] = {
      {"fits", 233, 78, 8, 2, {8, 86, 6, 88}},
      {"fits at 144 dpi", 350, 117, 12, 3, {12, 129, 9, 132}},
      {"no caption", 233, 0, 8, 2, {8, 8, 8, 8}},
      {"ends where the line must resume", 100, 84, 8, 2, {8, 92, 6, 94}},
      {"wider than the box: cut", 100, 120, 8, 2, {8, 92, 6, 94}},
      {"box narrower than the indent", 10, 50, 8, 2, {8, 8, 6, 6}},
  };
  for (const CaptionCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const GroupCaption placed = PlaceGroupCaption(c.Width, c.TextWidth, c.Indent, c.Margin);
    EXPECT_EQ(placed, c.Expected) << placed.TextLeft << " " << placed.TextRight << " "
                                  << placed.GapLeft << " " << placed.GapRight;
  }
}

}  // namespace
}  // namespace vcl
