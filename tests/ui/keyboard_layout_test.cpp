// The window with the Russian layout active, as its users type: the keys marked A to F enter
// hexadecimal letters, a refused key says why beside its field, Alt with the key that types Ф
// opens the menu "Файл", and the editing shortcuts work by the keys' places.
#include "scenario.h"

namespace uitest {
namespace {

class RussianLayout : public FormTest {
 protected:
  // Clicks into the field, moves to its end and presses the keys marked `keys` with the Russian
  // layout; a capital letter is its key with Shift.
  void TypeRussian(const vcl::TEdit& edit, std::string_view keys) {
    Drive().TypeText(edit, "");
    for (const char c : keys) {
      const bool capital = c >= 'A' && c <= 'Z';
      Drive().PressLayoutKey(Layout::Russian, capital ? static_cast<char>(c - 'A' + 'a') : c,
                             capital ? Held::Shift : Held::Nothing);
    }
  }
};

TEST_F(RussianLayout, KeysMarkedAToFGiveTheWorkedExample) {
  TForm1& form = Form();
  Drive().TypeText(*form.Edit6, "Загрузка JAVA приложений");
  TypeRussian(*form.Edit1, "00AB");
  EXPECT_EQ(Drive().FieldText(*form.Edit1), "00AB");
  EXPECT_EQ(EntryState.SeemValue, 0xAB);
  Drive().EraseText(*form.Edit1);
  TypeRussian(*form.Edit1, "0032");
  TypeRussian(*form.Edit2, "0001");
  TypeRussian(*form.Edit3, "43");
  TypeRussian(*form.Edit4, "0");
  TypeRussian(*form.Edit5, "1");
  Drive().SwitchPage(Notebook(), 1);
  TypeRussian(*form.Edit7, "2A");
  EXPECT_EQ(Drive().FieldText(*form.Edit7), "2A");
  Drive().Click(*form.Button2);
  EXPECT_EQ(Drive().MemoLines(*form.Memo1), ExampleWriteSheet());
}

TEST_F(RussianLayout, ARefusedKeyShowsTheFieldsHintAndKeepsTheFocus) {
  TForm1& form = Form();
  TypeRussian(*form.Edit3, "4g");  // the key marked G types п
  EXPECT_EQ(Drive().FieldText(*form.Edit3), "4");
  EXPECT_EQ(Drive().HintShown(*form.Edit3), "Только цифры 0–9 и буквы A–F, не больше двух");
  EXPECT_TRUE(Drive().HasFocus(*form.Edit3));
}

TEST_F(RussianLayout, AltWithTheKeyOfEfOpensTheFileMenu) {
  Drive().Click(*Form().Edit1);
  Drive().ArmMessageBox();
  EXPECT_TRUE(Drive().OpensSubmenu(
      *Form().File1, [this] { Drive().PressLayoutKey(Layout::Russian, 'a', Held::Alt); }));
  // "&About..." shares the key; its box does not open.
  EXPECT_TRUE(Drive().TakeMessageBoxes().empty());
}

TEST_F(RussianLayout, CtrlCCopiesFromAMemoAndCtrlASelectsInAField) {
  TForm1& form = Form();
  TypeRussian(*form.Edit1, "0032");
  TypeRussian(*form.Edit2, "0001");
  TypeRussian(*form.Edit3, "43");
  Drive().SwitchPage(Notebook(), 1);
  Drive().Click(*form.Memo2);
  Drive().PressLayoutKey(Layout::Russian, 'a', Held::Ctrl);
  Drive().PressLayoutKey(Layout::Russian, 'c', Held::Ctrl);
#ifdef _WIN32
  const char* lineBreak = "\r\n";
#else
  const char* lineBreak = "\n";
#endif
  std::string expected;
  for (const std::string& line : ExampleReadSheet()) {
    expected += (expected.empty() ? "" : lineBreak) + line;
  }
  EXPECT_EQ(Drive().ClipboardText(), expected);

  // Ctrl+A selects the field's text, which the next key replaces; no letter is typed with Ctrl.
  Drive().SwitchPage(Notebook(), 0);
  Drive().TypeText(*form.Edit6, "Имя");
  Drive().PressLayoutKey(Layout::Russian, 'a', Held::Ctrl);
  Drive().PressLayoutKey(Layout::Russian, 'b');
  EXPECT_EQ(Drive().FieldText(*form.Edit6), "и");
}

}  // namespace
}  // namespace uitest
