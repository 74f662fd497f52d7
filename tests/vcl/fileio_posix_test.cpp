// vcl::ReplaceFileContents where only POSIX can show it: permission bits and owners, an
// unprivileged user (a child process that drops root), a full disk (RLIMIT_FSIZE), symbolic
// links, pipes and devices.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "tests/vcl/fileio_test_support.h"

namespace {

using namespace fileio_test;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNobodyGroup = 65534;

struct stat StatOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

mode_t ModeOf(const fs::path& path) {
  return StatOf(path).st_mode & 07777;
}

// Runs `body` in a forked child and returns its exit code (128 + signal when killed).
int RunInChild(const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// In a child: gives up root for the user nobody, since root passes every permission bit.
bool DropRoot() {
  if (::geteuid() != 0) return true;
  return ::setgroups(0, nullptr) == 0 && ::setgid(kNobodyGroup) == 0 && ::setuid(kNobody) == 0;
}

// In a child: 0 when `actual` is `expected`, otherwise prints both and gives 1.
int Check(const std::string& actual, const std::string& expected) {
  if (actual == expected) return 0;
  std::fprintf(stderr, "got      %s\nexpected %s\n", actual.c_str(), expected.c_str());
  return 1;
}

// As the user nobody (100 when root could not be dropped): 0 when saving `bytes` to `path`
// raises no error, or the EFCreateError message `expected`.
int SaveAsNobody(const std::string& path, const std::string& expected = "no error") {
  return RunInChild([&] {
    if (!DropRoot()) return 100;
    return Check(SaveError<vcl::EFCreateError>(path, "new\r\n"), expected);
  });
}

using PosixFileIoTest = FileIoTest;

TEST_F(PosixFileIoTest, PermissionBitsAndOwner) {
  const mode_t oldMask = ::umask(027);
  const fs::path created = dir_ / "created.txt";
  vcl::ReplaceFileContents(Utf8(created), "x");
  ::umask(oldMask);
  EXPECT_EQ(ModeOf(created), 0640u) << "a new file follows the umask";

  const fs::path existing = dir_ / "existing.txt";
  WriteFile(existing, "earlier\r\n");
  ASSERT_EQ(::chmod(existing.c_str(), 02604), 0);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(existing.c_str(), kNobody, kNobodyGroup), 0);
  }
  vcl::ReplaceFileContents(Utf8(existing), "x");
  EXPECT_EQ(ReadFile(existing), "x");
  EXPECT_EQ(ModeOf(existing), 02604u) << "an existing file keeps its bits";
  if (::geteuid() == 0) {
    EXPECT_EQ(StatOf(existing).st_uid, kNobody) << "root keeps the earlier file's owner";
    EXPECT_EQ(StatOf(existing).st_gid, kNobodyGroup);
  }
  EXPECT_EQ(Listing(dir_), (Names{"created.txt", "existing.txt"}));
}

TEST_F(PosixFileIoTest, CreateErrorsGiveTheSystemsReason) {
  WriteFile(dir_ / "plain", "plain\r\n");
  fs::create_directory(dir_ / "folder");
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  struct Case {
    const char* path;  // in the test's folder
    const char* reason;
  };
  const Case cases[] = {
      {"plain/opcode.txt", "Not a directory"},
      {"folder", "Is a directory"},
      {"fifo", "No such device or address"},  // a pipe that nobody reads
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SaveError<vcl::EFCreateError>(Path(c.path)),
              "Cannot create file \"" + Path(c.path) + "\". " + c.reason);
  }
  EXPECT_EQ(Listing(dir_), (Names{"fifo", "folder", "plain"}));
  EXPECT_EQ(Listing(dir_ / "folder"), Names{});
  EXPECT_EQ(ReadFile(dir_ / "plain"), "plain\r\n");
}

TEST_F(PosixFileIoTest, UnprivilegedUserInAFolderClosedToWriting) {
  // The test's folder open to everybody; "locked" is root's, 0755, and holds a file of nobody's
  // (0644, with a hard link beside it) and one of root's. "sticky" is open to all but sticky
  // (01777) and holds root's file, writable by all.
  fs::permissions(dir_, fs::perms::all);
  const fs::path locked = dir_ / "locked";
  fs::create_directory(locked);
  fs::permissions(locked, static_cast<fs::perms>(0755));
  const fs::path mine = locked / "mine.txt";
  const fs::path theirs = locked / "theirs.txt";
  WriteFile(mine, "earlier mine, longer than the new content\r\n");
  WriteFile(theirs, "earlier theirs\r\n");
  ASSERT_EQ(::chmod(mine.c_str(), 0644), 0);
  ASSERT_EQ(::chmod(theirs.c_str(), 0644), 0);
  ASSERT_EQ(::chown(mine.c_str(), kNobody, kNobodyGroup), 0);
  fs::create_hard_link(mine, locked / "link.txt");
  const fs::path sticky = dir_ / "sticky";
  fs::create_directory(sticky);
  fs::permissions(sticky, static_cast<fs::perms>(01777));
  const fs::path shared = sticky / "shared.txt";
  WriteFile(shared, "earlier shared\r\n");
  ASSERT_EQ(::chmod(shared.c_str(), 0666), 0);

  // Refused: a new file, and root's file that nobody may write.
  const std::string refused[] = {Utf8(locked / "new.txt"), Utf8(theirs)};
  for (const std::string& path : refused) {
    EXPECT_EQ(SaveAsNobody(path, "Cannot create file \"" + path + "\". Permission denied"), 0)
        << path << " (100: could not drop root)";
  }
  EXPECT_EQ(ReadFile(theirs), "earlier theirs\r\n");

  // Written in place: the user's own file (the folder refuses the temporary file) and the file
  // in the sticky folder (the folder refuses the rename over another user's file).
  for (const fs::path& path : {mine, shared}) {
    const struct stat before = StatOf(path);
    EXPECT_EQ(SaveAsNobody(Utf8(path)), 0) << path << " (100: could not drop root)";
    EXPECT_EQ(ReadFile(path), "new\r\n");
    const struct stat after = StatOf(path);
    EXPECT_EQ(after.st_ino, before.st_ino) << path << ": the same file, written in place";
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_mode, before.st_mode);
  }
  EXPECT_EQ(ReadFile(locked / "link.txt"), "new\r\n") << "the hard link sees the new content";
  EXPECT_EQ(Listing(locked), (Names{"link.txt", "mine.txt", "theirs.txt"}));
  EXPECT_EQ(Listing(sticky), Names{"shared.txt"});
}

