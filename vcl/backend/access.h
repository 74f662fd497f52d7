// The native object behind a public one, for a backend's own use and for its test-only header
// (vcl/qt/native.h): the public API never hands it out.
#pragma once

#include "vcl/backend/controls.h"
#include "vcl/backend/menus.h"
#include "vcl/controls.h"
#include "vcl/menus.h"

namespace vcl::backend {

ControlImpl& ImplOf(const TControl& control);
MenuItemImpl& ImplOf(const TMenuItem& item);
MainMenuImpl& ImplOf(const TMainMenu& menu);

// The native object of a control of a known kind: ImplAs<EditImpl>(edit).
template <class Impl>
Impl& ImplAs(const TControl& control) {
  return static_cast<Impl&>(ImplOf(control));
}

// The same while the native object exists (ControlImpl::Exists), else nullptr: the public layer
// pushes a change only to a native object that exists; one made later reads it.
ControlImpl* LiveImplOf(const TControl& control);
template <class Impl>
Impl* LiveImplAs(const TControl& control) {
  return static_cast<Impl*>(LiveImplOf(control));
}

}  // namespace vcl::backend
