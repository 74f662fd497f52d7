// The file operations on Windows. ReplaceFileContents: a temporary file beside the target, put in
// its place by ReplaceFileW (an existing file) or MoveFileExW (a new one).
#include <windows.h>
#include <winioctl.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "vcl/classes.h"
#include "vcl/fileio.h"
#include "vcl/win32/file_calls.h"
#include "vcl/win32/wide.h"

namespace vcl {

win32::FileCalls& win32::Calls() {
  static FileCalls calls;
  return calls;
}

namespace {

// Paths travel as UTF-8 that may carry lone surrogates (vcl/unicode.h).
using win32::NarrowPath;
using win32::WidenPath;

// The system's description of `code` in the user's language, without the line break that ends
// it; its own final period stays.
std::string Describe(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text(buffer != nullptr ? buffer : L"", length);
  LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
    text.pop_back();
  }
  return text.empty() ? "Error " + std::to_string(code) : win32::Narrow(text);
}

// The path in its two forms: `full` for messages (absolute, normalised, as the user knows it)
// and `native` for the file calls, with the \\?\ prefix that lifts the 260-character limit. A
// device path (\\.\nul, \\.\pipe\name) stays as it is: it has no long form.
struct FilePath {
  std::wstring full;
  std::wstring native;
};

bool StartsWith(std::wstring_view text, std::wstring_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool IsDevice(std::wstring_view native) {
  return StartsWith(native, L"\\\\.\\");
}

// The absolute, normalised form of `wide`, or `wide` itself when the system cannot make one.
std::wstring FullPathName(const std::wstring& wide) {
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return wide;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return wide;
  full.resize(length);
  return full;
}

std::wstring NativePath(const std::wstring& full) {
  // \\.\C:\... names a file on a drive, not a device.
  if (IsDevice(full) && full.size() > 5 && full[5] == L':') return L"\\\\?\\" + full.substr(4);
  if (StartsWith(full, L"\\\\?\\") || IsDevice(full)) return full;
  if (StartsWith(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share\...
  return L"\\\\?\\" + full;
}

FilePath FullPath(const std::string& path) {
  const std::wstring full = FullPathName(WidenPath(path));
  return {full, NativePath(full)};
}

[[noreturn]] void ThrowCreateError(const FilePath& path, DWORD code) {
  detail::ThrowCreateError(NarrowPath(path.full), Describe(code));
}

// A handle that is closed, and a temporary file that is deleted, unless kept.
class TempFile {
 public:
  TempFile(HANDLE handle, std::wstring path) : handle_(handle), path_(std::move(path)) {}
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    if (!path_.empty()) DeleteFileW(path_.c_str());
  }
  HANDLE handle() const { return handle_; }
  const std::wstring& path() const { return path_; }
  // False when closing reported a failure.
  bool Close() {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return CloseHandle(handle) != 0;
  }
  void Keep() { path_.clear(); }

 private:
  HANDLE handle_;
  std::wstring path_;
};

void WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) {
      throw EWriteError();
    }
    bytes.remove_prefix(written);
  }
}

// The attributes a file can be given, of those an earlier file had.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                                  FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The layout of a symbolic link's reparse data, as far as it is read here (the driver kit's
// REPARSE_DATA_BUFFER, which <windows.h> leaves out).
struct SymbolicLinkHeader {
  ULONG tag;
  USHORT dataLength;
  USHORT reserved;
  USHORT substituteNameOffset;
  USHORT substituteNameLength;
  USHORT printNameOffset;
  USHORT printNameLength;
  ULONG flags;
};

// The native path that a relative or absolute link text stands for, from the folder of `link`.
std::wstring Normalised(const std::wstring& native) {
  std::wstring plain = native;
  if (StartsWith(plain, L"\\\\?\\UNC\\")) {
    plain = L"\\\\" + plain.substr(8);
  } else if (StartsWith(plain, L"\\\\?\\")) {
    plain = plain.substr(4);
  }
  return NativePath(FullPathName(plain));
}

