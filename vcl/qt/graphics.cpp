/*
 * Translates the public layer's colours, fonts and control objects into their Qt counterparts, and
 * Qt colours back. System colours are looked up in the application's palette at each call, so a
 * changed palette shows the next time a colour is converted.
 */
#include <QApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>

#include "vcl/qt/control.h"

namespace vcl::qt {

// A zero top byte means plain RGB with red lowest: 0x0080FF gives red 255, green 128, blue 0.
// Other values name system colours; one without a case gets the window colour.
QColor ToQColor(TColor color) {
  if ((color & 0xFF000000) == 0) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
  }
  const QPalette palette = QApplication::palette();
  switch (color) {
    case clWindowText:
      return palette.color(QPalette::WindowText);
    case clBtnFace:
    case clMenuBar:
      return palette.color(QPalette::Window);
    case clBtnText:
      return palette.color(QPalette::ButtonText);
    case clBtnHighlight:
      return palette.color(QPalette::Light);
    default:
      return palette.color(QPalette::Window);
  }
}

// Alpha is dropped, and a colour that came from the palette returns as plain RGB, no longer as a
// system colour.
TColor FromQColor(const QColor& color) {
  return static_cast<TColor>(color.red()) | static_cast<TColor>(color.green()) << 8 |
         static_cast<TColor>(color.blue()) << 16;
}

QString FontFamily(const std::string& name) {
  return name == "MS Sans Serif" ? QStringLiteral("Liberation Sans") : ToQString(name);
}

QFont ToQFont(const TFont& font) {
  QFont result(FontFamily(font.Name));
  // The height in pixels: a negative height is the character height, as the form gives it.
  result.setPixelSize(font.Height < 0 ? -font.Height : font.Height);
  result.setBold(font.Bold);
  return result;
}

// The cast is to a reference, so an object that is not a WidgetHolder throws std::bad_cast.
QWidget* WidgetOf(const backend::ControlImpl& impl) {
  return dynamic_cast<const WidgetHolder&>(impl).Widget();
}

QWidget* FocusWidgetOf(const backend::ControlImpl& impl) {
  return dynamic_cast<const WidgetHolder&>(impl).FocusWidget();
}

}  // namespace vcl::qt
