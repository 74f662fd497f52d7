// Renders the main window's two pages to PNG files from the real widgets, for the README:
//   zelvane_screenshot <seem.png> <opcode.png>
// The second page is shown after the example entries have been typed and calculated.
#include <QApplication>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>
#include <cstdio>

#include "Unit1.h"
#include "tools/example_entries.h"
#include "vcl/qt/native.h"

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <seem.png> <opcode.png>\n", argv[0]);
    return 2;
  }
  QApplication qt(argc, argv);
  if (!vcl::Application->Initialize(argc, argv)) return 1;
  vcl::Application->SetTitle("Zelvane");
  vcl::Application->CreateForm(Form1);
  Form1->Show();

  EnterExampleEntries(*Form1);
  QApplication::processEvents();
  QWidget* window = vcl::NativeWidget(*Form1);
  const bool seemSaved = window->grab().save(argv[1]);

  vcl::NativeTabBar(*Form1->TabbedNotebook1)->setCurrentIndex(1);
  Form1->Edit7->SetText("2A");
  static_cast<QPushButton*>(vcl::NativeWidget(*Form1->Button2))->click();
  QApplication::processEvents();
  const bool opcodeSaved = window->grab().save(argv[2]);

  delete Form1;
  return seemSaved && opcodeSaved ? 0 : 1;
}
