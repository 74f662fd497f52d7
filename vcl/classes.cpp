/*
 * Links components to their owners in both directions, and changes a string list's lines before
 * calling the subclass hook.
 */
#include "vcl/classes.h"

#include <algorithm>

namespace vcl {

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_ != nullptr) owner_->owned_.push_back(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (owner_ != nullptr) std::erase(owner_->owned_, this);
}

void TComponent::DestroyComponents() {
  while (!owned_.empty()) {
    TComponent* last = owned_.back();
    owned_.pop_back();
    // Already off the list, so the child's destructor skips its own erase.
    last->owner_ = nullptr;
    delete last;
  }
}

void TStrings::Clear() {
  lines_.clear();
  Cleared();
}

void TStrings::Add(const std::string& line) {
  lines_.push_back(line);
  Added(line);
}

}  // namespace vcl
