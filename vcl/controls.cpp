/*
 * Holds each control's place, font, colour and names on the public side, and passes a change to
 * the native object only once that exists. Native objects are made from the outermost container
 * inwards, so a setter called before then just stores its value for the backend to read later.
 * Fonts and background colours flow down the parent tree, and each control works out its own
 * readable text colour from the background it ends up on.
 */
#include "vcl/controls.h"

#include <algorithm>

#include "vcl/backend/access.h"
#include "vcl/backend/controls.h"
#include "vcl/backend/factory.h"
#include "vcl/backend/forms.h"

namespace vcl {

TControl::TControl(TComponent* owner, std::unique_ptr<backend::ControlImpl> impl)
    : TComponent(owner), impl_(std::move(impl)) {
  // No parent is set yet, so this rests on the kind's own background or clBtnFace; SetParent works
  // it out again.
  shownFont_ = ShownFont();
  if (impl_->Exists()) impl_->SetFont(shownFont_);
}

TControl::~TControl() {
  if (parent_ != nullptr) std::erase(parent_->controls_, this);
}

TWinControl::~TWinControl() {
  if (namingLabel_ != nullptr) namingLabel_->focusControl_ = nullptr;
  // A child may outlive its container, and its destructor would otherwise erase itself from a list
  // that is gone.
  for (TControl* child : controls_) child->parent_ = nullptr;
}

void TControl::CreateNative() {
  if (impl_->Exists()) return;
  // Climbs to the outermost container without a native object; the loop below then comes back down
  // and makes this control in its turn.
  if (parent_ != nullptr && !parent_->impl_->Exists()) {
    parent_->CreateNative();
    return;
  }
  impl_->Create(parent_ != nullptr ? parent_->impl_.get() : nullptr);
  const std::vector<TControl*>* children = Children();
  if (children == nullptr || !impl_->Exists()) return;
  for (TControl* child : CreationOrder(static_cast<const TWinControl&>(*this))) {
    if (child->impl_->Exists()) {
      // Made before, in another container: it moves in.
      impl_->Adopt(*child->impl_);
    } else {
      child->CreateNative();
    }
  }
}

void TControl::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  PushBounds();
}

void TControl::PushBounds() {
  if (impl_->Exists()) impl_->SetBounds(ShownBounds());
}

void TControl::SetParent(TWinControl* parent) {
  if (parent_ != nullptr) std::erase(parent_->controls_, this);
  parent_ = parent;
  if (parent_ == nullptr) return;
  // Placing a control in the same parent again moves it to the end of the order.
  parent_->controls_.push_back(this);
  const bool exists = impl_->Exists();
  if (exists) parent_->impl_->Adopt(*impl_);
  if (parentFont_) {
    ApplyFont(parent_->font_);
  } else {
    RefreshTextColor();
  }
  // Comes last, so that the native object is made with the parent's font already applied.
  if (!exists && parent_->impl_->Exists()) CreateNative();
}

void TControl::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (impl_->Exists()) impl_->SetEnabled(enabled);
  // Some kinds paint another background while disabled.
  RefreshTextColor();
}

void TControl::SetFont(const TFont& font) {
  parentFont_ = false;
  ApplyFont(font);
}

void TControl::ApplyFont(const TFont& font) {
  font_ = font;
  if (ShowFont()) FontShown();
  // Runs even when nothing changed here, since a child on another background may show the font
  // differently. A child with its own font stops the passing for everything inside it.
  if (const std::vector<TControl*>* children = Children()) {
    for (TControl* child : *children) {
      if (child->parentFont_) child->ApplyFont(font);
    }
  }
}

void TControl::SetColor(TColor color) {
  color_ = color;
  if (impl_->Exists()) impl_->ColorChanged();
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

bool TControl::ShowFont() {
  const TFont shown = ShownFont();
  if (shown == shownFont_) return false;
  shownFont_ = shown;
  if (impl_->Exists()) impl_->SetFont(shown);
  return true;
}

void TControl::RefreshTextColor() {
  // font_ is unchanged here, so only the colour can differ and FontShown is not needed.
  ShowFont();
  if (const std::vector<TControl*>* children = Children()) {
    for (TControl* child : *children) child->RefreshTextColor();
  }
}

void TControl::SetAccessibleName(const std::string& name) {
  ownName_ = name;
  // Sends the resolved name: with an empty `name` the label's is announced again.
  if (impl_->Exists()) impl_->SetAccessibleName(AccessibleName());
}

void TControl::SetLabelName(const std::string& name) {
  labelName_ = name;
  if (impl_->Exists()) impl_->SetAccessibleName(AccessibleName());
}

void TControl::SetAccessibleDescription(const std::string& description) {
  accessibleDescription_ = description;
  if (impl_->Exists()) impl_->SetAccessibleDescription(description);
}

backend::ControlImpl& backend::ImplOf(const TControl& control) {
  return *control.impl_;
}

backend::ControlImpl* backend::LiveImplOf(const TControl& control) {
  return control.impl_->Exists() ? control.impl_.get() : nullptr;
}

}  // namespace vcl
