// Saving where the file cannot be written, through the real Save command and save dialog: a
// folder that does not exist, a "folder" that is a file, a folder without write permission, a
// full disk, and another user's link at the name in a shared folder such as /tmp. Each ends in the
// application's error box with the system's reason; nothing on disk changes, no temporary file is
// left, and the window goes on as it was.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>
#include <ostream>

#include "scenario.h"

namespace uitest {
namespace {

namespace fs = std::filesystem;

enum class Fault { None, Unprivileged, FullDisk };

// A fault put in force when the save dialog has closed and lifted when the error box opens, so
// that the sheet file's writing meets it and no other file does: the dialog stores its settings
// file before it is gone, and in between the process writes only to its event descriptors and
// to stderr (a pipe under the test runner).
class FaultWindow {
 public:
  FaultWindow() = default;
  FaultWindow(const FaultWindow&) = delete;
  FaultWindow& operator=(const FaultWindow&) = delete;
  ~FaultWindow() { End(); }

  // Bytes one file may grow to on the "full disk": less than any sheet.
  static constexpr rlim_t kFileSizeLimit = 100;

  void Begin(Fault fault) {
    switch (fault) {
      case Fault::None:
        break;
      case Fault::Unprivileged:
        // Root passes every permission bit: the effective user becomes nobody for the save.
        // Only the effective id changes, so root's rights come back with seteuid(0).
        if (::geteuid() == 0) {
          if (::seteuid(kNobody) != 0) {
            ADD_FAILURE() << "seteuid(nobody) failed";
            return;
          }
          unprivileged_ = true;
        }
        break;
      case Fault::FullDisk: {
        // A write past the limit fails with EFBIG instead of raising SIGXFSZ.
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        if (::getrlimit(RLIMIT_FSIZE, &oldLimit_) != 0 ||
            ::sigaction(SIGXFSZ, &ignore, &oldAction_) != 0) {
          ADD_FAILURE() << "cannot save SIGXFSZ or RLIMIT_FSIZE";
          return;
        }
        fullDisk_ = true;
        const rlimit limit{kFileSizeLimit, oldLimit_.rlim_max};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ADD_FAILURE() << "setrlimit failed";
        break;
      }
    }
  }

  void End() {
    if (unprivileged_) {
      unprivileged_ = false;
      if (::seteuid(0) != 0) ADD_FAILURE() << "seteuid(0) failed";
    }
    if (fullDisk_) {
      fullDisk_ = false;
      if (::setrlimit(RLIMIT_FSIZE, &oldLimit_) != 0) ADD_FAILURE() << "RLIMIT_FSIZE not restored";
      ::sigaction(SIGXFSZ, &oldAction_, nullptr);
    }
  }

 private:
  static constexpr uid_t kNobody = 65534;
  bool unprivileged_ = false;
  bool fullDisk_ = false;
  struct sigaction oldAction_ {};
  rlimit oldLimit_{};
};

// Every file and folder under `root`, each file with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> entries;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    entries[fs::relative(entry.path(), root).string()] =
        entry.is_directory() ? "<folder>" : ReadFileBytes(entry.path());
  }
  return entries;
}

void WriteFileBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// An earlier file at the target: not a sheet, with a NUL and bytes that are no UTF-8.
const std::string kEarlierFile("earlier\r\n\xC0\xFF\x00\r\n", 13);

// What lies on disk where the sheet is to go.
enum class Place {
  Nothing,
  FileAsFolder,    // a file where the target's folder should be
  ReadOnlyFolder,  // an earlier file in a folder closed to writing
  EarlierFile,
  PlantedLink,          // another user's link in a sticky folder open to all, to the saver's file
  PlantedDanglingLink,  // the same, to a name nobody has yet
};

// The owner of a planted link: neither the saver nor the folder's owner.
constexpr uid_t kLinkPlanter = 4242;

struct FaultCase {
  const char* Name;
  bool ViaMenu;  // otherwise the button
  Place Before;
  const char* Target;  // relative to the test's folder
  Fault Injected;
  bool CreateError;    // the message is "Cannot create file \"<target>\". " + Reason
  const char* Reason;  // with the period the error box adds
};

void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.Name;
}

class SaveFault : public FormTest, public ::testing::WithParamInterface<FaultCase> {
 protected:
  void TearDown() override {
    // Give write permission back, so that the test's folder can be removed by any user.
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(TempDir(), ignored)) {
      if (entry.is_directory(ignored)) {
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
      }
    }
    FormTest::TearDown();
  }

  // Saves through the button or the menu item, accepting the dialog with `path`.
  void Save(bool viaMenu, const fs::path& path, std::function<void()> afterDialog = {}) {
    Drive().ArmSaveDialog(path.string(), std::move(afterDialog));
    if (viaMenu) {
      Drive().ChooseMenuItem(*Form().MainMenu1, *Form().SaveAs1);
    } else {
      Drive().Click(*Form().Button1);
    }
    EXPECT_TRUE(Drive().TakeSaveDialog().has_value()) << "no save dialog";
  }
};

