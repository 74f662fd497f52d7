/*
 * Shifts a text colour toward white or black until it can be read on its background. ReadableOn
 * measures each candidate through ContrastRatio, which compares Luminance values, and blends
 * candidates with Mix. Red sits in the low byte, so shifts 0, 8 and 16 are red, green and blue.
 */
#include "vcl/graphics.h"

#include <algorithm>
#include <cmath>

namespace vcl {

namespace {

double Channel(TColor color, int shift) {
  return static_cast<double>((color >> shift) & 0xFF) / 255.0;
}

// Relative luminance as the web's accessibility guidelines define it.
double Luminance(TColor color) {
  const auto linear = [](double channel) {
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(Channel(color, 0)) + 0.7152 * linear(Channel(color, 8)) +
         0.0722 * linear(Channel(color, 16));
}

TColor Mix(TColor from, TColor to, double t) {
  TColor mixed = 0;
  // With t from 0 to 1 a rounded channel stays within 0 to 255 and cannot spill into its
  // neighbour; the top byte is dropped.
  for (const int shift : {0, 8, 16}) {
    const double a = static_cast<double>((from >> shift) & 0xFF);
    const double b = static_cast<double>((to >> shift) & 0xFF);
    mixed |= static_cast<TColor>(std::lround(a + (b - a) * t)) << shift;
  }
  return mixed;
}

// Enough for the short texts of the window, the bar that large text and controls must meet.
constexpr double kReadableContrast = 3.0;

}  // namespace

double ContrastRatio(TColor a, TColor b) {
  const double first = Luminance(a);
  const double second = Luminance(b);
  return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

TColor ReadableOn(TColor text, TColor background) {
  if (ContrastRatio(text, background) >= kReadableContrast) return text;
  const TColor target = ContrastRatio(0xFFFFFF, background) >= ContrastRatio(0x000000, background)
                            ? TColor{0xFFFFFF}
                            : TColor{0x000000};
  TColor mixed = text;
  // Each step blends from the original text, so the steps stay even. Step 10 is the target itself,
  // which always reaches 3:1 because the better of white and black gives at least about 4.5:1.
  for (int step = 1; step <= 10 && ContrastRatio(mixed, background) < kReadableContrast; ++step) {
    mixed = Mix(text, target, step / 10.0);
  }
  return mixed;
}

}  // namespace vcl
