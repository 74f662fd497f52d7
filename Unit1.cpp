#include "Unit1.h"

#include <string>

#include "HelpText.h"
#include "calc/sheet_file.h"
#include "calc/write_sheet.h"
#include "vcl/graphics.h"

TEntryState EntryState;
TForm1* Form1 = nullptr;

namespace {

// "MS Sans Serif" at a pixel height (-11 is 8 point, -12 9 point, -13 10 point at 96 dpi).
vcl::TFont SansSerif(int height, bool bold = false, vcl::TColor color = vcl::clWindowText) {
  vcl::TFont font;
  font.Name = "MS Sans Serif";
  font.Height = height;
  font.Color = color;
  font.Bold = bold;
  return font;
}

// Puts `control` at the given place in the client area of `parent`.
void Place(vcl::TControl& control, vcl::TWinControl* parent, int left, int top, int width,
           int height) {
  control.SetParent(parent);
  control.SetBounds(left, top, width, height);
}

void SetUpLabel(vcl::TLabel& label, vcl::TWinControl* parent, int left, int top, int width,
                int height, const std::string& caption, const vcl::TFont& font) {
  Place(label, parent, left, top, width, height);
  // The font first: the caption is then measured once, in the font it is shown in.
  label.SetFont(font);
  label.SetCaption(caption);
}

// The coordinate fields and F2(D) take hexadecimal digits only, so that no other character can
// silently turn into a wrong number.
constexpr const char* kHexDigits = "0123456789ABCDEFabcdef";

// What each kind of field says beside it when it refuses a key or a paste.
constexpr const char* kFourHexDigits = "Только цифры 0–9 и буквы A–F, не больше четырёх";
constexpr const char* kTwoHexDigits = "Только цифры 0–9 и буквы A–F, не больше двух";
constexpr const char* kBitNumber = "Номер бита: одна цифра от 0 до 7";
constexpr const char* kBitValue = "Одна цифра: 1 — включить, 0 — выключить";

void SetUpEdit(vcl::TEdit& edit, int maxLength, bool hexOnly, int tabOrder,
               const char* refusalHint = "") {
  edit.SetMaxLength(maxLength);
  if (hexOnly) edit.SetAllowedChars(kHexDigits);
  edit.SetRefusalHint(refusalHint);
  edit.SetTabOrder(tabOrder);
}

// The help text as a screen reader reads it: the pieces without the runs of spaces that only
// place them on screen.
std::string SpokenHelpText() {
  std::string text;
  for (const THelpPiece& piece : kHelpPieces) {
    if (!text.empty()) text += ' ';
    text += piece.Text;
  }
  return text;
}

// What the read request's description tells a screen reader, in place of its red or black.
constexpr const char* kReadRequestIncomplete =
    "Запрос не готов: заполните Seem, Rec и Offset на вкладке Seem";
constexpr const char* kReadRequestReady = "Запрос готов";

// Button1 and SaveAs1 are one Save command shown twice: their enabling always changes together.
void SetSaveEnabled(TForm1& form, bool enabled) {
  form.Button1->SetEnabled(enabled);
  form.SaveAs1->SetEnabled(enabled);
}

// Writes the lines held by Memo1 to the file the user confirms; a cancelled dialog writes
// nothing. File errors end the command and reach the application's error box.
void SaveCommand(TForm1& form) {
  if (form.SaveDialog1->Execute()) {
    SaveSheetToFile(form.Memo1->Lines().Lines(), form.SaveDialog1->FileName());
  }
}

}  // namespace