void ExpectSameEntries(const TEntryState& actual, const TEntryState& expected) {
  EXPECT_EQ(actual.FunctionName, expected.FunctionName);
  EXPECT_EQ(actual.SeemText, expected.SeemText);
  EXPECT_EQ(actual.RecText, expected.RecText);
  EXPECT_EQ(actual.OffsetText, expected.OffsetText);
  EXPECT_EQ(actual.BitText, expected.BitText);
  EXPECT_EQ(actual.ValueText, expected.ValueText);
  EXPECT_EQ(actual.AnswerText, expected.AnswerText);
  EXPECT_EQ(actual.SeemValue, expected.SeemValue);
  EXPECT_EQ(actual.RecValue, expected.RecValue);
  EXPECT_EQ(actual.OffsetValue, expected.OffsetValue);
  EXPECT_EQ(actual.WorkBits, expected.WorkBits);
}

TEST_P(SaveFault, ShowsTheErrorBoxChangesNothingAndTheProgramGoesOn) {
  const FaultCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(CalculateExample());
  ASSERT_GT(ExpectedSheetFile(ExampleWriteSheet()).size(), FaultWindow::kFileSizeLimit);

  const fs::path target = TempDir() / c.Target;
  switch (c.Before) {
    case Place::Nothing:
      break;
    case Place::FileAsFolder:
      WriteFileBytes(target.parent_path(), kEarlierFile);
      break;
    case Place::ReadOnlyFolder: {
      // The test's folder open to all users, the target's folder closed to writing.
      constexpr fs::perms kWrite =
          fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
      fs::permissions(TempDir(),
                      fs::perms::all & ~(fs::perms::group_write | fs::perms::others_write));
      fs::create_directory(target.parent_path());
      WriteFileBytes(target, kEarlierFile);
      fs::permissions(target.parent_path(), kWrite, fs::perm_options::remove);
      break;
    }
    case Place::EarlierFile:
      WriteFileBytes(target, kEarlierFile);
      break;
    case Place::PlantedLink:
    case Place::PlantedDanglingLink: {
      if (::geteuid() != 0) GTEST_SKIP() << "planting another user's link needs root";
      fs::permissions(TempDir(), static_cast<fs::perms>(0755));
      fs::create_directory(target.parent_path());
      fs::permissions(target.parent_path(), static_cast<fs::perms>(01777));
      // The link leads into a folder the saver may write, so only the rule stops the save.
      const fs::path linked = TempDir() / "open" / "private.txt";
      fs::create_directory(linked.parent_path());
      fs::permissions(linked.parent_path(), fs::perms::all);
      if (c.Before == Place::PlantedLink) WriteFileBytes(linked, kEarlierFile);
      fs::create_symlink(linked, target);
      ASSERT_EQ(::lchown(target.c_str(), kLinkPlanter, kLinkPlanter), 0);
      break;
    }
  }
  const std::map<std::string, std::string> disk = Snapshot(TempDir());
  const TEntryState entries = EntryState;
  const Lines readSheet = Drive().MemoLines(*Form().Memo2);

  FaultWindow fault;
  Drive().ArmMessageBox([&fault] { fault.End(); });
  Save(c.ViaMenu, target, [&fault, &c] { fault.Begin(c.Injected); });
  fault.End();
  const std::vector<MessageBoxSeen> seen = Drive().TakeMessageBoxes();

  ASSERT_EQ(seen.size(), 1U);
  EXPECT_EQ(seen[0].Caption, "Zelvane");
  EXPECT_EQ(seen[0].Text, c.CreateError
                              ? "Cannot create file \"" + target.string() + "\". " + c.Reason
                              : std::string(c.Reason));
  EXPECT_EQ(seen[0].Icon, BoxIcon::Critical);
  // The earlier file byte for byte, and no temporary file anywhere.
  EXPECT_EQ(Snapshot(TempDir()), disk);

  // The window as it was: the sheet, the read request, Save enabled, the entries.
  EXPECT_EQ(Drive().MemoLines(*Form().Memo1), ExampleWriteSheet());
  EXPECT_EQ(Drive().MemoLines(*Form().Memo2), readSheet);
  EXPECT_TRUE(Drive().IsEnabled(*Form().Button1));
  EXPECT_TRUE(Drive().IsEnabled(*Form().SaveAs1));
  ExpectSameEntries(EntryState, entries);

  // And it goes on: the next save, to a good place, writes the sheet without a box.
  const fs::path good = TempDir() / "good.txt";
  Drive().ArmMessageBox();
  Save(c.ViaMenu, good);
  EXPECT_TRUE(Drive().TakeMessageBoxes().empty());
  EXPECT_EQ(ReadFileBytes(good), ExpectedSheetFile(ExampleWriteSheet()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFault,
    ::testing::Values(FaultCase{"MissingFolder", false, Place::Nothing, "missing/opcode.txt",
                                Fault::None, true, "No such file or directory."},
                      FaultCase{"FolderIsAFile", true, Place::FileAsFolder, "plain/opcode.txt",
                                Fault::None, true, "Not a directory."},
                      FaultCase{"ReadOnlyFolder", false, Place::ReadOnlyFolder, "locked/opcode.txt",
                                Fault::Unprivileged, true, "Permission denied."},
                      FaultCase{"FullDisk", true, Place::EarlierFile, "opcode.txt", Fault::FullDisk,
                                false, "Stream write error."},
                      FaultCase{"PlantedLink", false, Place::PlantedLink, "shared/opcode.txt",
                                Fault::None, true, "Permission denied."},
                      FaultCase{"PlantedDanglingLinkUnprivileged", true, Place::PlantedDanglingLink,
                                "shared/opcode.txt", Fault::Unprivileged, true,
                                "Permission denied."}),
    [](const ::testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.Name); });

}  // namespace
}  // namespace uitest
