// The Save command, shown twice (button "Сохранить OpCode" and menu item): greyed until a
// calculation succeeds, then writes what Memo1 holds through the save dialog.
#include <fstream>
#include <iterator>

#include "scenario.h"
#include "tests/vcl/fileio_test_support.h"
#include "vcl/sysutils.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "vcl/win32/wide.h"
#endif

namespace uitest {
namespace {

// The system's description of a path through a missing folder, as the error box shows it.
std::string MissingFolderText() {
#ifdef _WIN32
  wchar_t* text = nullptr;
  FormatMessageW(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER,
      nullptr, ERROR_PATH_NOT_FOUND, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring wide = text != nullptr ? text : L"";
  LocalFree(text);
  while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' ')) {
    wide.pop_back();
  }
  return vcl::WithClosingPeriod(vcl::win32::Narrow(wide));
#else
  return "No such file or directory.";
#endif
}

// The form of `path` that the file calls take past 260 characters on Windows.
std::filesystem::path LongForm(const std::filesystem::path& path) {
#ifdef _WIN32
  return std::filesystem::path(L"\\\\?\\" + path.wstring());
#else
  return path;
#endif
}

class SaveCommand : public FormTest {
 protected:
  // Saves through the button, accepting the dialog with `path`.
  std::optional<SaveDialogSeen> SaveWithButton(const std::filesystem::path& path) {
    Drive().ArmSaveDialog(path.string());
    Drive().Click(*Form().Button1);
    return Drive().TakeSaveDialog();
  }
};

TEST_F(SaveCommand, MenuAndButtonSaveMemo1AndASecondSaveReplacesTheFile) {
  TForm1& form = Form();
  Driver& drive = Drive();

  // Greyed at start: choosing the menu item opens no dialog.
  EXPECT_FALSE(drive.IsEnabled(*form.Button1));
  EXPECT_FALSE(drive.IsEnabled(*form.SaveAs1));
  drive.ArmSaveDialog(std::nullopt);
  drive.ChooseMenuItem(*form.MainMenu1, *form.SaveAs1);
  EXPECT_FALSE(drive.TakeSaveDialog().has_value());

  ASSERT_NO_FATAL_FAILURE(CalculateExample());
  const std::filesystem::path path = TempDir() / "sheet.txt";
  std::ofstream(path) << std::string(1000, 'z');

  // The menu item saves Memo1 from the page "Seem" as well, over the old file.
  drive.SwitchPage(Notebook(), 0);
  drive.ArmSaveDialog(path.string());
  drive.ChooseMenuItem(*form.MainMenu1, *form.SaveAs1);
  ASSERT_TRUE(drive.TakeSaveDialog().has_value());
  EXPECT_EQ(ReadFileBytes(path), ExpectedSheetFile(ExampleWriteSheet()));

  // Bit 7 cleared in ff: a different sheet, saved through the button under the same name.
  Retype(*form.Edit4, "7");
  Retype(*form.Edit5, "0");
  drive.SwitchPage(Notebook(), 1);
  Retype(*form.Edit7, "ff");
  drive.Click(*form.Button2);
  const Lines second = drive.MemoLines(*form.Memo1);
  ASSERT_EQ(second.size(), 20U);
  EXPECT_EQ(second[9], "Field 5 (D): \"127\" [OK]");
  EXPECT_EQ(second[18], "Field 5 (D): \"255\" [OK]");

  const std::optional<SaveDialogSeen> dialog = SaveWithButton(path);
  ASSERT_TRUE(dialog.has_value());
  // The dialog offers the name confirmed last time, in its folder.
  EXPECT_EQ(dialog->SuggestedName, "sheet.txt");
  EXPECT_EQ(std::filesystem::path(dialog->Directory), TempDir());
  EXPECT_EQ(ReadFileBytes(path), ExpectedSheetFile(second));
}

TEST_F(SaveCommand, CancelledDialogWritesNothing) {
  TForm1& form = Form();
  Driver& drive = Drive();
  ASSERT_NO_FATAL_FAILURE(CalculateExample());
  const std::filesystem::path path = TempDir() / "kept.txt";
  ASSERT_TRUE(SaveWithButton(path).has_value());
  const std::string saved = ReadFileBytes(path);

  // A new sheet, then both ways to save it cancelled in a dialog that offers the same file.
  Retype(*form.Edit7, "ff");
  drive.Click(*form.Button2);
  const Lines shown = drive.MemoLines(*form.Memo1);
  ASSERT_EQ(shown.size(), 20U);
  drive.ArmSaveDialog(std::nullopt);
  drive.Click(*form.Button1);
  ASSERT_TRUE(drive.TakeSaveDialog().has_value());
  drive.ArmSaveDialog(std::nullopt);
  drive.ChooseMenuItem(*form.MainMenu1, *form.SaveAs1);
  const std::optional<SaveDialogSeen> dialog = drive.TakeSaveDialog();
  ASSERT_TRUE(dialog.has_value());
  EXPECT_EQ(dialog->SuggestedName, "kept.txt");

  EXPECT_EQ(ReadFileBytes(path), saved);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(TempDir()),
                          std::filesystem::directory_iterator()),
            1);
  EXPECT_EQ(drive.MemoLines(*form.Memo1), shown);
  EXPECT_TRUE(drive.IsEnabled(*form.Button1));
  EXPECT_TRUE(drive.IsEnabled(*form.SaveAs1));
}

