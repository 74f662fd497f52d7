#include "vcl/qt/label_widget.h"

#include "vcl/label_wrap.h"

#include <QAccessible>
#include <QPainter>
#include <algorithm>

namespace vcl::qt {

QStringList WrapLabelText(const QString& text, const QFontMetrics& metrics, int width) {
  const auto measure = [&metrics](std::u16string_view piece) {
    return metrics.horizontalAdvance(
        QString::fromUtf16(piece.data(), static_cast<qsizetype>(piece.size())));
  };
  QStringList lines;
  for (const std::u16string& line : WrapLabelLines(text.toStdU16String(), width, measure)) {
    lines << QString::fromStdU16String(line);
  }
  return lines;
}

void LabelWidget::SetText(const QString& text) {
  text_ = text;
  update();
  // The text is the label's accessible name: a screen reader that holds the old one learns of it.
  QAccessibleEvent event(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
}

void LabelWidget::SetWordWrap(bool wrap) {
  wordWrap_ = wrap;
  update();
}

QStringList LabelWidget::Lines() const {
  return LinesFor(width());
}

QStringList LabelWidget::LinesFor(int width) const {
  if (wordWrap_) return WrapLabelText(text_, QFontMetrics(font()), width);
  return text_.split('\n');
}

void LabelWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  DrawText(painter, size());
}

void LabelWidget::DrawText(QPainter& painter, const QSize& box) const {
  const QFontMetrics metrics(font());
  const QStringList lines = LinesFor(box.width());
  // Lines follow at the font's line height; where that would push the last line out of the
  // box, they close up as far as the font's pixel size, so that no text is cut off.
  int step = metrics.height();
  if (lines.size() > 1) {
    const int fitting = (box.height() - metrics.height()) / static_cast<int>(lines.size() - 1);
    step = std::clamp(fitting, std::min(font().pixelSize(), step), step);
  }
  painter.setFont(font());
  int baseline = metrics.ascent();
  for (const QString& line : lines) {
    painter.drawText(0, baseline, line);
    baseline += step;
  }
}

}  // namespace vcl::qt
