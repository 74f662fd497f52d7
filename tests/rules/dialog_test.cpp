// The texts of the boxes and the save dialog: a NUL shows as a space on every platform.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "vcl/classes.h"
#include "vcl/dialogs.h"
#include "vcl/fileio.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"
#include "vcl/sysutils.h"
#include "vcl/testing/recording.h"

namespace vcl {
namespace {

using namespace std::string_literals;

TEST(DialogText, ANulShowsAsASpace) {
  struct Case {
    std::string Text;
    std::string Shown;
  };
  const Case cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"a\0b"s, "a b"},
      {"\0\0"s, "  "},
      {"'\0' is not a valid integer value"s, "' ' is not a valid integer value"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DialogText(c.Text), c.Shown) << ::testing::PrintToString(c.Text);
}

// What reaches the platform: the error box of a failed handler, the save dialog's title.
TEST(DialogText, BoxesAndDialogsAreGivenTheTextAsShown) {
  auto form = std::make_unique<TForm>(nullptr);
  form->Show();
  auto* button = new TButton(form.get());
  button->SetParent(form.get());
  button->OnClick = [](TObject*) { throw EConvertError("'1\0002' is not a valid integer value"s); };
  const std::size_t before = testing::Boxes().size();
  testing::Click(*button);
  ASSERT_EQ(testing::Boxes().size(), before + 1);
  EXPECT_EQ(testing::Boxes().back(), Application->Title() + "|'1 2' is not a valid integer value.");

  TSaveDialog dialog(form.get());
  dialog.SetTitle("Save\0as"s);
  testing::SetSaveDialogAnswer(std::nullopt);
  testing::ClearCalls();
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(testing::CallsWith("ExecuteSaveDialog"),
            std::vector<std::string>{"Platform.ExecuteSaveDialog(Save as)"});
}

// A save that waits for a file another program holds shows the busy cursor while it waits, and
// only then: a failure that no wait can mend shows nothing.
TEST(SaveWaits, ShowsTheBusyCursorOnlyWhileItWaits) {
  int argc = 0;
  ASSERT_TRUE(Application->Initialize(argc, nullptr));
  struct Case {
    const char* name;
    int busyFailures;  // failures that a wait may mend before the attempt that ends it
    bool succeeds;
    std::vector<std::string> cursor;
  };
  const Case cases[] = {
      {"held twice, then free",
       2,
       true,
       {"Platform.ShowBusyCursor(true)", "Platform.ShowBusyCursor(false)"}},
      {"free at once", 0, true, {}},
      {"refused at once", 0, false, {}},
  };
  for (const Case& c : cases) {
    const std::size_t before = testing::CallsWith("ShowBusyCursor").size();
    int attempts = 0;
    bool busy = false;
    const bool done = detail::RetryWhileBusy(
        [&] {
          busy = ++attempts <= c.busyFailures;
          return !busy && c.succeeds;
        },
        [&] { return busy; });
    EXPECT_EQ(done, c.succeeds) << c.name;
    EXPECT_EQ(attempts, c.busyFailures + 1) << c.name;
    const std::vector<std::string> shown = testing::CallsWith("ShowBusyCursor");
    EXPECT_EQ(
        std::vector<std::string>(shown.begin() + static_cast<std::ptrdiff_t>(before), shown.end()),
        c.cursor)
        << c.name;
  }
}

}  // namespace
}  // namespace vcl