TForm1::TForm1(vcl::TComponent* Owner)
    : vcl::TForm(Owner),
      MainMenu1(new vcl::TMainMenu(this)),
      File1(new vcl::TMenuItem(this)),
      Exit1(new vcl::TMenuItem(this)),
      N1(new vcl::TMenuItem(this)),
      SaveAs1(new vcl::TMenuItem(this)),
      About1(new vcl::TMenuItem(this)),
      TabbedNotebook1(new vcl::TTabbedNotebook(this)),
      Label1(new vcl::TLabel(this)),
      Edit1(new vcl::TEdit(this)),
      Edit2(new vcl::TEdit(this)),
      Edit3(new vcl::TEdit(this)),
      Edit4(new vcl::TEdit(this)),
      Label3(new vcl::TLabel(this)),
      Label2(new vcl::TLabel(this)),
      Label4(new vcl::TLabel(this)),
      Label5(new vcl::TLabel(this)),
      Edit5(new vcl::TEdit(this)),
      GroupBox1(new vcl::TGroupBox(this)),
      Label6(new vcl::TLabel(this)),
      Edit6(new vcl::TEdit(this)),
      Label7(new vcl::TLabel(this)),
      Button1(new vcl::TButton(this)),
      Memo1(new vcl::TMemo(this)),
      Label8(new vcl::TLabel(this)),
      GroupBox2(new vcl::TGroupBox(this)),
      Label14(new vcl::TLabel(this)),
      Label15(new vcl::TLabel(this)),
      Edit7(new vcl::TEdit(this)),
      Button2(new vcl::TButton(this)),
      Memo2(new vcl::TMemo(this)),
      SaveDialog1(new vcl::TSaveDialog(this)) {
  const vcl::TFont windowFont = SansSerif(-11);
  const vcl::TFont boldFont = SansSerif(-11, true);
  const vcl::TFont labelFont = SansSerif(-13);

  // The window: fixed size, no maximize button.
  SetCaption("Zelvane by Ruspo");
  SetPosition(233, 109);
  SetFixedClientSize(492, 352);
  SetBorderIcons({vcl::TBorderIcon::biSystemMenu, vcl::TBorderIcon::biMinimize});
  SetColor(vcl::clBtnFace);
  SetFont(windowFont);

  // The menu: the submenu is complete before it goes onto the bar.
  File1->SetCaption("&Файл");
  SaveAs1->SetCaption("&Сохранить OpCode...");
  SaveAs1->SetEnabled(false);
  N1->SetCaption("-");
  Exit1->SetCaption("Вы&ход");
  About1->SetCaption("&About...");
  File1->Add(SaveAs1);
  File1->Add(N1);
  File1->Add(Exit1);
  MainMenu1->Add(File1);
  MainMenu1->Add(About1);
  SetMenu(MainMenu1);

  // The notebook fills the client area. Its own font is the tabs' font; the pages carry the
  // window's font, so the controls on them inherit that one.
  Place(*TabbedNotebook1, this, 0, 0, 492, 352);
  TabbedNotebook1->SetFont(SansSerif(-11, false, vcl::clBtnText));
  TabbedNotebook1->SetPages({"Seem", "OpCode"});
  vcl::TTabPage* const seemPage = TabbedNotebook1->Page(0);
  vcl::TTabPage* const opCodePage = TabbedNotebook1->Page(1);
  seemPage->SetFont(windowFont);
  opCodePage->SetFont(windowFont);

  // Page "Seem": the coordinates, the bit and the value, with the help text. The function-name
  // field at the top of the page comes last in the tab order.
  SetUpLabel(*Label6, seemPage, 8, 16, 90, 16, "Имя функции:", labelFont);
  Place(*Edit6, seemPage, 8, 40, 241, 21);
  SetUpEdit(*Edit6, 0, false, 5);
  Label6->SetFocusControl(Edit6);
  SetUpLabel(*Label1, seemPage, 16, 72, 39, 16, "Seem:", labelFont);
  Place(*Edit1, seemPage, 64, 72, 49, 21);
  Edit1->SetFont(windowFont);
  SetUpEdit(*Edit1, 4, true, 0, kFourHexDigits);
  Label1->SetFocusControl(Edit1);
  SetUpLabel(*Label3, seemPage, 16, 104, 28, 16, "Rec:", labelFont);
  Place(*Edit2, seemPage, 64, 104, 49, 21);
  Edit2->SetFont(windowFont);
  SetUpEdit(*Edit2, 4, true, 1, kFourHexDigits);
  Label3->SetFocusControl(Edit2);
  SetUpLabel(*Label2, seemPage, 16, 136, 37, 16, "Offset:", labelFont);
  Place(*Edit3, seemPage, 64, 136, 49, 21);
  Edit3->SetFont(windowFont);
  SetUpEdit(*Edit3, 2, true, 2, kTwoHexDigits);
  Label2->SetFocusControl(Edit3);
  SetUpLabel(*Label4, seemPage, 16, 168, 18, 16, "Bit:", labelFont);
  Place(*Edit4, seemPage, 64, 168, 49, 21);
  Edit4->SetFont(windowFont);
  SetUpEdit(*Edit4, 1, false, 3, kBitNumber);
  Label4->SetFocusControl(Edit4);
  SetUpLabel(*Label5, seemPage, 16, 208, 176, 16, "Установить значение [1/0]:", labelFont);
  Place(*Edit5, seemPage, 200, 208, 17, 21);
  Edit5->SetFont(windowFont);
  SetUpEdit(*Edit5, 1, false, 4, kBitValue);
  Label5->SetFocusControl(Edit5);
  Place(*GroupBox1, seemPage, 256, 8, 209, 305);
  GroupBox1->SetCaption("Помощь");
  GroupBox1->SetTabOrder(6);
  Place(*Label7, GroupBox1, 8, 15, 193, 247);
  Label7->SetWordWrap(true);
  Label7->SetCaption(HelpText());
  // The help explains the whole page: a screen reader reads it with the page's tab, once each
  // time the page is visited, and it stays on the page as Label7. Each field says only what it
  // takes.
  seemPage->SetAccessibleDescription(SpokenHelpText());
  Edit6->SetAccessibleDescription("Название функции, любой текст");
  Edit1->SetAccessibleDescription("Номер seem, до 4 шестнадцатеричных цифр");
  Edit2->SetAccessibleDescription("Номер записи, до 4 шестнадцатеричных цифр");
  Edit3->SetAccessibleDescription("Смещение, до 2 шестнадцатеричных цифр");
  Edit4->SetAccessibleDescription("Номер бита, одна цифра");
  Edit5->SetAccessibleDescription("1 или 0");

  // Page "OpCode": the read request, the phone's answer, and the write request with the buttons
  // that build and save it.
  SetUpLabel(*Label8, opCodePage, 0, 16, 182, 26,
             "Для входа в меню opcode наберите  [menu] 7 1 5 9 0 2 *", SansSerif(-12));
  Label8->SetWordWrap(true);
  Place(*Memo2, opCodePage, 0, 64, 233, 129);
  Memo2->SetFont(boldFont);
  Memo2->SetReadOnly(true);
  Memo2->SetWordWrap(true);
  Memo2->SetBorderless(true);
  Memo2->SetColor(vcl::clMenuBar);
  Memo2->SetArrowCursor(true);
  Memo2->SetScrollBars(vcl::TScrollStyle::ssNone);
  Memo2->SetTabOrder(4);
  Memo2->SetAccessibleName("Запрос на чтение");
  Memo2->SetAccessibleDescription(kReadRequestIncomplete);
  Place(*GroupBox2, opCodePage, 0, 200, 233, 73);
  GroupBox2->SetCaption("Ответ телефона");
  GroupBox2->SetTabOrder(2);
  SetUpLabel(*Label14, GroupBox2, 8, 20, 26, 13, "F1:0", boldFont);
  SetUpLabel(*Label15, GroupBox2, 8, 44, 36, 13, "F2(D):", boldFont);
  Place(*Edit7, GroupBox2, 48, 40, 49, 21);
  SetUpEdit(*Edit7, 2, true, 0, kTwoHexDigits);
  Label15->SetFocusControl(Edit7);
  Edit7->SetEnabled(false);
  Place(*Button2, opCodePage, 0, 296, 201, 25);
  Button2->SetCaption("Рассчитать OpCode");
  Button2->SetTabOrder(3);
  Place(*Memo1, opCodePage, 272, 8, 201, 281);
  Memo1->SetReadOnly(true);
  Memo1->SetWordWrap(true);
  Memo1->SetBorderless(true);
  Memo1->SetColor(vcl::clBtnHighlight);
  Memo1->SetScrollBars(vcl::TScrollStyle::ssVertical);
  Memo1->SetTabOrder(1);
  Memo1->SetAccessibleName("Запрос на запись");
  Place(*Button1, opCodePage, 272, 296, 201, 25);
  Button1->SetCaption("Сохранить OpCode");
  Button1->SetEnabled(false);
  Button1->SetTabOrder(0);

  // The save dialog: replaces an existing file without asking and adds no extension.
  SaveDialog1->SetFileName("opcode.txt");
  SaveDialog1->SetFilter("Text|*.txt|Все файлы|*.*");
  SaveDialog1->SetFilterIndex(1);
  SaveDialog1->SetTitle("Сохранить OpCode");
  SaveDialog1->SetDefaultExt("");
  SaveDialog1->SetOverwritePrompt(false);

  // Events.
  Exit1->OnClick = [this](vcl::TObject* s) { Exit1Click(s); };
  Button1->OnClick = [this](vcl::TObject* s) { Button1Click(s); };
  Button2->OnClick = [this](vcl::TObject* s) { Button2Click(s); };
  Edit6->OnChange = [this](vcl::TObject* s) { Edit6Change(s); };
  Edit1->OnChange = [this](vcl::TObject* s) { Edit1Change(s); };
  Edit2->OnChange = [this](vcl::TObject* s) { Edit2Change(s); };
  Edit3->OnChange = [this](vcl::TObject* s) { Edit3Change(s); };
  Edit4->OnChange = [this](vcl::TObject* s) { Edit4Change(s); };
  Edit5->OnChange = [this](vcl::TObject* s) { Edit5Change(s); };
  Edit7->OnChange = [this](vcl::TObject* s) { Edit7Change(s); };
  TabbedNotebook1->OnChange = [this](vcl::TObject* s, int newTab, bool& allowChange) {
    TabbedNotebook1Change(s, newTab, allowChange);
  };
  SaveAs1->OnClick = [this](vcl::TObject* s) { SaveAs1Click(s); };
  About1->OnClick = [this](vcl::TObject* s) { About1Click(s); };
}

