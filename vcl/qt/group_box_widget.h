// A group box drawn the classic way: the frame's top line runs through the middle of the
// caption, and the caption sits on it near the left, the line left out around it where the
// shared rule places it (vcl/geometry.h). Children keep the coordinates they are given from the
// box's top left; the caption and the frame take only the top half line of text, so children
// placed below it never touch them. The title is the caption as shown, its access key markers
// already taken out.
#pragma once

#include <qdrawutil.h>
#include <QGroupBox>
#include <QPainter>
#include <QRegion>
#include <QStyle>

#include "vcl/geometry.h"

namespace vcl::qt {

class GroupBoxWidget : public QGroupBox {
 public:
  // Where the caption's text goes and where the top line is left out, in the box's coordinates.
  GroupCaption Caption() const {
    const int textWidth = title().isEmpty() ? 0 : fontMetrics().horizontalAdvance(title());
    return PlaceGroupCaption(width(), textWidth, kGroupCaptionIndent, kGroupCaptionMargin);
  }
  // The frame's top line: through the middle of the caption's line of text.
  int FrameTop() const { return fontMetrics().height() / 2; }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    const GroupCaption caption = Caption();
    const int textHeight = fontMetrics().height();
    // An etched line in the palette's shades. The styles' own group box frame keeps room for a
    // caption above itself, which this box has not.
    painter.save();
    painter.setClipRegion(QRegion(rect()).subtracted(
        QRegion(caption.GapLeft, 0, caption.GapRight - caption.GapLeft, textHeight)));
    qDrawShadeRect(&painter, rect().adjusted(0, FrameTop(), 0, 0), palette(), true, 1, 0);
    painter.restore();
    if (caption.TextRight <= caption.TextLeft) return;
    const QRect text(caption.TextLeft, 0, caption.TextRight - caption.TextLeft, textHeight);
    painter.setClipRect(text);
    style()->drawItemText(&painter, text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          palette(), isEnabled(), title(), foregroundRole());
  }
};

}  // namespace vcl::qt
