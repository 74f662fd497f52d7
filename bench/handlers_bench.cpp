// The main window's handlers, timed on the real form under Qt's offscreen platform: a keystroke
// into a field, a page switch (which rebuilds the read sheet), a calculation (Button2 with the
// worked example's entries) and a save of the write sheet held by Memo1.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Unit1.h"
#include "calc/sheet_file.h"
#include "tools/example_entries.h"
#include "vcl/qt/native.h"

namespace {

QLineEdit* EditOf(vcl::TEdit* edit) {
  return static_cast<QLineEdit*>(vcl::NativeWidget(*edit));
}

// One keystroke into the Seem field: a key press and release through Qt's event delivery, the
// field's filter and OnChange into the entry state. The keys alternate between a digit and
// Backspace, so the field stays short.
void BM_Keystroke(benchmark::State& state) {
  QLineEdit* edit = EditOf(Form1->Edit1);
  Form1->Edit1->SetText("003");
  edit->setCursorPosition(3);
  bool typed = false;
  for (auto _ : state) {
    QTest::keyClick(edit, typed ? Qt::Key_Backspace : Qt::Key_2);
    typed = !typed;
  }
  const std::string expected = typed ? "0032" : "003";
  if (Form1->Edit1->Text() != expected || EntryState.SeemText != expected) {
    state.SkipWithError("the keystrokes did not reach the entry state");
  }
}

// A switch to the other page, alternately: the change handler rebuilds Memo2 from the entries.
void BM_PageSwitch(benchmark::State& state) {
  EnterExampleEntries(*Form1);
  QTabBar* tabs = vcl::NativeTabBar(*Form1->TabbedNotebook1);
  int page = tabs->currentIndex();
  for (auto _ : state) {
    page = 1 - page;
    tabs->setCurrentIndex(page);
  }
  if (Form1->Memo2->Lines().Count() != 9 || Form1->TabbedNotebook1->PageIndex() != page) {
    state.SkipWithError("the page switch did not build the read sheet");
  }
}

// "Рассчитать OpCode" with the worked example: the write sheet of 20 lines into Memo1.
void BM_Calculate(benchmark::State& state) {
  EnterExampleEntries(*Form1);
  Form1->TabbedNotebook1->SetPageIndex(1);
  Form1->Edit7->SetEnabled(true);
  Form1->Edit7->SetText("2A");
  auto* button = static_cast<QPushButton*>(vcl::NativeWidget(*Form1->Button2));
  for (auto _ : state) button->click();
  if (Form1->Memo1->Lines().Count() != 20 || !Form1->Button1->Enabled()) {
    state.SkipWithError("the calculation did not build the write sheet");
  }
}

// The save command's work after its dialog: Memo1's lines to a file in a new folder under `base`.
// The file is synced to its disk before it replaces the old one, so on a disk the real time is
// mostly the disk's flush.
void SaveInto(benchmark::State& state, const std::string& base) {
  if (Form1->Memo1->Lines().Count() != 20) {
    state.SkipWithError("no write sheet to save (run after BM_Calculate)");
    return;
  }
  std::string folder = base + "/zelvane-bench-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError(("cannot make a folder under " + base).c_str());
    return;
  }
  const std::string path = folder + "/opcode.txt";
  for (auto _ : state) SaveSheetToFile(Form1->Memo1->Lines().Lines(), path);
  std::remove(path.c_str());
  rmdir(folder.c_str());
}

// Under TMPDIR (default /tmp): usually a disk.
void BM_Save(benchmark::State& state) {
  const char* tmp = std::getenv("TMPDIR");
  SaveInto(state, tmp != nullptr && *tmp != '\0' ? tmp : "/tmp");
}

// In memory (tmpfs): the save's own work without the disk.
void BM_SaveTmpfs(benchmark::State& state) {
  SaveInto(state, "/dev/shm");
}

}  // namespace

// In this order: the saves need the sheet that the calculation leaves in Memo1.
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageSwitch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Calculate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveTmpfs)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Qt's application object lives in main, so that it goes before the static objects do.
  QApplication qt(argc, argv);
  if (!vcl::Application->Initialize(argc, argv)) return 1;
  vcl::Application->CreateForm(Form1);
  Form1->Show();
  QApplication::processEvents();

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete Form1;
  return 0;
}