// The dialog suggests the full name confirmed last, even when writing it failed: accepting the
// suggestion tries that very path again, and nothing is written anywhere else.
TEST_F(SaveCommand, AcceptingTheSuggestionAfterAFailedSaveTriesTheSamePath) {
  Driver& drive = Drive();
  ASSERT_NO_FATAL_FAILURE(CalculateExample());
  const std::filesystem::path wanted = TempDir() / "wanted.txt";
  ASSERT_TRUE(SaveWithButton(wanted).has_value());
  ASSERT_EQ(ReadFileBytes(wanted), ExpectedSheetFile(ExampleWriteSheet()));
  // Marked, so that a second write of the same sheet here would show.
  std::ofstream(wanted, std::ios::binary | std::ios::trunc) << "earlier";

  const std::filesystem::path gone = TempDir() / "gone" / "wanted.txt";
  const std::string error = "Cannot create file \"" + gone.string() + "\". " + MissingFolderText();
  drive.ArmMessageBox();
  ASSERT_TRUE(SaveWithButton(gone).has_value());
  std::vector<MessageBoxSeen> seen = drive.TakeMessageBoxes();
  ASSERT_EQ(seen.size(), 1U);
  EXPECT_EQ(seen[0].Text, error);

  drive.ArmMessageBox();
  drive.ArmSaveDialogAcceptingSuggestion();
  drive.Click(*Form().Button1);
  ASSERT_TRUE(drive.TakeSaveDialog().has_value());
  seen = drive.TakeMessageBoxes();
  ASSERT_EQ(seen.size(), 1U);
  EXPECT_EQ(seen[0].Text, error);

  EXPECT_EQ(ReadFileBytes(wanted), "earlier");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(TempDir()),
                          std::filesystem::directory_iterator()),
            1);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "wanted.txt"));
}

#ifdef _WIN32
// A reserved device name typed into the dialog (the null device's: the serial and printer
// ones reach the host's ports under Wine) is refused with a box that names the file; nothing is
// written and the next save works.
TEST_F(SaveCommand, ReservedDeviceNameChosenInTheDialogIsRefused) {
  Driver& drive = Drive();
  ASSERT_NO_FATAL_FAILURE(CalculateExample());
  for (const char* name : {"nul.txt", "NUL"}) {
    const std::filesystem::path chosen = TempDir() / name;
    drive.ArmMessageBox();
    ASSERT_TRUE(SaveWithButton(chosen).has_value()) << name;
    const std::vector<MessageBoxSeen> seen = drive.TakeMessageBoxes();
    ASSERT_EQ(seen.size(), 1U) << name;
    EXPECT_EQ(seen[0].Text, "Cannot create file \"" + chosen.string() +
                                "\". The name is reserved for a device by Windows.");
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(TempDir()),
                          std::filesystem::directory_iterator()),
            0);
  const std::filesystem::path good = TempDir() / "good.txt";
  drive.ArmMessageBox();
  ASSERT_TRUE(SaveWithButton(good).has_value());
  EXPECT_TRUE(drive.TakeMessageBoxes().empty());
  EXPECT_EQ(ReadFileBytes(good), ExpectedSheetFile(ExampleWriteSheet()));
}
#endif