void TForm1::Exit1Click(vcl::TObject* /*Sender*/) {
  Close();
}

void TForm1::Button1Click(vcl::TObject* /*Sender*/) {
  SaveCommand(*this);
}

// Builds the write request into Memo1. Memo1 is cleared and Save disabled before the
// calculation, so both hold for every outcome but a ready sheet, including a conversion error
// raised out of BuildWriteSheet; nothing is disabled after a message box, which would undo a
// second calculation run while the (ownerless) box was open.
void TForm1::Button2Click(vcl::TObject* /*Sender*/) {
  Memo1->Lines().Clear();
  SetSaveEnabled(*this, false);
  const TWriteSheet sheet = BuildWriteSheet(EntryState);
  switch (sheet.Outcome) {
    case TWriteOutcome::woMissingBitOrValue:
      vcl::MessageBoxA(nullptr, "Введите значение бита", "Недостаточно данных", vcl::mbOkOnly);
      break;
    case TWriteOutcome::woMissingAnswer:
      vcl::MessageBoxA(nullptr, "Значение F2(D) не введено", "Недостаточно данных", vcl::mbOkOnly);
      break;
    case TWriteOutcome::woBitOutOfRange:
      vcl::MessageBoxA(nullptr, "Номер бита должен быть от 0 до 7", "Неверные данные",
                       vcl::mbOkOnly);
      break;
    case TWriteOutcome::woSheetReady:
      for (const std::string& line : sheet.Lines) Memo1->Lines().Add(line);
      SetSaveEnabled(*this, true);
      break;
  }
}

