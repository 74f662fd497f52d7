// The base of every visible control: place, size, enabling, font, colour and parent.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vcl/classes.h"
#include "vcl/graphics.h"

namespace vcl {

class TControl;
class TLabel;
class TWinControl;
struct TKeyPress;

namespace backend {
class ControlImpl;  // the native side of a control, implemented by the window system's backend
class ControlOwner;
ControlImpl& ImplOf(const TControl& control);
}  // namespace backend

class TControl : public TComponent {
 public:
  ~TControl() override;

  // Places the control in its parent's client coordinates.
  void SetBounds(int left, int top, int width, int height);
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Moves the control into `parent`'s client area (nullptr: out of any).
  void SetParent(TWinControl* parent);
  TWinControl* Parent() const { return parent_; }

  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }

  // The font the control shows. A control follows its parent's font, and every later change of
  // it, until its own font is set; setting a font passes it on to the children that follow.
  // Before either, the default TFont. Its colour is drawn readable: ReadableOn the background,
  // both as the platform's palette shows them now (a system colour such as clMenuBar is the
  // theme's).
  void SetFont(const TFont& font);
  const TFont& Font() const { return font_; }

  // The background colour; the platform's own until set.
  void SetColor(TColor color);
  // The colour set; nothing while the platform's own shows.
  const std::optional<TColor>& Color() const { return color_; }

  // What assistive technology (a screen reader) announces for the control: its name, and a
  // description read after it. A control that a label names (TLabel::SetFocusControl) takes its
  // name from the label until one is set here; an empty name set here gives it back.
  void SetAccessibleName(const std::string& name);
  // The name announced: the one set, else the naming label's.
  const std::string& AccessibleName() const { return ownName_.empty() ? labelName_ : ownName_; }
  void SetAccessibleDescription(const std::string& description);
  const std::string& AccessibleDescription() const { return accessibleDescription_; }

  // The control that Alt with `pressed` (PressedAccessKey) moves the keyboard focus to when that
  // is this control's own access key, and nullptr when it is not or the control has none: a
  // label answers with its FocusControl. The form asks every control, in the order they were
  // placed, and gives the focus to the first answer that the user can use now.
  virtual TWinControl* AccessKeyTarget(char32_t /*pressed*/) const { return nullptr; }

 protected:
  explicit TControl(TComponent* owner, std::unique_ptr<backend::ControlImpl> impl);
  // Pushes every property the control holds to its native object, which the backend has just
  // made or is about to make (backend::ControlOwner::Replay): bounds, enabling, font, colour
  // when set, accessible name and description; a kind pushes its own after calling this.
  virtual void Replay();

 private:
  class Side;
  friend class TWinControl;
  friend class TLabel;
  friend backend::ControlImpl& backend::ImplOf(const TControl& control);
  // Shows `font` and passes it on to the children that follow their parent's font.
  void ApplyFont(const TFont& font);
  // The background behind the control's text as a plain colour: its own colour, else the
  // platform's for a kind that paints its own, else its container's.
  TColor ShownBackground() const;
  // The font as the native control shows it, its colour made readable on ShownBackground.
  TFont ShownFont() const;
  // Shows ShownFont when its colour changed (a new background); the same for every child.
  void RefreshTextColor();
  // Places the native control: at the bounds, by default.
  virtual void PushBounds();
  // The same in a replay, where nothing that places it has changed since the last push.
  virtual void ReplayBounds() { PushBounds(); }
  // After the native control shows a new font.
  virtual void FontShown() {}
  // The name given by the label that names the control, shown unless it has a name of its own.
  void SetLabelName(const std::string& name);

  // What the native object asks of this control; it outlives the native object.
  std::unique_ptr<Side> side_;
  std::unique_ptr<backend::ControlImpl> impl_;
  TWinControl* parent_ = nullptr;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool enabled_ = true;
  TFont font_;
  TColor shownTextColor_ = 0;  // the text colour last shown
  bool parentFont_ = true;
  std::optional<TColor> color_;
  std::string ownName_;
  std::string labelName_;
  std::string accessibleDescription_;
};

// A control that can hold other controls and may take the keyboard focus.
class TWinControl : public TControl {
 public:
  ~TWinControl() override;

  // Position in the Tab key's cycle among the controls of the same parent; controls without
  // one follow in the order they were placed. Read when the form is shown.
  void SetTabOrder(int order) { tabOrder_ = order; }
  int TabOrder() const { return tabOrder_; }
  // Whether Tab stops at this control (a container is passed through to its children).
  virtual bool TabStop() const { return false; }
  // The controls placed in this one, in the order they were placed.
  const std::vector<TControl*>& Controls() const { return controls_; }

  // A key pressed while the keyboard focus is on this control or inside it; true when the
  // control took it, and then nothing else sees it. The form offers each key to the control with
  // the focus first, then to each container up to the form, and only then reads Tab traversal
  // and the access keys itself. By default a control takes no key.
  virtual bool KeyDown(const TKeyPress& /*key*/) { return false; }
  // Tab or an access key is about to give this control the keyboard focus.
  virtual void FocusingFromKeyboard() {}

 protected:
  using TControl::TControl;

 private:
  friend class TControl;
  friend class TLabel;
  int tabOrder_ = -1;
  TLabel* namingLabel_ = nullptr;  // the label whose focus control this is
  std::vector<TControl*> controls_;
};

}  // namespace vcl
