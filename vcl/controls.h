// The base of every visible control: place, size, enabling, font, colour and parent.
#pragma once

#include <memory>
#include <vector>

#include "vcl/classes.h"
#include "vcl/graphics.h"

namespace vcl {

namespace backend {
class ControlPeer;  // the native side of a control, defined by the platform backend
}

class TWinControl;

class TControl : public TComponent {
 public:
  ~TControl() override;

  // Places the control in its parent's client coordinates.
  void SetBounds(int left, int top, int width, int height);
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;

  void SetParent(TWinControl* parent);
  TWinControl* Parent() const { return parent_; }

  void SetEnabled(bool enabled);
  bool Enabled() const;

  // A control's font starts as its parent's and follows it until set explicitly.
  void SetFont(const TFont& font);
  TFont Font() const { return font_; }

  void SetColor(TColor color);

  backend::ControlPeer& Peer() const { return *peer_; }

 protected:
  TControl(TComponent* owner, std::unique_ptr<backend::ControlPeer> peer);

 private:
  friend class TWinControl;
  std::unique_ptr<backend::ControlPeer> peer_;
  TWinControl* parent_ = nullptr;
  TFont font_;
  bool parentFont_ = true;
};

// A control that can hold other controls and take the keyboard focus.
class TWinControl : public TControl {
 public:
  ~TWinControl() override;

  // Position in the Tab key's cycle among the controls of the same parent; controls without
  // one follow in the order they were placed.
  void SetTabOrder(int order) { tabOrder_ = order; }
  int TabOrder() const { return tabOrder_; }
  // The controls placed in this one, in the order they were placed.
  const std::vector<TControl*>& Controls() const { return controls_; }

 protected:
  using TControl::TControl;

 private:
  friend class TControl;
  int tabOrder_ = -1;
  std::vector<TControl*> controls_;
};

}  // namespace vcl
