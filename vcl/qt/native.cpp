/*
 * Reaches through a public control to the backend object behind it and returns the Qt object that
 * one holds. The downcasts rely on the factory having created the Qt backend's classes. Callers
 * get plain pointers and do not own them.
 */
#include "vcl/qt/native.h"

#include "vcl/backend/access.h"
#include "vcl/qt/control.h"
#include "vcl/qt/label_widget.h"
#include "vcl/qt/menus.h"
#include "vcl/qt/tabnotbk.h"

namespace vcl {

QWidget* NativeWidget(const TControl& control) {
  return qt::WidgetOf(backend::ImplOf(control));
}

QAction* NativeAction(const TMenuItem& item) {
  return static_cast<qt::MenuItem&>(backend::ImplOf(item)).Action();
}

// Null once the bar is gone, which can happen before the menu goes, since a form's window becomes
// the bar's parent.
QMenuBar* NativeMenuBar(const TMainMenu& menu) {
  return static_cast<qt::MainMenu&>(backend::ImplOf(menu)).Bar();
}

QTabBar* NativeTabBar(const TTabbedNotebook& notebook) {
  return backend::ImplAs<qt::Notebook>(notebook).Native()->Tabs();
}

namespace {
// Unchecked cast: it holds only while a label's widget is a LabelWidget, so changing that class
// means changing this too.
const qt::LabelWidget& LabelWidgetOf(const TLabel& label) {
  return static_cast<const qt::LabelWidget&>(*NativeWidget(label));
}
}  // namespace

QString NativeLabelText(const TLabel& label) {
  return LabelWidgetOf(label).Text();
}

QStringList NativeLabelLines(const TLabel& label) {
  return LabelWidgetOf(label).Lines();
}

void NativeDrawLabel(const TLabel& label, QPainter& painter, const QSize& box) {
  LabelWidgetOf(label).DrawText(painter, box);
}

std::function<int(std::u16string_view)> NativeTextMeasurer(const QFontMetrics& metrics) {
  return qt::Measurer(metrics);
}

TColor FromNativeColor(const QColor& color) {
  return qt::FromQColor(color);
}

}  // namespace vcl
