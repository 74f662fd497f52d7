// A long session in one process: a thousand calculations and saves must not make the process's
// resident memory grow.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "calc/sheet_file.h"
#include "scenario.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZELVANE_UI_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZELVANE_UI_ASAN 1
#endif
#endif
#ifdef ZELVANE_UI_ASAN
#include <sanitizer/lsan_interface.h>
#endif

namespace uitest {
namespace {

// Resident memory of this process in bytes: the second field of /proc/self/statm, in pages.
long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0;
  long resident = 0;
  statm >> size >> resident;
  return resident * ::sysconf(_SC_PAGESIZE);
}

class LongSession : public FormTest {
 protected:
  // One round: F2(D) retyped with the round's byte, "Рассчитать OpCode" clicked, and Memo1 saved
  // as the Save command saves it once its dialog is answered with `path_`. The dialog itself is
  // left out: answering it takes about 20 ms, and each one fills Qt's own pixmap cache further.
  // Counts the rounds whose sheet does not carry the round's bytes.
  void Round(int round) {
    const int answer = round % 256;
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(answer));
    Retype(*Form().Edit7, hex);
    Drive().Click(*Form().Button2);
    const Lines sheet = Drive().MemoLines(*Form().Memo1);
    // Bit 0 set by Value 1; the rollback writes the answer back.
    if (sheet.size() != 20 ||
        sheet[9] != "Field 5 (D): \"" + std::to_string(answer | 1) + "\" [OK]" ||
        sheet[18] != "Field 5 (D): \"" + std::to_string(answer) + "\" [OK]") {
      ++wrongSheets_;
    }
    SaveSheetToFile(Form().Memo1->Lines().Lines(), path_.string());
  }

  std::filesystem::path path_;
  int wrongSheets_ = 0;
};

TEST_F(LongSession, AThousandCalculationsAndSavesDoNotGrowResidentMemory) {
  ASSERT_NO_FATAL_FAILURE(CalculateExample());
  path_ = TempDir() / "opcode.txt";

  // Warm-up: Qt's caches (fonts, glyphs, styles) and the allocator's pools fill here.
  constexpr int kWarmUp = 100;
#ifdef ZELVANE_UI_ASAN
  // Under AddressSanitizer only the sheets and leaks are checked: every answer byte once does that.
  constexpr int kRounds = 256;
#else
  constexpr int kRounds = 1000;
#endif
  for (int round = 0; round < kWarmUp; ++round) Round(round);
  const long before = ResidentBytes();
  for (int round = kWarmUp; round < kWarmUp + kRounds; ++round) Round(round);
  const long after = ResidentBytes();

  EXPECT_EQ(wrongSheets_, 0);
  // The last round's sheet is the one on disk.
  EXPECT_EQ(ReadFileBytes(path_), ExpectedSheetFile(Drive().MemoLines(*Form().Memo1)));

#ifdef ZELVANE_UI_ASAN
  // A skipped test passes whatever is reported at exit, so LeakSanitizer looks here.
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "LeakSanitizer found leaks, see above";
  GTEST_SKIP() << "resident memory is not compared under AddressSanitizer, whose quarantine "
                  "holds freed memory by design; LeakSanitizer checked for leaks instead";
#endif
  // 1 MiB over a thousand rounds catches a leak of 1 KiB a round, less than one sheet's lines.
  // What does grow is QLineEdit's undo history, a few records per keystroke: about 170 KiB here.
  constexpr long kTolerance = 1L << 20;
  std::printf("resident memory: %ld KiB after %d warm-up rounds, %+ld KiB after %d more\n",
              before / 1024, kWarmUp, (after - before) / 1024, kRounds);
  EXPECT_LT(after - before, kTolerance)
      << "resident memory grew from " << before << " to " << after << " bytes";
}

}  // namespace
}  // namespace uitest
