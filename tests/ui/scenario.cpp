/*
 * Builds a fresh form and driver for each test, drives the form through a worked example, and
 * supplies the texts that tests compare against. The global EntryState and Form1 are reset around
 * every test, so no entries carry over to the next one. Expected lines are UTF-8, while a saved
 * sheet is compared as Windows-1251 bytes, so ExpectedSheetFile decodes each character and
 * re-encodes it.
 */
#include "scenario.h"

#include "tests/common/example_sheet.h"

#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <stdexcept>
#include <string_view>

namespace uitest {

void FormTest::SetUp() {
  EntryState = TEntryState{};
  form_ = new TForm1(vcl::Application);
  Form1 = form_;
  driver_ = MakeDriver();
  driver_->ShowForm(*form_);
}

void FormTest::TearDown() {
  // The driver was handed the form by ShowForm, so it is released while the form still exists.
  driver_.reset();
  delete form_;
  form_ = nullptr;
  Form1 = nullptr;
  EntryState = TEntryState{};
  if (!tempDir_.empty()) {
    // With an error code, a failed removal does not throw out of the teardown.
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
  // The page switch must come after the coordinates and before Edit7, which is enabled by the
  // switch once they are filled.
  Drive().SwitchPage(Notebook(), 1);
  Drive().TypeText(*form_->Edit7, "2A");
  Drive().Click(*form_->Button2);
  // A fatal failure returns from this function only, so callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE.
  ASSERT_EQ(Drive().MemoLines(*form_->Memo1), ExampleWriteSheet());
}

void FormTest::Retype(const vcl::TEdit& edit, const std::string& text) {
  Drive().EraseText(edit);
  if (!text.empty()) Drive().TypeText(edit, text);
}

const std::filesystem::path& FormTest::TempDir() {
  if (tempDir_.empty()) {
    // A new folder of a random name: create_directory fails on one that exists already.
    std::random_device random;
    for (int attempt = 0; attempt < 100 && tempDir_.empty(); ++attempt) {
      const auto candidate =
          std::filesystem::temp_directory_path() / ("zelvane-ui-" + std::to_string(random()));
      if (std::filesystem::create_directory(candidate)) tempDir_ = candidate;
    }
    if (tempDir_.empty()) throw std::runtime_error("no temporary folder could be made");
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
  // The marker makes a missing file show up in a failed comparison instead of passing for an empty
  // one.
  if (!file) return "<no file " + path.string() + ">";
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

namespace {

// The code point of the UTF-8 character at `pos`, which is advanced past it; nothing for a
// malformed sequence (the expected lines are the test's own, so this decoder stays plain).
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) return lead;
  // A stray continuation byte (0x80 to 0xBF) gets 0 here and is rejected as a lead.
  const std::size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  if (extra == 0 || pos + extra > text.size()) return std::nullopt;
  // The mask keeps the lead's payload bits: for D0 97, 0xD0 & 0x1F is 0x10, and adding 0x17 gives
  // U+0417.
  char32_t code = lead & (0x3F >> extra);
  for (std::size_t i = 0; i < extra; ++i) {
    const auto next = static_cast<unsigned char>(text[pos++]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (next & 0x3F);
  }
  return code;
}

// The Windows-1251 byte of the characters the sheets use: ASCII, the Russian alphabet and Ё ё.
std::optional<char> Cp1251Byte(char32_t c) {
  if (c < 0x80) return static_cast<char>(c);
  // The 64 letters lie in the same order in both sets: U+0417 becomes 0xC7.
  if (c >= 0x410 && c <= 0x44F) return static_cast<char>(0xC0 + (c - 0x410));
  if (c == 0x401) return '\xA8';
  if (c == 0x451) return '\xB8';
  return std::nullopt;
}

}  // namespace

std::string ExpectedSheetFile(const Lines& lines) {
  std::string out;
  for (const std::string& line : lines) {
    // NextCodePoint consumes at least one byte even when it fails, so the loop ends.
    for (std::size_t pos = 0; pos < line.size();) {
      const std::optional<char32_t> code = NextCodePoint(line, pos);
      const std::optional<char> byte = code ? Cp1251Byte(*code) : std::nullopt;
      if (byte) {
        out += *byte;
        continue;
      }
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X", code ? static_cast<unsigned>(*code) : 0U);
      ADD_FAILURE() << "the expected sheet file has no byte for "
                    << (code ? name : "a malformed UTF-8 sequence") << " in line \"" << line
                    << "\"";
      // The failure is not fatal: a placeholder goes in and later characters are still checked.
      out += '?';
    }
    // The last line gets its line end too.
    out += "\r\n";
  }
  return out;
}

}  // namespace uitest
