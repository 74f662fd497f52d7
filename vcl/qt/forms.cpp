#include "vcl/qt/forms.h"

#include <QCloseEvent>
#include <QScreen>

#include "vcl/qt/accessible.h"
#include "vcl/qt/menus.h"
#include "vcl/qt/platform.h"

namespace vcl::qt {

FormWindow::FormWindow(backend::FormCallbacks& callbacks)
    : callbacks_(callbacks), client_(new QWidget(this)) {}

void FormWindow::SetMenuBar(QMenuBar* bar) {
  menuBar_ = bar;
  bar->setParent(this);
  bar->show();
  Relayout();
}

void FormWindow::SetClientSize(const QSize& size) {
  clientSize_ = size;
  Relayout();
}

void FormWindow::Relayout() {
  const int barHeight = menuBar_ != nullptr ? menuBar_->sizeHint().height() : 0;
  if (menuBar_ != nullptr) menuBar_->setGeometry(0, 0, clientSize_.width(), barHeight);
  client_->setGeometry(0, barHeight, clientSize_.width(), clientSize_.height());
  setFixedSize(clientSize_.width(), clientSize_.height() + barHeight);
}

bool FormWindow::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  // The program's icon is installed once the first frame is on screen, from the event loop.
  if (event->type() == QEvent::Paint && !iconQueued_) {
    iconQueued_ = true;
    QMetaObject::invokeMethod(this, &InstallProgramIcon, Qt::QueuedConnection);
  }
  return handled;
}

void FormWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  callbacks_.Closed();
}

Form::Form(backend::FormCallbacks callbacks)
    : Control(new FormWindow(callbacks_)), callbacks_(std::move(callbacks)) {
  InstallAccessibility();
  Native()->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void Form::SetCaption(const std::string& caption) {
  Native()->setWindowTitle(ToQString(caption));
}

void Form::SetPosition(int left, int top) {
  Native()->move(left, top);
}

void Form::SetFixedClientSize(int width, int height) {
  Native()->SetClientSize(QSize(width, height));
}

void Form::SetBorderIcons(bool systemMenu, bool minimize, bool maximize) {
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (systemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (minimize) flags |= Qt::WindowMinimizeButtonHint;
  if (maximize) flags |= Qt::WindowMaximizeButtonHint;
  Native()->setWindowFlags(flags);
}

void Form::SetMenu(backend::MainMenuImpl& menu) {
  Native()->SetMenuBar(static_cast<MainMenu&>(menu).Bar());
}

void Form::SetTabChain(const std::vector<backend::ControlImpl*>& chain) {
  for (std::size_t i = 1; i < chain.size(); ++i) {
    QWidget::setTabOrder(FocusWidgetOf(*chain[i - 1]), FocusWidgetOf(*chain[i]));
  }
}

void Form::Show() {
  FormWindow* window = Native();
  window->Relayout();
  window->show();
  window->activateWindow();
}

void Form::Close() {
  Native()->close();
}

TRect Form::FrameRect() const {
  const QRect frame = Native()->frameGeometry();
  return {frame.x(), frame.y(), frame.width(), frame.height()};
}

TRect Form::WorkArea() const {
  const QScreen* screen = Native()->screen();
  if (screen == nullptr) return FrameRect();
  const QRect area = screen->availableGeometry();
  return {area.x(), area.y(), area.width(), area.height()};
}

}  // namespace vcl::qt
