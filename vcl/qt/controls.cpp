/*
 * Carries out the public controls' operations on the Qt widget each one reaches through its peer.
 * Position, size and enabled state are read back from that widget, while the font is also kept in
 * the control. Parent and child controls point at each other, so SetParent and both destructors
 * have to change the two sides together.
 */
#include "vcl/controls.h"

#include <QAbstractScrollArea>
#include <QPalette>
#include <algorithm>

#include "vcl/qt/native.h"
#include "vcl/qt/peers.h"

namespace vcl {

TControl::TControl(TComponent* owner, std::unique_ptr<backend::ControlPeer> peer)
    : TComponent(owner), peer_(std::move(peer)) {}

TControl::~TControl() {
  if (parent_ != nullptr) std::erase(parent_->controls_, this);
}

TWinControl::~TWinControl() {
  // Clears each child's back pointer, so a child that outlives this parent does not erase itself
  // from a list that is gone.
  for (TControl* child : controls_) child->parent_ = nullptr;
}

void TControl::SetBounds(int left, int top, int width, int height) {
  peer_->Widget()->setGeometry(left, top, width, height);
}

int TControl::Left() const {
  return peer_->Widget()->x();
}
int TControl::Top() const {
  return peer_->Widget()->y();
}
int TControl::Width() const {
  return peer_->Widget()->width();
}
int TControl::Height() const {
  return peer_->Widget()->height();
}

void TControl::SetParent(TWinControl* parent) {
  // Leaving the old list first means that setting the same parent again moves the control to the
  // end instead of listing it twice.
  if (parent_ != nullptr) std::erase(parent_->controls_, this);
  parent_ = parent;
  if (parent_ == nullptr) return;
  parent_->controls_.push_back(this);
  parent_->Peer().Adopt(peer_->Widget());
  if (parentFont_) font_ = parent_->Font();
}

void TControl::SetEnabled(bool enabled) {
  peer_->Widget()->setEnabled(enabled);
}
// False also while an ancestor widget is disabled, since Qt passes that state down.
bool TControl::Enabled() const {
  return peer_->Widget()->isEnabled();
}

void TControl::SetFont(const TFont& font) {
  font_ = font;
  parentFont_ = false;
  QWidget* widget = peer_->Widget();
  widget->setFont(backend::ToQFont(font));
  QPalette palette = widget->palette();
  const QColor color = backend::ToQColor(font.Color);
  // The Disabled group is left alone, so disabled text keeps its own colour.
  for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
  }
  widget->setPalette(palette);
}

void TControl::SetColor(TColor color) {
  QWidget* widget = peer_->Widget();
  QPalette palette = widget->palette();
  const QColor background = backend::ToQColor(color);
  palette.setColor(QPalette::Window, background);
  // A scrolling view paints its text area in the base colour.
  if (qobject_cast<QAbstractScrollArea*>(widget) != nullptr) {
    palette.setColor(QPalette::Base, background);
  }
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

QWidget* NativeWidget(const TControl& control) {
  return control.Peer().Widget();
}

}  // namespace vcl
