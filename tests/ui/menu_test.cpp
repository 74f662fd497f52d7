// The menu's own commands, About and Exit, and the window's frame: its close box and its window
// menu's Close end the program as Exit does; the About box closes by its OK button or its close
// box alike.
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

#include "scenario.h"

namespace uitest {
namespace {

// The About box closed with its OK button or with its close box.
class AboutBox : public FormTest, public ::testing::WithParamInterface<BoxClose> {};

TEST_P(AboutBox, ShowsThePlainVersionBoxAndLeavesTheWindowAsItWas) {
  Drive().TypeText(*Form().Edit1, "12");
  Drive().ArmMessageBox({}, GetParam());
  Drive().ChooseMenuItem(*Form().MainMenu1, *Form().About1);
  const std::vector<MessageBoxSeen> seen = Drive().TakeMessageBoxes();

  ASSERT_EQ(seen.size(), 1U);
  EXPECT_EQ(seen[0].Caption, "About");
  EXPECT_EQ(seen[0].Text, "Zelvane by Ruspo v.1.0.0.0");
  EXPECT_EQ(seen[0].Icon, BoxIcon::None);
  EXPECT_EQ(seen[0].Modality, BoxModality::None);

  // The window takes input again, where it left off.
  EXPECT_TRUE(Drive().IsShown(*Notebook().Page(0)));
  Drive().TypeText(*Form().Edit1, "3");
  EXPECT_EQ(Drive().FieldText(*Form().Edit1), "123");
}

INSTANTIATE_TEST_SUITE_P(Closed, AboutBox,
                         ::testing::Values(BoxClose::OkButton, BoxClose::CloseBox),
                         [](const ::testing::TestParamInfo<BoxClose>& close) {
                           return close.param == BoxClose::OkButton ? "ByOk" : "ByCloseBox";
                         });

// Exit must end the program, so it runs in a process of its own, where the form is made as the
// program makes it: the application's first form, hence its main form.
TEST(ExitDeathTest, ExitClosesTheMainWindowAndEndsTheEventLoopWithCodeZero) {
  EXPECT_EXIT(
      {
        const std::unique_ptr<Driver> drive = MakeDriver();
        vcl::Application->CreateForm(Form1);
        drive->ShowForm(*Form1);
        const int code = drive->RunEventLoop(
            [&] { drive->ChooseMenuItem(*Form1->MainMenu1, *Form1->Exit1); }, 10000);
        std::fprintf(stderr, "loop ended with %d, window shown %d\n", code,
                     drive->IsShown(*Form1) ? 1 : 0);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "loop ended with 0, window shown 0");
}

// Closing the main window from its frame tells the form it closed, which ends the program: the
// loop ends with 0 and the window is gone. A second window stays open, so that only the form's
// own answer can end the loop (Qt would also end it once its last window closed).
class FrameCloseDeathTest : public ::testing::TestWithParam<FrameClose> {};

std::string WayName(FrameClose way) {
  return way == FrameClose::CloseBox ? "CloseBox" : "SystemMenu";
}
}  // namespace

void PrintTo(FrameClose way, std::ostream* os) {
  *os << WayName(way);
}

void PrintTo(BoxClose close, std::ostream* os) {
  *os << (close == BoxClose::OkButton ? "OK" : "close box");
}

namespace {

TEST_P(FrameCloseDeathTest, ClosingTheMainWindowEndsTheEventLoopWithCodeZero) {
  EXPECT_EXIT(
      {
        const std::unique_ptr<Driver> drive = MakeDriver();
        vcl::Application->CreateForm(Form1);
        vcl::TForm other(nullptr);
        other.SetFixedClientSize(100, 50);
        other.SetPosition(0, 0);
        other.Show();
        drive->ShowForm(*Form1);
        const int code =
            drive->RunEventLoop([&] { drive->CloseFromFrame(*Form1, GetParam()); }, 10000);
        std::fprintf(stderr, "loop ended with %d, window shown %d\n", code,
                     drive->IsShown(*Form1) ? 1 : 0);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "loop ended with 0, window shown 0");
}

INSTANTIATE_TEST_SUITE_P(Ways, FrameCloseDeathTest,
                         ::testing::Values(FrameClose::CloseBox, FrameClose::SystemMenu),
                         [](const ::testing::TestParamInfo<FrameClose>& way) {
                           return WayName(way.param);
                         });

}  // namespace
}  // namespace uitest
