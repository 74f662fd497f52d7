// The Qt objects behind the public controls, for tests, tools and benchmarks that drive or
// inspect the widgets directly (as a window handle would give). Not for the program's own code.
#pragma once

#include <QAction>
#include <QMenuBar>
#include <QTabBar>
#include <QWidget>

#include "vcl/controls.h"
#include "vcl/menus.h"
#include "vcl/tabnotbk.h"

namespace vcl {

QWidget* NativeWidget(const TControl& control);
QAction* NativeAction(const TMenuItem& item);
QMenuBar* NativeMenuBar(const TMainMenu& menu);
QTabBar* NativeTabBar(const TTabbedNotebook& notebook);

}  // namespace vcl
