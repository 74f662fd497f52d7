// The entry state and both sheets, fed arbitrary bytes (invalid UTF-8 and NUL included) in every
// field through a sequence of edits, as typing and pasting reach them.
//
// Input: texts separated by a backslash followed by any other byte ("\\" is a literal
// backslash); the texts go to the seven fields in their order (function name, Seem, Rec, Offset,
// Bit, Value, F2(D)), and texts beyond the seventh edit the fields again in the same order.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calc/conversions.h"
#include "calc/entry_state.h"
#include "calc/write_sheet.h"
#include "fuzz/fuzz_check.h"
#include "vcl/sysutils.h"

namespace {

constexpr std::array kFields = {
    TEntryField::efFunctionName, TEntryField::efSeem,  TEntryField::efRec,   TEntryField::efOffset,
    TEntryField::efBit,          TEntryField::efValue, TEntryField::efAnswer};

// The decimal integer of `text` when it is an optional sign and one or more digits within the
// signed 32-bit range; nothing otherwise.
std::optional<std::int32_t> ReferenceDecimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::int64_t magnitude = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > std::int64_t{1} << 31) return std::nullopt;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// The number of a line `<label>: "<digits>" [OK]`; -1 when the line has another form.
std::int64_t NumberOf(std::string_view line, std::string_view label) {
  const std::string head = std::string(label) + ": \"";
  constexpr std::string_view kTail = "\" [OK]";
  if (line.size() <= head.size() + kTail.size() || !line.starts_with(head) ||
      !line.ends_with(kTail)) {
    return -1;
  }
  const std::string_view digits =
      line.substr(head.size(), line.size() - head.size() - kTail.size());
  if (digits.size() > 10 || (digits.size() > 1 && digits.front() == '0')) return -1;
  std::int64_t number = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
  }
  return number;
}

void CheckReadSheet(const TEntryState& state) {
  const TReadSheet sheet = BuildReadSheet(state);
  const bool complete =
      !state.SeemText.empty() && !state.RecText.empty() && !state.OffsetText.empty();
  FUZZ_CHECK(sheet.Complete == complete);
  if (!complete) {
    FUZZ_CHECK(sheet.Lines.size() == 5);
    return;
  }
  FUZZ_CHECK(sheet.Lines.size() == 9);
  FUZZ_CHECK(NumberOf(sheet.Lines[0], "Opcode") == 32);
  FUZZ_CHECK(NumberOf(sheet.Lines[2], "Field 1") == state.SeemValue);
  FUZZ_CHECK(NumberOf(sheet.Lines[4], "Field 2") == state.RecValue);
  FUZZ_CHECK(NumberOf(sheet.Lines[6], "Field 3") == state.OffsetValue);
  FUZZ_CHECK(NumberOf(sheet.Lines[8], "Field 4") == 1);
  for (const std::size_t gap : {1U, 3U, 5U, 7U}) FUZZ_CHECK(sheet.Lines[gap].empty());
}

// A ready sheet: the request with the new byte, then the same request with the answer's value.
void CheckReadyWriteSheet(const TEntryState& state, const TSheet& lines, std::int32_t expectedNew) {
  FUZZ_CHECK(lines.size() == 20);
  FUZZ_CHECK(lines[0] == state.FunctionName);
  FUZZ_CHECK(NumberOf(lines[4], "Opcode") == 47);
  FUZZ_CHECK(NumberOf(lines[5], "Field 1") == state.SeemValue);
  FUZZ_CHECK(NumberOf(lines[6], "Field 2") == state.RecValue);
  FUZZ_CHECK(NumberOf(lines[7], "Field 3") == state.OffsetValue);
  FUZZ_CHECK(NumberOf(lines[8], "Field 4") == 1);
  for (std::size_t i = 4; i <= 8; ++i) FUZZ_CHECK(lines[i + 9] == lines[i]);
  FUZZ_CHECK(lines[19] == lines[10]);

  const std::int64_t newByte = NumberOf(lines[9], "Field 5 (D)");
  FUZZ_CHECK(newByte == expectedNew);
  FUZZ_CHECK(newByte >= 0 && newByte <= 255);

  // The rollback writes back the answer's byte.
  const std::int64_t rollback = NumberOf(lines[18], "Field 5 (D)");
  FUZZ_CHECK(rollback == (HexFieldToInt(state.AnswerText) & 0xFF));
}

