// The Qt objects behind the public controls, for tests, tools and benchmarks that drive or
// inspect the widgets directly (as a window handle would give). Not for the program's own code.
#pragma once

#include <QAction>
#include <QColor>
#include <QFontMetrics>
#include <QMenuBar>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QTabBar>
#include <QWidget>
#include <functional>
#include <string_view>

#include "vcl/controls.h"
#include "vcl/graphics.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"
#include "vcl/tabnotbk.h"

namespace vcl {

QWidget* NativeWidget(const TControl& control);
QAction* NativeAction(const TMenuItem& item);
QMenuBar* NativeMenuBar(const TMainMenu& menu);
QTabBar* NativeTabBar(const TTabbedNotebook& notebook);

// A label's widget: the text it draws (its caption without access key markers), its lines as
// drawn at its width and font, and its text drawn with `painter`'s pen as it lays it out in a
// box of `box`, without clipping to it.
QString NativeLabelText(const TLabel& label);
QStringList NativeLabelLines(const TLabel& label);
void NativeDrawLabel(const TLabel& label, QPainter& painter, const QSize& box);
// The widths of pieces of text in `metrics`' font, as a label measures them for vcl/label_wrap.h.
std::function<int(std::u16string_view)> NativeTextMeasurer(const QFontMetrics& metrics);
// A colour of Qt's as the public layer's TColor.
TColor FromNativeColor(const QColor& color);

}  // namespace vcl
