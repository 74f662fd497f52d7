#include "vcl/qt/label_widget.h"

#include <QAccessible>
#include <QPainter>
#include <algorithm>

namespace vcl::qt {

namespace {

// Breaks `word` into pieces that each fit `width`, at least one character per piece.
QStringList SplitWord(const QString& word, const QFontMetrics& metrics, int width) {
  QStringList pieces;
  QString piece;
  for (const QChar c : word) {
    if (!piece.isEmpty() && metrics.horizontalAdvance(piece + c) > width) {
      pieces << piece;
      piece.clear();
    }
    piece += c;
  }
  if (!piece.isEmpty()) pieces << piece;
  return pieces;
}

void WrapParagraph(const QString& paragraph, const QFontMetrics& metrics, int width,
                   QStringList& lines) {
  QString line;
  qsizetype pos = 0;
  const qsizetype size = paragraph.size();
  while (pos < size) {
    const qsizetype gapStart = pos;
    while (pos < size && paragraph[pos] == ' ') ++pos;
    const QString gap = paragraph.mid(gapStart, pos - gapStart);
    const qsizetype wordStart = pos;
    while (pos < size && paragraph[pos] != ' ') ++pos;
    const QString word = paragraph.mid(wordStart, pos - wordStart);
    if (word.isEmpty()) break;  // trailing spaces hang at the end of the last line

    if (!line.isEmpty() && metrics.horizontalAdvance(line + gap + word) > width) {
      lines << line;
      line.clear();
    } else {
      line += gap;
    }
    if (metrics.horizontalAdvance(line + word) <= width) {
      line += word;
      continue;
    }
    // A word wider than the label starts a line of its own and breaks between characters.
    if (!line.isEmpty()) {
      lines << line;
      line.clear();
    }
    QStringList pieces = SplitWord(word, metrics, width);
    line = pieces.takeLast();
    lines << pieces;
  }
  lines << line;
}

}  // namespace

QStringList WrapLabelText(const QString& text, const QFontMetrics& metrics, int width) {
  QStringList lines;
  for (const QString& paragraph : text.split('\n')) WrapParagraph(paragraph, metrics, width, lines);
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