// Names at the file system's limits, typed into the dialog: a name of 255 characters (a path
// past 260) and a path of 345 characters through folders that exist. Each is written, no error
// is shown, and the window goes on: a plain save by the menu afterwards works as ever.
TEST_F(SaveCommand, LongNamesAndPathsSaveThroughTheDialog) {
  TForm1& form = Form();
  Driver& drive = Drive();
  ASSERT_NO_FATAL_FAILURE(CalculateExample());
  const std::string expected = ExpectedSheetFile(ExampleWriteSheet());
  const std::filesystem::path top = TempDir() / std::string(100, 'd');
  const std::filesystem::path deep = top / std::string(100, 'e');
  std::filesystem::create_directories(LongForm(deep));
  const std::size_t room = 345 - deep.string().size() - 1;
  ASSERT_GT(room, 5U);
  ASSERT_LE(room, 255U);
  const std::filesystem::path longName = TempDir() / std::string(255, 'n');
  const std::filesystem::path longPath = deep / (std::string(room - 4, 'p') + ".txt");
  ASSERT_EQ(longPath.string().size(), 345U);

  drive.ArmMessageBox();
  for (const std::filesystem::path& path : {longName, longPath}) {
    ASSERT_TRUE(SaveWithButton(path).has_value()) << path.string().size();
    EXPECT_EQ(ReadFileBytes(LongForm(path)), expected) << path.string().size();
  }
  EXPECT_TRUE(drive.TakeMessageBoxes().empty());

  const std::filesystem::path after = TempDir() / "after.txt";
  drive.ArmSaveDialog(after.string());
  drive.ChooseMenuItem(*form.MainMenu1, *form.SaveAs1);
  ASSERT_TRUE(drive.TakeSaveDialog().has_value());
  EXPECT_EQ(ReadFileBytes(after), expected);
  std::filesystem::remove_all(LongForm(top));
  std::filesystem::remove(LongForm(longName));
}

#ifdef _WIN32
// A name with a lone surrogate (NTFS takes one) is saved under that very name.
TEST_F(SaveCommand, NameWithALoneSurrogateIsSavedAsChosen) {
  Driver& drive = Drive();
  const std::wstring name{L'a', static_cast<wchar_t>(0xDC00), L'b', L'.', L't', L'x', L't'};
  const std::filesystem::path wide = TempDir() / name;
  const HANDLE probe = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe != INVALID_HANDLE_VALUE) CloseHandle(probe);
  const bool kept = fileio_test::WideListing(TempDir()) == std::vector<std::wstring>{name};
  for (const std::wstring& left : fileio_test::WideListing(TempDir()))
    DeleteFileW((TempDir() / left).c_str());
  if (!kept) GTEST_SKIP() << "this file system does not keep a lone surrogate in a name";

  ASSERT_NO_FATAL_FAILURE(CalculateExample());
  drive.ArmMessageBox();
  drive.ArmSaveDialog(TempDir().string() +
                      "\\a\xED\xB0\x80"
                      "b.txt");
  drive.Click(*Form().Button1);
  ASSERT_TRUE(drive.TakeSaveDialog().has_value());
  EXPECT_TRUE(drive.TakeMessageBoxes().empty());
  EXPECT_EQ(fileio_test::WideListing(TempDir()), std::vector<std::wstring>{name});
  EXPECT_EQ(ReadFileBytes(wide), ExpectedSheetFile(ExampleWriteSheet()));
  DeleteFileW(wide.c_str());
}

// The command shows one kind of dialog, whether the suggested folder exists or is gone.
TEST_F(SaveCommand, TheDialogIsTheSameWhetherTheSuggestedFolderExistsOrNot) {
  Driver& drive = Drive();
  ASSERT_NO_FATAL_FAILURE(CalculateExample());
  const std::filesystem::path folder = TempDir() / "folder";
  std::filesystem::create_directory(folder);
  drive.ArmMessageBox();
  ASSERT_TRUE(SaveWithButton(folder / "first.txt").has_value());
  drive.ArmSaveDialog(std::nullopt);
  drive.Click(*Form().Button1);
  const std::optional<SaveDialogSeen> existing = drive.TakeSaveDialog();
  ASSERT_TRUE(existing.has_value());
  EXPECT_EQ(existing->SuggestedName, "first.txt");

  std::filesystem::remove_all(folder);
  drive.ArmSaveDialog(std::nullopt);
  drive.Click(*Form().Button1);
  const std::optional<SaveDialogSeen> gone = drive.TakeSaveDialog();
  ASSERT_TRUE(gone.has_value());
  EXPECT_EQ(gone->SuggestedName, (folder / "first.txt").string());
  EXPECT_TRUE(drive.TakeMessageBoxes().empty());

  ASSERT_FALSE(existing->Parts.empty());
  EXPECT_EQ(gone->Parts, existing->Parts);
}
#endif

}  // namespace
}  // namespace uitest
