#include <QApplication>
#include <QPalette>

#include "vcl/qt/peers.h"

namespace vcl::backend {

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

QFont ToQFont(const TFont& font) {
  QFont result(ToQString(font.Name));
  // A negative height is the character height in pixels; a positive one the cell height.
  result.setPixelSize(font.Height < 0 ? -font.Height : font.Height);
  result.setBold(font.Bold);
  return result;
}

}  // namespace vcl::backend
