/*
 * Supplies Qt's accessibility system with interfaces for labels, forms, notebook tab rows and
 * one-line fields, through a single factory function. Qt calls the factory when it needs an
 * interface for an object, and a null answer leaves that object to Qt's own handling. Tab rows
 * create an object per tab on demand and keep its id in Qt's register, because a tab has no
 * QObject that Qt could track. Fields wrap the interface Qt would have made: a flag lets the
 * factory step aside while Qt makes it, and the wrapper then forwards everything except word and
 * sentence queries.
 */
#include "vcl/qt/accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QToolButton>
#include <map>

#include "vcl/qt/forms.h"
#include "vcl/qt/label_widget.h"
#include "vcl/qt/tabnotbk.h"
#include "vcl/stdctrls.h"
#include "vcl/text_segments.h"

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
  // The object stands for a position, not for a particular tab: if tabs are moved or removed, it
  // describes whatever is at that index now. Callers pass an index of 0 or more, since isValid
  // checks the upper bound alone.
  AccessibleTab(QTabBar* bar, int index) : bar_(bar), index_(index) {}

  // The pointer goes null when Qt destroys the bar, and the index falls out of range when tabs are
  // removed: index 2 is invalid once two tabs are left. The methods that read the bar's tabs test
  // this first, as the object can outlive both.
  bool isValid() const override { return !bar_.isNull() && index_ < bar_->count(); }
  // With no QObject behind it, the tab is reached through its registered id, and its lifetime is
  // managed by AccessibleTabRow.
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
      // Relies on the tab and its page having the same index in the bar and in the notebook's
      // pages.
      const auto* notebook = dynamic_cast<NotebookWidget*>(bar_->parent());
      const QWidget* page = notebook != nullptr ? notebook->Pages()->widget(index_) : nullptr;
      return page != nullptr ? page->accessibleDescription() : QString();
    }
    if (t != QAccessible::Name) return {};
    const QString name = bar_->accessibleTabName(index_);
    if (!name.isEmpty()) return name;
    // An explicit accessible name wins; otherwise the caption is used without its access key
    // markers, which would be read out as part of the name.
    return ToQString(StripAccessKeyMarkers(ToStdString(bar_->tabText(index_))));
  }
  void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect tab = bar_->tabRect(index_);
    // tabRect is relative to the bar, while accessibility clients expect screen coordinates, so
    // the corner is mapped and the size kept.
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
    // The keyboard focus belongs to the bar as a whole, so it is reported on the selected tab;
    // this agrees with AccessibleTabRow::focusChild.
    state.focused = state.selected && bar_->hasFocus();
    state.disabled = !bar_->isEnabled() || !bar_->isTabEnabled(index_);
    // A tab scrolled out of the row counts as invisible, a partly shown one does not. In a bar 200
    // wide, a tab 60 wide at x = 240 is invisible, while one at x = 180 still overlaps the bar.
    state.invisible = !bar_->isVisible() || !bar_->rect().intersects(bar_->tabRect(index_));
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast picks the action base before the pointer becomes void*. With two base classes their
    // addresses can differ, and Qt casts the result straight back to the action interface.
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
    // The tabs have no QObject whose destruction would make Qt drop them, so the row removes them
    // from the register, which also deletes them.
    for (const auto& [index, id] : tabs_) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override {
    return Bar()->count() + static_cast<int>(ShownButtons().size());
  }
  // Tabs come first, then the shown buttons. With 3 tabs and 2 shown buttons, indexes 0 to 2 are
  // tabs, 3 and 4 are buttons, and 5 gives null. childCount and indexOfChild depend on this same
  // order.
  QAccessibleInterface* child(int index) const override {
    const int tabs = Bar()->count();
    if (index < 0) return nullptr;
    if (index < tabs) return Tab(index);
    const QList<QToolButton*> buttons = ShownButtons();
    if (index - tabs >= buttons.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(buttons[index - tabs]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // Comparing pointers works because child returns the same registered object each time for an
    // index. The search creates the tab objects it passes that do not exist yet.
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
    // For other kinds of text this value is meaningless, but the condition below uses it just for
    // names and descriptions. A name or description set on the bar itself takes precedence over
    // the selected tab's.
    const bool own = t == QAccessible::Name ? !widget()->accessibleName().isEmpty()
                                            : !widget()->accessibleDescription().isEmpty();
    if ((t == QAccessible::Name || t == QAccessible::Description) && !own) {
      const int current = Bar()->currentIndex();
      // The current index is -1 when the row has no tabs, and Tab must not be given that.
      return current < 0 ? QString() : Tab(current)->text(t);
    }
    return QAccessibleWidget::text(t);
  }

 private:
  QTabBar* Bar() const { return static_cast<QTabBar*>(widget()); }
  QList<QToolButton*> ShownButtons() const {
    QList<QToolButton*> shown;
    for (QToolButton* button : Bar()->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
      // isHidden tells whether the button itself was hidden, so buttons are not lost from the list
      // merely because the window is not on screen, as they would be with isVisible.
      if (!button->isHidden()) shown << button;
    }
    return shown;
  }
  // Made once per tab and kept in Qt's register, so that the tree keeps one object per tab.
  QAccessibleInterface* Tab(int index) const {
    // Entries stay when tabs are removed. The object for such an index reports itself invalid, and
    // serves again if a tab later takes that position.
    const auto found = tabs_.find(index);
    if (found != tabs_.end()) return QAccessible::accessibleInterface(found->second);
    auto* tab = new AccessibleTab(Bar(), index);
    tabs_[index] = QAccessible::registerAccessibleInterface(tab);
    return tab;
  }

  // Mutable because the const queries child, focusChild and text fill it on first use. It holds
  // ids rather than pointers, since the register owns the objects.
  mutable std::map<int, QAccessible::Id> tabs_;
};

// A one-line field: Qt's own interface, with the words and sentences of its text answered by the
// shared rule. Qt 6.4's answer for a word or a sentence at the end of the text never returns
// (QAccessibleTextInterface::textAtOffset loops in QTextBoundaryFinder), which froze the window.
// Characters, lines and everything else stay Qt's.
class AccessibleField : public QAccessibleInterface, public QAccessibleTextInterface {
 public:
  // Requires a non-null `qt` that has a text interface; FieldInterface checks both. The id is
  // taken now, while the object is known to be alive, for use in the destructor.
  AccessibleField(QLineEdit* field, QAccessibleInterface* qt)
      : field_(field), qt_(qt), qtId_(QAccessible::uniqueId(qt)), qtText_(qt->textInterface()) {}
  ~AccessibleField() override {
    // Qt files its own interface under the same field and may already have deleted it when the
    // field was destroyed. Looking up the id avoids touching qt_ and deleting it twice.
    if (QAccessible::accessibleInterface(qtId_) != nullptr) {
      QAccessible::deleteAccessibleInterface(qtId_);
    }
  }

  bool isValid() const override { return qt_->isValid(); }
  QObject* object() const override { return qt_->object(); }
  QWindow* window() const override { return qt_->window(); }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    return qt_->relations(match);
  }
  QAccessibleInterface* focusChild() const override { return qt_->focusChild(); }
  QAccessibleInterface* childAt(int x, int y) const override { return qt_->childAt(x, y); }
  QAccessibleInterface* parent() const override { return qt_->parent(); }
  QAccessibleInterface* child(int index) const override { return qt_->child(index); }
  int childCount() const override { return qt_->childCount(); }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return qt_->indexOfChild(child);
  }
  QString text(QAccessible::Text t) const override { return qt_->text(t); }
  void setText(QAccessible::Text t, const QString& text) override { qt_->setText(t, text); }
  QRect rect() const override { return qt_->rect(); }
  QAccessible::Role role() const override { return qt_->role(); }
  QAccessible::State state() const override { return qt_->state(); }
  QColor foregroundColor() const override { return qt_->foregroundColor(); }
  QColor backgroundColor() const override { return qt_->backgroundColor(); }
  void* interface_cast(QAccessible::InterfaceType type) override {
    // Text queries must arrive at this object. Forwarding this type as well would hand out Qt's
    // text interface and bypass the overrides below. Other types, such as editing, come from Qt's
    // object.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return qt_->interface_cast(type);
  }
  void virtual_hook(int id, void* data) override { qt_->virtual_hook(id, data); }

  void selection(int index, int* start, int* end) const override {
    qtText_->selection(index, start, end);
  }
  int selectionCount() const override { return qtText_->selectionCount(); }
  void addSelection(int start, int end) override { qtText_->addSelection(start, end); }
  void removeSelection(int index) override { qtText_->removeSelection(index); }
  void setSelection(int index, int start, int end) override {
    qtText_->setSelection(index, start, end);
  }
  int cursorPosition() const override { return qtText_->cursorPosition(); }
  void setCursorPosition(int position) override { qtText_->setCursorPosition(position); }
  QString text(int start, int end) const override { return qtText_->text(start, end); }
  int characterCount() const override { return qtText_->characterCount(); }
  QRect characterRect(int offset) const override { return qtText_->characterRect(offset); }
  int offsetAtPoint(const QPoint& point) const override { return qtText_->offsetAtPoint(point); }
  void scrollToSubstring(int start, int end) override { qtText_->scrollToSubstring(start, end); }
  QString attributes(int offset, int* start, int* end) const override {
    return qtText_->attributes(offset, start, end);
  }

  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                           int* end) const override {
    // The three offset queries share this split and differ in the side they ask for.
    if (!Ours(boundary)) return qtText_->textBeforeOffset(offset, boundary, start, end);
    return Segment(offset, boundary, TextSide::Before, start, end);
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                       int* end) const override {
    if (!Ours(boundary)) return qtText_->textAtOffset(offset, boundary, start, end);
    return Segment(offset, boundary, TextSide::At, start, end);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                          int* end) const override {
    if (!Ours(boundary)) return qtText_->textAfterOffset(offset, boundary, start, end);
    return Segment(offset, boundary, TextSide::After, start, end);
  }

 private:
  // Words and sentences of a field that shows its text; a hidden text (a password's) is Qt's.
  bool Ours(QAccessible::TextBoundaryType boundary) const {
    // The null test must precede echoMode, which is called through the pointer.
    return (boundary == QAccessible::WordBoundary || boundary == QAccessible::SentenceBoundary) &&
           !field_.isNull() && field_->echoMode() == QLineEdit::Normal;
  }

  // Offsets as Qt's take them: -1 is the end of the text, -2 the caret; none is -1, -1.
  QString Segment(int offset, QAccessible::TextBoundaryType boundary, TextSide side, int* start,
                  int* end) const {
    // QString and the u16string_view below both count UTF-16 units, so offsets carry over without
    // conversion.
    const QString text = qtText_->text(0, qtText_->characterCount());
    // In "ab cd", -1 becomes 5, just past the last character. Any other negative value except -2
    // stays negative and gets an empty answer with both bounds at -1.
    if (offset == -1) offset = static_cast<int>(text.size());
    if (offset == -2) offset = qtText_->cursorPosition();
    *start = *end = -1;
    if (offset < 0) return {};
    const TextUnit unit =
        boundary == QAccessible::WordBoundary ? TextUnit::Word : TextUnit::Sentence;
    // The view points into `text`, which therefore has to stay alive and unchanged during the
    // call.
    const std::optional<TextRange> found =
        FieldTextSegment(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                             static_cast<std::size_t>(text.size())),
                         static_cast<std::size_t>(offset), unit, side);
    // Both bounds are still -1 here, which tells the client that there is no such segment.
    if (!found) return {};
    *start = static_cast<int>(found->Start);
    *end = static_cast<int>(found->End);
    // The end is exclusive: the range 6 to 11 of "hello world" yields 5 characters, "world".
    return text.mid(*start, *end - *start);
  }

  QPointer<QLineEdit> field_;
  // Qt's register holds this object; the destructor removes it there by qtId_. qtText_ belongs to
  // the same object and is not deleted separately.
  QAccessibleInterface* qt_;
  QAccessible::Id qtId_;
  QAccessibleTextInterface* qtText_;
};

