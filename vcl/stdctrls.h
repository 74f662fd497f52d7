// Standard controls: label, edit field, memo, group box, push button.
#pragma once

#include <memory>
#include <string>

#include "vcl/controls.h"
#include "vcl/edit_rule.h"

namespace vcl {

// A caption as shown: an "&" marks the next character as the access key and is dropped; "&&"
// shows one "&".
std::string StripAccessKeyMarkers(const std::string& caption);
// The access key of a caption: the UTF-8 character after its first single "&"; empty when it has
// none.
std::string AccessKeyOf(const std::string& caption);
// A label's own accessible name: its caption as shown, every space kept, runs of spaces
// included, as the classic platform reads a static text.
std::string LabelAccessibleName(const std::string& caption);
// The accessible name that a label with `caption` gives the control it names: the caption as
// shown, without surrounding spaces and without a closing ":", which only sets the label off
// from its field on screen ("F2(D):" names the field "F2(D)").
std::string NameFromLabelCaption(const std::string& caption);

// A static text. An "&" in the caption marks the next character as the access key (see
// StripAccessKeyMarkers). Its accessible name is LabelAccessibleName of the caption unless it
// is given one of its own.
class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* owner);
  ~TLabel() override;
  void SetCaption(const std::string& caption);
  const std::string& Caption() const { return caption_; }
  // Wraps at the spaces within the label's width. A label that does not wrap grows to the right
  // as far as its text needs (LabelWidth); Width() stays as set.
  void SetWordWrap(bool wrap);
  bool WordWrap() const { return wordWrap_; }

  // The control the label names (nullptr: none): it takes NameFromLabelCaption of the caption,
  // now and after every caption change, as its accessible name unless it has one of its own,
  // and the caption's access key moves the focus to it. A control named by another label
  // before is taken from it; a control destroyed is forgotten, and a control keeps its name when
  // the label is destroyed.
  void SetFocusControl(TWinControl* control);
  TWinControl* FocusControl() const { return focusControl_; }
  // The focus control, when `pressed` is the caption's access key.
  TWinControl* AccessKeyTarget(char32_t pressed) const override;

  // At the bounds, as wide as the text needs (LabelWidth) unless the label wraps.
  TRect ShownBounds() const override;

 private:
  friend class TWinControl;
  void PushBounds() override;
  void FontShown() override { Refit(); }
  // Places the native label again when the width its text takes has changed.
  void Refit();
  int ShownWidth() const;

  std::string caption_;
  bool wordWrap_ = false;
  int shownWidth_ = -1;  // the width last given to the native label
  TWinControl* focusControl_ = nullptr;
};

