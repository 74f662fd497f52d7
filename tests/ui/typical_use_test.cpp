// The program's typical use, from the first keystroke to the saved sheet file.
#include "scenario.h"

namespace uitest {
namespace {

// Plays one session through the driver and compares the window, EntryState and the saved file with
// the expected values. The steps form a chain: each one works on the state the previous one left,
// so they cannot be reordered.
class TypicalUse : public FormTest {};

TEST_F(TypicalUse, FromTheEntriesToTheSavedFile) {
  TForm1& form = Form();
  Driver& drive = Drive();
  EXPECT_TRUE(drive.IsShown(*Notebook().Page(0)));
  EXPECT_FALSE(drive.IsShown(*Notebook().Page(1)));

  TypeExampleEntries();
  // The coordinates are converted as they are typed, before any page switch.
  EXPECT_EQ(EntryState.SeemValue, 50);
  EXPECT_EQ(EntryState.RecValue, 1);
  // The fields are read as hexadecimal: 43 gives 4 * 16 + 3 = 67, as 0032 gives 50 above.
  EXPECT_EQ(EntryState.OffsetValue, 67);

  drive.SwitchPage(Notebook(), 1);
  EXPECT_TRUE(drive.IsShown(*Notebook().Page(1)));
  EXPECT_EQ(drive.MemoLines(*form.Memo2), ExampleReadSheet());
  EXPECT_EQ(drive.MemoTextColor(*form.Memo2), vcl::clBlack);
  ASSERT_TRUE(drive.IsEnabled(*form.Edit7));

  drive.TypeText(*form.Edit7, "2A");
  // The typed answer alone does not enable Button1; the click on Button2 below has to come first.
  EXPECT_FALSE(drive.IsEnabled(*form.Button1));
  drive.Click(*form.Button2);
  EXPECT_EQ(drive.MemoLines(*form.Memo1), ExampleWriteSheet());
  EXPECT_TRUE(drive.IsEnabled(*form.Button1));
  EXPECT_TRUE(drive.IsEnabled(*form.SaveAs1));

  const std::filesystem::path path = TempDir() / "opcode.txt";
  // Armed before the click, because the save dialog can run its own modal loop and is then
  // answered from inside it.
  drive.ArmSaveDialog(path.string());
  drive.Click(*form.Button1);
  const std::optional<SaveDialogSeen> dialog = drive.TakeSaveDialog();
  ASSERT_TRUE(dialog.has_value());
  EXPECT_EQ(dialog->Title, "Сохранить OpCode");
  EXPECT_EQ(dialog->SuggestedName, "opcode.txt");
  EXPECT_EQ(dialog->Filters, (std::vector<FileFilter>{{"Text", "*.txt"}, {"Все файлы", "*.*"}}));
  EXPECT_EQ(dialog->SelectedFilter, 0);
  EXPECT_EQ(ReadFileBytes(path), ExpectedSheetFile(ExampleWriteSheet()));
}

}  // namespace
}  // namespace uitest
