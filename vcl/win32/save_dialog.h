// The Windows save dialog's own rules, apart from the dialog: where a name typed into it leads,
// and the error raised when it fails. Standard library only (save_dialog.cpp, in vcl_rtl on
// Windows), so that they are tested without a window.
#pragma once

#include <string>

namespace vcl::win32 {

// Where a name typed into the save dialog leads, for the names the dialog cannot take itself
// (paths of 260 characters or more): `typed` as given, without surrounding quotes; an absolute
// path (C:\..., \\server\share\...) as it is, one from the root (\...) on the drive of `folder`,
// anything else inside `folder` (the folder the dialog shows); `defaultExt` (without its dot;
// empty: none) appended to a name without an extension. Strings in UTF-8 (vcl/unicode.h's path
// form).
std::string DialogChoicePath(const std::string& folder, const std::string& typed,
                             const std::string& defaultExt);

// Raises vcl::Exception for a save dialog that failed rather than being cancelled: the dialog's
// error `code` (CommDlgExtendedError's; 0 where the dialog's library is missing) in hexadecimal
// and what it means, where known.
[[noreturn]] void ThrowSaveDialogError(unsigned long code);

}  // namespace vcl::win32
