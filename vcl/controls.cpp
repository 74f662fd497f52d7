#include "vcl/controls.h"

#include <algorithm>

#include "vcl/backend/access.h"
#include "vcl/backend/controls.h"
#include "vcl/stdctrls.h"

namespace vcl {

TControl::TControl(TComponent* owner, std::unique_ptr<backend::ControlImpl> impl)
    : TComponent(owner), impl_(std::move(impl)) {
  impl_->SetFont(font_);
}

TControl::~TControl() {
  if (parent_ != nullptr) std::erase(parent_->controls_, this);
}

TWinControl::~TWinControl() {
  if (namingLabel_ != nullptr) namingLabel_->focusControl_ = nullptr;
  for (TControl* child : controls_) child->parent_ = nullptr;
}

void TControl::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  impl_->SetBounds({left, top, width, height});
}

void TControl::SetParent(TWinControl* parent) {
  if (parent_ != nullptr) std::erase(parent_->controls_, this);
  parent_ = parent;
  if (parent_ == nullptr) return;
  parent_->controls_.push_back(this);
  parent_->impl_->Adopt(*impl_);
  if (parentFont_) ApplyFont(parent_->font_);
}

void TControl::SetEnabled(bool enabled) {
  enabled_ = enabled;
  impl_->SetEnabled(enabled);
}

void TControl::SetFont(const TFont& font) {
  parentFont_ = false;
  ApplyFont(font);
}

void TControl::ApplyFont(const TFont& font) {
  font_ = font;
  impl_->SetFont(font);
  if (auto* container = dynamic_cast<TWinControl*>(this)) {
    for (TControl* child : container->controls_) {
      if (child->parentFont_) child->ApplyFont(font);
    }
  }
}

void TControl::SetColor(TColor color) {
  impl_->SetColor(color);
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