void CheckWriteSheet(const TEntryState& state) {
  TEntryState work = state;
  // Whatever an earlier calculation left in the bits must play no part.
  work.WorkBits.fill(-1);

  const bool missingBitOrValue = state.BitText.empty() || state.ValueText.empty();
  const bool missingAnswer = !missingBitOrValue && state.AnswerText.empty();
  const std::optional<std::int32_t> value = ReferenceDecimal(state.ValueText);
  const std::optional<std::int32_t> bit = ReferenceDecimal(state.BitText);
  const bool converts = value.has_value() && bit.has_value();

  TWriteSheet sheet;
  try {
    sheet = BuildWriteSheet(work);
  } catch (const vcl::EConvertError& error) {
    FUZZ_CHECK(!missingBitOrValue && !missingAnswer && !converts);
    const std::string& bad = value.has_value() ? state.BitText : state.ValueText;
    const std::string expected = "'" + bad + "' is not a valid integer value";
    FUZZ_CHECK(error.Message() == expected);
    FUZZ_CHECK(work.WorkBits == HexFieldToBits(state.AnswerText));
    return;
  }
  FUZZ_CHECK(missingBitOrValue || missingAnswer || converts);

  // Only the bits change.
  FUZZ_CHECK(work.FunctionName == state.FunctionName && work.SeemText == state.SeemText &&
             work.RecText == state.RecText && work.OffsetText == state.OffsetText &&
             work.BitText == state.BitText && work.ValueText == state.ValueText &&
             work.AnswerText == state.AnswerText && work.SeemValue == state.SeemValue &&
             work.RecValue == state.RecValue && work.OffsetValue == state.OffsetValue);

  if (missingBitOrValue || missingAnswer) {
    FUZZ_CHECK(sheet.Outcome == (missingBitOrValue ? TWriteOutcome::woMissingBitOrValue
                                                   : TWriteOutcome::woMissingAnswer));
    FUZZ_CHECK(sheet.Lines.empty());
    FUZZ_CHECK(work.WorkBits == TBitVector{-1, -1, -1, -1, -1, -1, -1, -1});
    return;
  }

  TBitVector expectedBits = HexFieldToBits(state.AnswerText);
  if (*bit < 0 || *bit > 7) {
    FUZZ_CHECK(sheet.Outcome == TWriteOutcome::woBitOutOfRange);
    FUZZ_CHECK(sheet.Lines.empty());
    FUZZ_CHECK(work.WorkBits == expectedBits);
    return;
  }
  const auto slot = static_cast<std::size_t>(*bit);
  expectedBits[slot] = *value;
  FUZZ_CHECK(sheet.Outcome == TWriteOutcome::woSheetReady);
  FUZZ_CHECK(work.WorkBits == expectedBits);

  // The answer's low byte with the chosen bit set by an odd value and cleared by an even one.
  const std::int32_t mask = 1 << slot;
  const std::int32_t expectedNew =
      (HexFieldToInt(state.AnswerText) & 0xFF & ~mask) | ((*value & 1) != 0 ? mask : 0);
  CheckReadyWriteSheet(state, sheet.Lines, expectedNew);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  TEntryState state;
  std::array<std::string, kFields.size()> typed;
  for (std::size_t i = 0; i < kFields.size() || input.remaining_bytes() > 0; ++i) {
    const std::size_t field = i % kFields.size();
    typed[field] = input.ConsumeRandomLengthString();
    SetEntryText(state, kFields[field], typed[field]);
  }

  FUZZ_CHECK(state.FunctionName == typed[0] && state.SeemText == typed[1] &&
             state.RecText == typed[2] && state.OffsetText == typed[3] &&
             state.BitText == typed[4] && state.ValueText == typed[5] &&
             state.AnswerText == typed[6]);
  FUZZ_CHECK(state.SeemValue == HexFieldToInt(state.SeemText));
  FUZZ_CHECK(state.RecValue == HexFieldToInt(state.RecText));
  FUZZ_CHECK(state.OffsetValue == HexFieldToInt(state.OffsetText));

  CheckReadSheet(state);
  CheckWriteSheet(state);
  return 0;
}
