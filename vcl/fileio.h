// The file operations the program needs: writing a whole file, and splitting a suggested path for
// the save dialog. Standard library only; the implementation is chosen per platform (vcl/posix/,
// vcl/win32/).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vcl {

// Makes `bytes` the whole content of the file at `path` (UTF-8), creating it or replacing an
// existing file without asking. A symbolic link is replaced through: the link stays, its target
// gets the content; a link whose target is missing gets its target created, where the system
// reports links as such (POSIX, NTFS on Windows). On POSIX a link in a sticky folder that
// everybody may write (/tmp) is followed only when it is the saving user's own or the folder
// owner's, the rule of the kernel's fs.protected_symlinks, whatever the kernel's setting; any
// other such link, dangling or not, anywhere on the path, is refused ("Permission denied") and
// nothing is written. Wine shows a Unix file system's link as the file it points to, which the
// content replaces in its place, the link kept; a dangling one there is replaced by the new file.
//
// The content normally goes to a temporary file beside the target, is flushed to disk, and
// replaces the target in one rename, so a failure at any step leaves an earlier file byte for
// byte and no temporary file behind. The temporary file is private (0600 on POSIX) while it is
// written when it replaces an earlier file, and gets the earlier file's permission bits only once
// its content is on disk. The result keeps, where the saver may set them:
// - on POSIX, the earlier file's permission bits, its owner and, separately, its group, its
//   access list and its other extended attributes (user.*, security.* and the rest; those the
//   saver may not set, such as security.* or trusted.* for an ordinary user, are left out);
// - on Windows, its attributes, creation time, access list and alternate streams. (Under Wine a
//   Unix file gets Wine's default Unix mode.)
// A new file gets the default permissions (on POSIX, 0666 less the umask). The earlier file's
// other hard links keep the earlier content, since the name now holds another file.
//
// On Windows the earlier file lies under a temporary backup name beside it while the new content
// takes its place, and the backup is deleted after (one that stays held by another program past
// the wait is left there, the save done). A replace that fails part way puts the new
// content, or else the earlier one, back under the name; only when neither can be put back does
// the name stay empty, and then the error names where each content is. Only a file that another
// program holds for a moment (a sharing or lock violation, a file being deleted) is waited for
// (about a second, the busy cursor shown); every other failure is reported at once. A reserved
// device name chosen as the file's name (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, with
// or without an extension, in any case, with trailing dots or spaces) is refused with the
// description "The name is reserved for a device by Windows." and nothing is written; a device
// path given as one (\\.\nul) is written as a device.
//
// A target that is not a regular file (a device such as \\.\nul or /dev/null, a pipe) is
// written in place instead (opened, truncated where it can be, written, closed, as a plain
// overwrite does; a pipe whose reader goes gives the write error, never SIGPIPE). On POSIX, so
// is
// - an existing regular file that the user may write, in a folder that refuses the temporary
//   file or the rename over the target (EACCES or EPERM: no write permission on the folder, a
//   sticky folder where the file belongs to another user);
// - an existing file of another user whose owner or group the saver could not give the new
//   file (a group-shared file saved by another member stays its owner's and its group's);
// - any file in a folder whose entries cannot be removed or renamed (append-only, chattr +a),
//   where a temporary file could never go again.
// In place, its hard links, owner, group, permissions and attributes stay as they are, but the
// atomic replace is given up: a crash, a full disk or a write error part way leaves the file
// truncated or partly written. A temporary file that cannot be removed when the save turns to
// writing in place is named in the error, and the target is left untouched.
//
// Raises EFCreateError "Cannot create file \"<full path>\". <system's description>" when the
// file cannot be created or opened for writing (the full path absolute and normalised, the
// description in the system's words), and EWriteError ("Stream write error") when writing fails.
void ReplaceFileContents(const std::string& path, std::string_view bytes);

// Where a save dialog opens for a suggested `path` (UTF-8): an absolute path to a name in a
// folder that exists gives that folder and the name; anything else (a bare name, a relative path,
// a path through a folder that is gone, a path ending in a separator) gives no folder and the
// whole path as the name, which the dialog then shows as it is.
struct TFolderAndName {
  std::string Folder;
  std::string Name;
};
TFolderAndName SplitAtExistingFolder(const std::string& path);

// For the platform implementations of ReplaceFileContents.
namespace detail {

// Raises EFCreateError for `fullPath` (UTF-8, already absolute) with the system's `description`.
[[noreturn]] void ThrowCreateError(std::string_view fullPath, std::string_view description);

// As ThrowCreateError, for a save that failed part way and left content under other names (full
// paths; empty: none), which the message names so that nothing is lost unseen.
[[noreturn]] void ThrowCreateErrorLeaving(std::string_view fullPath, std::string_view description,
                                          std::string_view newContentAt,
                                          std::string_view earlierContentAt);

// A short random name for a temporary file beside the target, such as ".zelvane-a1B2c3": short,
// so that a target name at the file system's length limit still leaves room for it.
std::string TemporaryFileName();

// Whether a symbolic link may be followed, by the rule POSIX kernels apply to links in shared
// folders (fs.protected_symlinks): in a sticky folder that everybody may write, only a link of
// the saving user's own or of the folder's owner; anywhere else, any link.
bool LinkMayBeFollowed(bool stickySharedFolder, unsigned long linkOwner, unsigned long folderOwner,
                       unsigned long saver);

// Whether an existing file must be written in place rather than replaced: the new file would
// get another owner or group (`ownerKept`, `groupKept`: the saver could not give the new file
// the earlier one's), and the file is not the saver's own, so replacing it would take it away
// from its owner or its group.
bool KeepOwnershipInPlace(bool ownerKept, bool groupKept, bool saversOwnFile);

// Whether `name` (the last part of a path, UTF-8) is one of Windows' reserved device names,
// which the system turns into the device wherever the name stands: CON, PRN, AUX, NUL, COM1 to
// COM9 and LPT1 to LPT9 in any case, alone or followed by an extension or a stream (".txt",
// ":x"), with the spaces before that and the dots and spaces at the end that Windows drops.
bool IsReservedDeviceName(std::string_view name);

// The description of a save to a reserved device name.
inline constexpr std::string_view kReservedNameDescription =
    "The name is reserved for a device by Windows.";

// Runs `attempt` until it succeeds, or it fails and `busy()` says the failure is not a file held
// for a moment by another program, or the retries are spent (8, waiting 10 ms at first and
// doubling up to 250 ms, about a second in all). Returns whether an attempt succeeded;
// `busy()` and the caller read the last attempt's error. While it waits the busy indicator
// (SetBusyIndicator) is on.
bool RetryWhileBusy(const std::function<bool()>& attempt, const std::function<bool()>& busy);

// For tests: called with the retry's number (1, 2, ...) before each wait of RetryWhileBusy;
// an empty function removes the observer.
void SetBusyRetryObserver(std::function<void(int retry)> observer);

// What shows the user that a save waits: called with true before the first wait of
// RetryWhileBusy and with false when it ends. The window layer sets it to the busy cursor; an
// empty function removes it.
void SetBusyIndicator(std::function<void(bool busy)> indicator);

}  // namespace detail
}  // namespace vcl
