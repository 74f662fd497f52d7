#include "calc/sheet_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "calc/cp1251.h"
#include "vcl/classes.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void ThrowCreateError(const std::string& path, int error) {
  std::error_code ec;
  fs::path full = fs::absolute(path.empty() ? fs::path(".") : fs::path(path), ec);
  if (ec) full = path;
  throw vcl::EFCreateError("Cannot create file \"" + full.lexically_normal().string() + "\". " +
                           std::strerror(error));
}

// Closes a descriptor and removes a temporary file unless released.
class TempFile {
 public:
  TempFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  // Closes the descriptor; false when the close reported a write failure.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }
  void Keep() { path_.clear(); }

 private:
  int fd_;
  std::string path_;
};

void WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw vcl::EWriteError();
    done += static_cast<std::size_t>(n);
  }
}

mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// The file that the name stands for: a symbolic link is replaced through, not itself.
std::string ResolveTarget(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  std::error_code ec;
  const fs::path resolved = fs::weakly_canonical(path, ec);
  return ec ? path : resolved.string();
}

// Writes in place, for targets that are not regular files (a device, a pipe).
void WriteInPlace(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) ThrowCreateError(path, errno);
  TempFile file(fd, "");
  WriteAll(file.fd(), bytes);
  if (!file.Close()) throw vcl::EWriteError();
}

}  // namespace

std::string SheetFileBytes(const TSheet& sheet) {
  std::string bytes;
  for (const auto& line : sheet) {
    bytes += EncodeCp1251(line);
    bytes += "\r\n";
  }
  return bytes;
}

void SaveSheetToFile(const TSheet& sheet, const std::string& path) {
  if (path.empty()) ThrowCreateError(path, ENOENT);
  const std::string target = ResolveTarget(path);
  const std::string bytes = SheetFileBytes(sheet);

  // An existing target must open for writing, as it would for a plain overwrite.
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists) {
    const int probe = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (probe < 0) ThrowCreateError(path, errno);
    ::close(probe);
    if (!S_ISREG(existing.st_mode)) {
      WriteInPlace(target, bytes);
      return;
    }
  }

  const fs::path targetPath(target);
  const fs::path folder = targetPath.has_parent_path() ? targetPath.parent_path() : fs::path(".");
  // A short fixed name, so that a target name at the file system's length limit still works.
  std::string pattern = (folder / ".zelvane-XXXXXX").string();
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) ThrowCreateError(path, errno);
  TempFile temp(fd, pattern);

  WriteAll(temp.fd(), bytes);
  if (::fsync(temp.fd()) != 0) throw vcl::EWriteError();
  if (exists) {
    // Keep the earlier file's permissions and, where allowed, its owner.
    ::fchmod(temp.fd(), existing.st_mode & 07777);
    if (::fchown(temp.fd(), existing.st_uid, existing.st_gid) != 0) {
      // Only the owner changes with root's rights; an ordinary user keeps the file as their own.
    }
  } else {
    ::fchmod(temp.fd(), 0666 & ~CurrentUmask());
  }
  if (!temp.Close()) throw vcl::EWriteError();
  if (::rename(temp.path().c_str(), target.c_str()) != 0) ThrowCreateError(path, errno);
  temp.Keep();

  // Make the rename itself durable.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}
