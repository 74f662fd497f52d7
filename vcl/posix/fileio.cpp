// The file operations on POSIX. ReplaceFileContents: a temporary file beside the target, renamed
// over it.
#include "vcl/fileio.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "vcl/classes.h"

namespace vcl {
namespace {

namespace fs = std::filesystem;

// Paths are UTF-8; std::filesystem is told so explicitly.
fs::path FromUtf8(std::string_view text) {
  return fs::path(std::u8string(text.begin(), text.end()));
}

std::string ToUtf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

[[noreturn]] void ThrowCreateError(const std::string& path, int error) {
  std::error_code ec;
  fs::path full = fs::absolute(path.empty() ? fs::path(".") : FromUtf8(path), ec);
  if (ec) full = FromUtf8(path);
  detail::ThrowCreateError(ToUtf8(full.lexically_normal()), std::generic_category().message(error));
}

// Owns an open descriptor.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // False when the close reported a write failure.
  bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_;
};

// A temporary file that is removed unless kept.
class TempFile : public Descriptor {
 public:
  TempFile(int fd, fs::path path) : Descriptor(fd), path_(std::move(path)) {}
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  const fs::path& path() const { return path_; }
  void Keep() { path_.clear(); }
  // Removes the file now; false, with errno set and the file kept, when the folder refuses.
  bool Remove() {
    if (::unlink(path_.c_str()) != 0) return false;
    path_.clear();
    return true;
  }

 private:
  fs::path path_;
};

// Holds SIGPIPE back while it lives, so that a pipe whose reader has gone fails the write with
// EPIPE instead of ending the program; a SIGPIPE raised meanwhile is taken and dropped.
class PipeSignalHeld {
 public:
  PipeSignalHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    held_ = ::pthread_sigmask(SIG_BLOCK, &pipe_, &earlier_) == 0 &&
            sigismember(&earlier_, SIGPIPE) == 0;
  }
  PipeSignalHeld(const PipeSignalHeld&) = delete;
  PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;
  ~PipeSignalHeld() {
    if (!held_) return;
    const timespec now{0, 0};
    while (::sigtimedwait(&pipe_, nullptr, &now) == SIGPIPE) {
    }
    ::pthread_sigmask(SIG_SETMASK, &earlier_, nullptr);
  }

 private:
  sigset_t pipe_{};
  sigset_t earlier_{};
  bool held_ = false;
};

void WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw EWriteError();
    done += static_cast<std::size_t>(n);
  }
}

// The file that the name stands for: the path with every symbolic link on it followed, the
// last one's target needing not to exist yet (a plain overwrite would create it there). A link
// that the kernel's rule for shared folders would not follow (another user's link in /tmp, say)
// is refused with the kernel's own error for it, whether or not the kernel enforces the rule.
fs::path ResolveTarget(const std::string& path) {
  std::error_code ec;
  const fs::path given = fs::absolute(FromUtf8(path), ec);
  if (ec) ThrowCreateError(path, ec.value());
  std::vector<fs::path> pending;  // the parts still to walk, the next one last
  const auto push = [&pending](const fs::path& part) {
    const auto at = static_cast<std::ptrdiff_t>(pending.size());
    for (const fs::path& name : part.relative_path()) pending.insert(pending.begin() + at, name);
  };
  push(given);
  fs::path done = given.root_path();
  int links = 0;
  while (!pending.empty()) {
    const fs::path name = std::move(pending.back());
    pending.pop_back();
    if (name.empty()) {  // a separator at the end stays, for the system to judge
      if (pending.empty()) done /= name;
      continue;
    }
    if (name == ".") continue;
    if (name == "..") {
      done = done.parent_path();
      continue;
    }
    fs::path next = done / name;
    struct stat link {};
    if (::lstat(next.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
      done = std::move(next);
      continue;
    }
    struct stat folder {};
    if (::stat(done.c_str(), &folder) != 0) ThrowCreateError(path, errno);
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    if (!detail::LinkMayBeFollowed(shared, link.st_uid, folder.st_uid, ::geteuid())) {
      ThrowCreateError(path, EACCES);
    }
    if (++links > 40) ThrowCreateError(path, ELOOP);
    const fs::path text = fs::read_symlink(next, ec);
    if (ec) ThrowCreateError(path, ec.value());
    if (text.is_absolute()) done = text.root_path();
    push(text);
  }
  return done;
}

// Opens (or creates), truncates, writes and closes the target itself. `regular`: a regular file,
// which is synced; otherwise a device or a pipe, opened without blocking so that a pipe without
// a reader fails at once instead of hanging, then written as a plain overwrite writes, waiting
// for a slow reader.
void WriteInPlace(const std::string& path, const fs::path& target, std::string_view bytes,
                  bool regular) {
  const int flags =
      O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | (regular ? O_CREAT : O_NONBLOCK);
  const int fd = ::open(target.c_str(), flags, 0666);
  if (fd < 0) ThrowCreateError(path, errno);
  Descriptor file(fd);
  if (!regular) ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK);
  WriteAll(file.get(), bytes);
  if (regular && ::fsync(file.get()) != 0) throw EWriteError();
  if (!file.Close()) throw EWriteError();
}

// The folder will not take a new entry or a rename over the target (no write permission on
// it, or a sticky folder and a target of another user's), although the target itself may be
// writable. A read-only file system (EROFS) refuses the target too, which the first probe finds.
bool FolderRefuses(int error) {
  return error == EACCES || error == EPERM;
}

// A folder whose entries may be added but never removed or renamed (chattr +a): a temporary
// file could never leave it again.
bool AppendOnly(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  const bool appendOnly = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_APPEND_FL) != 0;
  ::close(fd);
  return appendOnly;
}

