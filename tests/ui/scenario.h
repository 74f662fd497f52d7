// What the window scenarios share: a fresh, shown main window per test, the worked example, and
// the expected sheet file.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Unit1.h"
#include "driver.h"

namespace uitest {

using Lines = std::vector<std::string>;

// A new TForm1, shown, with EntryState empty; both are reset after the test. The form is not
// the application's main form, so closing it ends nothing.
class FormTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  TForm1& Form() { return *form_; }
  Driver& Drive() { return *driver_; }
  vcl::TTabbedNotebook& Notebook() { return *form_->TabbedNotebook1; }

  // Types the worked example on the page "Seem": function name, Seem 0032, Rec 0001, Offset 43,
  // Bit 0 and Value 1.
  void TypeExampleEntries();
  // The whole worked example up to the write request: the entries, the switch to "OpCode", the
  // answer 2A and "Рассчитать OpCode". Ends on the page "OpCode".
  void CalculateExample();
  // Erases the field and types `text` into it.
  void Retype(const vcl::TEdit& edit, const std::string& text);

  // An empty folder of this test's own, removed afterwards.
  const std::filesystem::path& TempDir();

 private:
  TForm1* form_ = nullptr;
  std::unique_ptr<Driver> driver_;
  std::filesystem::path tempDir_;
};

// The worked example's read request (Seem 0032, Rec 0001, Offset 43) and write request
// (function "Загрузка JAVA приложений", Bit 0, Value 1, answer 2A), written out by hand.
const Lines& ExampleReadSheet();
const Lines& ExampleWriteSheet();
// The read request's reminder when Seem, Rec or Offset is empty.
const Lines& IncompleteReadSheet();

std::string ReadFileBytes(const std::filesystem::path& path);
// The sheet file expected for `lines`: each line in Windows-1251 from the test's own table
// (ASCII, А-я, Ё, ё; any other character fails the test), followed by CR LF.
std::string ExpectedSheetFile(const Lines& lines);

}  // namespace uitest
