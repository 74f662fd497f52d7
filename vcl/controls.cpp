#include "vcl/controls.h"

#include <algorithm>

#include "vcl/backend/access.h"
#include "vcl/backend/controls.h"
#include "vcl/backend/factory.h"
#include "vcl/backend/forms.h"
#include "vcl/stdctrls.h"

namespace vcl {

// The control as its native object sees it (backend::ControlOwner).
class TControl::Side final : public backend::ControlOwner {
 public:
  explicit Side(TControl& control) : control_(control) {}
  void Replay() override { control_.Replay(); }
  bool Enabled() const override { return control_.enabled_; }
  TFont ShownFont() const override { return control_.ShownFont(); }
  TColor ShownBackground() const override { return control_.ShownBackground(); }
  std::string AccessibleName() const override { return control_.AccessibleName(); }
  std::string AccessibleDescription() const override { return control_.accessibleDescription_; }
  // The kinds whose native objects ask: a label its wrap when it paints, a memo its background,
  // cursor and lines.
  bool WordWrap() const override {
    const auto* label = dynamic_cast<const TLabel*>(&control_);
    return label != nullptr && label->WordWrap();
  }
  bool ReadOnly() const override { return Memo() != nullptr && Memo()->ReadOnly(); }
  bool ArrowCursor() const override { return Memo() != nullptr && Memo()->ArrowCursor(); }
  int LineCount() const override { return Memo() != nullptr ? Memo()->Lines().Count() : 0; }

 private:
  const TMemo* Memo() const { return dynamic_cast<const TMemo*>(&control_); }
  TControl& control_;
};

TControl::TControl(TComponent* owner, std::unique_ptr<backend::ControlImpl> impl)
    : TComponent(owner), side_(std::make_unique<Side>(*this)), impl_(std::move(impl)) {
  impl_->SetOwner(*side_);
  const TFont shown = ShownFont();
  shownTextColor_ = shown.Color;
  impl_->SetFont(shown);
}

TControl::~TControl() {
  if (parent_ != nullptr) std::erase(parent_->controls_, this);
}

TWinControl::~TWinControl() {
  if (namingLabel_ != nullptr) namingLabel_->focusControl_ = nullptr;
  for (TControl* child : controls_) child->parent_ = nullptr;
}

void TControl::Replay() {
  ReplayBounds();
  impl_->SetEnabled(enabled_);
  const TFont shown = ShownFont();
  shownTextColor_ = shown.Color;
  impl_->SetFont(shown);
  if (color_) impl_->SetColor(*color_);
  impl_->SetAccessibleName(AccessibleName());
  impl_->SetAccessibleDescription(accessibleDescription_);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  PushBounds();
}

void TControl::PushBounds() {
  impl_->SetBounds({left_, top_, width_, height_});
}

void TControl::SetParent(TWinControl* parent) {
  if (parent_ != nullptr) std::erase(parent_->controls_, this);
  parent_ = parent;
  if (parent_ == nullptr) return;
  parent_->controls_.push_back(this);
  parent_->impl_->Adopt(*impl_);
  if (parentFont_) {
    ApplyFont(parent_->font_);
  } else {
    RefreshTextColor();
  }
}

void TControl::SetEnabled(bool enabled) {
  enabled_ = enabled;
  impl_->SetEnabled(enabled);
  // Some kinds paint another background while disabled.
  RefreshTextColor();
}

void TControl::SetFont(const TFont& font) {
  parentFont_ = false;
  ApplyFont(font);
}

void TControl::ApplyFont(const TFont& font) {
  font_ = font;
  const TFont shown = ShownFont();
  shownTextColor_ = shown.Color;
  impl_->SetFont(shown);
  FontShown();
  if (auto* container = dynamic_cast<TWinControl*>(this)) {
    for (TControl* child : container->controls_) {
      if (child->parentFont_) child->ApplyFont(font);
    }
  }
}

void TControl::SetColor(TColor color) {
  color_ = color;
  impl_->SetColor(color);
  RefreshTextColor();
}

TColor TControl::ShownBackground() const {
  backend::PlatformImpl& platform = backend::Platform();
  if (color_) return platform.PlainColor(*color_);
  if (const auto own = impl_->OwnBackground()) return platform.PlainColor(*own);
  if (parent_ != nullptr) return parent_->ShownBackground();
  return platform.PlainColor(clBtnFace);
}

TFont TControl::ShownFont() const {
  TFont shown = font_;
  shown.Color = ReadableOn(backend::Platform().PlainColor(font_.Color), ShownBackground());
  return shown;
}

void TControl::RefreshTextColor() {
  const TFont shown = ShownFont();
  if (shown.Color != shownTextColor_) {
    shownTextColor_ = shown.Color;
    impl_->SetFont(shown);
  }
  if (auto* container = dynamic_cast<TWinControl*>(this)) {
    for (TControl* child : container->controls_) child->RefreshTextColor();
  }
}

void TControl::SetAccessibleName(const std::string& name) {
  ownName_ = name;
  impl_->SetAccessibleName(AccessibleName());
}

void TControl::SetLabelName(const std::string& name) {
  labelName_ = name;
  impl_->SetAccessibleName(AccessibleName());
}

void TControl::SetAccessibleDescription(const std::string& description) {
  accessibleDescription_ = description;
  impl_->SetAccessibleDescription(description);
}

backend::ControlImpl& backend::ImplOf(const TControl& control) {
  return *control.impl_;
}

}  // namespace vcl
