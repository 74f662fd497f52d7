#include <QApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>

#include "vcl/qt/control.h"

namespace vcl::qt {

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

namespace {

// Relative luminance and contrast ratio as the web's accessibility guidelines define them.
double Luminance(const QColor& color) {
  const auto linear = [](double channel) {
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
         0.0722 * linear(color.blueF());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double first = Luminance(a);
  const double second = Luminance(b);
  return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

namespace {

// Enough for the short texts of the window, the bar that large text and controls must meet.
constexpr double kReadableContrast = 3.0;

}  // namespace

QColor ReadableOn(const QColor& text, const QColor& background) {
  if (ContrastRatio(text, background) >= kReadableContrast) return text;
  const QColor target = ContrastRatio(Qt::white, background) >= ContrastRatio(Qt::black, background)
                            ? QColor(Qt::white)
                            : QColor(Qt::black);
  QColor mixed = text;
  for (int step = 1; step <= 10 && ContrastRatio(mixed, background) < kReadableContrast; ++step) {
    const double t = step / 10.0;
    mixed =
        QColor::fromRgbF(static_cast<float>(text.redF() + (target.redF() - text.redF()) * t),
                         static_cast<float>(text.greenF() + (target.greenF() - text.greenF()) * t),
                         static_cast<float>(text.blueF() + (target.blueF() - text.blueF()) * t));
  }
  return mixed;
}

QFont ToQFont(const TFont& font) {
  QFont result(ToQString(font.Name));
  // The height in pixels: a negative height is the character height, as the form gives it.
  result.setPixelSize(font.Height < 0 ? -font.Height : font.Height);
  result.setBold(font.Bold);
  return result;
}

QWidget* WidgetOf(const backend::ControlImpl& impl) {
  return dynamic_cast<const WidgetHolder&>(impl).Widget();
}

QWidget* FocusWidgetOf(const backend::ControlImpl& impl) {
  return dynamic_cast<const WidgetHolder&>(impl).FocusWidget();
}

}  // namespace vcl::qt
