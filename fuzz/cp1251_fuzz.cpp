// The Windows-1251 encoder on arbitrary bytes, checked against the C library's iconv: every
// well-formed character is found where iconv finds one and maps to iconv's byte for it ("?"
// when the code page lacks it), every other byte becomes one "?", and the sheet file frames each
// line with CR LF.
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/cp1251.h"
#include "calc/sheet_file.h"
#include "fuzz/fuzz_check.h"
#include "vcl/unicode.h"

namespace {

// One iconv conversion direction, opened once for the whole run.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    FUZZ_CHECK(cd_ != reinterpret_cast<iconv_t>(-1));
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() { iconv_close(cd_); }

  // Converts `in` into at most `capacity` bytes; `complete` when all of `in` was converted.
  std::string Convert(std::string_view in, std::size_t capacity, bool& complete) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string source(in);
    std::string target(capacity, '\0');
    char* inPtr = source.data();
    std::size_t inLeft = source.size();
    char* outPtr = target.data();
    std::size_t outLeft = target.size();
    complete = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) &&
               inLeft == 0;
    target.resize(capacity - outLeft);
    return target;
  }

 private:
  iconv_t cd_;
};

std::string Utf32Le(char32_t c) {
  std::string bytes;
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(c >> shift));
  return bytes;
}

void CheckEncoding(std::string_view text) {
  static Converter toUtf32("UTF-32LE", "UTF-8");
  static Converter toCp1251("CP1251", "UTF-8");

  const std::string encoded = EncodeCp1251(text);
  FUZZ_CHECK(encoded.size() == vcl::Utf8Length(text));
  FUZZ_CHECK(encoded.size() <= text.size());
  if (std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; })) {
    FUZZ_CHECK(encoded == text);
  }

  std::size_t index = 0;
  for (std::size_t pos = 0; pos < text.size(); ++index) {
    const vcl::Utf8Char c = vcl::DecodeUtf8At(text, pos);
    FUZZ_CHECK(c.Length >= 1 && c.Length <= 4 && pos + c.Length <= text.size());
    FUZZ_CHECK(index < encoded.size());
    bool complete = false;
    if (c.CodePoint == vcl::kMalformedUtf8) {
      // No well-formed character starts here.
      const std::string none = toUtf32.Convert(text.substr(pos, 4), 4, complete);
      FUZZ_CHECK(c.Length == 1 && none.empty());
      FUZZ_CHECK(encoded[index] == '?');
    } else {
      const std::string_view bytes = text.substr(pos, c.Length);
      const std::string decoded = toUtf32.Convert(bytes, 8, complete);
      FUZZ_CHECK(complete && decoded == Utf32Le(c.CodePoint));
      // iconv drops the tag characters U+E0000 to U+E007F without a byte; the code page lacks
      // them as it lacks every character iconv refuses.
      const std::string mapped = toCp1251.Convert(bytes, 2, complete);
      const char expected = complete && mapped.size() == 1 ? mapped[0] : '?';
      FUZZ_CHECK(encoded[index] == expected);
    }
    pos += c.Length;
  }
  FUZZ_CHECK(index == encoded.size());
}

// The input as a sheet, one line per LF-separated piece.
void CheckSheetFraming(std::string_view text) {
  TSheet sheet;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    sheet.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  std::size_t characters = 0;
  for (const auto& line : sheet) characters += vcl::Utf8Length(line);

  const std::string file = SheetFileBytes(sheet);
  FUZZ_CHECK(file.size() == characters + 2 * sheet.size());
  FUZZ_CHECK(static_cast<std::size_t>(std::count(file.begin(), file.end(), '\n')) == sheet.size());
  for (std::size_t i = 0; i < file.size(); ++i) {
    if (file[i] == '\n') FUZZ_CHECK(i > 0 && file[i - 1] == '\r');
  }
  if (!sheet.empty()) FUZZ_CHECK(file.ends_with("\r\n"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckEncoding(text);
  CheckSheetFraming(text);
  return 0;
}
