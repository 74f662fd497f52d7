// The sheet file: the lines of a sheet in Windows-1251, each followed by CR LF, nothing else.
#pragma once

#include <string>

#include "calc/sheet.h"

// Writes `sheet` to `path`, replacing an existing file without asking; no extension is added and
// an empty sheet gives an empty file.
//
// The new content goes to a temporary file beside the target, is synced, and is renamed over the
// target only once it is complete, so a failure leaves an earlier file as it was and no
// temporary file behind. An existing target keeps its permission bits.
//
// Raises vcl::EFCreateError "Cannot create file \"<full path>\". <system's description>" when
// the file cannot be created or opened for writing, and vcl::EWriteError when writing fails.
void SaveSheetToFile(const TSheet& sheet, const std::string& path);

// The bytes of the sheet file for `sheet`.
std::string SheetFileBytes(const TSheet& sheet);
