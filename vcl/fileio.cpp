/*
 * Holds the platform-independent helpers for saving: working out the path a typed name leads to,
 * naming temporary files, raising the create error and retrying a blocked operation.
 * DialogChoicePath works on strings alone and never looks at the disk. The retry loop and
 * SetBusyRetryObserver share one stored observer.
 */
#include "vcl/fileio.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>
#include <utility>

#include "vcl/classes.h"

namespace vcl {

namespace {
bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}
}  // namespace

std::string DialogChoicePath(const std::string& folder, const std::string& typed,
                             const std::string& defaultExt) {
  std::string name = typed;
  // The length check keeps a lone quote from counting as both the opening and the closing one.
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
    name = name.substr(1, name.size() - 2);
  }
  std::string path;
  const bool drive = name.size() >= 2 && name[1] == ':';
  if (drive || (name.size() >= 2 && IsSeparator(name[0]) && IsSeparator(name[1]))) {
    path = name;
  } else if (!name.empty() && IsSeparator(name[0])) {
    const bool folderOnDrive = folder.size() >= 2 && folder[1] == ':';
    path = (folderOnDrive ? folder.substr(0, 2) : std::string()) + name;
  } else {
    path = folder;
    if (!path.empty() && !IsSeparator(path.back())) path += '\\';
    path += name;
  }
  const std::size_t nameStart = path.find_last_of("\\/:") + 1;  // npos + 1 is 0
  // The dot is sought only in the last part, so with "txt" `C:\v1.2\notes` becomes
  // `C:\v1.2\notes.txt`, while `notes.` stays as it is. A path ending in a separator has no name
  // to extend.
  if (!defaultExt.empty() && path.find('.', nameStart) == std::string::npos &&
      nameStart < path.size()) {
    path += '.' + defaultExt;
  }
  return path;
}

}  // namespace vcl

namespace vcl::detail {

void ThrowCreateError(std::string_view fullPath, std::string_view description) {
  std::string message = "Cannot create file \"";
  message += fullPath;
  message += "\". ";
  message += description;
  throw EFCreateError(message);
}

std::string TemporaryFileName() {
  static constexpr std::string_view kLetters =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::random_device random;
  // Both bounds are inclusive, hence the size less one.
  std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
  std::string name = ".zelvane-";
  for (int i = 0; i < 6; ++i) name += kLetters[pick(random)];
  return name;
}

namespace {
std::function<void(int)>& BusyRetryObserver() {
  static std::function<void(int)> observer;
  return observer;
}
}  // namespace

bool RetryWhileBusy(const std::function<bool()>& attempt, const std::function<bool()>& busy) {
  constexpr int kRetries = 8;
  int waitMs = 10;
  for (int retry = 1;; ++retry) {
    if (attempt()) return true;
    // The first try plus 8 retries make at most nine attempts. After the ninth, busy() is not
    // asked.
    if (retry > kRetries || !busy()) return false;
    if (BusyRetryObserver()) BusyRetryObserver()(retry);
    std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
    // The waits run 10, 20, 40, 80, 160, 250, 250 and 250 ms, 1060 ms together.
    waitMs = std::min(waitMs * 2, 250);
  }
}

void SetBusyRetryObserver(std::function<void(int retry)> observer) {
  BusyRetryObserver() = std::move(observer);
}

}  // namespace vcl::detail
