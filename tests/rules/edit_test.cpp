// The edit field: every change the user makes passes the field's rule before it is shown, and
// the program hears of each change that was kept.
#include <gtest/gtest.h>

#include <memory>

#include "vcl/testing/recording.h"
#include "vcl/unicode.h"

namespace vcl {
namespace {

using testing::Recorded;
using testing::TKey;
using testing::TKeyPress;

const TKeyPress kCtrlZ{.Key = TKey::Character, .Char = U'z', .Ctrl = true};

TEST(EditRules, TypingPassesTheRuleAndReportsEachKeptChange) {
  auto form = std::make_unique<TForm>(nullptr);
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

}  // namespace
}  // namespace vcl
