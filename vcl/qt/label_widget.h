// A static text that wraps as the classic desktop labels do: lines break only at spaces, a run
// of spaces takes its full width inside a line and hangs at the end of one, and a word wider
// than the label is broken between characters.
#pragma once

#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace vcl::qt {

// The lines that `text` occupies at `width` pixels; "\n" always breaks.
QStringList WrapLabelText(const QString& text, const QFontMetrics& metrics, int width);

class LabelWidget : public QWidget {
 public:
  void SetText(const QString& text);
  const QString& Text() const { return text_; }
  void SetWordWrap(bool wrap);
  // The lines as they are drawn at the current width and font.
  QStringList Lines() const;
  // Draws the text with `painter`'s pen as the label lays it out in a box of `box`, without
  // clipping to it.
  void DrawText(QPainter& painter, const QSize& box) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QStringList LinesFor(int width) const;

  QString text_;
  bool wordWrap_ = false;
};

}  // namespace vcl::qt
