// The edit field: every change the user makes passes the field's rule before it is shown, and
// the program hears of each change that was kept.
#include <gtest/gtest.h>

#include <memory>

#include "vcl/testing/recording.h"
#include "vcl/unicode.h"

namespace vcl {
namespace {

using testing::Recorded;

const TKeyPress kCtrlZ{.Key = TKey::Character, .Char = U'z', .Ctrl = true};

TEST(EditRules, TypingPassesTheRuleAndReportsEachKeptChange) {
  auto form = std::make_unique<TForm>(nullptr);
  form->Show();
  auto* field = new TEdit(form.get());
  field->SetParent(form.get());
  field->SetMaxLength(3);
  field->SetAllowedChars("0123456789");
  int changes = 0;
  field->OnChange = [&](TObject*) { ++changes; };

  testing::Type(*field, u"1x2345");
  EXPECT_EQ(field->Text(), "123");
  EXPECT_EQ(Recorded(*field).Content, u"123");
  EXPECT_EQ(Recorded(*field).Caret, 3u);
  EXPECT_EQ(changes, 3);

  // The program's text is cut as a paste would be, and reported too.
  field->SetText("98765");
  EXPECT_EQ(field->Text(), "987");
  EXPECT_EQ(changes, 4);
}

TEST(EditRules, SetTextKeepsWhatAPasteIntoTheEmptyFieldWould) {
  const struct {
    const char* name;
    int maxLength;
    const char* allowed;
    const char* given;
    const char* kept;
  } cases[] = {
      {"fits", 4, "0123456789ABCDEF", "0032", "0032"},
      {"past the limit", 2, "", "12345", "12"},
      {"line break", 0, "", "a\nb", "a"},
      {"outside the set", 4, "0123456789ABCDEF", "0x1", ""},
      {"an emoji counts one", 2, "", "👍🏽ab", "👍🏽a"},
      {"empty", 4, "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto form = std::make_unique<TForm>(nullptr);
    form->Show();
    auto* field = new TEdit(form.get());
    field->SetParent(form.get());
    field->SetMaxLength(c.maxLength);
    field->SetAllowedChars(c.allowed);
    int changes = 0;
    field->OnChange = [&](TObject*) { ++changes; };
    field->SetText("1");
    field->SetText(c.given);
    EXPECT_EQ(field->Text(), c.kept);
    EXPECT_EQ(Recorded(*field).Content, Utf8ToUtf16(c.kept));
    EXPECT_GE(changes, 1);
  }
}

// A form with one field, which has the focus.
struct FieldForm {
  FieldForm() {
    form->Show();
    field->SetParent(form.get());
    button->SetParent(form.get());
    testing::FocusByClick(*field);
  }
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TEdit* field = new TEdit(form.get());
  TButton* button = new TButton(form.get());
};

// Undo as the classic one-line field has it: one step, a run of typing counting as one, and
// undoing again redoes.
TEST(EditRules, UndoIsOneStepThatUndoesItself) {
  const struct {
    const char* name;
    void (*change)(TEdit&);
    const char16_t* changed;
    const char16_t* undone;
    std::size_t caret;  // after the undo
  } cases[] = {
      {"a run of typing is one step", [](TEdit& e) { testing::Type(e, u"abc"); }, u"abc", u"", 0},
      {"typing elsewhere starts a new step",
       [](TEdit& e) {
         testing::Type(e, u"ab");
         testing::PlaceCaret(e, 0);
         testing::Type(e, u"x");
       },
       u"xab", u"ab", 0},
      {"a paste is a step of its own",
       [](TEdit& e) {
         testing::Type(e, u"ab");
         testing::Paste(e, u"cd");
       },
       u"abcd", u"ab", 2},
      {"a deletion is a step of its own",
       [](TEdit& e) {
         testing::Type(e, u"abc");
         testing::PlaceCaret(e, 1);
         e.SelectAll();
         testing::Paste(e, u"");
       },
       u"", u"abc", 3},
      {"a refused change leaves the step",
       [](TEdit& e) {
         e.SetAllowedChars("ab");
         testing::Type(e, u"ab");
         testing::Type(e, u"9");
       },
       u"ab", u"", 0},
      {"a step after SetText",
       [](TEdit& e) {
         e.SetText("12");
         testing::PlaceCaret(e, 2);
         testing::Type(e, u"3");
       },
       u"123", u"12", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FieldForm f;
    int changes = 0;
    f.field->OnChange = [&](TObject*) { ++changes; };
    c.change(*f.field);
    ASSERT_EQ(Recorded(*f.field).Content, c.changed);
    const int before = changes;

    EXPECT_TRUE(testing::PressKey(*f.form, kCtrlZ));
    EXPECT_EQ(Recorded(*f.field).Content, c.undone);
    EXPECT_EQ(f.field->Text(), Utf16ToUtf8(c.undone));
    EXPECT_EQ(Recorded(*f.field).Caret, c.caret);
    EXPECT_EQ(changes, before + 1);
    // Undoing again redoes, and again undoes.
    EXPECT_TRUE(testing::PressKey(*f.form, kCtrlZ));
    EXPECT_EQ(Recorded(*f.field).Content, c.changed);
    EXPECT_TRUE(testing::UndoFromMenu(*f.field));
    EXPECT_EQ(Recorded(*f.field).Content, c.undone);
  }
}

TEST(EditRules, UndoAndRedoKeys) {
  const struct {
    const char* name;
    TKeyPress key;
    bool taken;
    const char16_t* text;  // after the key, from "ab" typed into the empty field
  } cases[] = {
      {"Ctrl+Z", kCtrlZ, true, u""},
      {"Alt+Backspace", {.Key = TKey::Backspace, .Alt = true}, true, u""},
      {"Ctrl+Y: no redo", {.Key = TKey::Character, .Char = U'y', .Ctrl = true}, true, u"ab"},
      {"Ctrl+Shift+Z: no redo",
       {.Key = TKey::Character, .Char = U'z', .Shift = true, .Ctrl = true},
       true,
       u"ab"},
      {"Backspace is the field's", {.Key = TKey::Backspace}, false, u"ab"},
      {"Ctrl+Alt+Z",
       {.Key = TKey::Character, .Char = U'z', .Ctrl = true, .Alt = true},
       false,
       u"ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FieldForm f;
    testing::Type(*f.field, u"ab");
    EXPECT_EQ(testing::PressKey(*f.form, c.key), c.taken);
    EXPECT_EQ(Recorded(*f.field).Content, c.text);
  }
}

// Where there is nothing to undo, neither the field's menu nor the undo keys change its text:
// after SetText, and in a read-only field, where the classic field offers no undo.
TEST(EditRules, NothingToUndoAfterSetTextOrInAReadOnlyField) {
  const struct {
    const char* name;
    void (*prepare)(TEdit&);
  } cases[] = {
      {"after SetText", [](TEdit& e) { e.SetText("12"); }},
      {"read-only",
       [](TEdit& e) {
         testing::Type(e, u"12");
         e.SetReadOnly(true);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FieldForm f;
    c.prepare(*f.field);
    EXPECT_FALSE(f.field->CanUndo());
    EXPECT_FALSE(testing::UndoFromMenu(*f.field));
    EXPECT_TRUE(testing::PressKey(*f.form, kCtrlZ));
    EXPECT_EQ(f.field->Text(), "12");
    EXPECT_EQ(Recorded(*f.field).Content, u"12");
  }
}

TEST(EditRules, NothingToUndoInAnotherControl) {
  FieldForm f;
  testing::Type(*f.field, u"123");
  testing::FocusByClick(*f.button);
  EXPECT_FALSE(testing::PressKey(*f.form, kCtrlZ));
  EXPECT_EQ(f.field->Text(), "123");
}

// A read-only field refuses what the user types or pastes; the program's text still goes in.
// Its step of undo comes back with editing.
TEST(EditRules, AReadOnlyFieldRefusesTheUsersChanges) {
  FieldForm f;
  int changes = 0;
  f.field->OnChange = [&](TObject*) { ++changes; };
  testing::Type(*f.field, u"ab");
  f.field->SetReadOnly(true);
  EXPECT_TRUE(Recorded(*f.field).ReadOnly);
  testing::Type(*f.field, u"c");
  testing::Paste(*f.field, u"de");
  f.field->SelectAll();
  testing::Paste(*f.field, u"");
  EXPECT_EQ(Recorded(*f.field).Content, u"ab");
  EXPECT_EQ(changes, 2);

  f.field->SetReadOnly(false);
  EXPECT_FALSE(Recorded(*f.field).ReadOnly);
  EXPECT_TRUE(f.field->CanUndo());
  EXPECT_TRUE(testing::PressKey(*f.form, kCtrlZ));
  EXPECT_EQ(Recorded(*f.field).Content, u"");

  f.field->SetReadOnly(true);
  f.field->SetText("xyz");
  EXPECT_EQ(Recorded(*f.field).Content, u"xyz");
  EXPECT_EQ(f.field->Text(), "xyz");
}

// A key as a layout types it: its character, and its place as the letter of the US layout there.
TKeyPress Typed(char32_t c, char32_t usLetter, bool shift = false) {
  return {.Key = TKey::Character, .Char = c, .UsLetter = usLetter, .Shift = shift};
}

constexpr const char* kHex = "0123456789ABCDEFabcdef";

// Typed keys under the layouts Russian users have: the keys marked A to F type ф и с в у а, and
// a hexadecimal field takes the letter of the key instead, in the case typed; any other refused
// key stays refused, and says so once.
TEST(EditRules, TypedKeysOfAnotherScriptEnterTheLettersOfTheirKeys) {
  const struct {
    const char* layout;
    const char* key;
    TKeyPress typed;
    const char* allowed;  // the field's characters; "": any
    const char16_t* result;
  } cases[] = {
      {"ru", "A", Typed(U'ф', U'a'), kHex, u"a"},
      {"ru", "Shift+A", Typed(U'Ф', U'a', true), kHex, u"A"},
      {"ru", "B", Typed(U'и', U'b'), kHex, u"b"},
      {"ru", "C", Typed(U'с', U'c'), kHex, u"c"},
      {"ru", "D", Typed(U'в', U'd'), kHex, u"d"},
      {"ru", "E, Caps Lock on", Typed(U'У', U'e'), kHex, u"E"},
      {"ru", "F", Typed(U'а', U'f'), kHex, u"f"},
      {"ru", "F, capitals only", Typed(U'а', U'f'), "0123456789ABCDEF", u"F"},
      {"ru", "G: no hexadecimal letter", Typed(U'п', U'g'), kHex, u""},
      {"ru", "comma key: no letter", Typed(U'б', 0), kHex, u""},
      {"ru", "2: a digit as typed", Typed(U'2', 0), kHex, u"2"},
      {"ru", "A in the name field: as typed", Typed(U'ф', U'a'), "", u"ф"},
      {"us", "A", Typed(U'a', U'a'), kHex, u"a"},
      {"us", "G: refused", Typed(U'g', U'g'), kHex, u""},
      // A Latin layout's own letter on the US A key stays what it is.
      {"fr", "A key types q: refused", Typed(U'q', U'a'), kHex, u""},
      {"el", "A", Typed(U'α', U'a'), kHex, u"a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.layout) + " " + c.key);
    FieldForm f;
    f.field->SetAllowedChars(c.allowed);
    f.field->SetRefusalHint("Только цифры 0–9 и буквы A–F");
    testing::TypeKey(*f.form, *f.field, c.typed);
    EXPECT_EQ(Recorded(*f.field).Content, c.result);
    EXPECT_EQ(f.field->Text(), Utf16ToUtf8(c.result));
    const std::vector<std::string> hints = Recorded(*f.field).Hints;
    if (*c.result == u'\0') {
      EXPECT_EQ(hints, std::vector<std::string>{"Только цифры 0–9 и буквы A–F"});
    } else {
      EXPECT_TRUE(hints.empty());
    }
  }
}

// The letters of keys go through the field's rule as typed ones: the limit holds, and they make one
// step of undo with the digits typed around them.
TEST(EditRules, KeysOfAnotherScriptTypeWholeValues) {
  FieldForm f;
  f.field->SetAllowedChars(kHex);
  f.field->SetMaxLength(4);
  const TKeyPress keys[] = {Typed(U'0', 0), Typed(U'0', 0), Typed(U'Ф', U'a', true),
                            Typed(U'И', U'b', true), Typed(U'С', U'c', true)};
  for (const TKeyPress& key : keys) testing::TypeKey(*f.form, *f.field, key);
  EXPECT_EQ(f.field->Text(), "00AB");
  EXPECT_EQ(Recorded(*f.field).Hints, std::vector<std::string>{"Не больше 4 символов"});
  EXPECT_TRUE(testing::PressKey(*f.form, kCtrlZ));
  EXPECT_EQ(f.field->Text(), "");
}

// A paste is trimmed of white space and then taken whole or refused whole; a pasted letter of
// another script is never read as the key it shares.
TEST(EditRules, PastesAreTrimmedAndNeverReinterpreted) {
  const struct {
    const char16_t* pasted;
    const char16_t* result;
    const char* hint;  // "": none
  } cases[] = {
      {u" 43", u"43", ""},
      {u"43 ", u"43", ""},
      {u"\n2A", u"2A", ""},
      {u"2A\t", u"2A", ""},
      {u"\r\n 2a \r\n", u"2a", ""},
      {u"А", u"", "Только цифры 0–9 и буквы A–F"},  // Cyrillic А
      {u"ФИ", u"", "Только цифры 0–9 и буквы A–F"},
      {u"0x2A", u"", "Только цифры 0–9 и буквы A–F"},
      {u"4 3", u"", "Только цифры 0–9 и буквы A–F"},
      {u" \t ", u"", "Только цифры 0–9 и буквы A–F"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.pasted));
    FieldForm f;
    f.field->SetAllowedChars(kHex);
    f.field->SetMaxLength(2);
    f.field->SetRefusalHint("Только цифры 0–9 и буквы A–F");
    testing::Paste(*f.field, c.pasted);
    EXPECT_EQ(Recorded(*f.field).Content, c.result);
    const std::vector<std::string> expected =
        *c.hint != '\0' ? std::vector<std::string>{c.hint} : std::vector<std::string>{};
    EXPECT_EQ(Recorded(*f.field).Hints, expected);
  }
}

// Without a hint of its own a field says why in general words; a paste cut at the limit or at a
// line break tells too.
TEST(EditRules, GeneralHintsSayWhy) {
  const struct {
    const char* name;
    int maxLength;
    const char* allowed;
    const char16_t* pasted;
    const char16_t* result;
    const char* hint;
  } cases[] = {
      {"a character", 0, kHex, u"g", u"", "Недопустимый символ"},
      {"one", 1, "", u"12", u"1", "Не больше 1 символа"},
      {"two", 2, "", u"123", u"12", "Не больше 2 символов"},
      {"twenty-one", 21, "", u"1234567890123456789012", u"123456789012345678901",
       "Не больше 21 символа"},
      {"eleven", 11, "", u"123456789012", u"12345678901", "Не больше 11 символов"},
      {"a line break", 0, "", u"ab\ncd", u"ab", "Только одна строка"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FieldForm f;
    f.field->SetAllowedChars(c.allowed);
    f.field->SetMaxLength(c.maxLength);
    testing::Paste(*f.field, c.pasted);
    EXPECT_EQ(Recorded(*f.field).Content, c.result);
    EXPECT_EQ(Recorded(*f.field).Hints, std::vector<std::string>{c.hint});
  }
}

// Ctrl with the keys A, C, X, V select all, copy, cut and paste in a field, and A and C in a
// memo, by the letter a Latin layout types or else by the key's place: under a layout without
// Latin letters Ctrl+ф is Ctrl+A. A letter key typed with Ctrl never types its letter.
TEST(EditRules, EditingShortcutsUnderAnyLayout) {
  const auto ctrl = [](char32_t c, char32_t usLetter) {
    return TKeyPress{.Key = TKey::Character, .Char = c, .UsLetter = usLetter, .Ctrl = true};
  };
  for (const bool russian : {false, true}) {
    SCOPED_TRACE(russian ? "ru" : "us");
    const auto key = [&](char32_t latin, char32_t cyrillic) {
      return russian ? ctrl(cyrillic, latin) : ctrl(latin, 0);
    };
    FieldForm f;
    auto* memo = new TMemo(f.form.get());
    memo->SetParent(f.form.get());
    memo->Lines().Add("Opcode: \"32\" [OK]");
    memo->Lines().Add("");
    testing::Type(*f.field, u"0032");
    testing::Clipboard().clear();

    EXPECT_TRUE(testing::PressKey(*f.form, key(U'a', U'ф')));
    EXPECT_TRUE(Recorded(*f.field).AllSelected());
    EXPECT_TRUE(testing::PressKey(*f.form, key(U'x', U'ч')));
    EXPECT_EQ(testing::Clipboard(), u"0032");
    EXPECT_EQ(f.field->Text(), "");
    EXPECT_TRUE(testing::PressKey(*f.form, key(U'v', U'м')));
    EXPECT_TRUE(testing::PressKey(*f.form, key(U'v', U'м')));
    EXPECT_EQ(f.field->Text(), "00320032");
    EXPECT_TRUE(testing::PressKey(*f.form, key(U'z', U'я')));
    EXPECT_EQ(f.field->Text(), "0032");

    testing::FocusByClick(*memo);
    EXPECT_TRUE(testing::PressKey(*f.form, key(U'a', U'ф')));
    EXPECT_TRUE(testing::PressKey(*f.form, key(U'c', U'с')));
    EXPECT_EQ(testing::Clipboard(), u"Opcode: \"32\" [OK]\n");
    // Ctrl+Shift+C and Ctrl+Alt+C are no copy.
    testing::Clipboard().clear();
    TKeyPress shifted = key(U'c', U'с');
    shifted.Shift = true;
    EXPECT_FALSE(testing::PressKey(*f.form, shifted));
    TKeyPress altGr = key(U'c', U'с');
    altGr.Alt = true;
    EXPECT_FALSE(testing::PressKey(*f.form, altGr));
    EXPECT_EQ(testing::Clipboard(), u"");
  }
}

}  // namespace
}  // namespace vcl
