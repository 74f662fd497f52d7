/*
 * Reaches through the public controls to the Qt objects behind them. The static casts are
 * unchecked, so they hold only for objects whose implementation came from this backend.
 */
#include "vcl/qt/native.h"

#include "vcl/backend/access.h"
#include "vcl/qt/menus.h"
#include "vcl/qt/tabnotbk.h"

namespace vcl {

QWidget* NativeWidget(const TControl& control) {
  return qt::WidgetOf(backend::ImplOf(control));
}

QAction* NativeAction(const TMenuItem& item) {
  return static_cast<qt::MenuItem&>(backend::ImplOf(item)).Action();
}

QMenuBar* NativeMenuBar(const TMainMenu& menu) {
  return static_cast<qt::MainMenu&>(backend::ImplOf(menu)).Bar();
}

QTabBar* NativeTabBar(const TTabbedNotebook& notebook) {
  return backend::ImplAs<qt::Notebook>(notebook).Native()->Tabs();
}

}  // namespace vcl
