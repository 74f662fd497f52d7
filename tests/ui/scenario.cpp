#include "scenario.h"

#include "tests/common/example_sheet.h"

#include <iconv.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace uitest {

void FormTest::SetUp() {
  EntryState = TEntryState{};
  form_ = new TForm1(vcl::Application);
  Form1 = form_;
  driver_ = MakeDriver();
  driver_->ShowForm(*form_);
}

void FormTest::TearDown() {
  driver_.reset();
  delete form_;
  form_ = nullptr;
  Form1 = nullptr;
  EntryState = TEntryState{};
  if (!tempDir_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(tempDir_, ignored);
  }
}

void FormTest::TypeExampleEntries() {
  Drive().TypeText(*form_->Edit6, "Загрузка JAVA приложений");
  Drive().TypeText(*form_->Edit1, "0032");
  Drive().TypeText(*form_->Edit2, "0001");
  Drive().TypeText(*form_->Edit3, "43");
  Drive().TypeText(*form_->Edit4, "0");
  Drive().TypeText(*form_->Edit5, "1");
}

void FormTest::CalculateExample() {
  TypeExampleEntries();
  Drive().SwitchPage(Notebook(), 1);
  Drive().TypeText(*form_->Edit7, "2A");
  Drive().Click(*form_->Button2);
  ASSERT_EQ(Drive().MemoLines(*form_->Memo1), ExampleWriteSheet());
}

void FormTest::Retype(const vcl::TEdit& edit, const std::string& text) {
  Drive().EraseText(edit);
  if (!text.empty()) Drive().TypeText(edit, text);
}

const std::filesystem::path& FormTest::TempDir() {
  if (tempDir_.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zelvane-ui-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    tempDir_ = pattern;
  }
  return tempDir_;
}

const Lines& ExampleReadSheet() {
  static const Lines lines{
      "Opcode: \"32\" [OK]",  "", "Field 1: \"50\" [OK]", "", "Field 2: \"1\" [OK]", "",
      "Field 3: \"67\" [OK]", "", "Field 4: \"1\" [OK]",
  };
  return lines;
}

const Lines& ExampleWriteSheet() {
  static const Lines lines = ExampleSheetLines();
  return lines;
}

const Lines& IncompleteReadSheet() {
  static const Lines lines{"", "", "Введите значения на", "", "вкладке Seem"};
  return lines;
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return "<no file " + path.string() + ">";
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string ExpectedSheetFile(const Lines& lines) {
  std::string utf8;
  for (const std::string& line : lines) utf8 += line + "\r\n";
  const iconv_t converter = iconv_open("CP1251", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no CP1251 in iconv");
  std::string out(utf8.size(), '\0');
  char* in = utf8.data();
  std::size_t inLeft = utf8.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  const std::size_t result = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
  iconv_close(converter);
  if (result == static_cast<std::size_t>(-1)) throw std::runtime_error("iconv failed");
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace uitest
