// What assistive technology sees of the widgets that Qt's own accessibility does not describe
// as the controls they stand for. Internal to the Qt backend.
#pragma once

namespace vcl::qt {

// Installs, once, the interfaces of our own widgets: a form is a window; a label is static text
// named by the text it shows; a notebook's tab row lists its tabs, and its scroll buttons only
// while they are shown; a one-line field answers its words and sentences by the shared rule.
void InstallAccessibility();

}  // namespace vcl::qt
