// The write-request sheet of the worked example: function "Загрузка JAVA приложений", Seem 0032,
// Rec 0001, Offset 43, Bit 0, Value 1, phone answer 2A. Written out by hand, not computed.
#pragma once

#include "calc/sheet.h"

inline TSheet ExampleSheetLines() {
  return {
      "Загрузка JAVA приложений",
      "seem 0032_0001; offset: 43; bit: 0",
      "---------------",
      "Для входа в opcode наберите [menu] 7 1 5 9 0 2 *",
      "Opcode: \"47\" [OK]",
      "Field 1: \"50\" [OK]",
      "Field 2: \"1\" [OK]",
      "Field 3: \"67\" [OK]",
      "Field 4: \"1\" [OK]",
      "Field 5 (D): \"43\" [OK]",
      "Перезагрузите телефон",
      "---------------",
      "Откат:",
      "Opcode: \"47\" [OK]",
      "Field 1: \"50\" [OK]",
      "Field 2: \"1\" [OK]",
      "Field 3: \"67\" [OK]",
      "Field 4: \"1\" [OK]",
      "Field 5 (D): \"42\" [OK]",
      "Перезагрузите телефон",
  };
}
