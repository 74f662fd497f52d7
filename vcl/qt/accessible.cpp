#include "vcl/qt/accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QTabBar>
#include <QToolButton>
#include <map>

#include "vcl/qt/forms.h"
#include "vcl/qt/label_widget.h"
#include "vcl/qt/tabnotbk.h"
#include "vcl/stdctrls.h"

namespace vcl::qt {

namespace {

class AccessibleLabel : public QAccessibleWidget {
 public:
  explicit AccessibleLabel(LabelWidget* label)
      : QAccessibleWidget(label, QAccessible::StaticText) {}

  // The name is the one the public layer gives (LabelAccessibleName), even an empty one.
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return widget()->accessibleName();
    return QAccessibleWidget::text(t);
  }
};

// One tab of a tab row; pressing it selects the tab as a click does.
class AccessibleTab : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  AccessibleTab(QTabBar* bar, int index) : bar_(bar), index_(index) {}

  bool isValid() const override { return !bar_.isNull() && index_ < bar_->count(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return isValid() ? bar_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(bar_.data());
  }
  QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
  QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    // A tab tells what its page is about: the page's own description.
    if (t == QAccessible::Description) {
      const auto* notebook = dynamic_cast<NotebookWidget*>(bar_->parent());
      const QWidget* page = notebook != nullptr ? notebook->Pages()->widget(index_) : nullptr;
      return page != nullptr ? page->accessibleDescription() : QString();
    }
    if (t != QAccessible::Name) return {};
    const QString name = bar_->accessibleTabName(index_);
    if (!name.isEmpty()) return name;
    return ToQString(StripAccessKeyMarkers(ToStdString(bar_->tabText(index_))));
  }
  void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect tab = bar_->tabRect(index_);
    return {bar_->mapToGlobal(tab.topLeft()), tab.size()};
  }
  QAccessible::Role role() const override { return QAccessible::PageTab; }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    state.focusable = bar_->focusPolicy() != Qt::NoFocus;
    state.selectable = true;
    state.selected = index_ == bar_->currentIndex();
    state.focused = state.selected && bar_->hasFocus();
    state.disabled = !bar_->isEnabled() || !bar_->isTabEnabled(index_);
    state.invisible = !bar_->isVisible() || !bar_->rect().intersects(bar_->tabRect(index_));
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& action) override {
    if (action == pressAction() && isValid()) bar_->setCurrentIndex(index_);
  }
  QStringList keyBindingsForAction(const QString& /*action*/) const override { return {}; }

 private:
  QPointer<QTabBar> bar_;
  int index_;
};

// A notebook's tab row: its tabs, then the scroll buttons that are shown. Qt's own row lists both
// scroll buttons always, though they show only when the tabs do not fit.
class AccessibleTabRow : public QAccessibleWidget {
 public:
  explicit AccessibleTabRow(QTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}
  ~AccessibleTabRow() override {
    for (const auto& [index, id] : tabs_) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override {
    return Bar()->count() + static_cast<int>(ShownButtons().size());
  }
  QAccessibleInterface* child(int index) const override {
    const int tabs = Bar()->count();
    if (index < 0) return nullptr;
    if (index < tabs) return Tab(index);
    const QList<QToolButton*> buttons = ShownButtons();
    if (index - tabs >= buttons.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(buttons[index - tabs]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (int i = 0; i < childCount(); ++i) {
      if (this->child(i) == child) return i;
    }
    return -1;
  }
  QAccessibleInterface* focusChild() const override {
    if (!Bar()->hasFocus() || Bar()->currentIndex() < 0) return nullptr;
    return Tab(Bar()->currentIndex());
  }
  // Named and described by the tab selected, as the row's focus is on it.
  QString text(QAccessible::Text t) const override {
    const bool own = t == QAccessible::Name ? !widget()->accessibleName().isEmpty()
                                            : !widget()->accessibleDescription().isEmpty();
    if ((t == QAccessible::Name || t == QAccessible::Description) && !own) {
      const int current = Bar()->currentIndex();
      return current < 0 ? QString() : Tab(current)->text(t);
    }
    return QAccessibleWidget::text(t);
  }

 private:
  QTabBar* Bar() const { return static_cast<QTabBar*>(widget()); }
  QList<QToolButton*> ShownButtons() const {
    QList<QToolButton*> shown;
    for (QToolButton* button : Bar()->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
      if (!button->isHidden()) shown << button;
    }
    return shown;
  }
  // Made once per tab and kept in Qt's register, so that the tree keeps one object per tab.
  QAccessibleInterface* Tab(int index) const {
    const auto found = tabs_.find(index);
    if (found != tabs_.end()) return QAccessible::accessibleInterface(found->second);
    auto* tab = new AccessibleTab(Bar(), index);
    tabs_[index] = QAccessible::registerAccessibleInterface(tab);
    return tab;
  }

  mutable std::map<int, QAccessible::Id> tabs_;
};

QAccessibleInterface* Factory(const QString& /*className*/, QObject* object) {
  if (auto* label = dynamic_cast<LabelWidget*>(object)) return new AccessibleLabel(label);
  // A form is a window (a frame named by its title), not a plain pane.
  if (auto* form = dynamic_cast<FormWindow*>(object)) {
    return new QAccessibleWidget(form, QAccessible::Window);
  }
  auto* bar = qobject_cast<QTabBar*>(object);
  if (bar != nullptr && dynamic_cast<NotebookWidget*>(bar->parent()) != nullptr) {
    return new AccessibleTabRow(bar);
  }
  return nullptr;
}

}  // namespace

void InstallAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
}

}  // namespace vcl::qt