// Where the symbolic link at `native` points (a native path), or nothing when it is not one (a
// plain file, a folder junction, or nothing at all).
std::optional<std::wstring> LinkTarget(const std::wstring& native) {
  const HANDLE link = CreateFileW(
      native.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (link == INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<unsigned char> buffer(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
  DWORD size = 0;
  const BOOL read = DeviceIoControl(link, FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer.data(),
                                    static_cast<DWORD>(buffer.size()), &size, nullptr);
  CloseHandle(link);
  SymbolicLinkHeader header{};
  if (!read || size < sizeof header) return std::nullopt;
  std::memcpy(&header, buffer.data(), sizeof header);
  const std::size_t begin = sizeof header + header.substituteNameOffset;
  if (header.tag != IO_REPARSE_TAG_SYMLINK || begin + header.substituteNameLength > size) {
    return std::nullopt;
  }
  std::wstring name(header.substituteNameLength / sizeof(wchar_t), L'\0');
  std::memcpy(name.data(), buffer.data() + begin, name.size() * sizeof(wchar_t));
  if ((header.flags & SYMLINK_FLAG_RELATIVE) != 0) {
    const std::size_t slash = native.find_last_of(L'\\');
    return Normalised(native.substr(0, slash + 1) + name);
  }
  if (StartsWith(name, L"\\??\\")) name[1] = L'\\';  // the object manager's \??\ is \\?\ here
  return name;
}

// Where the existing file at `native` really lies, as the system reports it for the open file:
// `native` itself unless a link that is no reparse point leads elsewhere (Wine shows a symbolic
// link of the Unix file system as the file it points to, and would replace the link and lose
// that file). `native` when the file cannot be opened.
std::wstring FinalPath(const std::wstring& native) {
  const HANDLE file = CreateFileW(native.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return native;
  constexpr DWORD kFlags = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
  std::wstring path(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(file, path.data(), MAX_PATH, kFlags);
  if (length >= MAX_PATH) {
    path.resize(length);
    length = GetFinalPathNameByHandleW(file, path.data(), length, kFlags);
  }
  CloseHandle(file);
  if (length == 0 || length >= path.size()) return native;
  path.resize(length);
  return path;
}

// The file that the path stands for: a symbolic link is followed to its target, which need not
// exist yet (a plain overwrite would create it there).
std::wstring ResolveLinks(const FilePath& path) {
  std::wstring native = path.native;
  for (int hops = 0; hops < 40; ++hops) {
    const DWORD attributes = GetFileAttributesW(native.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return native;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
      return IsDevice(native) ? native : FinalPath(native);
    }
    std::optional<std::wstring> next = LinkTarget(native);
    if (!next) return native;
    native = std::move(*next);
  }
  ThrowCreateError(path, ERROR_CANT_RESOLVE_FILENAME);
}

// Runs `attempt` (a file call that returns whether it worked) again while it fails because
// another program holds the file for a moment, or a file is being deleted; returns its last
// result with its error kept. Any other failure is returned at once: no wait can mend it.
bool WhenFree(const std::function<bool()>& attempt) {
  DWORD error = ERROR_SUCCESS;
  const bool done = detail::RetryWhileBusy(
      [&] {
        if (attempt()) return true;
        error = GetLastError();
        return false;
      },
      [&] {
        // ReplaceFileW's "cannot remove the replaced file" is a file held without sharing.
        return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
               error == ERROR_DELETE_PENDING || error == ERROR_UNABLE_TO_REMOVE_REPLACED;
      });
  if (!done) SetLastError(error);
  return done;
}

bool Exists(const std::wstring& native) {
  return GetFileAttributesW(native.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool Move(const std::wstring& from, const std::wstring& to) {
  return WhenFree([&] {
    return win32::Calls().MoveFileEx(
               from.c_str(), to.c_str(),
               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH | MOVEFILE_COPY_ALLOWED) != 0;
  });
}

// The name as a message shows it: \\?\ and \\?\UNC\ taken off.
std::string Shown(const std::wstring& native) {
  if (StartsWith(native, L"\\\\?\\UNC\\")) return NarrowPath(L"\\\\" + native.substr(8));
  if (StartsWith(native, L"\\\\?\\")) return NarrowPath(native.substr(4));
  return NarrowPath(native);
}

// After a failed ReplaceFileW (`error`) that kept the earlier file under `backup`: the user's name
// gets the new content, or the earlier content back, and nothing is deleted that may be the only
// copy. Returns when the new content is in place; otherwise raises the error, naming what is
// left under another name.
void RecoverFromReplace(const FilePath& given, const std::wstring& target, TempFile& temp,
                        const std::wstring& backup, DWORD error) {
  // The documented partial failures: ERROR_UNABLE_TO_MOVE_REPLACEMENT leaves both files under
  // their own names; ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 leaves the earlier content under the
  // backup name and the target's name empty. Judged by what is there, not by the code.
  const bool backupKept = Exists(backup);
  if (!Exists(target)) {
    if (Move(temp.path(), target)) {
      temp.Keep();
      if (backupKept) WhenFree([&] { return DeleteFileW(backup.c_str()) != 0; });
      return;
    }
    if (backupKept && Move(backup, target)) ThrowCreateError(given, error);
    const std::string newAt = Shown(temp.path());
    temp.Keep();
    detail::ThrowCreateErrorLeaving(NarrowPath(given.full), Describe(error), newAt,
                                    backupKept ? Shown(backup) : std::string());
  }
  if (backupKept) {
    detail::ThrowCreateErrorLeaving(NarrowPath(given.full), Describe(error), {}, Shown(backup));
  }
  ThrowCreateError(given, error);
}

// Writes the bytes into a device or a pipe, already open for writing.
void WriteInPlace(HANDLE target, std::string_view bytes) {
  WriteAll(target, bytes);
  if (!CloseHandle(target)) throw EWriteError();
}

// The path as the user chose it, absolute: for a reserved device name in a folder, the folder's
// full path and the name, since the system's own full form of it is the device (\\.\nul).
std::wstring ChosenFullPath(const std::wstring& wide) {
  const std::size_t slash = wide.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return FullPathName(L".\\") + wide;
  std::wstring folder = FullPathName(wide.substr(0, slash + 1));
  if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
  return folder + wide.substr(slash + 1);
}

// A reserved device name chosen as a file (aux.txt, NUL): the system would send the content to
// the device and report success. A device path given as one (\\.\nul) is not refused.
void RefuseReservedName(const std::string& path) {
  const std::wstring wide = WidenPath(path);
  if (StartsWith(wide, L"\\\\.\\") || StartsWith(wide, L"\\\\?\\")) return;
  const std::size_t slash = wide.find_last_of(L"\\/");
  std::wstring name = slash == std::wstring::npos ? wide : wide.substr(slash + 1);
  if (slash == std::wstring::npos && name.size() >= 2 && name[1] == L':') name.erase(0, 2);
  if (!detail::IsReservedDeviceName(NarrowPath(name))) return;
  detail::ThrowCreateError(NarrowPath(ChosenFullPath(wide)), detail::kReservedNameDescription);
}

}  // namespace

void ReplaceFileContents(const std::string& path, std::string_view bytes) {
  const FilePath given = FullPath(path);
  if (path.empty()) ThrowCreateError(given, ERROR_PATH_NOT_FOUND);
  RefuseReservedName(path);
  const std::wstring target = ResolveLinks(given);

  // An existing target must open for writing, as it would for a plain overwrite: a folder, a
  // file held open by another program without sharing, or a read-only file is refused. The
  // read-only bit is checked here too, since not every system enforces it (Wine run as root).
  // A file on a disk must also let itself be replaced (deleted): one held without that sharing
  // is waited for here rather than in ReplaceFileW, whose failure leaves a stray temporary file
  // under Wine.
  WIN32_FILE_ATTRIBUTE_DATA existing{};
  const bool exists =
      GetFileAttributesExW(target.c_str(), GetFileExInfoStandard, &existing) || IsDevice(target);
  if (exists) {
    if (existing.dwFileAttributes != INVALID_FILE_ATTRIBUTES &&
        (existing.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
      ThrowCreateError(given, ERROR_ACCESS_DENIED);
    }
    HANDLE probe = INVALID_HANDLE_VALUE;
    const bool opened = WhenFree([&] {
      probe = CreateFileW(target.c_str(), GENERIC_WRITE | (IsDevice(target) ? 0 : DELETE),
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      return probe != INVALID_HANDLE_VALUE;
    });
    if (!opened) ThrowCreateError(given, GetLastError());
    if (GetFileType(probe) != FILE_TYPE_DISK) return WriteInPlace(probe, bytes);
    CloseHandle(probe);
  }

  const std::size_t slash = target.find_last_of(L'\\');
  const std::wstring folder = target.substr(0, slash == std::wstring::npos ? 0 : slash + 1);
  HANDLE handle = INVALID_HANDLE_VALUE;
  std::wstring tempPath;
  for (int attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
    tempPath = folder + WidenPath(detail::TemporaryFileName());
    handle = CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (handle == INVALID_HANDLE_VALUE) ThrowCreateError(given, GetLastError());
  TempFile temp(handle, tempPath);

  WriteAll(temp.handle(), bytes);
  if (!FlushFileBuffers(temp.handle())) throw EWriteError();
  // The earlier file's creation time and attributes go onto the new content before it takes
  // the file's place. Windows' ReplaceFileW keeps them itself, with the access list and the
  // alternate streams; Wine's keeps neither. A file system without creation times refuses the
  // time, which costs nothing worth failing a save for.
  if (exists) SetFileTime(temp.handle(), &existing.ftCreationTime, nullptr, nullptr);
  if (!temp.Close()) throw EWriteError();
  const DWORD kept = exists ? existing.dwFileAttributes & kKeptAttributes : 0;
  if (kept != 0 && !SetFileAttributesW(temp.path().c_str(), kept)) {
    ThrowCreateError(given, GetLastError());
  }
  bool replaced = false;
  if (exists) {
    // The earlier file goes to a backup name of its own, deleted once the new content is in
    // place: without one, a replace that fails part way may leave the name empty and the
    // earlier content gone.
    const std::wstring backup = folder + WidenPath(detail::TemporaryFileName());
    replaced = WhenFree([&] {
      return win32::Calls().ReplaceFile(
                 target.c_str(), temp.path().c_str(), backup.c_str(),
                 REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                 nullptr) != 0;
    });
    const DWORD error = GetLastError();
    if (replaced) {
      temp.Keep();
      WhenFree([&] { return DeleteFileW(backup.c_str()) != 0 || !Exists(backup); });
      return;
    }
    // A file system that cannot replace (some network shares, FAT) gets the plain move below.
    if (error != ERROR_INVALID_FUNCTION && error != ERROR_NOT_SUPPORTED &&
        error != ERROR_INVALID_PARAMETER && error != ERROR_NOT_SAME_DEVICE) {
      return RecoverFromReplace(given, target, temp, backup, error);
    }
  }
  if (!Move(temp.path(), target)) ThrowCreateError(given, GetLastError());
  temp.Keep();
}

TFolderAndName SplitAtExistingFolder(const std::string& path) {
  // Absolute: a drive and a separator (C:\ or C:/), or a network path (\\server\share).
  const std::wstring wide = WidenPath(path);
  const auto separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
  const bool drive = wide.size() >= 3 && ((wide[0] | 0x20) >= L'a' && (wide[0] | 0x20) <= L'z') &&
                     wide[1] == L':' && separator(wide[2]);
  const bool network = wide.size() >= 2 && separator(wide[0]) && separator(wide[1]);
  const std::size_t last = wide.find_last_of(L"\\/");
  if ((!drive && !network) || last == std::wstring::npos || last + 1 == wide.size()) {
    return {{}, path};
  }
  // The folder without the separators before the name; a drive's root keeps its own.
  std::size_t end = last;
  while (end > 0 && separator(wide[end - 1])) --end;
  if (drive && end <= 2) end = 3;
  const std::wstring folder = wide.substr(0, end);
  // The long-path form takes backslashes only.
  std::wstring query = folder;
  std::replace(query.begin(), query.end(), L'/', L'\\');
  const DWORD attributes = GetFileAttributesW(FullPath(NarrowPath(query)).native.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return {{}, path};
  }
  return {NarrowPath(folder), NarrowPath(wide.substr(last + 1))};
}

}  // namespace vcl
