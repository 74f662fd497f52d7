#include "vcl/stdctrls.h"

#include "vcl/backend/access.h"
#include "vcl/backend/factory.h"
#include "vcl/forms.h"
#include "vcl/unicode.h"

namespace vcl {

using backend::ImplAs;

// ---- TLabel

TLabel::TLabel(TComponent* owner) : TControl(owner, backend::CreateLabel()) {}

void TLabel::SetCaption(const std::string& caption) {
  caption_ = caption;
  ImplAs<backend::LabelImpl>(*this).SetCaption(caption);
}

void TLabel::SetWordWrap(bool wrap) {
  ImplAs<backend::LabelImpl>(*this).SetWordWrap(wrap);
}

// ---- TEdit

TEdit::TEdit(TComponent* owner)
    : TWinControl(owner, backend::CreateEdit({
                             .Changing =
                                 [this](std::u16string_view proposed, std::size_t caret) {
                                   return ApplyEditRule(shown_, proposed, caret, rules_);
                                 },
                             .Changed =
                                 [this] {
                                   shown_ = ImplAs<backend::EditImpl>(*this).Text();
                                   text_ = Utf16ToUtf8(shown_);
                                   Application->Dispatch([this] {
                                     if (OnChange) OnChange(this);
                                   });
                                 },
                         })) {}

void TEdit::SetText(const std::string& text) {
  ImplAs<backend::EditImpl>(*this).SetText(ClampEditText(Utf8ToUtf16(text), rules_));
}

// ---- TMemo

namespace {

// The memo's lines, shown by the native control as they change.
class MemoLines : public TStrings {
 public:
  explicit MemoLines(backend::MemoImpl& impl) : impl_(impl) {}

 protected:
  void Cleared() override { impl_.ClearLines(); }
  void Added(const std::string& line) override { impl_.AddLine(line); }

 private:
  backend::MemoImpl& impl_;
};

}  // namespace

TMemo::TMemo(TComponent* owner)
    : TWinControl(owner, backend::CreateMemo()),
      lines_(std::make_unique<MemoLines>(ImplAs<backend::MemoImpl>(*this))) {}

TMemo::~TMemo() = default;

TStrings& TMemo::Lines() {
  return *lines_;
}

void TMemo::SetReadOnly(bool readOnly) {
  ImplAs<backend::MemoImpl>(*this).SetReadOnly(readOnly);
}

void TMemo::SetWordWrap(bool wrap) {
  ImplAs<backend::MemoImpl>(*this).SetWordWrap(wrap);
}

void TMemo::SetScrollBars(TScrollStyle style) {
  ImplAs<backend::MemoImpl>(*this).SetScrollBars(style);
}

void TMemo::SetBorderless(bool borderless) {
  ImplAs<backend::MemoImpl>(*this).SetBorderless(borderless);
}

void TMemo::SetArrowCursor(bool arrow) {
  ImplAs<backend::MemoImpl>(*this).SetArrowCursor(arrow);
}

// ---- TGroupBox

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner, backend::CreateGroupBox()) {}

void TGroupBox::SetCaption(const std::string& caption) {
  caption_ = caption;
  ImplAs<backend::GroupBoxImpl>(*this).SetCaption(caption);
}

// ---- TButton

TButton::TButton(TComponent* owner)
    : TWinControl(owner, backend::CreateButton({.Clicked = [this] {
                    Application->Dispatch([this] {
                      if (OnClick) OnClick(this);
                    });
                  }})) {}

void TButton::SetCaption(const std::string& caption) {
  caption_ = caption;
  ImplAs<backend::ButtonImpl>(*this).SetCaption(caption);
}

}  // namespace vcl
