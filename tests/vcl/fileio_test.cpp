// vcl::ReplaceFileContents on every platform: the bytes written, replacing, names, and the
// error's full path; vcl::SplitAtExistingFolder, where the save dialog opens.
#include <string>

#include "tests/vcl/fileio_test_support.h"

namespace {

using namespace fileio_test;

// One path is used for all four passes, so the first save creates the file and each later one
// replaces what the pass before left: 9 bytes, then 0, 3 and 100000.
TEST_F(FileIoTest, WritesExactlyTheBytesAndReplacesTheEarlierFile) {
  // Created, then replaced by shorter and longer content: nothing translated, added or left over.
  const std::string contents[] = {std::string("a\r\nb\n\0\xFF\x1A\r", 9), "", "x\r\n",
                                  std::string(100000, '\xC0')};
  // The first content needs its explicit length of 9: built from the literal alone, the string
  // would end at the NUL after five bytes.
  const fs::path file = dir_ / "opcode.txt";
  for (const std::string& bytes : contents) {
    vcl::ReplaceFileContents(Utf8(file), bytes);
    EXPECT_EQ(ReadFile(file), bytes);
    // A temporary file left beside the target would show up here as a second name.
    EXPECT_EQ(Listing(dir_), Names{"opcode.txt"});
  }
}

TEST_F(FileIoTest, NamesAreUsedAsGiven) {
  // No extension added; Cyrillic and emoji reach the file system as themselves; a name of 255
  // characters in a folder deep enough that the whole path is past 260 characters.
  const fs::path deep = dir_ / std::string(80, 'd') / std::string(80, 'e');
  // The folders must exist before the save, which fails on a missing folder rather than creating
  // it.
  fs::create_directories(deep);
  const std::string longName(255, 'n');
  const std::string names[] = {"opcode", "sheet.dat", ".hidden", "Опкод.txt", "🐢 черепаха"};
  for (const std::string& name : names) {
    // Each file holds its own name, so content that went to the wrong file would be noticed.
    vcl::ReplaceFileContents(Path(FromUtf8(name)), name);
    EXPECT_EQ(ReadFile(dir_ / FromUtf8(name)), name);
  }
  vcl::ReplaceFileContents(Utf8(deep / longName), "long");
  // Listing sorts by byte value and does not descend: '.' comes before the Latin letters, then the
  // Cyrillic lead byte 0xD0, then the emoji's 0xF0.
  EXPECT_EQ(Listing(dir_), (Names{".hidden", std::string(80, 'd'), "opcode", "sheet.dat",
                                  "Опкод.txt", "🐢 черепаха"}));
  EXPECT_EQ(Listing(deep), Names{longName});
  // Guards the test itself: 80 + 80 + 255 characters already exceed 260, whatever the temporary
  // folder's length.
  EXPECT_GT(Utf8(deep / longName).size(), 260u);
  EXPECT_EQ(ReadFile(deep / longName), "long");
}

TEST_F(FileIoTest, CreateErrorGivesTheFullNormalisedPathAndWritesNothing) {
#ifdef _WIN32
  // Windows words its errors in the user's language, so the expected text is asked of the system.
  const std::string reason = SystemErrorText(ERROR_PATH_NOT_FOUND);
#else
  const std::string reason = "No such file or directory";
#endif
  WriteFile(dir_ / "earlier.txt", "earlier");
  // Relative names resolve against the current folder; TearDown goes back to the old one before
  // removing this one.
  fs::current_path(dir_);
  // Both spellings must give the same message, with "." and "missing/.." folded away.
  for (const std::string relative : {"missing/opcode.txt", "./missing/../missing/opcode.txt"}) {
    EXPECT_EQ(SaveError<vcl::EFCreateError>(relative),
              "Cannot create file \"" + Path(fs::path("missing") / "opcode.txt") + "\". " + reason);
  }
  EXPECT_EQ(Listing(dir_), Names{"earlier.txt"});
  EXPECT_EQ(ReadFile(dir_ / "earlier.txt"), "earlier");
}

TEST_F(FileIoTest, SuggestedPathSplitsOnlyAtAFolderThatExists) {
  fs::create_directory(dir_ / FromUtf8("Папка"));
  // An existing file is not a folder, so a path that runs through plain.txt must stay whole in
  // Name.
  WriteFile(dir_ / "plain.txt", "");
  const std::string folder = Path(FromUtf8("Папка"));
  const std::string separator = Utf8(fs::path("/").make_preferred());
#ifdef _WIN32
  const std::u8string forward = dir_.generic_u8string();  // C:/users/...
  const std::string generic(forward.begin(), forward.end());
#endif
  struct Case {
    std::string path;
    vcl::TFolderAndName expected;
  };
  // On a split the separators between folder and name are dropped, even doubled ones, but a root
  // keeps its own: "/opcode.txt" gives "/" and "opcode.txt". With nothing after the last separator
  // there is no split.
  const Case cases[] = {
      {folder + separator + "опкод.txt", {folder, "опкод.txt"}},
      {folder + separator + separator + "opcode.txt", {folder, "opcode.txt"}},
      {"opcode.txt", {"", "opcode.txt"}},
      {"Папка" + separator + "opcode.txt", {"", "Папка" + separator + "opcode.txt"}},
      {Path("gone") + separator + "opcode.txt", {"", Path("gone") + separator + "opcode.txt"}},
      {Path("plain.txt") + separator + "opcode.txt",
       {"", Path("plain.txt") + separator + "opcode.txt"}},
      {folder + separator, {"", folder + separator}},
      {"", {"", ""}},
#ifdef _WIN32
      {Utf8(dir_.root_path()) + "opcode.txt", {Utf8(dir_.root_path()), "opcode.txt"}},
      {generic + "/Папка/opcode.txt", {generic + "/Папка", "opcode.txt"}},
#else
      {"/opcode.txt", {"/", "opcode.txt"}},
#endif
  };
  for (const Case& c : cases) {
    const vcl::TFolderAndName split = vcl::SplitAtExistingFolder(c.path);
    EXPECT_EQ(split.Folder, c.expected.Folder) << c.path;
    EXPECT_EQ(split.Name, c.expected.Name) << c.path;
  }
}

TEST(ReservedDeviceName, FollowsWindowsRules) {
  // Before the first dot or colon, less the spaces there and the dots and spaces at the end.
  const char* reserved[] = {"CON",      "prn",   "Aux.txt",   "nul.tar.gz", "COM1",
                            "com9.log", "LPT1",  "lpt5 .txt", "nul:stream", "CON.",
                            "con . ",   "aux  ", "Lpt9."};
  // Near misses: only the digits 1 to 9 count after COM or LPT, ".nul" has nothing before its
  // first dot, and the space inside "co n" is not trimmed.
  const char* plain[] = {"COM0", "COM10", "LPT", "console.txt", "nul_x", "xnul",      "auxiliary",
                         "",     ".",     "..",  ".nul",        "co n",  "opcode.txt"};
  for (const char* name : reserved) EXPECT_TRUE(vcl::detail::IsReservedDeviceName(name)) << name;
  for (const char* name : plain) EXPECT_FALSE(vcl::detail::IsReservedDeviceName(name)) << name;
}

}  // namespace
