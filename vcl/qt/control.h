// The Qt side of every control: a widget owned by its native object. Internal to the Qt
// backend.
#pragma once

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <string>

#include "vcl/backend/controls.h"
#include "vcl/controls.h"

namespace vcl::qt {

inline QString ToQString(const std::string& text) {
  return QString::fromStdString(text);
}
inline std::string ToStdString(const QString& text) {
  return text.toStdString();
}

// A colour, a system colour in the application palette's current colours.
QColor ToQColor(TColor color);
// A Qt colour as a plain TColor.
TColor FromQColor(const QColor& color);
// The face Qt is asked for: the forms' classic dialog face, "MS Sans Serif", is asked for as its
// metric-compatible free face directly. A family Qt does not know costs a fallback search in
// fontconfig first (about 1 ms at start-up) before QFont's substitution applies.
QString FontFamily(const std::string& name);
QFont ToQFont(const TFont& font);

// The widgets behind a native object, whatever its kind.
class WidgetHolder {
 public:
  WidgetHolder() = default;
  WidgetHolder(const WidgetHolder&) = delete;
  WidgetHolder& operator=(const WidgetHolder&) = delete;
  virtual ~WidgetHolder() = default;
  // The widget that stands for the control.
  virtual QWidget* Widget() const = 0;
  // The widget that takes the keyboard focus for it (a notebook's tab row).
  virtual QWidget* FocusWidget() const { return Widget(); }
  // The widget that holds the control's children.
  virtual QWidget* ClientWidget() const { return Widget(); }
};

QWidget* WidgetOf(const backend::ControlImpl& impl);
QWidget* FocusWidgetOf(const backend::ControlImpl& impl);

// The parts that every control does alike. `W` is the widget class, `Base` the interface. The
// widget is made at once, with the public object `control`, and takes every change as it is
// pushed; what the public layer does not push it reads from `control`.
// A widget destroyed with its parent's is not destroyed again.
template <class W, class Base>
class Control : public Base, public WidgetHolder {
 public:
  Control(const TControl& control, W* widget) : control_(control), widget_(widget) {}
  ~Control() override { delete widget_.data(); }

  QWidget* Widget() const override { return widget_.data(); }
  W* Native() const { return widget_.data(); }

  void Adopt(backend::ControlImpl& child) override {
    QWidget* childWidget = WidgetOf(child);
    childWidget->setParent(ClientWidget());
    childWidget->show();
  }
  void SetBounds(const TRect& r) override {
    widget_->setGeometry(r.Left, r.Top, r.Width, r.Height);
  }
  void SetEnabled(bool enabled) override { widget_->setEnabled(enabled); }
  void SetFont(const TFont& font) override {
    widget_->setFont(ToQFont(font));
    QPalette palette = widget_->palette();
    const QColor color = ToQColor(font.Color);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
      palette.setColor(QPalette::Active, role, color);
      palette.setColor(QPalette::Inactive, role, color);
    }
    widget_->setPalette(palette);
  }
  void ColorChanged() override {
    if (!control_.Color()) return;
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::Window, ToQColor(*control_.Color()));
    widget_->setPalette(palette);
    widget_->setAutoFillBackground(true);
  }
  void SetAccessibleName(const std::string& name) override {
    widget_->setAccessibleName(ToQString(name));
  }
  void SetAccessibleDescription(const std::string& description) override {
    widget_->setAccessibleDescription(ToQString(description));
  }
  void SetFocus() override { FocusWidget()->setFocus(Qt::OtherFocusReason); }
  // The background the widget paints under its own text: its palette's for its background role.
  TColor ShownBase() const {
    return FromQColor(widget_->palette().color(widget_->backgroundRole()));
  }
  bool ContainsFocus() const override {
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && (focus == widget_.data() || widget_->isAncestorOf(focus));
  }

 private:
  const TControl& control_;
  QPointer<W> widget_;
};

}  // namespace vcl::qt
