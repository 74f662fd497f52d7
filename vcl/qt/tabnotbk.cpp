#include "vcl/qt/tabnotbk.h"

#include <algorithm>

#include <QEvent>
#include <QSignalBlocker>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>

#include "vcl/geometry.h"
#include "vcl/qt/accessible.h"

namespace vcl::qt {

NotebookWidget::NotebookWidget(backend::NotebookCallbacks& callbacks)
    : callbacks_(callbacks), tabs_(new QTabBar(this)), pages_(new QStackedWidget(this)) {
  tabs_->setDrawBase(false);
  tabs_->setExpanding(false);
  // The pages show the button face as the classic notebook's do, not the lighter pane that the
  // style draws, so that controls in the button face's colour blend into them.
  pages_->setAutoFillBackground(true);
  QObject::connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
    // The index is -1 when no tab is current, and a return to the page already shown needs no
    // report.
    if (index >= 0 && index != pages_->currentIndex()) callbacks_.TabSelected(index);
  });
}

void NotebookWidget::resizeEvent(QResizeEvent*) {
  LayOut();
}

void NotebookWidget::changeEvent(QEvent* event) {
  // The tabs' widths follow the font.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) LayOut();
  QWidget::changeEvent(event);
}

void NotebookWidget::LayOut() {
  // The frame is drawn 2 pixels around the page area.
  const TRect page = NotebookPageArea(width(), height());
  const QRect area(page.Left, page.Top, page.Width, page.Height);
  pages_->setGeometry(area);
  const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
  // As wide as its tabs: what the row repaints (on every change of the focus) stays small.
  tabs_->setGeometry(area.left() - 2, 0, std::min(area.width(), tabs_->sizeHint().width()),
                     area.top() - 2 + overlap);
}

void NotebookWidget::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionTabWidgetFrame option;
  option.initFrom(this);
  option.rect = pages_->geometry().adjusted(-2, -2, 2, 2);
  option.shape = QTabBar::RoundedNorth;
  option.tabBarSize = tabs_->sizeHint();
  option.tabBarRect = tabs_->geometry();
  // tabRect is in the row's coordinates, while the frame is painted in the notebook's.
  option.selectedTabRect = tabs_->tabRect(tabs_->currentIndex()).translated(tabs_->pos());
  painter.drawPrimitive(QStyle::PE_FrameTabWidget, option);
}

Notebook::Notebook(const TTabbedNotebook& notebook, backend::NotebookCallbacks callbacks)
    : Control(notebook, new NotebookWidget(callbacks_)), callbacks_(std::move(callbacks)) {
  InstallAccessibility();
}

void Notebook::AddPage(const std::string& caption, backend::ControlImpl& page) {
  NotebookWidget* notebook = Native();
  const QSignalBlocker blocker(notebook->Tabs());
  notebook->Pages()->addWidget(WidgetOf(page));
  notebook->Tabs()->addTab(ToQString(caption));
  notebook->LayOut();
}

void Notebook::SelectTab(int index) {
  const QSignalBlocker blocker(Native()->Tabs());
  Native()->Tabs()->setCurrentIndex(index);
}

void Notebook::ShowPage(int index) {
  SelectTab(index);
  Native()->Pages()->setCurrentIndex(index);
  // The notebook paints the frame from the selected tab's place, so it is redrawn with the switch.
  Native()->update();
}

}  // namespace vcl::qt
