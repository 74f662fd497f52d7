#include "vcl/stdctrls.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <limits>

#include "vcl/qt/edit_filter.h"
#include "vcl/qt/label_widget.h"
#include "vcl/qt/peers.h"

namespace vcl {

using backend::ControlPeer;
using backend::Guarded;
using backend::ToQString;
using backend::ToStdString;

// ---- TLabel

TLabel::TLabel(TComponent* owner)
    : TControl(owner, std::make_unique<ControlPeer>(new backend::LabelWidget)) {}

void TLabel::SetCaption(const std::string& caption) {
  Peer().As<backend::LabelWidget>()->SetText(ToQString(caption));
}

std::string TLabel::Caption() const {
  return ToStdString(Peer().As<backend::LabelWidget>()->Text());
}

void TLabel::SetWordWrap(bool wrap) {
  Peer().As<backend::LabelWidget>()->SetWordWrap(wrap);
}

// ---- TEdit

namespace {

backend::EditFilter* FilterOf(const ControlPeer& peer) {
  return static_cast<backend::EditFilter*>(
      const_cast<QValidator*>(peer.As<QLineEdit>()->validator()));
}

}  // namespace

TEdit::TEdit(TComponent* owner) : TWinControl(owner, std::make_unique<ControlPeer>(new QLineEdit)) {
  auto* edit = Peer().As<QLineEdit>();
  // The filter alone limits the length: QLineEdit's own limit (32767 UTF-16 units by default)
  // would cut a paste before the filter sees all of it.
  edit->setMaxLength(std::numeric_limits<int>::max());
  auto* filter = new backend::EditFilter(edit);
  edit->setValidator(filter);
  QObject::connect(edit, &QLineEdit::textChanged, edit, [this, filter](const QString& text) {
    filter->SetAccepted(text);
    Guarded([&] {
      if (OnChange) OnChange(this);
    });
  });
}

void TEdit::SetText(const std::string& text) {
  Peer().As<QLineEdit>()->setText(ToQString(text));
}

std::string TEdit::Text() const {
  return ToStdString(Peer().As<QLineEdit>()->text());
}

void TEdit::SetMaxLength(int length) {
  FilterOf(Peer())->SetMaxLength(length);
}

void TEdit::SetAllowedChars(const std::string& chars) {
  FilterOf(Peer())->SetAllowedChars(ToQString(chars));
}

// ---- TMemo

namespace {

// Lines shown in a plain-text view, one block per line.
class MemoLines : public TStrings {
 public:
  explicit MemoLines(const ControlPeer& peer) : peer_(peer) {}

 protected:
  void Cleared() override { View()->clear(); }
  void Added(const std::string& line) override {
    QPlainTextEdit* view = View();
    if (Count() == 1) {
      view->setPlainText(ToQString(line));
      return;
    }
    QTextCursor cursor(view->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    cursor.insertText(ToQString(line));
  }

 private:
  QPlainTextEdit* View() const { return peer_.As<QPlainTextEdit>(); }
  const ControlPeer& peer_;
};

}  // namespace

TMemo::TMemo(TComponent* owner)
    : TWinControl(owner, std::make_unique<ControlPeer>(new QPlainTextEdit)),
      lines_(std::make_unique<MemoLines>(Peer())) {
  auto* view = Peer().As<QPlainTextEdit>();
  view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  view->setUndoRedoEnabled(false);
}

TMemo::~TMemo() = default;

TStrings& TMemo::Lines() {
  return *lines_;
}

void TMemo::SetReadOnly(bool readOnly) {
  auto* view = Peer().As<QPlainTextEdit>();
  view->setReadOnly(readOnly);
  if (readOnly) {
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  }
}

void TMemo::SetWordWrap(bool wrap) {
  Peer().As<QPlainTextEdit>()->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth
                                                    : QPlainTextEdit::NoWrap);
}

void TMemo::SetScrollBars(TScrollStyle style) {
  auto* view = Peer().As<QPlainTextEdit>();
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setVerticalScrollBarPolicy(style == TScrollStyle::ssVertical ? Qt::ScrollBarAlwaysOn
                                                                     : Qt::ScrollBarAlwaysOff);
}

void TMemo::SetBorderless(bool borderless) {
  Peer().As<QPlainTextEdit>()->setFrameShape(borderless ? QFrame::NoFrame : QFrame::StyledPanel);
}

void TMemo::SetArrowCursor(bool arrow) {
  QWidget* viewport = Peer().As<QPlainTextEdit>()->viewport();
  if (arrow) {
    viewport->setCursor(Qt::ArrowCursor);
  } else {
    viewport->unsetCursor();
  }
}

// ---- TGroupBox

TGroupBox::TGroupBox(TComponent* owner)
    : TWinControl(owner, std::make_unique<ControlPeer>(new QGroupBox)) {}

void TGroupBox::SetCaption(const std::string& caption) {
  Peer().As<QGroupBox>()->setTitle(ToQString(caption));
}

// ---- TButton

TButton::TButton(TComponent* owner)
    : TWinControl(owner, std::make_unique<ControlPeer>(new QPushButton)) {
  auto* button = Peer().As<QPushButton>();
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, button, [this] {
    Guarded([&] {
      if (OnClick) OnClick(this);
    });
  });
}

void TButton::SetCaption(const std::string& caption) {
  Peer().As<QPushButton>()->setText(ToQString(caption));
}

std::string TButton::Caption() const {
  return ToStdString(Peer().As<QPushButton>()->text());
}

}  // namespace vcl
