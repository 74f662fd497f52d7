// The file operations on POSIX. ReplaceFileContents: a temporary file beside the target, renamed
// over it.
#include "vcl/fileio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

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

 private:
  fs::path path_;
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

// The file that the name stands for: a symbolic link is followed to its target, which need not
// exist yet (a plain overwrite would create it there).
fs::path ResolveTarget(const std::string& path) {
  fs::path target = FromUtf8(path);
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
    std::error_code ec;
    const fs::path link = fs::read_symlink(target, ec);
    if (ec) return target;
    target = link.is_absolute() ? link : target.parent_path() / link;
  }
  ThrowCreateError(path, ELOOP);
}

// Opens, truncates, writes and closes the target itself. `regular`: a regular file, which is
// synced; otherwise a device or a pipe, opened without blocking so that a pipe without a reader
// fails at once instead of hanging.
void WriteInPlace(const std::string& path, const fs::path& target, std::string_view bytes,
                  bool regular) {
  const int flags = O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY | (regular ? 0 : O_NONBLOCK);
  const int fd = ::open(target.c_str(), flags);
  if (fd < 0) ThrowCreateError(path, errno);
  Descriptor file(fd);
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

// Creates a temporary file beside the target with mode 0666, which the kernel narrows by the
// umask; -1 with errno set when the folder refuses it.
int CreateTempFile(const fs::path& folder, fs::path& tempPath) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = folder / detail::TemporaryFileName();
    const int fd =
        ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Makes a finished rename durable. A folder that cannot be synced (some file systems refuse it)
// still holds the new file, so a failure here is not reported.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

void ReplaceFileContents(const std::string& path, std::string_view bytes) {
  if (path.empty()) ThrowCreateError(path, ENOENT);
  const fs::path target = ResolveTarget(path);

  // An existing target must open for writing, as it would for a plain overwrite.
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists) {
    const int probe = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (probe < 0) ThrowCreateError(path, errno);
    ::close(probe);
    if (!S_ISREG(existing.st_mode)) return WriteInPlace(path, target, bytes, false);
  }

  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  fs::path tempPath;
  const int fd = CreateTempFile(folder, tempPath);
  if (fd < 0) {
    const int error = errno;
    if (exists && FolderRefuses(error)) return WriteInPlace(path, target, bytes, true);
    ThrowCreateError(path, error);
  }
  TempFile temp(fd, tempPath);

  WriteAll(temp.get(), bytes);
  if (::fsync(temp.get()) != 0) throw EWriteError();
  if (exists) {
    // Keep the earlier file's owner and permission bits, the owner first: a change of owner may
    // clear the set-user-ID and set-group-ID bits. Only root may give a file away; an ordinary
    // user's new file stays their own, so a refused fchown is expected and changes nothing. (A
    // plain (void) cast does not silence glibc's warn_unused_result under _FORTIFY_SOURCE.)
    const bool ownerKept = ::fchown(temp.get(), existing.st_uid, existing.st_gid) == 0;
    (void)ownerKept;
    if (::fchmod(temp.get(), existing.st_mode & 07777) != 0) ThrowCreateError(path, errno);
  }
  if (!temp.Close()) throw EWriteError();
  if (::rename(temp.path().c_str(), target.c_str()) != 0) {
    const int error = errno;
    if (exists && FolderRefuses(error)) return WriteInPlace(path, target, bytes, true);
    ThrowCreateError(path, error);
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
