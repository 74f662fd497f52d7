// The system calls by which the Windows file code puts new content in a file's place, in a table
// that tests may fill with their own functions to make the system fail as it is documented to
// (vcl/win32/fileio.cpp; in vcl_rtl on Windows).
#pragma once

#include <windows.h>

namespace vcl::win32 {

struct FileCalls {
  decltype(&::ReplaceFileW) ReplaceFile = &::ReplaceFileW;
  decltype(&::MoveFileExW) MoveFileEx = &::MoveFileExW;
};

// The table in use; a test that changes it puts the system's calls back (FileCalls{}) after.
FileCalls& Calls();

}  // namespace vcl::win32
