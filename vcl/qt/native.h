// Test-only access to the Qt objects behind the public controls, as a window handle would give.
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
