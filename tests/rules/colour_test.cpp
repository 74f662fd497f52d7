// The colours a control is drawn in: the colour set is kept, and the text colour reaches the
// platform readable on the background (at least 3:1), both as the platform's palette shows them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "vcl/graphics.h"
#include "vcl/stdctrls.h"
#include "vcl/testing/recording.h"

namespace vcl {
namespace {

using testing::Recorded;
using testing::TSystemColor;

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kBlack = 0x000000;

class Colours : public ::testing::Test {
 protected:
  Colours() { form_->Show(); }
  ~Colours() override { testing::SetSystemColors({}); }
  std::unique_ptr<TForm> form_ = std::make_unique<TForm>(nullptr);
};

TEST_F(Colours, TheColourSetIsKept) {
  auto* memo = new TMemo(form_.get());
  memo->SetParent(form_.get());
  EXPECT_EQ(memo->Color(), std::nullopt);
  memo->SetColor(clMenuBar);
  EXPECT_EQ(memo->Color(), clMenuBar);
  EXPECT_EQ(Recorded(*memo).Color, clMenuBar);
}

// The read request's memo: its text colour on clMenuBar, in the classic palette and in themes
// whose menu bar is black; set before or after the colour.
TEST_F(Colours, TextIsDrawnReadableOnItsBackground) {
  const std::vector<TSystemColor> classic;  // the default palette
  const std::vector<TSystemColor> blackMenuBar = {{clMenuBar, kBlack}, {clWindowText, kWhite}};
  struct Case {
    const char* Name;
    const std::vector<TSystemColor>& Palette;
    TColor Text;
    TColor Drawn;  // kept when readable; 0xFFFFFFFF: changed to a readable one
  };
  constexpr TColor kChanged = 0xFFFFFFFF;
  const Case cases[] = {
      {"black on the classic menu bar stays", classic, clBlack, kBlack},
      {"red on the classic menu bar stays", classic, clRed, clRed},
      {"black on a black menu bar", blackMenuBar, clBlack, kChanged},
      {"red on a black menu bar stays", blackMenuBar, clRed, clRed},
      {"the theme's text colour on its menu bar", blackMenuBar, clWindowText, kWhite},
  };
  for (const Case& c : cases) {
    for (const bool colourFirst : {true, false}) {
      SCOPED_TRACE(std::string(c.Name) + (colourFirst ? ", colour first" : ", font first"));
      testing::SetSystemColors(c.Palette);
      auto* memo = new TMemo(form_.get());
      memo->SetParent(form_.get());
      TFont font;
      font.Color = c.Text;
      if (colourFirst) memo->SetColor(clMenuBar);
      memo->SetFont(font);
      if (!colourFirst) memo->SetColor(clMenuBar);
      const TColor drawn = Recorded(*memo).Font.Color;
      const TColor background = c.Palette.empty() ? 0xF0F0F0 : kBlack;
      EXPECT_GE(ContrastRatio(drawn, background), 3.0);
      if (c.Drawn != kChanged) {
        EXPECT_EQ(drawn, c.Drawn);
      }
      EXPECT_EQ(memo->Font().Color, c.Text) << "the program's font keeps its colour";
      delete memo;
    }
  }
}

// A control without a colour of its own stands on its container's: a label on a black box.
TEST_F(Colours, AChildFollowsItsContainersBackground) {
  auto* box = new TGroupBox(form_.get());
  box->SetParent(form_.get());
  auto* label = new TLabel(form_.get());
  label->SetParent(box);
  EXPECT_EQ(Recorded(*label).Font.Color, kBlack);
  box->SetColor(kBlack);
  EXPECT_GE(ContrastRatio(Recorded(*label).Font.Color, kBlack), 3.0);
}

}  // namespace
}  // namespace vcl
