// Helpers of the file-writing tests: a fresh folder per test, reading back, listings, UTF-8
// paths, the error a save raises and, on Windows, the system's text for an error code and a
// listing unit for unit.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#include "vcl/classes.h"
#include "vcl/fileio.h"

namespace fileio_test {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

inline std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

inline fs::path FromUtf8(const std::string& text) {
  return fs::path(std::u8string(text.begin(), text.end()));
}

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << Utf8(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  EXPECT_TRUE(out) << "cannot write " << Utf8(path);
}

// The names in a folder (UTF-8), sorted.
inline Names Listing(const fs::path& folder) {
  Names names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(Utf8(entry.path().filename()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The message of the error E that saving `bytes` to `path` raises, or a note of what happened.
template <typename E>
std::string SaveError(const std::string& path, const std::string& bytes = "x") {
  try {
    vcl::ReplaceFileContents(path, bytes);
    return "no error";
  } catch (const E& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return std::string("other error: ") + e.what();
  }
}

// Each test gets a folder of its own under the system's temporary folder, removed afterwards.
class FileIoTest : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    for (int attempt = 0; attempt < 100 && dir_.empty(); ++attempt) {
      const fs::path candidate =
          fs::temp_directory_path() / ("zelvane-fileio-" + std::to_string(random()));
      if (fs::create_directory(candidate)) dir_ = candidate;
    }
    ASSERT_FALSE(dir_.empty());
    cwd_ = fs::current_path();
  }
  void TearDown() override {
    if (dir_.empty()) return;
    std::error_code ec;  // best effort: the folder goes even when the old cwd has gone
    fs::current_path(cwd_, ec);
    // Give back write permission taken away by a test, so that the folder can be removed.
    for (const auto& entry : fs::recursive_directory_iterator(dir_, ec)) {
      if (entry.is_directory(ec) && !entry.is_symlink(ec)) {
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
      }
    }
    fs::remove_all(dir_, ec);
  }

  std::string Path(const fs::path& relative) const { return Utf8(dir_ / relative); }

  fs::path dir_;
  fs::path cwd_;
};

#ifdef _WIN32
// The system's description of a Win32 error code in the user's language, in UTF-8, without the
// line break that ends it.
inline std::string SystemErrorText(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text(buffer, length);
  LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
    text.pop_back();
  }
  return Utf8(fs::path(text));
}

// The names in a folder as the system gives them, unit for unit.
inline std::vector<std::wstring> WideListing(const fs::path& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((folder / L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}
#endif

}  // namespace fileio_test
