// The sheet file: the lines of a sheet in Windows-1251, each followed by CR LF, nothing else.
#pragma once

#include <string>

#include "calc/sheet.h"

// The bytes of the sheet file for `sheet`.
std::string SheetFileBytes(const TSheet& sheet);

// Writes the sheet file for `sheet` to `path` (UTF-8), replacing an existing file without
// asking; no extension is added and an empty sheet gives an empty file. The writing itself,
// its safety and its errors are vcl::ReplaceFileContents's: vcl::EFCreateError when the file
// cannot be created, vcl::EWriteError when writing fails.
void SaveSheetToFile(const TSheet& sheet, const std::string& path);
