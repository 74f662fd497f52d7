// SaveSheetToFile: the bytes of the file, replacing, permission bits and every failure.
#include "calc/sheet_file.h"

#include <grp.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "tests/common/example_sheet.h"
#include "vcl/classes.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  ASSERT_TRUE(out) << "cannot write " << path;
}

// The names in a folder, sorted.
std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

mode_t ModeOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// The message of the error E that saving raises, or a note of what happened instead.
template <typename E>
std::string SaveError(const TSheet& sheet, const std::string& path) {
  try {
    SaveSheetToFile(sheet, path);
    return "no error";
  } catch (const E& e) {
    return e.what();
  } catch (const std::exception& e) {
    return std::string("other error: ") + e.what();
  }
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
  constexpr gid_t kNobodyGroup = 65534;
  constexpr uid_t kNobody = 65534;
  return ::setgroups(0, nullptr) == 0 && ::setgid(kNobodyGroup) == 0 && ::setuid(kNobody) == 0;
}

// In a child: 0 when `actual` is `expected`, otherwise prints both and gives 1.
int Check(const std::string& actual, const std::string& expected) {
  if (actual == expected) return 0;
  std::fprintf(stderr, "got      %s\nexpected %s\n", actual.c_str(), expected.c_str());
  return 1;
}

class SheetFileTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zelvane-sheet-file-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = fs::canonical(pattern);
    cwd_ = fs::current_path();
  }
  void TearDown() override {
    if (dir_.empty()) return;
    std::error_code ec;  // best effort: the folder goes even when the old cwd has gone
    fs::current_path(cwd_, ec);
    // Give back write permission taken away by a test, so that the folder can be removed.
    for (const auto& entry : fs::recursive_directory_iterator(dir_, ec)) {
      if (entry.is_directory(ec) && !entry.is_symlink(ec)) {
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
      }
    }
    fs::remove_all(dir_, ec);
  }

  fs::path dir_;
  fs::path cwd_;
};

TEST_F(SheetFileTest, ExampleSheetMatchesGoldenBytes) {
  const fs::path file = dir_ / "opcode.txt";
  SaveSheetToFile(ExampleSheetLines(), file);
  const std::string golden = ReadFile(fs::path(ZELVANE_CALC_TEST_DATA) / "example_sheet.txt");
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(ReadFile(file), golden);
  EXPECT_EQ(Listing(dir_), std::vector<std::string>{"opcode.txt"});
}

TEST_F(SheetFileTest, EmptySheetGivesEmptyFile) {
  const fs::path file = dir_ / "opcode.txt";
  SaveSheetToFile({}, file);
  ASSERT_TRUE(fs::is_regular_file(file));
  EXPECT_EQ(fs::file_size(file), 0u);
}

TEST_F(SheetFileTest, SavingAgainReplacesTheFile) {
  const fs::path file = dir_ / "opcode.txt";
  SaveSheetToFile(ExampleSheetLines(), file);
  SaveSheetToFile({"", "x"}, file);
  EXPECT_EQ(ReadFile(file), "\r\nx\r\n");
  EXPECT_EQ(Listing(dir_), std::vector<std::string>{"opcode.txt"});
}

TEST_F(SheetFileTest, NameIsUsedUnchanged) {
  // name as given; no extension is added.
  for (const std::string name : {"opcode", "opcode.", "sheet.dat", ".hidden"}) {
    SaveSheetToFile({name}, dir_ / name);
    EXPECT_EQ(ReadFile(dir_ / name), name + "\r\n");
  }
  EXPECT_EQ(Listing(dir_), (std::vector<std::string>{".hidden", "opcode", "opcode.", "sheet.dat"}));
}

TEST_F(SheetFileTest, LongestFileNameTheFolderAllows) {
  const long nameMax = ::pathconf(dir_.c_str(), _PC_NAME_MAX);
  ASSERT_GT(nameMax, 0);
  const std::string name(static_cast<std::size_t>(nameMax), 'n');
  EXPECT_EQ(SaveError<vcl::EFCreateError>({"x"}, dir_ / name), "no error");
  EXPECT_EQ(Listing(dir_), std::vector<std::string>{name});
}

