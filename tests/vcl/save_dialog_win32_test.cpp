// The Windows save dialog's own rules: where a name typed into it leads, and the error a
// failed dialog raises.
#include <gtest/gtest.h>

#include <cderr.h>

#include <string>

#include "vcl/sysutils.h"
#include "vcl/win32/save_dialog.h"

namespace {

TEST(DialogChoicePath, FollowsWindowsRulesForWhatWasTyped) {
  struct Case {
    std::string folder, typed, defaultExt, expected;
  };
  // The Cyrillic part makes the joined paths carry characters outside ASCII, which must come
  // through unchanged.
  const std::string folder = "C:\\Users\\Иван";
  const Case cases[] = {
      {folder, "opcode.txt", "", folder + "\\opcode.txt"},
      {"C:\\", "opcode.txt", "", "C:\\opcode.txt"},
      {folder, "\"name with spaces.txt\"", "", folder + "\\name with spaces.txt"},
      {folder, "sub\\..\\opcode", "", folder + "\\sub\\..\\opcode"},
      {folder, "D:\\other\\opcode.txt", "", "D:\\other\\opcode.txt"},
      {folder, "D:/other/opcode.txt", "", "D:/other/opcode.txt"},
      {folder, "\\\\server\\share\\opcode.txt", "", "\\\\server\\share\\opcode.txt"},
      {folder, "\\top\\opcode.txt", "", "C:\\top\\opcode.txt"},
      {"\\\\server\\share", "opcode.txt", "", "\\\\server\\share\\opcode.txt"},
      {folder, "opcode", "txt", folder + "\\opcode.txt"},
      {folder, "opcode.dat", "txt", folder + "\\opcode.dat"},
      {folder, "dir.d\\opcode", "txt", folder + "\\dir.d\\opcode.txt"},
      {folder, std::string(255, 'n'), "", folder + "\\" + std::string(255, 'n')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vcl::win32::DialogChoicePath(c.folder, c.typed, c.defaultExt), c.expected)
        << c.folder << " + " << c.typed << " + " << c.defaultExt;
  }
}

// The dialog's error code in at least four hexadecimal digits, as the system's headers write
// them, and what it means where known.
TEST(ThrowSaveDialogError, NamesTheCodeAndWhatItMeans) {
  // Four digits are a minimum width: 9 is padded to 0x0009, while 0x12345 keeps its five. Codes
  // without a text of their own, 0 among them, share the general one.
  const struct {
    unsigned long code;
    const char* message;
  } cases[] = {
      {FNERR_INVALIDFILENAME, "The save dialog failed (error 0x3002): the file name is not valid."},
      {FNERR_BUFFERTOOSMALL, "The save dialog failed (error 0x3003): the file name is too long."},
      {CDERR_DIALOGFAILURE,
       "The save dialog failed (error 0xFFFF): the dialog could not be shown."},
      {CDERR_MEMALLOCFAILURE,
       "The save dialog failed (error 0x0009): the dialog could not be shown."},
      {0, "The save dialog failed (error 0x0000): the dialog could not be shown."},
      {0x12345, "The save dialog failed (error 0x12345): the dialog could not be shown."},
  };
  for (const auto& c : cases) {
    try {
      vcl::win32::ThrowSaveDialogError(c.code);
      // Reached only if the call returns; without it a silent return would pass, since the check
      // sits in the handler.
      ADD_FAILURE() << "nothing raised for " << c.code;
    } catch (const vcl::Exception& error) {
      EXPECT_EQ(error.Message(), c.message);
    }
  }
}

}  // namespace
