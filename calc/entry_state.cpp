/*
 * Keeps typed texts in step with the numbers derived from them and turns those numbers into the
 * read request. SetEntryText has to be the way in for the coordinates, because BuildReadSheet
 * prints the stored values without parsing again. Typing "1A" as Seem stores 26, which appears as
 * Field 1.
 */
#include "calc/entry_state.h"

#include "calc/sheet_lines.h"

void SetEntryText(TEntryState& state, TEntryField field, std::string_view text) {
  switch (field) {
    case TEntryField::efFunctionName:
      state.FunctionName = text;
      break;
    case TEntryField::efSeem:
      state.SeemText = text;
      state.SeemValue = HexFieldToInt(text);
      break;
    case TEntryField::efRec:
      state.RecText = text;
      state.RecValue = HexFieldToInt(text);
      break;
    case TEntryField::efOffset:
      state.OffsetText = text;
      state.OffsetValue = HexFieldToInt(text);
      break;
    case TEntryField::efBit:
      state.BitText = text;
      break;
    case TEntryField::efValue:
      state.ValueText = text;
      break;
    case TEntryField::efAnswer:
      state.AnswerText = text;
      break;
  }
}

TReadSheet BuildReadSheet(const TEntryState& state) {
  TReadSheet sheet;
  // Tests the texts and not the values, so a typed "0" counts as filled in although its value
  // equals that of an empty field.
  sheet.Complete = !state.SeemText.empty() && !state.RecText.empty() && !state.OffsetText.empty();
  if (!sheet.Complete) {
    sheet.Lines = {"", "", "Введите значения на", "", "вкладке Seem"};
    return sheet;
  }
  sheet.Lines = {OpcodeLine(32),
                 "",
                 FieldLine("Field 1", state.SeemValue),
                 "",
                 FieldLine("Field 2", state.RecValue),
                 "",
                 FieldLine("Field 3", state.OffsetValue),
                 "",
                 FieldLine("Field 4", 1)};
  return sheet;
}
