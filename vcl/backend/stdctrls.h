// The backend interface of the standard controls: label, edit field, memo, group box, button.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "vcl/backend/controls.h"
#include "vcl/edit_rule.h"
#include "vcl/stdctrls.h"

namespace vcl::backend {

// A static text drawn with the classic label rules (vcl/label_wrap.h): LabelLines at the width
// it is given, LabelLineStep apart, wrapped when the public label's WordWrap is on. The public
// layer decides that width (LabelWidth).
class LabelImpl : public ControlImpl {
 public:
  void Adopt(ControlImpl& /*child*/) override {}
  void SetFocus() override {}
  bool ContainsFocus() const override { return false; }
  // The caption as set, its access-key markers included: the backend shows it without them.
  virtual void SetCaption(const std::string& caption) = 0;
  // The public label's WordWrap changed.
  virtual void WordWrapChanged() = 0;
  // The width of `text` in the label's font (TControl::ShownFont), in the layout's pixels
  // (rounded up); also before the native label exists.
  virtual int TextWidth(std::u16string_view text) const = 0;
};

// What an edit field reports. The backend asks Changing about every change the user makes
// (typing, paste, cut, deletion, undo) before the control shows it, and applies the answer:
// nothing means the change is refused and the text stays; otherwise the control shows the
// answer's text with the caret at its position. Changed follows every change of the text,
// SetText's included. The undo keys reach the public layer as the form's keys; Undo is for
// undoing asked any other way (the field's own menu, a message), true when there was a change
// to undo, and CanUndo tells whether there is one. The field keeps no undo history of its own.
struct EditCallbacks {
  std::function<std::optional<TEditResult>(std::u16string_view proposed, std::size_t caret)>
      Changing;
  std::function<void()> Changed;
  std::function<bool()> Undo;
  std::function<bool()> CanUndo;
};

class EditImpl : public ControlImpl {
 public:
  void Adopt(ControlImpl& /*child*/) override {}
  // Replaces the text as it stands, without asking Changing; Changed follows when it differs.
  virtual void SetText(const std::u16string& text) = 0;
  virtual std::u16string Text() const = 0;
  // Selects [start, end) with the caret at `end` (start == end: places the caret only).
  virtual void Select(std::size_t start, std::size_t end) = 0;
  // Shows the field read-only: its text selectable and copyable, not editable. Changing refuses
  // every change meanwhile, and CanUndo is false.
  virtual void SetReadOnly(bool readOnly) = 0;
  // As the user does: the selection replaced by `text` as if typed, asked of Changing first.
  virtual void ReplaceSelection(const std::u16string& text) = 0;
  // The clipboard commands on the selection; Cut and Paste ask Changing first.
  virtual void Copy() = 0;
  virtual void Cut() = 0;
  virtual void Paste() = 0;
  // Shows `hint` beside the field, the platform's way (a tooltip, a balloon tip) and with its
  // beep, without taking the focus or waiting; it goes by itself. A screen reader hears it where
  // the platform passes such hints on.
  virtual void ShowHint(const std::string& hint) = 0;
};

// A multi-line text view. The public layer keeps the lines; the backend shows them, one
// paragraph per line, wrapped at the width when word wrap is on. Word wrap, scroll bars and the
// border may be creation styles of the native control: a backend whose control cannot change
// one makes its native object again (destroyed, then made as Create makes it).
class MemoImpl : public ControlImpl {
 public:
  void Adopt(ControlImpl& /*child*/) override {}
  virtual void ClearLines() = 0;
  virtual void AddLine(const std::string& line) = 0;
  // Read-only: selectable and copyable, not editable.
  virtual void SetReadOnly(bool readOnly) = 0;
  virtual void SetWordWrap(bool wrap) = 0;
  virtual void SetScrollBars(TScrollStyle style) = 0;
  virtual void SetBorderless(bool borderless) = 0;
  // The public memo's ArrowCursor changed. Default: nothing, for a backend that reads it when the
  // system asks for the cursor.
  virtual void CursorChanged() {}
  virtual void SelectAll() = 0;
  // Copies the selection to the clipboard, the lines joined by the platform's line breaks.
  virtual void Copy() = 0;
};

// A frame with a caption; its children are placed relative to its top left corner, and the
// backend draws the frame so that it leaves them clear (the caption sits on the frame's top
// line, as the classic group box draws it).
class GroupBoxImpl : public ControlImpl {
 public:
  void SetFocus() override {}
  virtual void SetCaption(const std::string& caption) = 0;
};

struct ButtonCallbacks {
  std::function<void()> Clicked;
};

class ButtonImpl : public ControlImpl {
 public:
  void Adopt(ControlImpl& /*child*/) override {}
  virtual void SetCaption(const std::string& caption) = 0;
};

}  // namespace vcl::backend
