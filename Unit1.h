// The main window: two pages, a menu and a save dialog joined to the request calculation.
//
// Data flow: every change of an entry field stores the field's text in the program-wide
// EntryState; a page switch builds the read request from EntryState into Memo2; "Рассчитать
// OpCode" builds the write request into Memo1; Save writes the lines held by Memo1 to the file
// the user picks. Memo1 is the only holder of the write request once it is shown.
#pragma once

#include "calc/entry_state.h"
#include "vcl/dialogs.h"
#include "vcl/forms.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"
#include "vcl/tabnotbk.h"

class TForm1 : public vcl::TForm {
 public:
  // Builds the whole window in its starting state; the components are owned by the form.
  explicit TForm1(vcl::TComponent* Owner);

  vcl::TMainMenu* MainMenu1;
  vcl::TMenuItem* File1;
  vcl::TMenuItem* Exit1;
  vcl::TMenuItem* N1;
  vcl::TMenuItem* SaveAs1;
  vcl::TMenuItem* About1;
  vcl::TTabbedNotebook* TabbedNotebook1;
  vcl::TLabel* Label1;
  vcl::TEdit* Edit1;
  vcl::TEdit* Edit2;
  vcl::TEdit* Edit3;
  vcl::TEdit* Edit4;
  vcl::TLabel* Label3;
  vcl::TLabel* Label2;
  vcl::TLabel* Label4;
  vcl::TLabel* Label5;
  vcl::TEdit* Edit5;
  vcl::TGroupBox* GroupBox1;
  vcl::TLabel* Label6;
  vcl::TEdit* Edit6;
  vcl::TLabel* Label7;
  vcl::TButton* Button1;
  vcl::TMemo* Memo1;
  vcl::TLabel* Label8;
  vcl::TGroupBox* GroupBox2;
  vcl::TLabel* Label14;
  vcl::TLabel* Label15;
  vcl::TEdit* Edit7;
  vcl::TButton* Button2;
  vcl::TMemo* Memo2;
  vcl::TSaveDialog* SaveDialog1;

  void Exit1Click(vcl::TObject* Sender);
  void Button1Click(vcl::TObject* Sender);
  void Button2Click(vcl::TObject* Sender);
  void Edit6Change(vcl::TObject* Sender);
  void Edit1Change(vcl::TObject* Sender);
  void Edit2Change(vcl::TObject* Sender);
  void Edit3Change(vcl::TObject* Sender);
  void Edit4Change(vcl::TObject* Sender);
  void Edit5Change(vcl::TObject* Sender);
  void Edit7Change(vcl::TObject* Sender);
  void TabbedNotebook1Change(vcl::TObject* Sender, int NewTab, bool& AllowChange);
  void SaveAs1Click(vcl::TObject* Sender);
  void About1Click(vcl::TObject* Sender);
};

// Everything the user has typed; exists, empty, from the program's start to its end.
extern TEntryState EntryState;

// The main window, created by the program's main routine.
extern TForm1* Form1;
