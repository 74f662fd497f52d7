/*
 * Works out the full path for a name typed into the save dialog and turns a dialog error code into
 * an exception, using strings and numbers alone.
 */
#include "vcl/win32/save_dialog.h"

#include <cderr.h>

#include "vcl/sysutils.h"

namespace vcl::win32 {

namespace {
bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}
}  // namespace

std::string DialogChoicePath(const std::string& folder, const std::string& typed,
                             const std::string& defaultExt) {
  std::string name = typed;
  // The length check keeps a lone quote from counting as both ends.
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
    name = name.substr(1, name.size() - 2);
  }
  std::string path;
  // C:a.txt counts as well, and is not joined to `folder`.
  const bool drive = name.size() >= 2 && name[1] == ':';
  if (drive || (name.size() >= 2 && IsSeparator(name[0]) && IsSeparator(name[1]))) {
    path = name;
  } else if (!name.empty() && IsSeparator(name[0])) {
    // With folder D:\docs, \a.txt becomes D:\a.txt; a folder without a drive letter adds nothing.
    const bool folderOnDrive = folder.size() >= 2 && folder[1] == ':';
    path = (folderOnDrive ? folder.substr(0, 2) : std::string()) + name;
  } else {
    path = folder;
    if (!path.empty() && !IsSeparator(path.back())) path += '\\';
    path += name;
  }
  // Searching after the last separator keeps dots in folder names out: with txt, C:\v1.2\plan
  // becomes C:\v1.2\plan.txt. A path ending in a separator gets no extension.
  const std::size_t nameStart = path.find_last_of("\\/:") + 1;  // npos + 1 is 0
  if (!defaultExt.empty() && path.find('.', nameStart) == std::string::npos &&
      nameStart < path.size()) {
    path += '.' + defaultExt;
  }
  return path;
}

void ThrowSaveDialogError(unsigned long code) {
  const char* meaning = "the dialog could not be shown";
  switch (code) {
    case FNERR_INVALIDFILENAME:
      meaning = "the file name is not valid";
      break;
    case FNERR_BUFFERTOOSMALL:
      meaning = "the file name is too long";
      break;
    default:
      break;
  }
  // At least four hexadecimal digits, as the system's headers write these codes (without
  // snprintf, which would bring MinGW's whole printf into the program).
  std::string number;
  // Digits come lowest first, each put in front: 0x2A gives 002A, and 0 gives 0000.
  for (unsigned long rest = code; rest != 0 || number.size() < 4; rest >>= 4) {
    number.insert(number.begin(), "0123456789ABCDEF"[rest & 0xF]);
  }
  throw Exception("The save dialog failed (error 0x" + number + "): " + meaning + ".");
}

}  // namespace vcl::win32
