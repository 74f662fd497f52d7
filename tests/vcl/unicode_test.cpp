// vcl's UTF-8/UTF-16 conversion (also for file names) and its grapheme cluster segmenter, the
// latter against every line of Unicode's own GraphemeBreakTest.txt.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "vcl/unicode.h"

namespace {

struct ConversionCase {
  const char* Name;
  std::string Utf8;
  std::u16string Utf16;
};

void PrintTo(const ConversionCase& c, std::ostream* os) {
  *os << c.Name;
}

std::string CaseName(const ::testing::TestParamInfo<ConversionCase>& info) {
  return info.param.Name;
}

// Well-formed text, converted alike in both directions.
class RoundTrip : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(RoundTrip, BothWays) {
  EXPECT_EQ(vcl::Utf8ToUtf16(GetParam().Utf8), GetParam().Utf16);
  EXPECT_EQ(vcl::Utf16ToUtf8(GetParam().Utf16), GetParam().Utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoundTrip,
    ::testing::Values(ConversionCase{"Empty", "", u""},
                      ConversionCase{"OneTwoThreeAndFourBytes", "aЖ€😀", u"aЖ€😀"},
                      // The edges of each sequence length and of the surrogate range.
                      ConversionCase{"LastOfOneByte", "\x7F", u"\x7F"},
                      ConversionCase{"FirstOfTwoBytes", "\xC2\x80", u"\x80"},
                      ConversionCase{"LastOfTwoBytes", "\xDF\xBF", u"\x7FF"},
                      ConversionCase{"FirstOfThreeBytes", "\xE0\xA0\x80", u"\x800"},
                      ConversionCase{"JustBeforeTheSurrogates", "\xED\x9F\xBF", u"\xD7FF"},
                      ConversionCase{"JustAfterTheSurrogates", "\xEE\x80\x80", u"\xE000"},
                      ConversionCase{"LastOfThreeBytes", "\xEF\xBF\xBF", u"\xFFFF"},
                      ConversionCase{"FirstOfFourBytes", "\xF0\x90\x80\x80", u"\U00010000"},
                      ConversionCase{"LastCodePoint", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
                      ConversionCase{"NulInside", std::string("a\0b", 3),
                                     std::u16string(u"a\0b", 3)}),
    CaseName);

const std::string kBad8 = "\xEF\xBF\xBD";  // U+FFFD in UTF-8
const char16_t kBad = 0xFFFD;

// Each byte outside a well-formed sequence becomes one U+FFFD.
class MalformedUtf8 : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(MalformedUtf8, BecomesReplacementCharacters) {
  EXPECT_EQ(vcl::Utf8ToUtf16(GetParam().Utf8), GetParam().Utf16);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedUtf8,
    ::testing::Values(
        ConversionCase{"StrayContinuation", "a\x80z", {u'a', kBad, u'z'}},
        ConversionCase{"InvalidLeads", "\xC0\xC1\xF5\xFF", {kBad, kBad, kBad, kBad}},
        ConversionCase{"OverlongTwoBytes", "\xC0\x80", {kBad, kBad}},
        ConversionCase{"OverlongThreeBytes", "\xE0\x9F\xBF", {kBad, kBad, kBad}},
        ConversionCase{"OverlongFourBytes", "\xF0\x8F\xBF\xBF", {kBad, kBad, kBad, kBad}},
        ConversionCase{"EncodedSurrogate", "\xED\xA0\x80", {kBad, kBad, kBad}},
        ConversionCase{"PastTheLastCodePoint", "\xF4\x90\x80\x80", {kBad, kBad, kBad, kBad}},
        ConversionCase{"TruncatedBeforeALetter",
                       "\xE2\x82"
                       "A",
                       {kBad, kBad, u'A'}},
        ConversionCase{"TruncatedAtTheEnd", "x\xF0\x9F\x98", {u'x', kBad, kBad, kBad}},
        ConversionCase{"LeadInsteadOfContinuation", "\xD0\xD0\x96", {kBad, u'Ж'}}),
    CaseName);

// The decoder behind every conversion and the request calculation's character counts: a
// malformed byte is one character of one byte, told apart from a U+FFFD the text holds.
TEST(DecodeUtf8At, ReadsOneCharacterOrOneMalformedByte) {
  struct Case {
    std::string Text;
    char32_t CodePoint;
    std::size_t Length;
  };
  const Case cases[] = {
      {"A", U'A', 1},
      {"\xF0\x9F\x98\x80", U'\U0001F600', 4},
      {kBad8, 0xFFFD, 3},
      {"\x80", vcl::kMalformedUtf8, 1},
      {"\xC0\x80", vcl::kMalformedUtf8, 1},
      {"\xED\xA0\x80", vcl::kMalformedUtf8, 1},
      {"\xE2\x82", vcl::kMalformedUtf8, 1},
      {"\xF4\x90\x80\x80", vcl::kMalformedUtf8, 1},
  };
  for (const Case& c : cases) {
    const vcl::Utf8Char got = vcl::DecodeUtf8At(c.Text, 0);
    EXPECT_EQ(got.CodePoint, c.CodePoint) << ::testing::PrintToString(c.Text);
    EXPECT_EQ(got.Length, c.Length) << ::testing::PrintToString(c.Text);
  }
  // Every byte is read once: 'x', a stray byte, a truncated sequence's two bytes, 'A', an emoji.
  EXPECT_EQ(vcl::Utf8Length("x\x80\xE2\x82"
                            "A\xF0\x9F\x98\x80"),
            6u);
}

// Each lone surrogate becomes one U+FFFD.
class MalformedUtf16 : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(MalformedUtf16, BecomesReplacementCharacters) {
  EXPECT_EQ(vcl::Utf16ToUtf8(GetParam().Utf16), GetParam().Utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedUtf16,
    ::testing::Values(ConversionCase{"LoneHigh", "a" + kBad8 + "b", {u'a', 0xD800, u'b'}},
                      ConversionCase{"LoneHighAtTheEnd", "a" + kBad8, {u'a', 0xDBFF}},
                      ConversionCase{"LoneLow", kBad8 + "b", {0xDC00, u'b'}},
                      ConversionCase{"PairReversed", kBad8 + kBad8, {0xDC00, 0xD800}},
                      ConversionCase{
                          "HighBeforeAPair", kBad8 + "\xF0\x90\x80\x80", {0xD800, 0xD800, 0xDC00}}),
    CaseName);

// Path conversions carry lone surrogates through UTF-8 in their three-byte form, both ways,
// and convert everything else as the plain conversions do.
class PathConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(PathConversion, KeepsLoneSurrogates) {
  EXPECT_EQ(vcl::PathUtf16ToUtf8(GetParam().Utf16), GetParam().Utf8);
  EXPECT_EQ(vcl::PathUtf8ToUtf16(GetParam().Utf8), GetParam().Utf16);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathConversion,
    ::testing::Values(
        ConversionCase{"Plain", "C:\\Папка\\😀.txt", u"C:\\Папка\\😀.txt"},
        ConversionCase{"LoneHigh", "a\xED\xA0\x80.txt", {u'a', 0xD800, u'.', u't', u'x', u't'}},
        ConversionCase{"LoneLowAtTheEnd", "a\xED\xBF\xBF", {u'a', 0xDFFF}},
        ConversionCase{"PairReversed", "\xED\xB0\x80\xED\xA0\x80", {0xDC00, 0xD800}},
        ConversionCase{
            "HighBeforeAPair", "\xED\xA0\x80\xF0\x90\x80\x80", {0xD800, 0xD800, 0xDC00}}),
    CaseName);

TEST(PathConversion, OtherMalformedBytesStillBecomeReplacementCharacters) {
  EXPECT_EQ(vcl::PathUtf8ToUtf16("a\x80\xED\xA0z"), (std::u16string{u'a', kBad, kBad, kBad, u'z'}));
}

// One line of GraphemeBreakTest.txt: the text and its boundaries in UTF-16 units.
struct BreakSample {
  std::u16string Text;
  std::vector<std::size_t> Boundaries;
};

BreakSample ParseSample(const std::string& line) {
  BreakSample sample;
  std::istringstream fields(line.substr(0, line.find('#')));
  std::string field;
  while (fields >> field) {
    if (field == "÷") {
      sample.Boundaries.push_back(sample.Text.size());
    } else if (field != "×") {
      const auto cp = static_cast<char32_t>(std::stoul(field, nullptr, 16));
      if (cp >= 0x10000) {
        sample.Text.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
        sample.Text.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
      } else {
        sample.Text.push_back(static_cast<char16_t>(cp));
      }
    }
  }
  return sample;
}

TEST(GraphemeSegmenter, AgreesWithEveryLineOfUnicodesTestFile) {
  std::ifstream file(ZELVANE_VCL_TEST_DATA "/GraphemeBreakTest.txt");
  ASSERT_TRUE(file) << "cannot open " ZELVANE_VCL_TEST_DATA "/GraphemeBreakTest.txt";
  std::string line;
  int lineNumber = 0;
  bool sampled = false;
  while (std::getline(file, line)) {
    ++lineNumber;
    if (line.empty() || line[0] == '#') continue;
    sampled = true;
    const BreakSample s = ParseSample(line);
    const std::string where = "line " + std::to_string(lineNumber) + ": " + line;

    std::vector<std::size_t> found;
    for (std::size_t pos = 0; pos <= s.Text.size(); ++pos) {
      if (vcl::IsGraphemeBoundary(s.Text, pos)) found.push_back(pos);
    }
    EXPECT_EQ(found, s.Boundaries) << "IsGraphemeBoundary, " << where;

    std::vector<std::size_t> forward{0};
    while (forward.back() < s.Text.size()) {
      forward.push_back(vcl::NextGraphemeBoundary(s.Text, forward.back()));
    }
    EXPECT_EQ(forward, s.Boundaries) << "NextGraphemeBoundary, " << where;

    std::vector<std::size_t> backward{s.Text.size()};
    while (backward.front() > 0) {
      backward.insert(backward.begin(), vcl::PreviousGraphemeBoundary(s.Text, backward.front()));
    }
    EXPECT_EQ(backward, s.Boundaries) << "PreviousGraphemeBoundary, " << where;

    EXPECT_EQ(static_cast<std::size_t>(vcl::GraphemeCount(s.Text)), s.Boundaries.size() - 1)
        << where;
  }
  EXPECT_TRUE(sampled) << "no test lines in the file";
}

// Cases the file does not hold: positions off the text's code points and past its end.
TEST(GraphemeSegmenter, PositionsInsidePairsAndPastTheEnd) {
  const std::u16string emoji = u"a😀b";  // 😀 is units 1 and 2
  EXPECT_FALSE(vcl::IsGraphemeBoundary(emoji, 2));
  EXPECT_EQ(vcl::NextGraphemeBoundary(emoji, 2), 3u);
  EXPECT_EQ(vcl::PreviousGraphemeBoundary(emoji, 2), 1u);
  EXPECT_FALSE(vcl::IsGraphemeBoundary(emoji, 5));
  EXPECT_EQ(vcl::NextGraphemeBoundary(emoji, 9), 4u);
  EXPECT_EQ(vcl::PreviousGraphemeBoundary(emoji, 9), 3u);

  const std::u16string empty;
  EXPECT_TRUE(vcl::IsGraphemeBoundary(empty, 0));
  EXPECT_EQ(vcl::NextGraphemeBoundary(empty, 0), 0u);
  EXPECT_EQ(vcl::PreviousGraphemeBoundary(empty, 0), 0u);
  EXPECT_EQ(vcl::GraphemeCount(empty), 0);
}

TEST(GraphemeSegmenter, LongRunOfRegionalIndicatorsPairsOff) {
  // 100001 regional indicators: 50000 flags and a lone one. Long enough that a walk looking back
  // over the whole run at each position would not finish.
  std::u16string run;
  for (int i = 0; i < 100001; ++i) run += u"\U0001F1F7";
  EXPECT_EQ(vcl::GraphemeCount(run), 50001);
  EXPECT_EQ(vcl::NextGraphemeBoundary(run, 40002), 40004u);  // inside the pair 40000-40003
  EXPECT_EQ(vcl::PreviousGraphemeBoundary(run, 40002), 40000u);
  EXPECT_EQ(vcl::NextGraphemeBoundary(run, 200000), 200002u);  // the lone one at the end
}

TEST(GraphemeSegmenter, LoneSurrogatesAreCharactersOfTheirOwn) {
  // A lone surrogate is a code point of property Other: a mark joins it, and two of them in the
  // wrong order are two characters.
  const std::u16string withMark{0xD800, 0x0301, u'x'};
  EXPECT_EQ(vcl::NextGraphemeBoundary(withMark, 0), 2u);
  const std::u16string reversed{0xDC00, 0xD800};
  EXPECT_TRUE(vcl::IsGraphemeBoundary(reversed, 1));
  EXPECT_EQ(vcl::GraphemeCount(reversed), 2);
}

}  // namespace
