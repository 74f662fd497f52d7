// Colours and fonts as the form describes them.
#pragma once

#include <cstdint>
#include <string>

namespace vcl {

// 0x00BBGGRR for a plain colour; 0xFF0000nn for the system colour number nn, resolved by the
// platform's current palette.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clWindowText = 0xFF000008;
inline constexpr TColor clBtnFace = 0xFF00000F;
inline constexpr TColor clBtnText = 0xFF000012;
inline constexpr TColor clBtnHighlight = 0xFF000014;
inline constexpr TColor clMenuBar = 0xFF00001E;

// Height < 0 is the character height in pixels (the -11 of an 8-point font at 96 dpi).
struct TFont {
  std::string Name = "MS Sans Serif";
  int Height = -11;
  TColor Color = clWindowText;
  bool Bold = false;

  friend bool operator==(const TFont&, const TFont&) = default;
};

// The contrast ratio of two plain colours as the web's accessibility guidelines define it (1 to
// 21).
double ContrastRatio(TColor a, TColor b);

// `text` as it is drawn on `background`: unchanged when their contrast ratio is at least 3:1
// (the bar for short texts and controls), otherwise moved toward white or black, whichever
// contrasts more, just far enough, keeping its hue; so red stays red where it can. Plain colours.
TColor ReadableOn(TColor text, TColor background);

}  // namespace vcl
