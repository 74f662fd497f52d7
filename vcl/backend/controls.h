// The backend interface: what a window system implements so that the public classes of vcl/ can
// show themselves. Internal to vcl/: the form and the program never include it.
//
// Division of work:
// - The public classes keep every property that code sets (bounds, enabling, fonts, colours,
//   captions, memo lines, menu state) and decide every rule (font inheritance, tab order, the
//   notebook's change protocol, the edit rule, the exception policy). They also decide when each
//   native object is made (Create): the parent's first, then the control's, then its children's
//   in the creation order (vcl/controls.h, CreationOrder). A change goes to a native object that
//   exists (Exists), as a push (Set*), and never to one that does not.
// - The native side keeps no copy of any property: it reads its public object, which its factory
//   function (factory.h) is given, typed, and which outlives it: when it makes its native object
//   (caption, bounds, enabling, font, creation styles, lines, tabs, a form's frame and menu) and
//   whenever the system asks (the font and background to paint with, a label's wrap, the
//   cursor). A backend may include the public headers vcl/*.h for that.
// - A backend reports user input through the callbacks it was created with; every callback is
//   noexcept: the public layer runs the whole of its answer, the program's handlers included,
//   through TApplication::Dispatch, which shows any error in the standard error box, so no
//   exception ever unwinds through the platform's own frames.
// - Texts are UTF-8 except an edit field's text, which is UTF-16 like both native edit controls
//   (its caret positions count UTF-16 units).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "vcl/geometry.h"
#include "vcl/graphics.h"

namespace vcl::backend {

using vcl::TRect;

// The native side of one control.
class ControlImpl {
 public:
  ControlImpl() = default;
  ControlImpl(const ControlImpl&) = delete;
  ControlImpl& operator=(const ControlImpl&) = delete;
  // Destroys the native control. A child's native control may be gone already, destroyed with
  // its parent's: the backend guards against that.
  virtual ~ControlImpl() = default;

  // Makes the native object now, inside `container`'s (nullptr: a form's, at the top level),
  // with every property read from the public object; a control that has no container yet stays
  // without one (Exists stays false). The public layer calls it once `container`'s exists, and
  // makes the children's right after. Default: nothing, for a backend that makes its native
  // objects at once, with the public object's constructor.
  virtual void Create(ControlImpl* /*container*/) {}
  // Whether the native object exists: the public layer pushes changes to it only then. Default:
  // always.
  virtual bool Exists() const { return true; }

  // Takes `child`, whose native control exists, into this one's client area, shown: a control
  // placed into this container, or a container whose native object is made after its child's.
  // A container without a native object keeps `child` hidden until it has one. Only containers
  // (form, page, group box) are given children; the notebook takes its pages through AddPage.
  virtual void Adopt(ControlImpl& child) = 0;

  // Place and size in the parent's client coordinates (TControl::ShownBounds).
  virtual void SetBounds(const TRect& bounds) = 0;
  virtual void SetEnabled(bool enabled) = 0;
  // The whole font the control shows its text in, its colour included: a plain colour, already
  // readable on the control's background (TControl::ShownFont). Pushed on every change, so a
  // backend relies on no font of its own.
  virtual void SetFont(const TFont& font) = 0;
  // The public object's background colour changed (TControl::Color). Default: nothing, for a
  // backend that reads it when it paints.
  virtual void ColorChanged() {}
  // The background the control paints while no colour is set, for a kind that paints its own
  // (a field, a memo); nothing for one that shows its container's (the default).
  virtual std::optional<TColor> OwnBackground() const { return std::nullopt; }
  // What assistive technology announces for the control: its name and a description read after
  // it (empty: none). Default: the backend reports neither.
  virtual void SetAccessibleName(const std::string& /*name*/) {}
  virtual void SetAccessibleDescription(const std::string& /*description*/) {}

  // Gives the keyboard focus to the control (to the tab row for a notebook).
  virtual void SetFocus() = 0;
  // Whether the keyboard focus is on this control or inside it.
  virtual bool ContainsFocus() const = 0;
};

}  // namespace vcl::backend