// Set while Qt makes its own interface of a field, which AccessibleField then wraps.
bool makingQtField = false;

QAccessibleInterface* FieldInterface(QLineEdit* field) {
  // The query below calls Factory again for the same field. Without the flag, that call would come
  // back here and recurse without end; with it, Factory returns null and Qt builds its own
  // interface. It is cleared at once so that later fields are wrapped.
  makingQtField = true;
  QAccessibleInterface* qt = QAccessible::queryAccessibleInterface(field);
  makingQtField = false;
  if (qt == nullptr) return nullptr;
  if (qt->textInterface() == nullptr) {
    // Without a text interface there is nothing to wrap, so the object just made is removed from
    // the register, and the null result leaves the field to Qt.
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(qt));
    return nullptr;
  }
  return new AccessibleField(field, qt);
}

QAccessibleInterface* Factory(const QString& /*className*/, QObject* object) {
  // A spin box's field is part of the spin box's own interface.
  auto* field = qobject_cast<QLineEdit*>(object);
  if (field != nullptr && !makingQtField && field->objectName() != "qt_spinbox_lineedit") {
    return FieldInterface(field);
  }
  if (auto* label = dynamic_cast<LabelWidget*>(object)) return new AccessibleLabel(label);
  // A form is a window (a frame named by its title), not a plain pane.
  if (auto* form = dynamic_cast<FormWindow*>(object)) {
    return new QAccessibleWidget(form, QAccessible::Window);
  }
  auto* bar = qobject_cast<QTabBar*>(object);
  // Tab bars outside a notebook keep Qt's interface; AccessibleTab looks for a notebook as the
  // bar's parent to find its page.
  if (bar != nullptr && dynamic_cast<NotebookWidget*>(bar->parent()) != nullptr) {
    return new AccessibleTabRow(bar);
  }
  return nullptr;
}

}  // namespace

// Call this before accessibility is first queried: Qt keeps the interface it has made for an
// object, so a widget already asked about would not get one from this factory.
void InstallAccessibility() {
  // The static's initializer runs on the first call alone, so repeated calls do nothing.
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
}

}  // namespace vcl::qt
