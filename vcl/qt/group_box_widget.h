// A group box drawn the classic way: the frame's top line runs through the middle of the
// caption, and the caption sits on it near the left, the line left out behind it. Children keep
// the coordinates they are given from the box's top left; the caption and the frame take only
// the top half line of text, so children placed below it never touch them.
#pragma once

#include <qdrawutil.h>
#include <QGroupBox>
#include <QPainter>
#include <QRegion>
#include <QStyle>

namespace vcl::qt {

class GroupBoxWidget : public QGroupBox {
 public:
  // The caption's rectangle, gaps included, in the box's coordinates.
  QRect CaptionRect() const {
    if (title().isEmpty()) return {};
    const QFontMetrics metrics = fontMetrics();
    return {kCaptionLeft, 0, metrics.horizontalAdvance(title()) + 2 * kCaptionGap,
            metrics.height()};
  }
  // The frame's top line: through the middle of the caption's line of text.
  int FrameTop() const { return fontMetrics().height() / 2; }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    const QRect caption = CaptionRect();
    // An etched line in the palette's shades. The styles' own group box frame keeps room for a
    // caption above itself, which this box has not.
    painter.save();
    painter.setClipRegion(QRegion(rect()).subtracted(QRegion(caption)));
    qDrawShadeRect(&painter, rect().adjusted(0, FrameTop(), 0, 0), palette(), true, 1, 0);
    painter.restore();
    if (caption.isEmpty()) return;
    style()->drawItemText(&painter, caption, Qt::AlignCenter | Qt::TextShowMnemonic, palette(),
                          isEnabled(), title(), foregroundRole());
  }

 private:
  // Where the caption starts, and the free space on either side of its text.
  static constexpr int kCaptionLeft = 6;
  static constexpr int kCaptionGap = 2;
};

}  // namespace vcl::qt
