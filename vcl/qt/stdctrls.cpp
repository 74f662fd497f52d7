// The standard controls on Qt widgets.
#include "vcl/qt/stdctrls.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolTip>
#include <QValidator>
#include <limits>
#include <memory>

#include "vcl/qt/accessible.h"

namespace vcl::qt {

namespace {

// Hands every change of the field's text to the public layer's rule before it is shown.
class RuleValidator : public QValidator {
 public:
  RuleValidator(QObject* parent, backend::EditCallbacks& callbacks)
      : QValidator(parent), callbacks_(callbacks) {}

  // The rule gets the whole proposed text and may refuse it or hand back a changed one, such as a
  // shortened paste, which is written to the in-out arguments and accepted. Caret positions need
  // no conversion, since QString and std::u16string both count UTF-16 units.
  State validate(QString& input, int& pos) const override {
    const auto kept = callbacks_.Changing(input.toStdU16String(), static_cast<std::size_t>(pos));
    if (!kept) return Invalid;
    input = QString::fromStdU16String(kept->Text);
    pos = static_cast<int>(kept->Caret);
    return Acceptable;
  }

 private:
  backend::EditCallbacks& callbacks_;
};

// Whether `action` is the item of QLineEdit's standard menu with this icon name and caption.
// Qt names the items after their icons only from 6.5 on; before, the caption tells them apart:
// the same translated text, the shortcut after a tab.
bool IsStandardAction(const QAction& action, const char* iconName, const QString& caption) {
  return action.objectName() == QLatin1String(iconName) ||
         action.text().section(QLatin1Char('\t'), 0, 0) == caption;
}

}  // namespace

// ---- Label

Label::Label(const TLabel& label) : Control(label, new LabelWidget), label_(label) {
  InstallAccessibility();
}

void Label::SetCaption(const std::string& caption) {
  // LabelWidget draws its text as it stands, so the markers have to go first: "&Name" is shown as
  // "Name".
  Native()->SetText(ToQString(StripAccessKeyMarkers(caption)));
}

void Label::WordWrapChanged() {
  Native()->SetWordWrap(label_.WordWrap());
}

// ---- Edit

Edit::Edit(const TEdit& publicEdit, backend::EditCallbacks callbacks)
    : Control(publicEdit, new QLineEdit), callbacks_(std::move(callbacks)) {
  QLineEdit* edit = Native();
  // The rule alone limits the length: QLineEdit's own limit (32767 UTF-16 units by default)
  // would cut a paste before the rule sees all of it.
  edit->setMaxLength(std::numeric_limits<int>::max());
  edit->setValidator(new RuleValidator(edit, callbacks_));
  QObject::connect(edit, &QLineEdit::textChanged, edit, [this] { callbacks_.Changed(); });
  // The field's own menu, with the public layer's undo in place of the widget's history, which
  // would undo step by step and redo.
  edit->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(edit, &QWidget::customContextMenuRequested, edit, [this](const QPoint& pos) {
    QLineEdit* field = Native();
    std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
    for (QAction* action : menu->actions()) {
      if (IsStandardAction(*action, "edit-redo", QLineEdit::tr("&Redo"))) {
        menu->removeAction(action);
      } else if (IsStandardAction(*action, "edit-undo", QLineEdit::tr("&Undo"))) {
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        action->setEnabled(callbacks_.CanUndo());
        QObject::connect(action, &QAction::triggered, field, [this] { callbacks_.Undo(); });
      }
    }
    menu->exec(field->mapToGlobal(pos));
  });
}

void Edit::SetText(const std::u16string& text) {
  Native()->setText(QString::fromStdU16String(text));
}

std::u16string Edit::Text() const {
  return Native()->text().toStdU16String();
}

void Edit::Select(std::size_t start, std::size_t end) {
  // setSelection wants a start and a length: 2 and 5 become 2 and 3. Equal ends give length 0,
  // which only places the caret.
  Native()->setSelection(static_cast<int>(start), static_cast<int>(end) - static_cast<int>(start));
}

void Edit::SetReadOnly(bool readOnly) {
  Native()->setReadOnly(readOnly);
}

// QLineEdit::insert passes the validator, as typing does.
void Edit::ReplaceSelection(const std::u16string& text) {
  Native()->insert(QString::fromStdU16String(text));
}

// A tooltip just below the field, as long as the platform keeps tooltips up; it does not take
// the focus. The bell is the desktop's own (on X11 the server's bell).
void Edit::ShowHint(const std::string& hint) {
  QLineEdit* field = Native();
  QApplication::beep();
  QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), ToQString(hint), field);
}