// A one-line text field.
//
// Every change the user makes (typing, paste, cut, deletion) passes the field's rule before it
// is shown: new text is cut at its first line break (a change that starts with one is
// refused); a change that brings in a character outside SetAllowedChars is refused whole; new
// text past SetMaxLength is cut at the limit. The limit counts characters as the user sees
// them: extended grapheme clusters, so an emoji sequence or a letter with its accents counts
// one and is never split. SetText stores the text as a paste into the empty field would. A
// read-only field refuses every change the user makes; the program's SetText still changes it.
//
// A refused change is never silent: the field shows its refusal hint beside it, as the platform
// shows such hints (a tooltip, a balloon tip), with the platform's beep, and keeps the focus. So
// does a paste cut at the limit or at a line break. Keys the field reads before its native
// control (KeyDown): the undo keys; Ctrl with A, C, X and V select all, copy, cut and paste
// under any keyboard layout; a key of another script's letter that the field refuses enters the
// key's US letter when the field takes that (LetterInstead).
class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* owner);

  void SetText(const std::string& text);
  // The text as shown, in UTF-8.
  const std::string& Text() const { return text_; }
  // Selects the whole text, the caret at its end.
  void SelectAll();

  // Undo as the classic one-line field has it: one step, which undoing again redoes. A step is
  // the last change the user made, a run of characters typed one after the other (each where
  // the last one ended) counting as one change; SetText leaves nothing to undo. Undo puts the
  // caret after the part it changed. As in the classic field, nothing is undone while the field
  // is read-only; its step is kept for when it is editable again.
  bool CanUndo() const { return canUndo_ && !readOnly_; }
  void Undo();

  // Read-only: the text can be selected and copied but not changed by the user.
  void SetReadOnly(bool readOnly);
  bool ReadOnly() const { return readOnly_; }

  // At most `length` characters (0: no limit).
  void SetMaxLength(int length) { rules_.MaxLength = length; }
  // Only these ASCII characters can be typed or pasted (empty: any).
  void SetAllowedChars(const std::string& chars) { rules_.AllowedChars = chars; }
  // What the field says when it refuses a change; empty: the general text for the reason
  // (RefusalHint).
  void SetRefusalHint(const std::string& hint) { refusalHint_ = hint; }
  // The text shown for a change refused (or cut) for `why`: the field's own hint when set, else
  // "Недопустимый символ", "Не больше N символов" or "Только одна строка".
  std::string RefusalHint(TEditRefusal why) const;

  bool TabStop() const override { return true; }
  // The undo keys (IsUndoKey), and the redo keys, which do nothing in a field with one step of
  // undo; an editing shortcut (EditCommandOf), or a letter typed in place of the key's own
  // character. False for a key that the field's native control handles.
  bool KeyDown(const TKeyPress& key) override;
  // The field shows its whole text selected, as Tab and the access keys leave it. It is selected
  // before the focus arrives, as a standard field does it, so that a screen reader reads the
  // whole value with the focus, not the selection the field had before.
  void FocusingFromKeyboard() override { SelectAll(); }

  // Fires after every change of the text: keystroke, deletion, paste, cut or SetText.
  TNotifyEvent OnChange;

 private:
  // Keeps the text before the change from `before` to the text shown now, unless the change
  // continues a run of typing.
  void KeepForUndo(const std::u16string& before);
  // The field shows `text` now: kept as accepted, OnChange fired when it changed.
  void TextShown(std::u16string text);
  // Shows `text` without asking the rule: on the native field, which reports it back, else here.
  void ShowText(const std::u16string& text);

  TEditRules rules_;
  std::string refusalHint_;
  std::u16string shown_;  // the text as accepted, against which the next change is judged
  std::string text_;      // the same in UTF-8
  std::u16string undo_;   // the text that Undo brings back
  bool canUndo_ = false;
  bool readOnly_ = false;
  // Where the run of typing that undo_ comes before ends; npos when the last change was not
  // one character typed.
  std::size_t runEnd_ = std::u16string::npos;
  bool programChange_ = false;  // SetText or Undo is changing the text
};

enum class TScrollStyle { ssNone, ssVertical };

class TMemo : public TWinControl {
 public:
  explicit TMemo(TComponent* owner);
  ~TMemo() override;

  // The memo's lines; a wrapped line is still one line here.
  TStrings& Lines();
  const TStrings& Lines() const;

  // Read-only: the text can be selected and copied but not changed.
  void SetReadOnly(bool readOnly);
  bool ReadOnly() const { return readOnly_; }
  // Wraps lines at the memo's width (the default).
  void SetWordWrap(bool wrap);
  bool WordWrap() const { return wordWrap_; }
  void SetScrollBars(TScrollStyle style);
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetBorderless(bool borderless);
  bool Borderless() const { return borderless_; }
  // The arrow over the text in place of the text cursor.
  void SetArrowCursor(bool arrow);
  bool ArrowCursor() const { return arrowCursor_; }

  bool TabStop() const override { return true; }
  // Select all and copy (EditCommandOf) under any keyboard layout.
  bool KeyDown(const TKeyPress& key) override;

 private:
  std::unique_ptr<TStrings> lines_;
  bool readOnly_ = false;
  bool wordWrap_ = true;
  TScrollStyle scrollBars_ = TScrollStyle::ssNone;
  bool borderless_ = false;
  bool arrowCursor_ = false;
};

// A frame with a caption around other controls, which are placed relative to its top left
// corner; the caption sits on the frame's top line.
class TGroupBox : public TWinControl {
 public:
  explicit TGroupBox(TComponent* owner);
  void SetCaption(const std::string& caption);
  const std::string& Caption() const { return caption_; }

 private:
  std::string caption_;
};

class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* owner);
  void SetCaption(const std::string& caption);
  const std::string& Caption() const { return caption_; }
  bool TabStop() const override { return true; }
  // Enter (ClicksButton) clicks the button, as the focused button is a dialog's default one.
  bool KeyDown(const TKeyPress& key) override;
  // Clicks the button as the user does (a click, Space, or Enter while it has the focus):
  // OnClick runs through Application->Dispatch.
  void Click();
  TNotifyEvent OnClick;

 private:
  std::string caption_;
};

}  // namespace vcl