// Creates a temporary file beside the target with `mode`, which the kernel narrows by the
// umask; -1 with errno set when the folder refuses it.
int CreateTempFile(const fs::path& folder, mode_t mode, fs::path& tempPath) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = folder / detail::TemporaryFileName();
    const int fd =
        ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Gives the temporary file the earlier file's owner and, separately, its group, as far as the
// saver may (only root gives a file away; a member of a group may give it that group); false
// when replacing would take the file away from its owner or its group.
bool KeepOwnership(int fd, const struct stat& earlier) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) return false;
  constexpr auto kSameGroup = static_cast<gid_t>(-1);
  constexpr auto kSameOwner = static_cast<uid_t>(-1);
  const bool ownerKept =
      now.st_uid == earlier.st_uid || ::fchown(fd, earlier.st_uid, kSameGroup) == 0;
  const bool groupKept =
      now.st_gid == earlier.st_gid || ::fchown(fd, kSameOwner, earlier.st_gid) == 0;
  return !detail::KeepOwnershipInPlace(ownerKept, groupKept, earlier.st_uid == ::geteuid());
}

// Copies the earlier file's extended attributes (user.*, the access lists system.posix_acl_*,
// security.* and the rest) onto the temporary file; those the saver may not set are left out.
// An access list inherited from the folder that the earlier file did not have goes.
void CopyAttributes(const fs::path& earlier, int fd) {
  std::vector<char> names;
  for (int attempt = 0; attempt < 4; ++attempt) {
    const ssize_t size = ::llistxattr(earlier.c_str(), nullptr, 0);
    if (size <= 0) break;
    names.resize(static_cast<std::size_t>(size));
    const ssize_t got = ::llistxattr(earlier.c_str(), names.data(), names.size());
    if (got >= 0) {
      names.resize(static_cast<std::size_t>(got));
      break;
    }
    names.clear();
    if (errno != ERANGE) break;
  }
  bool accessList = false;
  std::vector<char> value;
  for (std::size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
    const char* name = names.data() + at;
    const ssize_t size = ::lgetxattr(earlier.c_str(), name, nullptr, 0);
    if (size < 0) continue;
    value.resize(static_cast<std::size_t>(size));
    const ssize_t got = ::lgetxattr(earlier.c_str(), name, value.data(), value.size());
    if (got < 0) continue;
    if (::fsetxattr(fd, name, value.data(), static_cast<std::size_t>(got), 0) == 0 &&
        std::string_view(name) == "system.posix_acl_access") {
      accessList = true;
    }
  }
  if (!accessList) ::fremovexattr(fd, "system.posix_acl_access");
}

// Makes a finished rename durable. A folder that cannot be synced (some file systems refuse it)
// still holds the new file, so a failure here is not reported.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

// Gives up the temporary file for a save in place; raises the error that names it when it
// cannot be removed, the target untouched.
void DropTempFile(const std::string& path, TempFile& temp, int error) {
  if (temp.Remove()) return;
  std::error_code ec;
  const fs::path full = fs::absolute(FromUtf8(path), ec);
  detail::ThrowCreateErrorLeaving(ToUtf8(full.lexically_normal()),
                                  std::generic_category().message(error), ToUtf8(temp.path()), {});
}

}  // namespace

void ReplaceFileContents(const std::string& path, std::string_view bytes) {
  if (path.empty()) ThrowCreateError(path, ENOENT);
  const PipeSignalHeld pipeSignal;
  const fs::path target = ResolveTarget(path);

  // An existing target must open for writing, as it would for a plain overwrite.
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists) {
    const int probe =
        ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    if (probe < 0) ThrowCreateError(path, errno);
    ::close(probe);
    if (!S_ISREG(existing.st_mode)) return WriteInPlace(path, target, bytes, false);
  }

  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  if (AppendOnly(folder)) return WriteInPlace(path, target, bytes, true);
  // Private until the content is complete: a new file gets the default permissions (0666 less
  // the umask) at once, a replacement the earlier file's once its content is on disk.
  fs::path tempPath;
  const int fd = CreateTempFile(folder, exists ? 0600 : 0666, tempPath);
  if (fd < 0) {
    const int error = errno;
    if (exists && FolderRefuses(error)) return WriteInPlace(path, target, bytes, true);
    ThrowCreateError(path, error);
  }
  TempFile temp(fd, tempPath);
  WriteAll(temp.get(), bytes);
  if (::fsync(temp.get()) != 0) throw EWriteError();
  if (exists) {
    // The owner first: a change of owner may clear the set-user-ID and set-group-ID bits.
    if (!KeepOwnership(temp.get(), existing)) {
      DropTempFile(path, temp, EPERM);
      return WriteInPlace(path, target, bytes, true);
    }
    CopyAttributes(target, temp.get());
    if (::fchmod(temp.get(), existing.st_mode & 07777) != 0) ThrowCreateError(path, errno);
  }
  if (!temp.Close()) throw EWriteError();
  if (::rename(temp.path().c_str(), target.c_str()) != 0) {
    const int error = errno;
    if (!exists || !FolderRefuses(error)) ThrowCreateError(path, error);
    DropTempFile(path, temp, error);
    return WriteInPlace(path, target, bytes, true);
  }
  temp.Keep();
  SyncFolder(folder);
}

TFolderAndName SplitAtExistingFolder(const std::string& path) {
  const fs::path whole = FromUtf8(path);
  std::error_code error;
  if (whole.is_absolute() && whole.has_filename() && fs::is_directory(whole.parent_path(), error)) {
    return {ToUtf8(whole.parent_path()), ToUtf8(whole.filename())};
  }
  return {{}, path};
}

}  // namespace vcl