// ---- Memo

Memo::Memo(const TMemo& memo) : Control(memo, new QPlainTextEdit), memo_(memo) {
  QPlainTextEdit* view = Native();
  view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  view->setUndoRedoEnabled(false);
}

void Memo::ClearLines() {
  Native()->clear();
  // Reset together with the text: with a count left over, the next AddLine would start a new block
  // and leave an empty line at the top.
  lineCount_ = 0;
}

void Memo::AddLine(const std::string& line) {
  QPlainTextEdit* view = Native();
  // An empty document already holds one block, so the first line fills it and later ones open a
  // block of their own. Adding "a" and "b" gives two lines, not an empty one followed by two. The
  // count decides rather than the text, because a first line may itself be empty.
  if (lineCount_++ == 0) {
    view->setPlainText(ToQString(line));
    return;
  }
  QTextCursor cursor(view->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertBlock();
  cursor.insertText(ToQString(line));
}

void Memo::ColorChanged() {
  Control::ColorChanged();
  if (!memo_.Color()) return;
  // A scrolling view paints its text area in the base colour.
  QPalette palette = Native()->palette();
  palette.setColor(QPalette::Base, ToQColor(*memo_.Color()));
  Native()->setPalette(palette);
}

void Memo::SetReadOnly(bool readOnly) {
  QPlainTextEdit* view = Native();
  // setReadOnly sets the interaction flags itself, so the flags below must follow it; they keep
  // selecting by keyboard possible. Passing false brings back the editor's flags.
  view->setReadOnly(readOnly);
  if (readOnly) {
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  }
}

void Memo::SetWordWrap(bool wrap) {
  Native()->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void Memo::SetScrollBars(TScrollStyle style) {
  QPlainTextEdit* view = Native();
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Any style but ssVertical leaves the memo without bars. The vertical bar, when asked for, shows
  // even if the text fits.
  view->setVerticalScrollBarPolicy(style == TScrollStyle::ssVertical ? Qt::ScrollBarAlwaysOn
                                                                     : Qt::ScrollBarAlwaysOff);
}

void Memo::SetBorderless(bool borderless) {
  Native()->setFrameShape(borderless ? QFrame::NoFrame : QFrame::StyledPanel);
}

void Memo::CursorChanged() {
  QWidget* viewport = Native()->viewport();
  if (memo_.ArrowCursor()) {
    viewport->setCursor(Qt::ArrowCursor);
  } else {
    viewport->unsetCursor();
  }
}

// ---- GroupBox

GroupBox::GroupBox(const TGroupBox& box) : Control(box, new GroupBoxWidget) {}

// Shown as the Win32 box shows it: without its access key markers, none of its letters underlined.
void GroupBox::SetCaption(const std::string& caption) {
  Native()->setTitle(ToQString(StripAccessKeyMarkers(caption)));
}

// ---- Button

Button::Button(const TButton& control, backend::ButtonCallbacks callbacks)
    : Control(control, new QPushButton), callbacks_(std::move(callbacks)) {
  QPushButton* button = Native();
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, button, [this] { callbacks_.Clicked(); });
}

void Button::SetCaption(const std::string& caption) {
  Native()->setText(ToQString(caption));
}

}  // namespace vcl::qt
