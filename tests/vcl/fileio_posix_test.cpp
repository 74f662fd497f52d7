// vcl::ReplaceFileContents where only POSIX can show it: permission bits and owners, an
// unprivileged user (a child process that drops root), a full disk (RLIMIT_FSIZE), symbolic
// links, pipes and devices.
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <thread>
#include <vector>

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

// In a child: gives up root for the user nobody, since root passes every permission bit, with
// the further groups `groups`.
bool DropRoot(const std::vector<gid_t>& groups = {}) {
  if (::geteuid() != 0) return groups.empty();
  return ::setgroups(groups.size(), groups.data()) == 0 && ::setgid(kNobodyGroup) == 0 &&
         ::setuid(kNobody) == 0;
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

// Another user, who owns nothing of the test's but plants links.
constexpr uid_t kOtherUser = 4242;

// The saver: root in the test's process, or nobody in a child.
enum class Saver { Root, Nobody };

const char* NameOf(Saver saver) {
  return saver == Saver::Root ? "root" : "nobody";
}

uid_t UidOf(Saver saver) {
  return saver == Saver::Root ? 0 : kNobody;
}

// The EFCreateError message of saving "new\r\n" to `path` as `saver` ("no error" when it saved),
// or a note that the child failed.
std::string SaveAs(Saver saver, const std::string& path) {
  if (saver == Saver::Root) return SaveError<vcl::EFCreateError>(path, "new\r\n");
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const int code = RunInChild([&] {
    ::close(fds[0]);
    if (!DropRoot()) return 100;
    const std::string message = SaveError<vcl::EFCreateError>(path, "new\r\n");
    return ::write(fds[1], message.data(), message.size()) == static_cast<ssize_t>(message.size())
               ? 0
               : 1;
  });
  ::close(fds[1]);
  std::string message;
  char buffer[512];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    message.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  return code == 0 ? message : "child ended with " + std::to_string(code);
}

TEST_F(PosixFileIoTest, LinksInASharedFolderAreFollowedOnlyByTheKernelsRule) {
  // A sticky folder open to all, root's (like /tmp), holds the name being saved as a link. The
  // link leads to the saver's own private file (existing) or to a name nobody has yet
  // (dangling), or the folder on the path is a link ("sub/opcode.txt"). Only a link of the
  // saver's own or of the folder's owner (root) is followed; any other is refused and nothing is
  // written anywhere.
  if (::geteuid() != 0) GTEST_SKIP() << "planting another user's link needs root";
  struct Case {
    const char* name;
    uid_t linkOwner;  // kNobody stands for the saver when nobody saves
    bool dangling;
    bool folderLink;
  };
  const Case cases[] = {
      {"another user's link", kOtherUser, false, false},
      {"another user's dangling link", kOtherUser, true, false},
      {"another user's link to a folder", kOtherUser, false, true},
      {"the folder owner's link", 0, false, false},
      {"the saver's own link", kNobody, false, false},
      {"the saver's own dangling link", kNobody, true, false},
  };
  fs::permissions(dir_, fs::perms::all);
  int number = 0;
  for (const Saver saver : {Saver::Root, Saver::Nobody}) {
    for (const Case& c : cases) {
      const uid_t linkOwner = c.linkOwner == kNobody ? UidOf(saver) : c.linkOwner;
      SCOPED_TRACE(std::string(NameOf(saver)) + " saves through " + c.name);
      const fs::path base = dir_ / std::to_string(++number);
      const fs::path shared = base / "shared";
      const fs::path real = base / "real";
      fs::create_directories(shared);
      fs::create_directory(real);
      fs::permissions(base, static_cast<fs::perms>(0755));
      fs::permissions(shared, static_cast<fs::perms>(01777));
      ASSERT_EQ(::chown(real.c_str(), UidOf(saver), kNobodyGroup), 0);
      const fs::path target = real / (c.dangling ? "created.txt" : "notes.txt");
      if (!c.dangling) {
        WriteFile(target, "private\r\n");
        ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
        ASSERT_EQ(::chown(target.c_str(), UidOf(saver), kNobodyGroup), 0);
      }
      const fs::path link = shared / (c.folderLink ? "sub" : "opcode.txt");
      fs::create_symlink(c.folderLink ? real : target, link);
      ASSERT_EQ(::lchown(link.c_str(), linkOwner, kNobodyGroup), 0);
      const fs::path saved = c.folderLink ? link / target.filename() : link;

      const bool followed = linkOwner == UidOf(saver) || linkOwner == 0;
      EXPECT_EQ(
          SaveAs(saver, Utf8(saved)),
          followed ? "no error" : "Cannot create file \"" + Utf8(saved) + "\". Permission denied");
      if (followed) {
        EXPECT_EQ(ReadFile(target), "new\r\n");
      } else if (c.dangling) {
        EXPECT_FALSE(fs::exists(target));
      } else {
        EXPECT_EQ(ReadFile(target), "private\r\n");
      }
      EXPECT_TRUE(fs::is_symlink(link));
      EXPECT_EQ(Listing(shared), Names{Utf8(link.filename())});
      EXPECT_EQ(Listing(real), followed || !c.dangling ? Names{Utf8(target.filename())} : Names{});
    }
  }
}

TEST_F(PosixFileIoTest, TemporaryFileIsNoWiderThanTheResult) {
  // The save is stopped while it writes the temporary file (SIGXFSZ at a file-size limit, whose
  // default ends the process), which leaves that file behind as it was then: 0600 beside a
  // private earlier file, the default permissions for a new one.
  struct Case {
    const char* name;
    bool earlier;
    mode_t expected;
  };
  const Case cases[] = {{"replacing a 0640 file", true, 0600}, {"a new file", false, 0644}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = dir_ / (c.earlier ? "earlier" : "new");
    fs::create_directory(folder);
    const fs::path target = folder / "opcode.txt";
    if (c.earlier) {
      WriteFile(target, "earlier\r\n");
      ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    }
    const int code = RunInChild([&] {
      ::umask(022);
      const rlimit noCore{0, 0};
      const rlimit limit{10, 10};
      if (::setrlimit(RLIMIT_CORE, &noCore) != 0 || ::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        return 100;
      }
      vcl::ReplaceFileContents(Utf8(target), std::string(100, 'n'));
      return 1;
    });
    ASSERT_EQ(code, 128 + SIGXFSZ);
    const Names names = Listing(folder);
    ASSERT_EQ(names.size(), c.earlier ? 2u : 1u);
    const fs::path temp = folder / names.front();
    ASSERT_EQ(names.front().rfind(".zelvane-", 0), 0u) << names.front();
    EXPECT_EQ(ModeOf(temp), c.expected);
    if (c.earlier) {
      EXPECT_EQ(ReadFile(target), "earlier\r\n");
    }
  }
}

// The extended attributes of `path` (its own, not a link's), each with its value.
std::map<std::string, std::string> AttributesOf(const fs::path& path) {
  std::map<std::string, std::string> attributes;
  char names[4096];
  const ssize_t size = ::llistxattr(path.c_str(), names, sizeof names);
  for (ssize_t at = 0; at < size; at += static_cast<ssize_t>(std::strlen(names + at)) + 1) {
    char value[1024];
    const ssize_t length = ::lgetxattr(path.c_str(), names + at, value, sizeof value);
    attributes[names + at] = std::string(value, length > 0 ? static_cast<std::size_t>(length) : 0);
  }
  return attributes;
}

// A POSIX access list in the kernel's form (system.posix_acl_*): version 2, then tag, rights and
// id of each entry.
std::string AccessList(std::initializer_list<std::array<std::uint32_t, 3>> entries) {
  std::string bytes;
  const auto put = [&bytes](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  put(2, 4);
  for (const auto& [tag, rights, id] : entries) {
    put(tag, 2);
    put(rights, 2);
    put(id, 4);
  }
  return bytes;
}

constexpr std::uint32_t kUserObj = 1, kUser = 2, kGroupObj = 4, kMask = 0x10, kOther = 0x20;
constexpr std::uint32_t kAnyone = 0xFFFFFFFF;

bool SetAttribute(const fs::path& path, const char* name, const std::string& value) {
  return ::setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

TEST_F(PosixFileIoTest, AccessListAndExtendedAttributesSurvive) {
  // user::rw- user:4242:rw- group::--- mask::rw- other::---, a user attribute, and (root only) a
  // security attribute; as the file's owner each is kept. A folder's default access list, which
  // the earlier file did not have, does not reach the new file.
  const std::string accessList = AccessList({{kUserObj, 6, kAnyone},
                                             {kUser, 6, kOtherUser},
                                             {kGroupObj, 0, kAnyone},
                                             {kMask, 6, kAnyone},
                                             {kOther, 0, kAnyone}});
  fs::permissions(dir_, fs::perms::all);
  for (const Saver saver : {Saver::Root, Saver::Nobody}) {
    SCOPED_TRACE(NameOf(saver));
    if (saver == Saver::Nobody && ::geteuid() != 0) GTEST_SKIP() << "no other user without root";
    const fs::path folder = dir_ / NameOf(saver);
    fs::create_directory(folder);
    ASSERT_EQ(::chown(folder.c_str(), UidOf(saver), kNobodyGroup), 0);
    const fs::path file = folder / "opcode.txt";
    WriteFile(file, "earlier\r\n");
    ASSERT_EQ(::chown(file.c_str(), UidOf(saver), kNobodyGroup), 0);
    if (!SetAttribute(file, "system.posix_acl_access", accessList) ||
        !SetAttribute(file, "user.zelvane", "kept")) {
      GTEST_SKIP() << "this file system takes no access lists or user attributes: "
                   << std::strerror(errno);
    }
    if (saver == Saver::Root) {
      ASSERT_TRUE(SetAttribute(file, "security.zelvane", "kept"));
    }
    const auto before = AttributesOf(file);
    const mode_t mode = ModeOf(file);
    EXPECT_EQ(SaveAs(saver, Utf8(file)), "no error");
    EXPECT_EQ(ReadFile(file), "new\r\n");
    EXPECT_EQ(AttributesOf(file), before);
    EXPECT_EQ(ModeOf(file), mode);
    EXPECT_EQ(Listing(folder), Names{"opcode.txt"});
  }
  const fs::path inheriting = dir_ / "inheriting";
  fs::create_directory(inheriting);
  const fs::path plain = inheriting / "plain.txt";
  WriteFile(plain, "earlier\r\n");
  ASSERT_EQ(::chmod(plain.c_str(), 0600), 0);
  ASSERT_TRUE(SetAttribute(inheriting, "system.posix_acl_default", accessList));
  vcl::ReplaceFileContents(Utf8(plain), "new\r\n");
  EXPECT_EQ(AttributesOf(plain), (std::map<std::string, std::string>{}));
  EXPECT_EQ(ModeOf(plain), 0600u);
}

TEST_F(PosixFileIoTest, OwnerAndGroupAreKeptOrTheFileIsWrittenInPlace) {
  // nobody, a member of the group 4343, saves in that group's shared folder (root's, 2775). A
  // file of another member stays that member's and the group's, written in place; nobody's own
  // file keeps its group (the save may give it) and is replaced; a group nobody is not in goes,
  // replaced by nobody's own, since the file is nobody's.
  if (::geteuid() != 0) GTEST_SKIP() << "other users and groups need root";
  constexpr gid_t kTeam = 4343, kOtherGroup = 4444;
  struct Case {
    const char* name;
    uid_t owner;
    gid_t group;
    bool inPlace;
    gid_t groupAfter;
  };
  const Case cases[] = {
      {"another member's file", kOtherUser, kTeam, true, kTeam},
      {"nobody's file of the group", kNobody, kTeam, false, kTeam},
      {"nobody's file of another group", kNobody, kOtherGroup, false, kNobodyGroup},
  };
  fs::permissions(dir_, fs::perms::all);
  const fs::path team = dir_ / "team";
  fs::create_directory(team);
  ASSERT_EQ(::chown(team.c_str(), 0, kTeam), 0);
  ASSERT_EQ(::chmod(team.c_str(), 0775), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = team / "opcode.txt";
    WriteFile(file, "earlier\r\n");
    ASSERT_EQ(::chown(file.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0664), 0);
    const struct stat before = StatOf(file);
    const int code = RunInChild([&] {
      if (!DropRoot({kTeam})) return 100;
      return Check(SaveError<vcl::EFCreateError>(Utf8(file), "new\r\n"), "no error");
    });
    EXPECT_EQ(code, 0);
    const struct stat after = StatOf(file);
    EXPECT_EQ(ReadFile(file), "new\r\n");
    EXPECT_EQ(after.st_ino == before.st_ino, c.inPlace);
    EXPECT_EQ(after.st_uid, c.owner);
    EXPECT_EQ(after.st_gid, c.groupAfter);
    EXPECT_EQ(after.st_mode & 07777, 0664u);
    EXPECT_EQ(Listing(team), Names{"opcode.txt"});
  }
}

// Marks a folder append-only (chattr +a) while it lives.
class AppendOnlyFolder {
 public:
  explicit AppendOnlyFolder(const fs::path& folder)
      : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY)) {
    int flags = FS_APPEND_FL;
    marked_ = fd_ >= 0 && ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
    if (!marked_) error_ = std::strerror(errno);
  }
  AppendOnlyFolder(const AppendOnlyFolder&) = delete;
  AppendOnlyFolder& operator=(const AppendOnlyFolder&) = delete;
  ~AppendOnlyFolder() {
    int flags = 0;
    if (marked_) {
      EXPECT_EQ(::ioctl(fd_, FS_IOC_SETFLAGS, &flags), 0);
    }
    if (fd_ >= 0) ::close(fd_);
  }
  bool marked() const { return marked_; }
  const std::string& error() const { return error_; }

 private:
  int fd_;
  bool marked_ = false;
  std::string error_;
};

TEST_F(PosixFileIoTest, AppendOnlyFolderIsWrittenInPlace) {
  // A folder whose entries cannot be removed or renamed (chattr +a): an earlier file is written
  // in place and a new one created there, and no temporary file is left, which it never could be.
  const fs::path folder = dir_ / "append-only";
  fs::create_directory(folder);
  const fs::path earlier = folder / "earlier.txt";
  WriteFile(earlier, "earlier\r\n");
  const ino_t inode = StatOf(earlier).st_ino;
  std::string earlierError, newError;
  Names names;
  {
    const AppendOnlyFolder appendOnly(folder);
    if (!appendOnly.marked()) GTEST_SKIP() << "no append-only folder here: " << appendOnly.error();
    earlierError = SaveError<vcl::EFCreateError>(Utf8(earlier), "new\r\n");
    newError = SaveError<vcl::EFCreateError>(Path("append-only/new.txt"), "new");
    names = Listing(folder);
  }
  EXPECT_EQ(earlierError, "no error");
  EXPECT_EQ(newError, "no error");
  EXPECT_EQ(names, (Names{"earlier.txt", "new.txt"}));
  EXPECT_EQ(ReadFile(earlier), "new\r\n");
  EXPECT_EQ(StatOf(earlier).st_ino, inode);
  EXPECT_EQ(ReadFile(folder / "new.txt"), "new");
}

TEST_F(PosixFileIoTest, TemporaryFileThatCannotGoIsNamedInTheError) {
  // nobody's append-only folder that nobody may write and enter but not read (0333), so that
  // the save cannot tell it is append-only: the rename is refused, and so is the removal of the
  // temporary file. The error names it; the earlier file is untouched.
  if (::geteuid() != 0) GTEST_SKIP() << "marking a folder append-only needs root";
  fs::permissions(dir_, fs::perms::all);
  const fs::path folder = dir_ / "append-only";
  fs::create_directory(folder);
  const fs::path file = folder / "opcode.txt";
  WriteFile(file, "earlier\r\n");
  ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobodyGroup), 0);
  ASSERT_EQ(::chown(file.c_str(), kNobody, kNobodyGroup), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0333), 0);
  std::string message;
  {
    const AppendOnlyFolder appendOnly(folder);
    if (!appendOnly.marked()) GTEST_SKIP() << "no append-only folder here: " << appendOnly.error();
    message = SaveAs(Saver::Nobody, Utf8(file));
  }
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  const Names names = Listing(folder);
  ASSERT_EQ(names.size(), 2u);
  const fs::path temp = folder / names.front();
  EXPECT_EQ(message, "Cannot create file \"" + Utf8(file) +
                         "\". Operation not permitted. The new content is in \"" + Utf8(temp) +
                         "\".");
  EXPECT_EQ(ReadFile(file), "earlier\r\n");
  EXPECT_EQ(ReadFile(temp), "new\r\n");
}

TEST_F(PosixFileIoTest, PipeWhoseReaderLeavesGivesWriteError) {
  // The reader takes nothing and goes once the pipe is full; the save, in a child with SIGPIPE
  // at its default (which would end the process), raises the write error and the child goes on.
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const int capacity = ::fcntl(reader, F_SETPIPE_SZ, 4096);
  ASSERT_GT(capacity, 0);
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(reader);
    ::signal(SIGPIPE, SIG_DFL);
    const std::string error = SaveError<vcl::EWriteError>(Utf8(fifo), std::string(1 << 20, 'n'));
    ::_exit(Check(error, "Stream write error"));
  }
  ASSERT_GT(child, 0);
  // Bounded: a child that never fills the pipe fails the test after ten seconds.
  int waiting = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((::ioctl(reader, FIONREAD, &waiting) != 0 || waiting < capacity) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(waiting, capacity) << "the save did not fill the pipe";
  ::close(reader);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
  EXPECT_EQ(Listing(dir_), Names{"fifo"});
}

}  // namespace
