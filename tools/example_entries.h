// The worked example's entries on the first page, set programmatically (each fires the field's
// change event as typing would): function name, Seem 0032, Rec 0001, Offset 43, Bit 0, Value 1.
#pragma once

#include "Unit1.h"

inline void EnterExampleEntries(TForm1& form) {
  form.Edit6->SetText("Загрузка JAVA приложений");
  form.Edit1->SetText("0032");
  form.Edit2->SetText("0001");
  form.Edit3->SetText("43");
  form.Edit4->SetText("0");
  form.Edit5->SetText("1");
}
