// The start-up reference: Zelvane's main window built directly with Qt Widgets and nothing else
// (no platform layer, no translation, no icon): the same widgets, places, texts and fonts.
// The start-up benchmark compares the program against it.
#include <QApplication>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QWidget>

#include "HelpText.h"

namespace {

// The size is set in pixels, so a height of 11 here matches the form's font height of -11 whatever
// the screen's dpi.
QFont Sans(int pixels, bool bold = false) {
  QFont font("Liberation Sans");
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// The label belongs to its parent, which deletes it. Top-left alignment is set because QLabel
// centres text vertically by default, which would shift captions inside rectangles taller than one
// line.
QLabel* AddLabel(QWidget* parent, const QRect& place, const QString& text, const QFont& font) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(place);
  label->setFont(font);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

// A maxLength of 0 means no limit of its own: the call is skipped, since passing 0 to Qt would
// leave a field that takes no characters.
QLineEdit* AddEdit(QWidget* parent, const QRect& place, int maxLength, bool hexOnly) {
  auto* edit = new QLineEdit(parent);
  edit->setGeometry(place);
  if (maxLength > 0) edit->setMaxLength(maxLength);
  if (hexOnly) {
    // The star lets the empty string match, so the field can be cleared. The edit is the
    // validator's parent and deletes it.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9A-Fa-f]*"), edit));
  }
  return edit;
}

// The vertical scroll bar is left to the caller, because the two memos differ: the read sheet
// never shows one, the write sheet always does.
QPlainTextEdit* AddMemo(QWidget* parent, const QRect& place) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setGeometry(place);
  memo->setReadOnly(true);
  memo->setUndoRedoEnabled(false);
  memo->setFrameShape(QFrame::NoFrame);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return memo;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setStyle("Fusion");
  QApplication::setFont(Sans(12));

  QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                              Qt::WindowMinimizeButtonHint);
  window.setWindowTitle("Zelvane by Ruspo");
  window.setFont(Sans(11));

  auto* bar = new QMenuBar(&window);
  QMenu* file = bar->addMenu("&Файл");
  file->addAction("&Сохранить OpCode...")->setEnabled(false);
  file->addSeparator();
  file->addAction("Вы&ход", &window, &QWidget::close);
  bar->addAction("&About...");
  const int barHeight = bar->sizeHint().height();
  bar->setGeometry(0, 0, 492, barHeight);

  auto* client = new QWidget(&window);
  client->setGeometry(0, barHeight, 492, 352);
  window.move(233, 109);
  window.setFixedSize(492, 352 + barHeight);

  auto* tabs = new QTabWidget(client);
  tabs->setGeometry(0, 0, 492, 352);
  auto* seem = new QWidget;
  auto* opCode = new QWidget;
  tabs->addTab(seem, "Seem");
  tabs->addTab(opCode, "OpCode");

  const QFont labelFont = Sans(13);
  const QFont boldFont = Sans(11, true);
  AddLabel(seem, {8, 16, 90, 16}, "Имя функции:", labelFont);
  AddEdit(seem, {8, 40, 241, 21}, 0, false);
  AddLabel(seem, {16, 72, 39, 16}, "Seem:", labelFont);
  AddEdit(seem, {64, 72, 49, 21}, 4, true);
  AddLabel(seem, {16, 104, 28, 16}, "Rec:", labelFont);
  AddEdit(seem, {64, 104, 49, 21}, 4, true);
  AddLabel(seem, {16, 136, 37, 16}, "Offset:", labelFont);
  AddEdit(seem, {64, 136, 49, 21}, 2, true);
  AddLabel(seem, {16, 168, 18, 16}, "Bit:", labelFont);
  AddEdit(seem, {64, 168, 49, 21}, 1, false);
  AddLabel(seem, {16, 208, 176, 16}, "Установить значение [1/0]:", labelFont);
  AddEdit(seem, {200, 208, 17, 21}, 1, false);
  auto* help = new QGroupBox("Помощь", seem);
  help->setGeometry(256, 8, 209, 305);
  AddLabel(help, {8, 15, 193, 247}, QString::fromStdString(HelpText()), window.font())
      ->setWordWrap(true);

  AddLabel(opCode, {0, 16, 182, 26}, "Для входа в меню opcode наберите  [menu] 7 1 5 9 0 2 *",
           Sans(12))
      ->setWordWrap(true);
  QPlainTextEdit* readSheet = AddMemo(opCode, {0, 64, 233, 129});
  readSheet->setFont(boldFont);
  readSheet->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  readSheet->viewport()->setCursor(Qt::ArrowCursor);
  auto* answer = new QGroupBox("Ответ телефона", opCode);
  answer->setGeometry(0, 200, 233, 73);
  AddLabel(answer, {8, 20, 26, 13}, "F1:0", boldFont);
  AddLabel(answer, {8, 44, 36, 13}, "F2(D):", boldFont);
  AddEdit(answer, {48, 40, 49, 21}, 2, true)->setEnabled(false);
  auto* calculate = new QPushButton("Рассчитать OpCode", opCode);
  calculate->setGeometry(0, 296, 201, 25);
  QPlainTextEdit* writeSheet = AddMemo(opCode, {272, 8, 201, 281});
  writeSheet->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* save = new QPushButton("Сохранить OpCode", opCode);
  save->setGeometry(272, 296, 201, 25);
  save->setEnabled(false);

  // Activated as the program activates its window: on a display without a window manager
  // nothing else would, and the window would never take the keyboard focus (and draw it). The
  // focus starts where the program's does, on the tab row (the tab widget's focus proxy): the
  // notebook is the window's first tab stop.
  window.show();
  window.activateWindow();
  tabs->setFocus();
  return QApplication::exec();
}
