// A static text laid out as the classic desktop labels are (vcl/label_wrap.h).
#pragma once

#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <string_view>

namespace vcl::qt {

// Measures pieces of text in pixels, for vcl/label_wrap.h.
std::function<int(std::u16string_view)> Measurer(const QFontMetrics& metrics);

class LabelWidget : public QWidget {
 public:
  void SetText(const QString& text);
  const QString& Text() const { return text_; }
  void SetWordWrap(bool wrap);
  // The width of `text` in the label's font, in pixels.
  int TextWidth(std::u16string_view text) const;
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
