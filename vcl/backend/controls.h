// The backend interface: what a window system implements so that the public classes of vcl/ can
// show themselves. Internal to vcl/: the form and the program never include it.
//
// Division of work:
// - The public classes keep every property that code sets (bounds, enabling, fonts, colours,
//   captions, memo lines, menu state) and decide every rule (font inheritance, tab order, the
//   notebook's change protocol, the edit rule, the exception policy). They push each property to
//   the native object once it changes, and read back only what the user changes: an edit's text.
// - A backend keeps no copy of any of them. One that makes a native object later than its public
//   object, or makes it again, asks for the replay (ControlOwner::Replay, MenuItemOwner::Replay)
//   and gets every property pushed once more; what the system asks for outside a push (colours
//   and font when painting) it asks of the public object (ControlOwner).
// - A backend creates native objects through the factory (factory.h) and implements each method
//   below with native calls. It reports user input through the callbacks it was created with;
//   every callback is noexcept: the public layer runs the whole of its answer, the program's
//   handlers included, through TApplication::Dispatch, which shows any error in the standard
//   error box, so no exception ever unwinds through the platform's own frames.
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

// The public object behind a native one, as its backend may ask of it. The public object holds
// every property; a backend keeps no copy of any, and asks here for what the system wants from
// it outside a push (the colours and font to paint with, a name to annotate again).
//
// Replay: a backend that makes its native object later than the public one (or makes it again,
// for creation styles that only a new native object takes) calls Replay when that object is
// about to exist. The public object then pushes every property it holds, once each and with its
// latest values, through the ordinary Set* calls, in this order: bounds, enabling, font, colour
// (when set), accessible name and description, then its own kind's, in the order its class
// documents. A push that reaches a backend before its native object exists, outside a Replay, is
// not applied: the Replay brings it. A backend that makes every native object at once (Qt) never
// calls Replay.
class ControlOwner {
 public:
  virtual void Replay() = 0;
  virtual bool Enabled() const = 0;
  // The font and background as the control shows them now (TControl's readable text colour).
  virtual TFont ShownFont() const = 0;
  virtual TColor ShownBackground() const = 0;
  virtual std::string AccessibleName() const = 0;
  virtual std::string AccessibleDescription() const = 0;
  // A label's word wrap (it draws its own lines), a memo's read-only state, arrow cursor and
  // number of lines; false or 0 for the other kinds.
  virtual bool WordWrap() const = 0;
  virtual bool ReadOnly() const = 0;
  virtual bool ArrowCursor() const = 0;
  virtual int LineCount() const = 0;

 protected:
  ~ControlOwner() = default;
};

// The native side of one control.
class ControlImpl {
 public:
  ControlImpl() = default;
  ControlImpl(const ControlImpl&) = delete;
  ControlImpl& operator=(const ControlImpl&) = delete;
  // Destroys the native control. A child's native control may be gone already, destroyed with
  // its parent's: the backend guards against that.
  virtual ~ControlImpl() = default;

  // The public object that owns this one, given once at its construction, before any push.
  void SetOwner(ControlOwner& owner) { owner_ = &owner; }

  // Takes `child`'s native control into this one's client area, shown. Only containers (form,
  // page, group box) are given children; the notebook takes its pages through AddPage.
  virtual void Adopt(ControlImpl& child) = 0;

  // Place and size in the parent's client coordinates.
  virtual void SetBounds(const TRect& bounds) = 0;
  virtual void SetEnabled(bool enabled) = 0;
  // The whole font the control shows its text in, its colour included: a plain colour, already
  // readable on the control's background (ReadableOn). The public layer calls it at creation
  // and on every change, so a backend relies on no font of its own.
  virtual void SetFont(const TFont& font) = 0;
  // The background colour. Default: the control keeps the platform's background.
  virtual void SetColor(TColor /*color*/) {}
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

 protected:
  // The public object (nullptr for a native object made without one).
  ControlOwner* Owner() const { return owner_; }

 private:
  ControlOwner* owner_ = nullptr;
};

}  // namespace vcl::backend