TEST_F(SheetFileTest, PermissionBits) {
  const mode_t oldMask = ::umask(027);
  const fs::path created = dir_ / "created.txt";
  SaveSheetToFile({"x"}, created);
  const fs::path existing = dir_ / "existing.txt";
  WriteFile(existing, "earlier\r\n");
  ASSERT_EQ(::chmod(existing.c_str(), 0604), 0);
  SaveSheetToFile({"x"}, existing);
  ::umask(oldMask);
  EXPECT_EQ(ModeOf(created), 0640u) << "a new file follows the umask";
  EXPECT_EQ(ModeOf(existing), 0604u) << "an existing file keeps its bits";
}

TEST_F(SheetFileTest, CreateErrorsNameTheFullPathAndTheReason) {
  WriteFile(dir_ / "plain", "plain\r\n");
  fs::create_directory(dir_ / "folder");
  fs::current_path(dir_);  // relative paths: the message must give the full path
  struct Case {
    std::string path;
    std::string reason;
  };
  // path relative to the folder, the system's description.
  const Case cases[] = {
      {"missing/opcode.txt", "No such file or directory"},
      {"plain/opcode.txt", "Not a directory"},
      {"folder", "Is a directory"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SaveError<vcl::EFCreateError>(ExampleSheetLines(), c.path),
              "Cannot create file \"" + (dir_ / c.path).string() + "\". " + c.reason);
  }
  // Nothing written anywhere.
  EXPECT_EQ(Listing(dir_), (std::vector<std::string>{"folder", "plain"}));
  EXPECT_EQ(Listing(dir_ / "folder"), std::vector<std::string>{});
  EXPECT_EQ(ReadFile(dir_ / "plain"), "plain\r\n");
}

TEST_F(SheetFileTest, PermissionDeniedForAnUnprivilegedUser) {
  // The folder open to everybody; "locked" not writable; "readonly.txt" not writable.
  fs::permissions(dir_, fs::perms::all);
  fs::create_directory(dir_ / "locked");
  fs::permissions(dir_ / "locked", fs::perms::all & ~fs::perms::owner_write &
                                       ~fs::perms::group_write & ~fs::perms::others_write);
  const fs::path readonly = dir_ / "readonly.txt";
  WriteFile(readonly, "earlier\r\n");
  fs::permissions(readonly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

  // Full paths of the targets; each must appear as it is in its message.
  const std::string cases[] = {(dir_ / "locked" / "opcode.txt").string(), readonly.string()};
  for (const std::string& path : cases) {
    const int code = RunInChild([&] {
      if (!DropRoot()) return 100;
      return Check(SaveError<vcl::EFCreateError>(ExampleSheetLines(), path),
                   "Cannot create file \"" + path + "\". Permission denied");
    });
    EXPECT_EQ(code, 0) << path << " (100: could not drop root)";
  }
  EXPECT_EQ(Listing(dir_), (std::vector<std::string>{"locked", "readonly.txt"}));
  EXPECT_EQ(Listing(dir_ / "locked"), std::vector<std::string>{});
  EXPECT_EQ(ReadFile(readonly), "earlier\r\n");
}

TEST_F(SheetFileTest, FullDiskLeavesTheEarlierFileAndNoTemporaryFile) {
  constexpr rlim_t kLimit = 100;  // bytes a process may write into one file
  ASSERT_GT(SheetFileBytes(ExampleSheetLines()).size(), kLimit);
  for (const bool earlier : {true, false}) {
    SCOPED_TRACE(earlier ? "with an earlier file" : "without an earlier file");
    const fs::path file = dir_ / "opcode.txt";
    fs::remove(file);
    if (earlier) WriteFile(file, "earlier\r\n");
    const int code = RunInChild([&] {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{kLimit, kLimit};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 100;
      return Check(SaveError<vcl::EWriteError>(ExampleSheetLines(), file), "Stream write error");
    });
    EXPECT_EQ(code, 0);
    if (earlier) {
      EXPECT_EQ(ReadFile(file), "earlier\r\n");
      EXPECT_EQ(Listing(dir_), std::vector<std::string>{"opcode.txt"});
    } else {
      EXPECT_EQ(Listing(dir_), std::vector<std::string>{});
    }
  }
}

}  // namespace
