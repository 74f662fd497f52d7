// The write request (operation 47) that sets one bit of the byte the phone reported, followed by
// a rollback block that writes the reported byte back.
#pragma once

#include "calc/entry_state.h"
#include "calc/sheet.h"

enum class TWriteOutcome {
  woMissingBitOrValue,  // Bit or Value is empty
  woMissingAnswer,      // the phone's answer F2(D) is empty
  woSheetReady,         // the sheet has its 20 lines
  woBitOutOfRange,      // Bit is a number outside 0..7
};

struct TWriteSheet {
  TWriteOutcome Outcome = TWriteOutcome::woMissingBitOrValue;
  TSheet Lines;  // empty unless Outcome is woSheetReady
};

// Checks presence (Bit and Value first, then the answer), converts Value and then Bit from
// decimal (vcl::EConvertError for a text that is not a number, naming Value's text when both
// are bad), and builds the sheet. Overwrites state.WorkBits with the answer's bits and the new
// value in the chosen slot; never writes outside the eight slots.
TWriteSheet BuildWriteSheet(TEntryState& state);
