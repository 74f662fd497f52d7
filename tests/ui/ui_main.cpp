// Runs the window tests inside one QApplication set up as the program sets up its own.
#include <gtest/gtest.h>

#include <QApplication>

#include "vcl/forms.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests (as the build does to register them) needs no display.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  // A death test's child starts the program afresh rather than forking a process with Qt's
  // threads running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");

  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qt(argc, argv);
  if (!vcl::Application->Initialize(argc, argv)) return 1;
  vcl::Application->SetTitle("Zelvane");
  return RUN_ALL_TESTS();
}
