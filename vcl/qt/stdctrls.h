// The standard controls on Qt widgets. Internal to the Qt backend.
#pragma once

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "vcl/backend/stdctrls.h"
#include "vcl/qt/control.h"
#include "vcl/qt/group_box_widget.h"
#include "vcl/qt/label_widget.h"

namespace vcl::qt {

// Keeps no copy of the wrap setting: WordWrapChanged reads it back from the public label.
class Label : public Control<LabelWidget, backend::LabelImpl> {
 public:
  explicit Label(const TLabel& label);
  void SetCaption(const std::string& caption) override;
  void WordWrapChanged() override;
  int TextWidth(std::u16string_view text) const override { return Native()->TextWidth(text); }

 private:
  const TLabel& label_;
};

class Edit : public Control<QLineEdit, backend::EditImpl> {
 public:
  Edit(const TEdit& edit, backend::EditCallbacks callbacks);
  void SetText(const std::u16string& text) override;
  std::u16string Text() const override;
  std::optional<TColor> OwnBackground() const override { return ShownBase(); }
  // Offsets count UTF-16 units and end is exclusive; equal values, such as (3, 3), only place the
  // caret.
  void Select(std::size_t start, std::size_t end) override;
  void SetReadOnly(bool readOnly) override;
  void ReplaceSelection(const std::u16string& text) override;
  void Copy() override { Native()->copy(); }
  void Cut() override { Native()->cut(); }
  void Paste() override { Native()->paste(); }
  void ShowHint(const std::string& hint) override;

 private:
  // The validator refers to this member, so the constructor hands it the member, not the parameter
  // it was moved from.
  backend::EditCallbacks callbacks_;
};

class Memo : public Control<QPlainTextEdit, backend::MemoImpl> {
 public:
  explicit Memo(const TMemo& memo);
  std::optional<TColor> OwnBackground() const override { return ShownBase(); }
  void ClearLines() override;
  void AddLine(const std::string& line) override;
  void ColorChanged() override;
  // The widget's own read-only mode allows selecting with the mouse only, so keyboard selection is
  // switched on as well.
  void SetReadOnly(bool readOnly) override;
  void SetWordWrap(bool wrap) override;
  void SetScrollBars(TScrollStyle style) override;
  void SetBorderless(bool borderless) override;
  void CursorChanged() override;
  void SelectAll() override { Native()->selectAll(); }
  void Copy() override { Native()->copy(); }

 private:
  const TMemo& memo_;
  // Lines added since the last clear. An empty document already has one block, which the first
  // line fills; later lines append a block, so adding "" and then "a" gives two lines.
  int lineCount_ = 0;
};

class GroupBox : public Control<GroupBoxWidget, backend::GroupBoxImpl> {
 public:
  explicit GroupBox(const TGroupBox& box);
  void SetCaption(const std::string& caption) override;
};

class Button : public Control<QPushButton, backend::ButtonImpl> {
 public:
  Button(const TButton& button, backend::ButtonCallbacks callbacks);
  // The markers stay in, because QPushButton reads them itself; the label and the group box strip
  // them.
  void SetCaption(const std::string& caption) override;

 private:
  backend::ButtonCallbacks callbacks_;
};

}  // namespace vcl::qt
