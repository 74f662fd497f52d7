/*
 * Builds the error messages of a failed save, picks temporary names, decides how links, owners and
 * reserved names are treated, and repeats attempts on busy files. The decision functions judge
 * only the values passed in and touch no file, so the caller has to gather the facts first. The
 * retry loop reports its waits through two process-wide callbacks, which the setters at the end
 * install.
 */
#include "vcl/fileio.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>
#include <utility>

#include "vcl/classes.h"

namespace vcl::detail {

void ThrowCreateError(std::string_view fullPath, std::string_view description) {
  std::string message = "Cannot create file \"";
  message += fullPath;
  message += "\". ";
  message += description;
  throw EFCreateError(message);
}

void ThrowCreateErrorLeaving(std::string_view fullPath, std::string_view description,
                             std::string_view newContentAt, std::string_view earlierContentAt) {
  std::string text(description);
  // The description needs its full stop before more sentences follow: "Disk full" becomes "Disk
  // full. The new content is in ...".
  if (!text.empty() && text.back() != '.') text += '.';
  if (!newContentAt.empty()) {
    text += " The new content is in \"";
    text += newContentAt;
    text += "\".";
  }
  if (!earlierContentAt.empty()) {
    text += " The earlier content is in \"";
    text += earlierContentAt;
    text += "\".";
  }
  ThrowCreateError(fullPath, text);
}

// Six picks from 62 characters give about 57 billion names, but the folder is not looked at here,
// so the caller must cope with a name already taken.
std::string TemporaryFileName() {
  static constexpr std::string_view kLetters =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
  std::string name = ".zelvane-";
  for (int i = 0; i < 6; ++i) name += kLetters[pick(random)];
  return name;
}

bool LinkMayBeFollowed(bool stickySharedFolder, unsigned long linkOwner, unsigned long folderOwner,
                       unsigned long saver) {
  return !stickySharedFolder || linkOwner == saver || linkOwner == folderOwner;
}

bool KeepOwnershipInPlace(bool ownerKept, bool groupKept, bool saversOwnFile) {
  // A saver's own file that would merely lose its group is still replaced, not written in place.
  return !(ownerKept && groupKept) && !saversOwnFile;
}

bool IsReservedDeviceName(std::string_view name) {
  // Windows drops dots and spaces at the end of a name; the device name is what stands before
  // the first dot or colon, without the spaces before it.
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.remove_suffix(1);
  name = name.substr(0, name.find_first_of(".:"));
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  std::string upper(name);
  // Only ASCII letters are folded, so the bytes of other UTF-8 characters stay as they are and the
  // locale plays no part.
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL") return true;
  // The length test comes first, which makes upper[3] valid and lets "COM10" pass as an ordinary
  // name.
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
         upper[3] >= '1' && upper[3] <= '9';
}

namespace {
std::function<void(int)>& BusyRetryObserver() {
  static std::function<void(int)> observer;
  return observer;
}
std::function<void(bool)>& BusyIndicator() {
  static std::function<void(bool)> indicator;
  return indicator;
}

// Turns the busy indicator on when first asked, and off again at the end of its scope.
class BusyShown {
 public:
  BusyShown() = default;
  BusyShown(const BusyShown&) = delete;
  BusyShown& operator=(const BusyShown&) = delete;
  // Running as a destructor, this turns the indicator off on every way out, an exception from an
  // attempt included.
  ~BusyShown() {
    if (shown_ && BusyIndicator()) BusyIndicator()(false);
  }
  void Show() {
    if (shown_) return;
    shown_ = true;
    if (BusyIndicator()) BusyIndicator()(true);
  }

 private:
  bool shown_ = false;
};
}  // namespace

// Eight retries mean up to nine attempts, with waits of 10, 20, 40, 80, 160, 250, 250 and 250 ms,
// 1060 ms in all. An attempt that succeeds at once never shows the indicator.
bool RetryWhileBusy(const std::function<bool()>& attempt, const std::function<bool()>& busy) {
  constexpr int kRetries = 8;
  int waitMs = 10;
  BusyShown indicator;
  for (int retry = 1;; ++retry) {
    if (attempt()) return true;
    if (retry > kRetries || !busy()) return false;
    indicator.Show();
    if (BusyRetryObserver()) BusyRetryObserver()(retry);
    std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
    waitMs = std::min(waitMs * 2, 250);
  }
}

void SetBusyRetryObserver(std::function<void(int retry)> observer) {
  BusyRetryObserver() = std::move(observer);
}

void SetBusyIndicator(std::function<void(bool busy)> indicator) {
  BusyIndicator() = std::move(indicator);
}

}  // namespace vcl::detail
