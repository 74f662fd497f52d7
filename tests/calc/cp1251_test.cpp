// EncodeCp1251, proved against the system's own conversion for every Unicode scalar value:
// glibc's iconv on Linux, WideCharToMultiByte on Windows.
#include "calc/cp1251.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "vcl/unicode.h"

namespace {

std::string Utf8Of(char32_t c) {
  std::string s;
  vcl::AppendUtf8(s, c);
  return s;
}

#ifdef _WIN32
// Windows' code page 1251 byte for one code point, or nothing where it has none (it would put
// its default character). Its table pairs byte 0x98 with U+0098, which the code page leaves
// unassigned: the one known difference.
class Cp1251Oracle {
 public:
  static constexpr char32_t kKnownDifference = 0x98;
  bool ok() const { return IsValidCodePage(1251) != 0; }

  std::string Encode(char32_t c) {
    wchar_t in[2];
    int length = 1;
    if (c < 0x10000) {
      in[0] = static_cast<wchar_t>(c);
    } else {
      in[0] = static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
      in[1] = static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
      length = 2;
    }
    char out[8];
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(1251, WC_NO_BEST_FIT_CHARS, in, length, out, sizeof out,
                                      nullptr, &usedDefault);
    if (n <= 0 || usedDefault) return "";
    return std::string(out, static_cast<std::size_t>(n));
  }
};
#else
// iconv's CP1251 byte for one code point, or nothing where iconv gives none: it rejects the
// character, or (glibc, for the tag characters U+E0000 to U+E007F) drops it without output.
class Cp1251Oracle {
 public:
  static constexpr char32_t kKnownDifference = 0x110000;  // none

  Cp1251Oracle() : cd_(iconv_open("CP1251", "UTF-32LE")) {}
  ~Cp1251Oracle() {
    if (ok()) iconv_close(cd_);
  }
  Cp1251Oracle(const Cp1251Oracle&) = delete;
  Cp1251Oracle& operator=(const Cp1251Oracle&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  std::string Encode(char32_t c) {
    char in[4] = {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF),
                  static_cast<char>((c >> 16) & 0xFF), static_cast<char>((c >> 24) & 0xFF)};
    char out[8];
    char* inPtr = in;
    char* outPtr = out;
    std::size_t inLeft = sizeof in;
    std::size_t outLeft = sizeof out;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
      EXPECT_EQ(errno, EILSEQ) << "code point " << static_cast<std::uint32_t>(c);
      return "";
    }
    return std::string(out, static_cast<std::size_t>(outPtr - out));
  }

 private:
  iconv_t cd_;
};
#endif

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string s;
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    s += kDigits[b >> 4];
    s += kDigits[b & 0xF];
  }
  return s;
}

TEST(EncodeCp1251, AgreesWithTheSystemForEveryCodePoint) {
  Cp1251Oracle oracle;
  ASSERT_TRUE(oracle.ok()) << "the system has no code page 1251";
  std::vector<std::string> mismatches;
  int mapped = 0;  // code points that the system maps to a byte
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c == Cp1251Oracle::kKnownDifference) continue;
    const std::string byte = oracle.Encode(c);
    if (!byte.empty()) ++mapped;
    // "?" for a character the code page lacks.
    const std::string expected = byte.empty() ? std::string(1, '?') : byte;
    const std::string actual = EncodeCp1251(Utf8Of(c));
    if (actual != expected && mismatches.size() < 20) {
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
      mismatches.push_back(std::string(name) + " encoder " + Hex(actual) + " system " +
                           Hex(expected));
    }
  }
  EXPECT_EQ(mismatches, std::vector<std::string>{});
  // 128 ASCII characters and 127 of the upper half (byte 0x98 is unassigned): the oracle works.
  EXPECT_EQ(mapped, 255);
  // The code page leaves 0x98 unassigned: the encoder writes "?" for U+0098.
  EXPECT_EQ(EncodeCp1251("\xC2\x98"), "?");
}

TEST(EncodeCp1251, SequencesOfCharacters) {
  struct Case {
    std::string text;
    std::string bytes;
  };
  // UTF-8 text, expected bytes. A malformed byte gives one "?" of its own.
  // clang-format off
  const Case cases[] = {
      {"", ""},
      {"Откат: 1", "\xCE\xF2\xEA\xE0\xF2: 1"},
      {"ЁёЎў№€", "\xA8\xB8\xA1\xA2\xB9\x88"},
      {"a😀b", "a?b"},
      {"\x80", "?"},
      {"\xFF\xFE", "??"},
      {"\xD0", "?"},                      // truncated at the end
      {"A\xF0\x9F\x98", "A???"},          // truncated four-byte sequence at the end
      {"\xD0" "A", "?A"},                 // lead byte without continuation
      {"\xE2\x82" "A", "??A"},            // truncated three-byte sequence
      {"\xC0\xAF", "??"},                 // overlong "/"
      {"\xE0\x80\xAF", "???"},            // overlong "/"
      {"\xED\xA0\x80", "???"},            // encoded surrogate
      {"\xF4\x90\x80\x80", "????"},       // above U+10FFFF
      {"\xF8\x88\x80\x80\x80", "?????"},  // five-byte form
      {"Ж\x96Ж", "\xC6?\xC6"},            // stray continuation between letters
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(Hex(EncodeCp1251(c.text)), Hex(c.bytes)) << "text " << testing::PrintToString(c.text);
  }
}

TEST(EncodeCp1251, AsciiIsUnchanged) {
  std::string ascii;
  for (int b = 0; b < 0x80; ++b) ascii += static_cast<char>(b);
  EXPECT_EQ(EncodeCp1251(ascii), ascii);
}

}  // namespace
