// The boxes a calculation can end in: the program's own plain boxes, which leave the window
// usable, and the application's error box, which blocks it. Each one empties Memo1 and greys
// the Save command.
#include <utility>

#include "scenario.h"

namespace uitest {
namespace {

struct BoxCase {
  const char* Name;
  // Fields changed after a good calculation: erased, then given this text.
  std::vector<std::pair<vcl::TEdit * TForm1::*, std::string>> Changes;
  MessageBoxSeen Expected;
};

// Names the case in test listings instead of its bytes.
void PrintTo(const BoxCase& c, std::ostream* os) {
  *os << c.Name;
}

class BoxTest : public FormTest {
 protected:
  // Changes the fields, each on its own page, and ends on the page "OpCode".
  void ChangeFields(const BoxCase& box) {
    for (const auto& [field, text] : box.Changes) {
      const vcl::TEdit& edit = *(Form().*field);
      const bool onFirstPage = &edit != Form().Edit7;
      if (onFirstPage) Drive().SwitchPage(Notebook(), 0);
      Retype(edit, text);
      if (onFirstPage) Drive().SwitchPage(Notebook(), 1);
    }
  }

  void ExpectNothingToSave() {
    EXPECT_TRUE(Drive().MemoLines(*Form().Memo1).empty());
    EXPECT_FALSE(Drive().IsEnabled(*Form().Button1));
    EXPECT_FALSE(Drive().IsEnabled(*Form().SaveAs1));
  }
};

class CalculationBox : public BoxTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(CalculationBox, OwnBoxIsPlainAndLeavesTheWindowUsable) {
  const BoxCase& box = GetParam();
  ASSERT_NO_FATAL_FAILURE(CalculateExample());
  ASSERT_TRUE(Drive().IsEnabled(*Form().Button1));
  ChangeFields(box);

  // While the box is open, a click on the tab "Seem" still switches the page.
  Drive().ArmMessageBox([this] { Drive().SwitchPage(Notebook(), 0); });
  Drive().Click(*Form().Button2);
  const std::vector<MessageBoxSeen> seen = Drive().TakeMessageBoxes();

  ASSERT_EQ(seen.size(), 1U);
  EXPECT_EQ(seen[0].Caption, box.Expected.Caption);
  EXPECT_EQ(seen[0].Text, box.Expected.Text);
  EXPECT_EQ(seen[0].Icon, BoxIcon::None);
  EXPECT_EQ(seen[0].Modality, BoxModality::None);
  EXPECT_TRUE(Drive().IsShown(*Notebook().Page(0)));
  ExpectNothingToSave();
}

const MessageBoxSeen kNoBit{"Недостаточно данных", "Введите значение бита"};
const MessageBoxSeen kNoAnswer{"Недостаточно данных", "Значение F2(D) не введено"};

INSTANTIATE_TEST_SUITE_P(
    Cases, CalculationBox,
    ::testing::Values(BoxCase{"NoBit", {{&TForm1::Edit4, ""}}, kNoBit},
                      BoxCase{"NoValue", {{&TForm1::Edit5, ""}}, kNoBit},
                      BoxCase{"NoAnswer", {{&TForm1::Edit7, ""}}, kNoAnswer},
                      // Only the first check speaks when both fail.
                      BoxCase{
                          "NoBitAndNoAnswer", {{&TForm1::Edit4, ""}, {&TForm1::Edit7, ""}}, kNoBit},
                      BoxCase{"BitOutOfRange",
                              {{&TForm1::Edit4, "8"}},
                              {"Неверные данные", "Номер бита должен быть от 0 до 7"}}),
    [](const ::testing::TestParamInfo<BoxCase>& param) { return std::string(param.param.Name); });

// The box has no owner, so a second calculation can run while it is open. Save is disabled
// before a calculation and enabled only for a ready sheet, never after a box: closing the first
// box leaves the second calculation's sheet saveable.
TEST_F(BoxTest, SecondCalculationInsideAnOpenBoxStaysSaveable) {
  ASSERT_NO_FATAL_FAILURE(CalculateExample());
  ChangeFields({"NoAnswer", {{&TForm1::Edit7, ""}}, {}});

  bool savableInside = false;
  Drive().ArmMessageBox([this, &savableInside] {
    Retype(*Form().Edit7, "2A");
    Drive().Click(*Form().Button2);
    savableInside = Drive().IsEnabled(*Form().Button1);
  });
  Drive().Click(*Form().Button2);
  const std::vector<MessageBoxSeen> seen = Drive().TakeMessageBoxes();

  ASSERT_EQ(seen.size(), 1U);
  EXPECT_EQ(seen[0].Text, kNoAnswer.Text);
  EXPECT_TRUE(savableInside);
  EXPECT_EQ(Drive().MemoLines(*Form().Memo1), ExampleWriteSheet());
  EXPECT_TRUE(Drive().IsEnabled(*Form().Button1));
  EXPECT_TRUE(Drive().IsEnabled(*Form().SaveAs1));
}

class ConversionError : public BoxTest {};

TEST_F(ConversionError, ErrorBoxBlocksTheApplicationAndTheProgramGoesOn) {
  ASSERT_NO_FATAL_FAILURE(CalculateExample());
  ChangeFields({"ValueNotANumber", {{&TForm1::Edit5, "x"}}, {}});

  // While the box is open, the click on the tab "Seem" is refused.
  Drive().ArmMessageBox([this] { Drive().SwitchPage(Notebook(), 0); });
  Drive().Click(*Form().Button2);
  const std::vector<MessageBoxSeen> seen = Drive().TakeMessageBoxes();

  ASSERT_EQ(seen.size(), 1U);
  EXPECT_EQ(seen[0].Caption, "Zelvane");
  EXPECT_EQ(seen[0].Text, "'x' is not a valid integer value.");
  EXPECT_EQ(seen[0].Icon, BoxIcon::Critical);
  EXPECT_EQ(seen[0].Modality, BoxModality::Application);
  EXPECT_TRUE(Drive().IsShown(*Notebook().Page(1)));
  ExpectNothingToSave();

  // The program goes on: with a number again the next calculation succeeds.
  ChangeFields({"ValueOne", {{&TForm1::Edit5, "1"}}, {}});
  Drive().Click(*Form().Button2);
  EXPECT_EQ(Drive().MemoLines(*Form().Memo1), ExampleWriteSheet());
  EXPECT_TRUE(Drive().IsEnabled(*Form().Button1));
}

}  // namespace
}  // namespace uitest
