// The base of every visible control: place, size, enabling, font, colour and parent.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vcl/classes.h"
#include "vcl/geometry.h"
#include "vcl/graphics.h"

namespace vcl {

class TControl;
class TLabel;
class TWinControl;
struct TKeyPress;

namespace backend {
class ControlImpl;  // the native side of a control, implemented by the window system's backend
ControlImpl& ImplOf(const TControl& control);
ControlImpl* LiveImplOf(const TControl& control);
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
  // The font as the native control shows it: Font with its colour made readable on
  // ShownBackground.
  TFont ShownFont() const;

  // The background colour; the platform's own until set.
  void SetColor(TColor color);
  // The colour set; nothing while the platform's own shows.
  const std::optional<TColor>& Color() const { return color_; }
  // The background behind the control's text as a plain colour: its own colour, else the
  // platform's for a kind that paints its own, else its container's.
  TColor ShownBackground() const;

  // Where the native control is placed: at its bounds, by default (a label is as wide as its
  // text needs).
  virtual TRect ShownBounds() const { return {left_, top_, width_, height_}; }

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
  // Makes the native object, unless it exists: the parent's first (which makes this one with
  // its other children), then this one's, then its children's in CreationOrder. Nothing for a
  // control outside any form. TForm::Show calls it; a control placed into a container whose
  // native object exists gets its own at once.
  void CreateNative();

 private:
  friend class TWinControl;
  friend class TLabel;
  friend backend::ControlImpl& backend::ImplOf(const TControl& control);
  friend backend::ControlImpl* backend::LiveImplOf(const TControl& control);
  // Shows `font` and passes it on to the children that follow their parent's font.
  void ApplyFont(const TFont& font);
  // Shows ShownFont when it differs from the font last shown; true if it did. A native control
  // made later takes ShownFont when it is made.
  bool ShowFont();
  // Shows ShownFont when its colour changed (a new background); the same for every child.
  void RefreshTextColor();
  // The children, for a container; none for a plain control.
  virtual const std::vector<TControl*>* Children() const { return nullptr; }
  // Places the native control: at ShownBounds, by default.
  virtual void PushBounds();
  // After the font to show changed (the native control is told, if it exists).
  virtual void FontShown() {}
  // The name given by the label that names the control, shown unless it has a name of its own.
  void SetLabelName(const std::string& name);

  std::unique_ptr<backend::ControlImpl> impl_;
  TWinControl* parent_ = nullptr;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool enabled_ = true;
  TFont font_;
  TFont shownFont_;  // the font last shown, its colour made readable on the background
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
  // one follow in the order they were placed. Read when the form is shown, and for the order in
  // which native controls are made (CreationOrder).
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
  // Whether `child`, one of this control's children, is shown while this control is: true, unless
  // the container shows one child at a time (a notebook its page).
  virtual bool ShowsChild(const TControl& /*child*/) const { return true; }

 protected:
  using TControl::TControl;

 private:
  friend class TControl;
  friend class TLabel;
  const std::vector<TControl*>* Children() const override { return &controls_; }
  int tabOrder_ = -1;
  TLabel* namingLabel_ = nullptr;  // the label whose focus control this is
  std::vector<TControl*> controls_;
};

// The order in which a container's children get their native controls, which is also their
// order on the native side (the dialog keys' and assistive technology's): the tab chain's
// order first (the children that have a tab order, by it), then every other child in the order
// it was placed.
std::vector<TControl*> CreationOrder(const TWinControl& container);

}  // namespace vcl
