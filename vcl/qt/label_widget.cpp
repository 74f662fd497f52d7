/*
 * Lays a label's text out into lines and draws them one below the other in the widget's font. The
 * setters only store their value and ask for a repaint; nothing is cached, so the lines are worked
 * out again from the current text, width and font whenever they are needed. Painting and the
 * public line query both go through LinesFor, so they break the text alike.
 */
#include "vcl/qt/label_widget.h"

#include "vcl/label_wrap.h"

#include <QPainter>

namespace vcl::qt {

std::function<int(std::u16string_view)> Measurer(const QFontMetrics& metrics) {
  // The metrics are captured by value, so the function may outlive the object it was made from,
  // such as the temporary in TextWidth.
  return [metrics](std::u16string_view piece) {
    return metrics.horizontalAdvance(
        QString::fromUtf16(piece.data(), static_cast<qsizetype>(piece.size())));
  };
}

void LabelWidget::SetText(const QString& text) {
  text_ = text;
  update();
}

void LabelWidget::SetWordWrap(bool wrap) {
  wordWrap_ = wrap;
  update();
}

QStringList LabelWidget::Lines() const {
  return LinesFor(width());
}

QStringList LabelWidget::LinesFor(int width) const {
  const QFontMetrics metrics(font());
  QStringList lines;
  for (const std::u16string& line :
       LabelLines(text_.toStdU16String(), wordWrap_, width, Measurer(metrics))) {
    lines << QString::fromStdU16String(line);
  }
  return lines;
}

int LabelWidget::TextWidth(std::u16string_view text) const {
  return Measurer(QFontMetrics(font()))(text);
}

void LabelWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  DrawText(painter, size());
}

void LabelWidget::DrawText(QPainter& painter, const QSize& box) const {
  const QFontMetrics metrics(font());
  const QStringList lines = LinesFor(box.width());
  const int step = LabelLineStep(metrics.height(), font().pixelSize(),
                                 static_cast<int>(lines.size()), box.height());
  painter.setFont(font());
  // drawText places the baseline, not the top, so the first line starts one ascent down. With an
  // ascent of 11 and a step of 13 the baselines are 11, 24 and 37.
  int baseline = metrics.ascent();
  for (const QString& line : lines) {
    painter.drawText(0, baseline, line);
    baseline += step;
  }
}

}  // namespace vcl::qt
