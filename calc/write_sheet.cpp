/*
 * Builds the write request by splitting the phone's answer into bits, replacing one and joining
 * them again. A missing field or a bit out of range returns early with no lines. The same block
 * writer serves both the change and its rollback, so the two differ only in the byte.
 */
#include "calc/write_sheet.h"

#include "calc/sheet_lines.h"
#include "vcl/sysutils.h"

namespace {

constexpr const char* kSeparator = "---------------";
constexpr const char* kRestart = "Перезагрузите телефон";
constexpr int kWriteOperation = 47;

// Operation 47 with the element's coordinates and the byte to write.
void AddWriteRequest(TSheet& lines, const TEntryState& state, std::int32_t byte) {
  lines.push_back(OpcodeLine(kWriteOperation));
  lines.push_back(FieldLine("Field 1", state.SeemValue));
  lines.push_back(FieldLine("Field 2", state.RecValue));
  lines.push_back(FieldLine("Field 3", state.OffsetValue));
  lines.push_back(FieldLine("Field 4", 1));
  lines.push_back(FieldLine("Field 5 (D)", byte));
  lines.push_back(kRestart);
}

}  // namespace

TWriteSheet BuildWriteSheet(TEntryState& state) {
  TWriteSheet result;
  if (state.BitText.empty() || state.ValueText.empty()) {
    result.Outcome = TWriteOutcome::woMissingBitOrValue;
    return result;
  }
  if (state.AnswerText.empty()) {
    result.Outcome = TWriteOutcome::woMissingAnswer;
    return result;
  }

  // Happens before the conversions, so a failed conversion or a bit out of range still leaves the
  // answer's bits in the state.
  state.WorkBits = HexFieldToBits(state.AnswerText);
  const int value = vcl::StrToInt(state.ValueText);
  const int bit = vcl::StrToInt(state.BitText);
  if (bit < 0 || bit >= static_cast<int>(state.WorkBits.size())) {
    result.Outcome = TWriteOutcome::woBitOutOfRange;
    return result;
  }
  // Only the lowest bit of `value` survives BitsToByte. With answer "A5" (165), bit 1 and value 1,
  // the new byte is 167.
  state.WorkBits[static_cast<std::size_t>(bit)] = value;
  const std::int32_t newByte = BitsToByte(state.WorkBits);
  // The rollback writes back the byte whose bits were changed: the answer's low byte, which is
  // its whole value for the two digits the window admits.
  const std::int32_t oldByte = BitsToByte(HexFieldToBits(state.AnswerText));

  // The total is 4 heading lines, 7 for the change, 2 between and 7 for the rollback: 20.
  TSheet& lines = result.Lines;
  lines.push_back(state.FunctionName);
  lines.push_back("seem " + state.SeemText + "_" + state.RecText + "; offset: " + state.OffsetText +
                  "; bit: " + state.BitText);
  lines.push_back(kSeparator);
  lines.push_back("Для входа в opcode наберите [menu] 7 1 5 9 0 2 *");
  AddWriteRequest(lines, state, newByte);
  lines.push_back(kSeparator);
  lines.push_back("Откат:");
  AddWriteRequest(lines, state, oldByte);
  result.Outcome = TWriteOutcome::woSheetReady;
  return result;
}
