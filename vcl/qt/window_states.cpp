#include "vcl/qt/window_states.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace vcl::qt {

namespace {

constexpr Qt::WindowStates kFillingStates = Qt::WindowMaximized | Qt::WindowFullScreen;

// Takes a held window through a request to fill the screen and back. QWindow reports the
// request as it is sent, and the state again once the compositor has answered. The first frees
// the window's size, so that the answer, the screen's size, is taken as the protocol demands.
// Once the window has drawn itself in that state (a compositor takes a request for the normal
// state sent before then as answered already), it asks for the normal state; back in its own
// size, it is fixed in it again.
class Holder : public QObject {
 public:
  explicit Holder(QWindow* window) : QObject(window), window_(window) {
    connect(window, &QWindow::windowStateChanged, this, &Holder::StateChanged);
    connect(window, &QWindow::widthChanged, this, &Holder::SizeChanged);
    connect(window, &QWindow::heightChanged, this, &Holder::SizeChanged);
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* /*object*/, QEvent* event) override {
    // Drawn and committed within this update: the normal state is asked for after it.
    if (event->type() == QEvent::UpdateRequest && leaveAfterDrawing_) {
      leaveAfterDrawing_ = false;
      QMetaObject::invokeMethod(this, &Holder::AskNormal, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  void StateChanged() {
    if (asking_ || !(window_->windowStates() & kFillingStates)) return;
    if (!released_) {
      if (window_->minimumSize() != window_->maximumSize()) return;
      size_ = window_->minimumSize();
      released_ = true;
      window_->setMinimumSize(QSize(0, 0));
      window_->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
      // Not sent yet (nothing has changed for the compositor); it keeps the window's own state
      // as Qt's, so that the compositor's answer is reported.
      AskNormal();
      return;
    }
    leaveAfterDrawing_ = true;
    window_->requestUpdate();
  }

  void AskNormal() {
    asking_ = true;
    window_->setWindowStates(window_->windowStates() & ~kFillingStates);
    asking_ = false;
  }

  void SizeChanged() {
    if (!released_ || (window_->windowStates() & kFillingStates) || window_->size() != size_)
      return;
    released_ = false;
    window_->setMinimumSize(size_);
    window_->setMaximumSize(size_);
  }

  QWindow* window_;
  QSize size_;
  bool released_ = false;
  bool leaveAfterDrawing_ = false;
  bool asking_ = false;
};

}  // namespace

void HoldFixedSize(QWidget& window) {
  // The native window exists from here on; the requests of its title bar go through it.
  window.winId();
  QWindow* handle = window.windowHandle();
  if (handle == nullptr || handle->findChild<Holder*>(QString(), Qt::FindDirectChildrenOnly))
    return;
  new Holder(handle);
}

}  // namespace vcl::qt
