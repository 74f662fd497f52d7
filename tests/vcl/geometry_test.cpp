// Where a window goes on a screen's usable area: kept where it fits, otherwise moved as little as
// possible to lie within, with its top left corner kept on the area when it is larger.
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

}  // namespace
}  // namespace vcl