void TForm1::Edit6Change(vcl::TObject* /*Sender*/) {
  SetEntryText(EntryState, TEntryField::efFunctionName, Edit6->Text());
}

void TForm1::Edit1Change(vcl::TObject* /*Sender*/) {
  SetEntryText(EntryState, TEntryField::efSeem, Edit1->Text());
}

void TForm1::Edit2Change(vcl::TObject* /*Sender*/) {
  SetEntryText(EntryState, TEntryField::efRec, Edit2->Text());
}

void TForm1::Edit3Change(vcl::TObject* /*Sender*/) {
  SetEntryText(EntryState, TEntryField::efOffset, Edit3->Text());
}

void TForm1::Edit4Change(vcl::TObject* /*Sender*/) {
  SetEntryText(EntryState, TEntryField::efBit, Edit4->Text());
}

void TForm1::Edit5Change(vcl::TObject* /*Sender*/) {
  SetEntryText(EntryState, TEntryField::efValue, Edit5->Text());
}

void TForm1::Edit7Change(vcl::TObject* /*Sender*/) {
  SetEntryText(EntryState, TEntryField::efAnswer, Edit7->Text());
}

// Shows the read request for the current entries before the new page appears: black with F2(D)
// usable when Seem, Rec and Offset are filled, otherwise a red reminder with F2(D) disabled; its
// description says the same to a screen reader.
// The change of page is always allowed.
void TForm1::TabbedNotebook1Change(vcl::TObject* /*Sender*/, int /*NewTab*/,
                                   bool& /*AllowChange*/) {
  Memo2->Lines().Clear();
  const TReadSheet sheet = BuildReadSheet(EntryState);
  for (const std::string& line : sheet.Lines) Memo2->Lines().Add(line);
  vcl::TFont font = Memo2->Font();
  font.Color = sheet.Complete ? vcl::clBlack : vcl::clRed;
  Memo2->SetFont(font);
  Memo2->SetAccessibleDescription(sheet.Complete ? kReadRequestReady : kReadRequestIncomplete);
  Edit7->SetEnabled(sheet.Complete);
}

void TForm1::SaveAs1Click(vcl::TObject* /*Sender*/) {
  SaveCommand(*this);
}

void TForm1::About1Click(vcl::TObject* /*Sender*/) {
  vcl::MessageBoxA(nullptr, "Zelvane by Ruspo v.1.0.0.0", "About", vcl::mbOkOnly);
}
