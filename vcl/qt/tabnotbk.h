// The notebook on Qt widgets: our own tab row above a stack of pages, so that the page switches
// only when the public layer says so. Internal to the Qt backend.
#pragma once

#include <QStackedWidget>
#include <QTabBar>
#include <QWidget>

#include "vcl/backend/tabnotbk.h"
#include "vcl/qt/control.h"
#include "vcl/tabnotbk.h"

namespace vcl::qt {

class NotebookWidget : public QWidget {
 public:
  explicit NotebookWidget(backend::NotebookCallbacks& callbacks);
  QTabBar* Tabs() const { return tabs_; }
  QStackedWidget* Pages() const { return pages_; }
  // Places the pages and the tab row in the widget's area.
  void LayOut();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  backend::NotebookCallbacks& callbacks_;
  QTabBar* tabs_;
  QStackedWidget* pages_;
};

class Notebook : public Control<NotebookWidget, backend::NotebookImpl> {
 public:
  Notebook(const TTabbedNotebook& notebook, backend::NotebookCallbacks callbacks);
  QWidget* FocusWidget() const override { return Native()->Tabs(); }
  void AddPage(const std::string& caption, backend::ControlImpl& page) override;
  void SelectTab(int index) override;
  void ShowPage(int index) override;

 private:
  // Before the widget, which keeps a reference to them.
  backend::NotebookCallbacks callbacks_;
};

class Page : public Control<QWidget, backend::ControlImpl> {
 public:
  explicit Page(const TTabPage& page) : Control(page, new QWidget) {}
};

}  // namespace vcl::qt
