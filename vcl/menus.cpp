/*
 * Menu items and the main menu keep their own state and pass captions, enabled states and added
 * items on to backend objects made in their constructors. Clicks travel the other way, from the
 * backend's callback through the application to OnClick.
 */
#include "vcl/menus.h"

#include "vcl/backend/access.h"
#include "vcl/backend/factory.h"
#include "vcl/forms.h"

namespace vcl {

TMenuItem::TMenuItem(TComponent* owner)
    : TComponent(owner), impl_(backend::CreateMenuItem(*this, {.Clicked = [this]() noexcept {
        // The callback is noexcept, so an exception leaving it would end the program; Dispatch
        // catches a handler's error first.
        Application->Dispatch([this] {
          if (OnClick) OnClick(this);
        });
      }})) {}

TMenuItem::~TMenuItem() = default;

void TMenuItem::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (IsSeparator()) {
    impl_->SetSeparator();
  } else {
    impl_->SetCaption(caption_);
  }
}

void TMenuItem::SetEnabled(bool enabled) {
  enabled_ = enabled;
  impl_->SetEnabled(enabled);
}

void TMenuItem::Add(TMenuItem* item) {
  items_.push_back(item);
  impl_->Add(*item->impl_);
}

TMainMenu::TMainMenu(TComponent* owner) : TComponent(owner), impl_(backend::CreateMainMenu()) {}

TMainMenu::~TMainMenu() = default;

void TMainMenu::Add(TMenuItem* item) {
  items_.push_back(item);
  impl_->Add(backend::ImplOf(*item));
}

backend::MenuItemImpl& backend::ImplOf(const TMenuItem& item) {
  return *item.impl_;
}

backend::MainMenuImpl& backend::ImplOf(const TMainMenu& menu) {
  return *menu.impl_;
}

}  // namespace vcl