TEST_F(PosixFileIoTest, FullDiskRaisesWriteError) {
  // The atomic replace leaves the earlier file and no temporary file. Written in place (the
  // user's own file in a folder closed to the user), the file is left partly written.
  constexpr rlim_t kLimit = 100;  // bytes a process may write into one file
  const std::string bytes(kLimit + 1, 'n');
  fs::permissions(dir_, fs::perms::all);
  const fs::path locked = dir_ / "locked";
  fs::create_directory(locked);
  fs::permissions(locked, static_cast<fs::perms>(0755));
  const fs::path inPlace = locked / "mine.txt";
  WriteFile(inPlace, "earlier\r\n");
  ASSERT_EQ(::chown(inPlace.c_str(), kNobody, kNobodyGroup), 0);
  const fs::path atomic = dir_ / "opcode.txt";

  struct Case {
    const char* name;
    fs::path path;
    bool earlier;
    bool unprivileged;
    std::string after;  // the content afterwards; "-" for no file
  };
  const Case cases[] = {
      {"earlier file", atomic, true, false, "earlier\r\n"},
      {"no earlier file", atomic, false, false, "-"},
      {"in place", inPlace, true, true, std::string(kLimit, 'n')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.earlier) {
      WriteFile(c.path, "earlier\r\n");
    } else {
      fs::remove(c.path);
    }
    const int code = RunInChild([&] {
      if (c.unprivileged && !DropRoot()) return 100;
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{kLimit, kLimit};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 100;
      return Check(SaveError<vcl::EWriteError>(Utf8(c.path), bytes), "Stream write error");
    });
    EXPECT_EQ(code, 0);
    if (c.after == "-") {
      EXPECT_FALSE(fs::exists(c.path));
    } else {
      EXPECT_EQ(ReadFile(c.path), c.after);
    }
  }
  EXPECT_EQ(Listing(dir_), Names{"locked"});
  EXPECT_EQ(Listing(locked), Names{"mine.txt"});
}

TEST_F(PosixFileIoTest, SymbolicLinkIsReplacedThrough) {
  // The link stays a link; the file it points to gets the content, and a dangling link's target
  // is created. Temporary files go beside the target, so none is left in either folder.
  const fs::path real = dir_ / "real";
  fs::create_directory(real);
  WriteFile(real / "target.txt", "earlier\r\n");
  ASSERT_EQ(::chmod((real / "target.txt").c_str(), 0604), 0);
  fs::create_symlink(real / "target.txt", dir_ / "absolute");
  fs::create_symlink("real/target.txt", dir_ / "relative");
  fs::create_symlink("relative", dir_ / "chain");
  fs::create_symlink("real/created.txt", dir_ / "dangling");
  for (const char* link : {"absolute", "relative", "chain"}) {
    vcl::ReplaceFileContents(Path(link), link);
    EXPECT_TRUE(fs::is_symlink(dir_ / link)) << link;
    EXPECT_EQ(ReadFile(real / "target.txt"), link);
  }
  EXPECT_EQ(ModeOf(real / "target.txt"), 0604u);
  vcl::ReplaceFileContents(Path("dangling"), "new");
  EXPECT_TRUE(fs::is_symlink(dir_ / "dangling"));
  EXPECT_EQ(ReadFile(real / "created.txt"), "new");
  EXPECT_EQ(Listing(dir_), (Names{"absolute", "chain", "dangling", "real", "relative"}));
  EXPECT_EQ(Listing(real), (Names{"created.txt", "target.txt"}));
}

TEST_F(PosixFileIoTest, PipeIsWrittenInPlace) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  vcl::ReplaceFileContents(Utf8(fifo), "through the pipe");
  char buffer[64] = {};
  const ssize_t n = ::read(reader, buffer, sizeof buffer);
  ::close(reader);
  EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0), "through the pipe");
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(Listing(dir_), Names{"fifo"});
}

TEST_F(PosixFileIoTest, DeviceIsWrittenInPlace) {
  // A null device of the test's own, reached through a link as a user might pick it in the
  // dialog: the device stays a device, and no temporary file appears beside it.
  const fs::path device = dir_ / "null";
  if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
    GTEST_SKIP() << "making a device node needs root";
  }
  fs::create_symlink("null", dir_ / "link");
  vcl::ReplaceFileContents(Path("link"), "discarded");
  vcl::ReplaceFileContents(Path("null"), "discarded");
  EXPECT_TRUE(fs::is_character_file(device));
  EXPECT_EQ(Listing(dir_), (Names{"link", "null"}));
}

}  // namespace
