/*
 * Encodes each line separately, ends even the last with CR LF, and passes the finished bytes on
 * for writing.
 */
#include "calc/sheet_file.h"

#include "calc/cp1251.h"
#include "vcl/fileio.h"

std::string SheetFileBytes(const TSheet& sheet) {
  std::string bytes;
  for (const auto& line : sheet) {
    bytes += EncodeCp1251(line);
    bytes += "\r\n";
  }
  return bytes;
}

void SaveSheetToFile(const TSheet& sheet, const std::string& path) {
  vcl::ReplaceFileContents(path, SheetFileBytes(sheet));
}
