// Standard controls: label, edit field, memo, group box, push button.
#pragma once

#include <string>

#include "vcl/controls.h"

namespace vcl {

class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* owner);
  void SetCaption(const std::string& caption);
  std::string Caption() const;
  // Wraps at word boundaries within the label's width.
  void SetWordWrap(bool wrap);
};

class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* owner);

  void SetText(const std::string& text);
  std::string Text() const;

  // At most `length` characters as the user sees them (0: no limit). Typed or pasted text past
  // the limit is cut at the limit, never in the middle of a character.
  void SetMaxLength(int length);
  // Only these ASCII characters can be typed or pasted (empty: any). A paste holding any other
  // character is refused whole.
  void SetAllowedChars(const std::string& chars);

  // Fires after every change of the text: keystroke, deletion, paste, cut or SetText.
  TNotifyEvent OnChange;
};

enum class TScrollStyle { ssNone, ssVertical };

class TMemo : public TWinControl {
 public:
  explicit TMemo(TComponent* owner);
  ~TMemo() override;

  // The memo's lines; a wrapped line is still one line here.
  TStrings& Lines();

  // Read-only: the text can be selected and copied but not changed.
  void SetReadOnly(bool readOnly);
  void SetWordWrap(bool wrap);
  void SetScrollBars(TScrollStyle style);
  void SetBorderless(bool borderless);
  void SetArrowCursor(bool arrow);

 private:
  std::unique_ptr<TStrings> lines_;
};

class TGroupBox : public TWinControl {
 public:
  explicit TGroupBox(TComponent* owner);
  void SetCaption(const std::string& caption);
};

class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* owner);
  void SetCaption(const std::string& caption);
  std::string Caption() const;
  TNotifyEvent OnClick;
};

}  // namespace vcl
