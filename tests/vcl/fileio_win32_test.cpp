// vcl::ReplaceFileContents where only Windows can show it: attributes, the read-only bit, a file
// held open by another program, and the system's own error texts. Names (Cyrillic, emoji, a
// 255-character name past 260 characters of path) and replacing are in fileio_test.cpp.
#include <windows.h>

#include <string>

#include "tests/vcl/fileio_test_support.h"

namespace {

using namespace fileio_test;

using Win32FileIoTest = FileIoTest;

DWORD AttributesOf(const fs::path& path) {
  return GetFileAttributesW(path.c_str());
}

TEST_F(Win32FileIoTest, KeepsTheEarlierFilesAttributes) {
  const fs::path file = dir_ / "opcode.txt";
  WriteFile(file, "earlier\r\n");
  ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
  vcl::ReplaceFileContents(Utf8(file), "new\r\n");
  EXPECT_EQ(ReadFile(file), "new\r\n");
  EXPECT_NE(AttributesOf(file) & FILE_ATTRIBUTE_HIDDEN, 0u);
  EXPECT_EQ(Listing(dir_), Names{"opcode.txt"});
}

TEST_F(Win32FileIoTest, RefusesAReadOnlyFileAndOneHeldOpenWithoutSharing) {
  const fs::path readOnly = dir_ / "read-only.txt";
  const fs::path held = dir_ / "held.txt";
  WriteFile(readOnly, "earlier\r\n");
  WriteFile(held, "earlier\r\n");
  ASSERT_TRUE(SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
  // Held open by this test as another program would: reading, and sharing nothing.
  const HANDLE handle = CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);

  EXPECT_EQ(
      SaveError<vcl::EFCreateError>(Utf8(readOnly)),
      "Cannot create file \"" + Utf8(readOnly) + "\". " + SystemErrorText(ERROR_ACCESS_DENIED));
  EXPECT_EQ(
      SaveError<vcl::EFCreateError>(Utf8(held)),
      "Cannot create file \"" + Utf8(held) + "\". " + SystemErrorText(ERROR_SHARING_VIOLATION));
  CloseHandle(handle);

  // Both as they were, and no temporary file beside them.
  EXPECT_EQ(ReadFile(readOnly), "earlier\r\n");
  EXPECT_EQ(ReadFile(held), "earlier\r\n");
  EXPECT_EQ(Listing(dir_), (Names{"held.txt", "read-only.txt"}));
  SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);  // so that the folder can go
}

TEST_F(Win32FileIoTest, FailedReplaceLeavesNoTemporaryFile) {
  // Held open by a program that lets others write but not delete: the target opens for writing,
  // but the new content cannot take its place.
  const fs::path file = dir_ / "opcode.txt";
  WriteFile(file, "earlier\r\n");
  const HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  const std::string message = SaveError<vcl::EFCreateError>(Utf8(file));
  CloseHandle(handle);
  EXPECT_EQ(message.rfind("Cannot create file \"" + Utf8(file) + "\". ", 0), 0u) << message;
  EXPECT_EQ(ReadFile(file), "earlier\r\n");
  EXPECT_EQ(Listing(dir_), Names{"opcode.txt"});
}

}  // namespace
