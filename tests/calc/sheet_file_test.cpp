// The sheet file's bytes, and SaveSheetToFile writing them. How the file is written (replacing,
// permissions, failures) is tested with vcl::ReplaceFileContents in tests/vcl/.
#include "calc/sheet_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "tests/common/example_sheet.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SheetFileBytes, ExampleSheetMatchesTheGoldenFile) {
  const std::string golden = ReadFile(fs::path(ZELVANE_CALC_TEST_DATA) / "example_sheet.txt");
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(SheetFileBytes(ExampleSheetLines()), golden);
}

TEST(SheetFileBytes, EveryLineEndsInCrLf) {
  // sheet, bytes: an empty sheet gives no bytes, an empty line only its CR LF.
  const struct {
    TSheet sheet;
    std::string bytes;
  } cases[] = {
      {{}, ""},
      {{""}, "\r\n"},
      {{"", "x"}, "\r\nx\r\n"},
      {{"Откат:"}, "\xCE\xF2\xEA\xE0\xF2:\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(SheetFileBytes(c.sheet), c.bytes);
}

TEST(SaveSheetToFile, WritesTheSheetFileBytes) {
  const fs::path file =
      fs::temp_directory_path() / ("zelvane-sheet-" + std::to_string(std::random_device()()));
  SaveSheetToFile(ExampleSheetLines(), file.string());
  EXPECT_EQ(ReadFile(file), SheetFileBytes(ExampleSheetLines()));
  fs::remove(file);
}

}  // namespace
