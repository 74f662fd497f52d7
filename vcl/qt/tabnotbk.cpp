#include "vcl/tabnotbk.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>

#include "vcl/qt/native.h"
#include "vcl/qt/peers.h"

namespace vcl {

namespace {

// A row of tabs above a stack of pages inside a tab frame. The pages switch only after the
// notebook's change event has run, so the event sees the old page still shown.
class NotebookWidget : public QWidget {
 public:
  NotebookWidget() : tabs_(new QTabBar(this)), pages_(new QStackedWidget(this)) {
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
  }

  QTabBar* Tabs() const { return tabs_; }
  QStackedWidget* Pages() const { return pages_; }

  void SetPageArea(const QRect& area) {
    pages_->setGeometry(area);
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    tabs_->setGeometry(area.left() - 2, 0, area.width(), area.top() - 2 + overlap);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionTabWidgetFrame option;
    option.initFrom(this);
    option.rect = pages_->geometry().adjusted(-2, -2, 2, 2);
    option.shape = QTabBar::RoundedNorth;
    option.tabBarSize = tabs_->sizeHint();
    option.tabBarRect = tabs_->geometry();
    option.selectedTabRect = tabs_->tabRect(tabs_->currentIndex()).translated(tabs_->pos());
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, option);
  }

  // Ctrl+Tab and Ctrl+PgDn go to the next page, Ctrl+Shift+Tab and Ctrl+PgUp to the previous,
  // from anywhere inside the notebook.
  void keyPressEvent(QKeyEvent* event) override {
    const int count = tabs_->count();
    if (count > 0 && (event->modifiers() & Qt::ControlModifier)) {
      int step = 0;
      if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_PageDown) step = 1;
      if (event->key() == Qt::Key_Backtab || event->key() == Qt::Key_PageUp) step = -1;
      if (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier)) step = -1;
      if (step != 0) {
        tabs_->setCurrentIndex((tabs_->currentIndex() + step + count) % count);
        return;
      }
    }
    QWidget::keyPressEvent(event);
  }

 private:
  QTabBar* tabs_;
  QStackedWidget* pages_;
};

class NotebookPeer : public backend::ControlPeer {
 public:
  NotebookPeer() : ControlPeer(new NotebookWidget) {}
  NotebookWidget* Notebook() const { return As<NotebookWidget>(); }
  void Adopt(QWidget* child) override { Notebook()->Pages()->addWidget(child); }
};

NotebookWidget* NotebookOf(const TTabbedNotebook& notebook) {
  return static_cast<NotebookPeer&>(notebook.Peer()).Notebook();
}

}  // namespace

TTabPage::TTabPage(TComponent* owner, const std::string& caption)
    : TWinControl(owner, std::make_unique<backend::ControlPeer>(new QWidget)) {
  Peer().Widget()->setObjectName(backend::ToQString(caption));
}

TTabbedNotebook::TTabbedNotebook(TComponent* owner)
    : TWinControl(owner, std::make_unique<NotebookPeer>()) {
  NotebookWidget* widget = NotebookOf(*this);
  QTabBar* tabs = widget->Tabs();
  QObject::connect(tabs, &QTabBar::currentChanged, widget, [this, widget](int index) {
    QStackedWidget* stack = widget->Pages();
    if (index < 0 || index == stack->currentIndex()) return;
    bool allow = true;
    backend::Guarded([&] {
      if (OnChange) OnChange(this, index, allow);
    });
    if (!allow) {
      const QSignalBlocker blocker(widget->Tabs());
      widget->Tabs()->setCurrentIndex(stack->currentIndex());
      return;
    }
    const bool focusInPage = stack->currentWidget() != nullptr &&
                             stack->currentWidget()->isAncestorOf(QApplication::focusWidget());
    stack->setCurrentIndex(index);
    if (focusInPage) widget->Tabs()->setFocus(Qt::TabFocusReason);
    widget->update();
  });
}

void TTabbedNotebook::SetPages(const std::vector<std::string>& captions) {
  NotebookWidget* widget = NotebookOf(*this);
  const QSignalBlocker blocker(widget->Tabs());
  for (const auto& caption : captions) {
    auto* page = new TTabPage(this, caption);
    page->SetParent(this);
    pages_.push_back(page);
    widget->Tabs()->addTab(backend::ToQString(caption));
  }
  widget->Tabs()->setCurrentIndex(0);
  widget->Pages()->setCurrentIndex(0);
}

int TTabbedNotebook::PageIndex() const {
  return NotebookOf(*this)->Pages()->currentIndex();
}

void TTabbedNotebook::SetPageIndex(int index) {
  NotebookWidget* widget = NotebookOf(*this);
  const QSignalBlocker blocker(widget->Tabs());
  widget->Tabs()->setCurrentIndex(index);
  widget->Pages()->setCurrentIndex(index);
  widget->update();
}

void TTabbedNotebook::SetPageArea(int left, int top, int width, int height) {
  NotebookOf(*this)->SetPageArea(QRect(left, top, width, height));
}

QTabBar* NativeTabBar(const TTabbedNotebook& notebook) {
  return NotebookOf(notebook)->Tabs();
}

}  // namespace vcl
