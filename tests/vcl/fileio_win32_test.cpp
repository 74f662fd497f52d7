// vcl::ReplaceFileContents where only Windows can show it: attributes and creation time, the
// read-only bit, a file held open by another program for good or for a moment, symbolic links,
// device paths, and the system's own error texts. Names (Cyrillic, emoji, a 255-character name
// past 260 characters of path) and replacing are in fileio_test.cpp.
#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/vcl/fileio_test_support.h"
#include "vcl/win32/file_calls.h"
#include "vcl/win32/wide.h"

namespace {

using namespace fileio_test;

using Win32FileIoTest = FileIoTest;

DWORD AttributesOf(const fs::path& path) {
  return GetFileAttributesW(path.c_str());
}

// The file's creation time as a count of 100 ns steps, or 0 when it cannot be read.
ULONGLONG CreationTimeOf(const fs::path& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  return (ULONGLONG{data.ftCreationTime.dwHighDateTime} << 32) | data.ftCreationTime.dwLowDateTime;
}

bool SetCreationTime(const fs::path& path, ULONGLONG time) {
  const HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const FILETIME created{static_cast<DWORD>(time), static_cast<DWORD>(time >> 32)};
  const bool set = SetFileTime(file, &created, nullptr, nullptr) != 0;
  CloseHandle(file);
  return set && CreationTimeOf(path) == time;
}

// Holds a file open as another program would: reading, and sharing nothing.
HANDLE HoldWithoutSharing(const fs::path& path) {
  return CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

// Records the save's retries on a busy file while it lives; `onRetry` runs at each.
class BusyRetries {
 public:
  explicit BusyRetries(std::function<void(int)> onRetry = {}) {
    vcl::detail::SetBusyRetryObserver([this, onRetry](int retry) {
      seen.push_back(retry);
      if (onRetry) onRetry(retry);
    });
  }
  BusyRetries(const BusyRetries&) = delete;
  BusyRetries& operator=(const BusyRetries&) = delete;
  ~BusyRetries() { vcl::detail::SetBusyRetryObserver({}); }
  std::vector<int> seen;
};

TEST_F(Win32FileIoTest, KeepsTheEarlierFilesAttributesAndCreationTime) {
  const fs::path file = dir_ / "opcode.txt";
  WriteFile(file, "earlier\r\n");
  const DWORD attributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
  ASSERT_TRUE(SetFileAttributesW(file.c_str(), attributes));
  vcl::ReplaceFileContents(Utf8(file), "new\r\n");
  EXPECT_EQ(ReadFile(file), "new\r\n");
  EXPECT_EQ(AttributesOf(file) & attributes, attributes);
  EXPECT_EQ(Listing(dir_), Names{"opcode.txt"});

  // 1 January 2001, far from the moment the new content is written.
  constexpr ULONGLONG kCreated = 126227808000000000ULL;
  if (!SetCreationTime(file, kCreated)) {
    GTEST_SKIP() << "this file system does not keep a creation time that is set";
  }
  vcl::ReplaceFileContents(Utf8(file), "newer\r\n");
  EXPECT_EQ(ReadFile(file), "newer\r\n");
  EXPECT_EQ(CreationTimeOf(file), kCreated);
}

TEST_F(Win32FileIoTest, FileHeldForAMomentIsSavedOnceItIsReleased) {
  // A scanner opens the file just written and lets it go: released when the save first waits,
  // the file is replaced, whether it was held before the save opened it or when the new content
  // takes its place.
  for (const bool allowWriting : {false, true}) {
    const fs::path file = dir_ / "opcode.txt";
    WriteFile(file, "earlier\r\n");
    const DWORD sharing = allowWriting ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0;
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    BusyRetries retries([&](int) {
      if (handle != INVALID_HANDLE_VALUE) CloseHandle(std::exchange(handle, INVALID_HANDLE_VALUE));
    });
    vcl::ReplaceFileContents(Utf8(file), "new\r\n");
    EXPECT_EQ(retries.seen, std::vector<int>{1}) << allowWriting;
    EXPECT_EQ(handle, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ReadFile(file), "new\r\n");
    EXPECT_EQ(Listing(dir_), Names{"opcode.txt"});
  }
}

TEST_F(Win32FileIoTest, SymbolicLinkIsReplacedThrough) {
  // As on POSIX: the link stays a link, the file it points to gets the content, a dangling
  // link's target is created, and no temporary file is left in either folder.
  const fs::path real = dir_ / "real";
  fs::create_directory(real);
  WriteFile(real / "target.txt", "earlier\r\n");
  ASSERT_TRUE(SetFileAttributesW((real / "target.txt").c_str(), FILE_ATTRIBUTE_HIDDEN));
  const auto link = [&](const fs::path& name, const fs::path& target) {
    return CreateSymbolicLinkW((dir_ / name).c_str(), target.c_str(),
                               SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) != 0 &&
           (AttributesOf(dir_ / name) & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
           AttributesOf(dir_ / name) != INVALID_FILE_ATTRIBUTES;
  };
  if (!link("absolute", real / "target.txt")) {
    GTEST_SKIP() << "symbolic links cannot be made here (Wine does not make them; Windows needs "
                    "developer mode or the right to create them)";
  }
  ASSERT_TRUE(link("relative", fs::path("real") / "target.txt"));
  ASSERT_TRUE(link("chain", "relative"));
  ASSERT_TRUE(link("dangling", fs::path("real") / "created.txt"));
  for (const char* name : {"absolute", "relative", "chain"}) {
    vcl::ReplaceFileContents(Path(name), name);
    EXPECT_NE(AttributesOf(dir_ / name) & FILE_ATTRIBUTE_REPARSE_POINT, 0u) << name;
    EXPECT_EQ(ReadFile(real / "target.txt"), name);
  }
  EXPECT_NE(AttributesOf(real / "target.txt") & FILE_ATTRIBUTE_HIDDEN, 0u);
  vcl::ReplaceFileContents(Path("dangling"), "new");
  EXPECT_NE(AttributesOf(dir_ / "dangling") & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
  EXPECT_EQ(ReadFile(real / "created.txt"), "new");
  EXPECT_EQ(Listing(dir_), (Names{"absolute", "chain", "dangling", "real", "relative"}));
  EXPECT_EQ(Listing(real), (Names{"created.txt", "target.txt"}));
}

// Under Wine, a symbolic link of the Unix file system at `link` to `target` (relative to the
// link's folder), made by the host's ln; false elsewhere or when it cannot be made.
bool MakeUnixLink(const fs::path& link, const std::string& target) {
  using UnixName = char* (*)(const wchar_t*);
  const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (unixName == nullptr) return false;
  char* unixLink = unixName(link.c_str());
  if (unixLink == nullptr) return false;
  std::wstring command = vcl::win32::Widen("ln -s \"" + target + "\" \"" + unixLink + "\"");
  HeapFree(GetProcessHeap(), 0, unixLink);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(L"Z:\\bin\\ln", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return false;
  }
  // The host's program reports no end to Wine: its link is waited for, 10 s at the most.
  for (int i = 0; i < 500 && GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) {
    Sleep(20);
  }
  return GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST_F(Win32FileIoTest, UnixLinkUnderWineIsReplacedThrough) {
  // Wine shows the link as the file it points to: the content goes to that file, the link stays
  // (and the file is not lost, as a replace of the link itself would lose it).
  const fs::path real = dir_ / "real";
  fs::create_directory(real);
  WriteFile(real / "target.txt", "earlier\r\n");
  if (!MakeUnixLink(dir_ / "link", "real/target.txt")) {
    GTEST_SKIP() << "no Unix symbolic link can be made here (not under Wine)";
  }
  vcl::ReplaceFileContents(Utf8(dir_ / "link"), "new\r\n");
  EXPECT_EQ(ReadFile(real / "target.txt"), "new\r\n");
  WriteFile(real / "target.txt", "direct\r\n");
  EXPECT_EQ(ReadFile(dir_ / "link"), "direct\r\n") << "the link stays a link";
  EXPECT_EQ(Listing(dir_), (Names{"link", "real"}));
  EXPECT_EQ(Listing(real), Names{"target.txt"});
}

TEST_F(Win32FileIoTest, DevicePathsAreWrittenInPlace) {
  // The null device by its own name: written as a plain overwrite would, nothing created beside
  // it. A device that is not there is named in the error as given.
  EXPECT_EQ(SaveError<vcl::EFCreateError>("\\\\.\\nul"), "no error");
  EXPECT_EQ(Listing(dir_), Names{});
  const std::string missing = "\\\\.\\zelvane-no-such-device";
  EXPECT_EQ(SaveError<vcl::EFCreateError>(missing),
            "Cannot create file \"" + missing + "\". " + SystemErrorText(ERROR_FILE_NOT_FOUND));
  // \\.\C:\... is a file on a drive, replaced as any other.
  const std::string onDrive = "\\\\.\\" + Path("opcode.txt");
  vcl::ReplaceFileContents(onDrive, "first");
  vcl::ReplaceFileContents(onDrive, "second");
  EXPECT_EQ(ReadFile(dir_ / "opcode.txt"), "second");
  EXPECT_EQ(Listing(dir_), Names{"opcode.txt"});
}

TEST_F(Win32FileIoTest, RefusesAReadOnlyFileAndOneHeldOpenWithoutSharing) {
  const fs::path readOnly = dir_ / "read-only.txt";
  const fs::path held = dir_ / "held.txt";
  WriteFile(readOnly, "earlier\r\n");
  WriteFile(held, "earlier\r\n");
  ASSERT_TRUE(SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
  const HANDLE handle = HoldWithoutSharing(held);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);

  BusyRetries retries;
  EXPECT_EQ(
      SaveError<vcl::EFCreateError>(Utf8(readOnly)),
      "Cannot create file \"" + Utf8(readOnly) + "\". " + SystemErrorText(ERROR_ACCESS_DENIED));
  EXPECT_EQ(retries.seen, std::vector<int>{});  // the read-only bit is not a passing state
  // Held for good: tried again a bounded number of times, then the sharing violation.
  EXPECT_EQ(
      SaveError<vcl::EFCreateError>(Utf8(held)),
      "Cannot create file \"" + Utf8(held) + "\". " + SystemErrorText(ERROR_SHARING_VIOLATION));
  EXPECT_EQ(retries.seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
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

TEST_F(Win32FileIoTest, NameWithALoneSurrogateIsKept) {
  // NTFS takes any UTF-16 units in a name; the program's UTF-8 path carries the lone surrogate
  // in its three-byte form.
  const std::wstring name{L'a', static_cast<wchar_t>(0xD800), L'b', L'.', L't', L'x', L't'};
  const HANDLE probe = CreateFileW((dir_ / name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe != INVALID_HANDLE_VALUE) CloseHandle(probe);
  const bool kept = WideListing(dir_) == std::vector<std::wstring>{name};
  DeleteFileW((dir_ / name).c_str());
  for (const std::wstring& left : WideListing(dir_)) DeleteFileW((dir_ / left).c_str());
  if (!kept) GTEST_SKIP() << "this file system does not keep a lone surrogate in a name";

  const std::string path = Utf8(dir_) +
                           "\\a\xED\xA0\x80"
                           "b.txt";
  vcl::ReplaceFileContents(path, "first");
  vcl::ReplaceFileContents(path, "second");
  EXPECT_EQ(WideListing(dir_), std::vector<std::wstring>{name});
  EXPECT_EQ(ReadFile(dir_ / name), "second");
  DeleteFileW((dir_ / name).c_str());
}

TEST_F(Win32FileIoTest, ReservedDeviceNamesAreRefused) {
  // A device's name chosen as a file in a folder would send the content to the device (the
  // null device here: the serial and printer ones reach the host's ports under Wine, so only
  // the rule sees those, in fileio_test.cpp). The error names the file as chosen.
  for (const char* name : {"nul", "NUL.txt", "Nul.tar.gz", "nul .txt", "nul.txt. ", "nul:x"}) {
    EXPECT_EQ(SaveError<vcl::EFCreateError>(Path(name)),
              "Cannot create file \"" + Path(name) + "\". " +
                  std::string(vcl::detail::kReservedNameDescription))
        << name;
  }
  fs::current_path(dir_);
  EXPECT_EQ(SaveError<vcl::EFCreateError>("nul.txt"),
            "Cannot create file \"" + Path("nul.txt") + "\". " +
                std::string(vcl::detail::kReservedNameDescription));
  EXPECT_EQ(Listing(dir_), Names{});
}

// The system's description of `code` as a save's error gives it.
std::string Reason(DWORD code) {
  const std::string text = SystemErrorText(code);
  return text.empty() ? "Error " + std::to_string(code) : text;
}

// Replaces the system calls by which the new content takes the file's place while it lives.
class InjectedCalls {
 public:
  InjectedCalls() = default;
  InjectedCalls(const InjectedCalls&) = delete;
  InjectedCalls& operator=(const InjectedCalls&) = delete;
  ~InjectedCalls() { vcl::win32::Calls() = {}; }
};

// What the injected calls do: ReplaceFileW fails once with `replaceError`, leaving the files as
// its documentation says, and then MoveFileExW fails `moveFailures` times with
// ERROR_ACCESS_DENIED.
DWORD gReplaceError = 0;
int gMoveFailures = 0;

BOOL WINAPI FailingReplace(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags,
                           LPVOID exclude, LPVOID reserved) {
  const DWORD error = std::exchange(gReplaceError, 0);
  const std::wstring chosen = std::wstring(replaced) + L".chosen-by-the-system";
  bool left = true;
  switch (error) {
    case 0:
      return ReplaceFileW(replaced, replacement, backup, flags, exclude, reserved);
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
      // With a backup name both files keep their names; without, the replaced file is gone.
      if (backup == nullptr) left = DeleteFileW(replaced) != 0;
      break;
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
      // The replaced file is under the backup name, or one the system chose; the replacement
      // under its own.
      left = MoveFileExW(replaced, backup != nullptr ? backup : chosen.c_str(), 0) != 0;
      break;
    default:  // ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION: nothing moved
      break;
  }
  if (!left) ADD_FAILURE() << "the injected failure could not be staged";
  SetLastError(error);
  return FALSE;
}

BOOL WINAPI FailingMove(LPCWSTR from, LPCWSTR to, DWORD flags) {
  if (gMoveFailures > 0) {
    --gMoveFailures;
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return MoveFileExW(from, to, flags);
}

TEST_F(Win32FileIoTest, ReplaceThatFailsPartWayNeverLosesTheOnlyCopy) {
  // Each documented failure of ReplaceFileW, and a move after it that fails too: the name holds
  // the earlier or the new content, or, when nothing can be put back, the error names where
  // both are. Only a file held for a moment is waited for.
  struct Case {
    const char* name;
    DWORD replaceError;
    int moveFailures;
    const char* after;  // the content under the user's name; nullptr: none
    DWORD error;        // 0: saved
    std::vector<int> retries;
  };
  const Case cases[] = {
      {"replacement not moved",
       ERROR_UNABLE_TO_MOVE_REPLACEMENT,
       0,
       "earlier\r\n",
       ERROR_UNABLE_TO_MOVE_REPLACEMENT,
       {}},
      {"replacement not moved, earlier moved away",
       ERROR_UNABLE_TO_MOVE_REPLACEMENT_2,
       0,
       "new\r\n",
       0,
       {}},
      {"... and the new content cannot follow",
       ERROR_UNABLE_TO_MOVE_REPLACEMENT_2,
       1,
       "earlier\r\n",
       ERROR_UNABLE_TO_MOVE_REPLACEMENT_2,
       {}},
      {"... nor the earlier go back",
       ERROR_UNABLE_TO_MOVE_REPLACEMENT_2,
       2,
       nullptr,
       ERROR_UNABLE_TO_MOVE_REPLACEMENT_2,
       {}},
      {"access refused", ERROR_ACCESS_DENIED, 0, "earlier\r\n", ERROR_ACCESS_DENIED, {}},
      {"held for a moment", ERROR_SHARING_VIOLATION, 0, "new\r\n", 0, {1}},
  };
  const InjectedCalls injected;
  vcl::win32::Calls().ReplaceFile = &FailingReplace;
  vcl::win32::Calls().MoveFileEx = &FailingMove;
  const fs::path file = dir_ / "opcode.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& name : Listing(dir_)) fs::remove(dir_ / FromUtf8(name));
    WriteFile(file, "earlier\r\n");
    gReplaceError = c.replaceError;
    gMoveFailures = c.moveFailures;
    BusyRetries retries;
    const std::string message = SaveError<vcl::EFCreateError>(Utf8(file), "new\r\n");
    EXPECT_EQ(retries.seen, c.retries);

    // What is left beside the file, by content.
    std::string newAt, earlierAt;
    for (const std::string& name : Listing(dir_)) {
      if (name == "opcode.txt") continue;
      (ReadFile(dir_ / FromUtf8(name)) == "new\r\n" ? newAt : earlierAt) = Path(FromUtf8(name));
    }
    std::string expected = "no error";
    if (c.error != 0) {
      expected = "Cannot create file \"" + Utf8(file) + "\". " + Reason(c.error);
      if (!newAt.empty() || !earlierAt.empty()) {
        if (expected.back() != '.') expected += '.';
      }
      if (!newAt.empty()) expected += " The new content is in \"" + newAt + "\".";
      if (!earlierAt.empty()) expected += " The earlier content is in \"" + earlierAt + "\".";
    }
    EXPECT_EQ(message, expected);
    if (c.after != nullptr) {
      EXPECT_EQ(ReadFile(file), c.after);
      EXPECT_EQ(Listing(dir_), Names{"opcode.txt"});
    } else {
      EXPECT_FALSE(fs::exists(file));
      EXPECT_FALSE(newAt.empty());
      EXPECT_FALSE(earlierAt.empty());
    }
  }
}

}  // namespace
