// The file operations on Windows. ReplaceFileContents: a temporary file beside the target, moved
// over it.
#include <windows.h>

#include <algorithm>
#include <string>

#include "vcl/classes.h"
#include "vcl/fileio.h"

namespace vcl {
namespace {

std::wstring Wide(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string Utf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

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
  return text.empty() ? "Error " + std::to_string(code) : Utf8(text);
}

// The path in its two forms: `full` for messages (absolute, normalised, as the user knows it)
// and `native` for the file calls, with the \\?\ prefix that lifts the 260-character limit.
struct FilePath {
  std::wstring full;
  std::wstring native;
};

FilePath FullPath(const std::string& path) {
  const std::wstring wide = Wide(path);
  FilePath result{wide, wide};
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return result;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return result;
  full.resize(length);
  result.full = full;
  if (full.rfind(L"\\\\?\\", 0) == 0) {
    result.native = full;
  } else if (full.rfind(L"\\\\", 0) == 0) {
    result.native = L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share\...
  } else {
    result.native = L"\\\\?\\" + full;
  }
  return result;
}

[[noreturn]] void ThrowCreateError(const FilePath& path, DWORD code) {
  detail::ThrowCreateError(Utf8(path.full), Describe(code));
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

}  // namespace

void ReplaceFileContents(const std::string& path, std::string_view bytes) {
  const FilePath target = FullPath(path);
  if (path.empty()) ThrowCreateError(target, ERROR_PATH_NOT_FOUND);

  // An existing target must open for writing, as it would for a plain overwrite: a folder, a
  // file held open by another program without sharing, or a read-only file is refused. The
  // read-only bit is checked here too, since not every system enforces it (Wine run as root).
  const DWORD attributes = GetFileAttributesW(target.native.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists) {
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) ThrowCreateError(target, ERROR_ACCESS_DENIED);
    const HANDLE probe = CreateFileW(target.native.c_str(), GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) ThrowCreateError(target, GetLastError());
    CloseHandle(probe);
  }

  const std::size_t slash = target.native.find_last_of(L'\\');
  const std::wstring folder = target.native.substr(0, slash == std::wstring::npos ? 0 : slash + 1);
  HANDLE handle = INVALID_HANDLE_VALUE;
  std::wstring tempPath;
  for (int attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
    tempPath = folder + Wide(detail::TemporaryFileName());
    handle = CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (handle == INVALID_HANDLE_VALUE) ThrowCreateError(target, GetLastError());
  TempFile temp(handle, tempPath);

  WriteAll(temp.handle(), bytes);
  if (!FlushFileBuffers(temp.handle())) throw EWriteError();
  if (!temp.Close()) throw EWriteError();
  // The earlier file's attributes go onto the new content before it takes the file's place.
  if (exists && (attributes & kKeptAttributes) != 0 &&
      !SetFileAttributesW(temp.path().c_str(), attributes & kKeptAttributes)) {
    ThrowCreateError(target, GetLastError());
  }
  if (!MoveFileExW(temp.path().c_str(), target.native.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ThrowCreateError(target, GetLastError());
  }
  temp.Keep();
}

TFolderAndName SplitAtExistingFolder(const std::string& path) {
  // Absolute: a drive and a separator (C:\ or C:/), or a network path (\\server\share).
  const std::wstring wide = Wide(path);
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
  const DWORD attributes = GetFileAttributesW(FullPath(Utf8(query)).native.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return {{}, path};
  }
  return {Utf8(folder), Utf8(wide.substr(last + 1))};
}

}  // namespace vcl
