// What the user has typed, and the read request built from it.
//
// The read request (operation 32) names the element by its seem number, record and byte
// offset in decimal; the phone answers with the byte's current value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "calc/conversions.h"
#include "calc/sheet.h"

// The window's entry fields.
enum class TEntryField { efFunctionName, efSeem, efRec, efOffset, efBit, efValue, efAnswer };

// Every typed text exactly as typed, and the values derived from the three coordinates.
// Invariant: each value equals HexFieldToInt of its text.
struct TEntryState {
  std::string FunctionName;
  std::string SeemText;
  std::string RecText;
  std::string OffsetText;
  std::string BitText;
  std::string ValueText;
  std::string AnswerText;
  std::int32_t SeemValue = 0;
  std::int32_t RecValue = 0;
  std::int32_t OffsetValue = 0;
  TBitVector WorkBits{};  // written by each calculation of the write request
};

// Stores the field's whole new text; for Seem, Rec and Offset also recomputes the value.
void SetEntryText(TEntryState& state, TEntryField field, std::string_view text);

// The read request and whether it can be used: Complete when Seem, Rec and Offset are all
// non-empty (9 lines), otherwise a 5-line reminder to fill the first page.
struct TReadSheet {
  TSheet Lines;
  bool Complete = false;
};

TReadSheet BuildReadSheet(const TEntryState& state);
