// The window's layout, read from the native widgets: the fixed client
// area, where key controls sit, their texts and fonts, and that no label's text is cut off.
#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <algorithm>

#include "scenario.h"
#include "vcl/qt/label_widget.h"
#include "vcl/qt/native.h"

namespace uitest {
namespace {

using vcl::qt::LabelWidget;

class Layout : public FormTest {
 protected:
  QWidget* Window() { return vcl::NativeWidget(Form()); }
  QWidget* NotebookWidget() { return vcl::NativeWidget(Notebook()); }
};

QString TextOf(QWidget* widget) {
  if (auto* label = dynamic_cast<LabelWidget*>(widget)) return label->Text();
  if (auto* button = qobject_cast<QPushButton*>(widget)) return button->text();
  if (auto* group = qobject_cast<QGroupBox*>(widget)) return group->title();
  return {};
}

// The rectangle that the label's painted text covers, in the label's coordinates, with room
// around the label to see what would fall outside it. A label that wraps keeps its width, so
// that it wraps as it does in the window.
QRect InkRect(const LabelWidget& label) {
  // The label's own drawing code, laid out for its designed size, on a canvas larger than that
  // and without clipping: whatever lands outside the designed size would be cut off on screen.
  QImage image(label.size() + QSize(40, 40), QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setPen(Qt::black);
    label.DrawText(painter, label.size());
  }
  QRect ink;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != QColor(Qt::white).rgb()) ink |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

void CollectLabels(const vcl::TWinControl& parent, std::vector<const vcl::TControl*>& labels) {
  for (const vcl::TControl* child : parent.Controls()) {
    if (dynamic_cast<const vcl::TLabel*>(child) != nullptr) labels.push_back(child);
    if (auto* win = dynamic_cast<const vcl::TWinControl*>(child)) CollectLabels(*win, labels);
  }
}

TEST_F(Layout, WindowHasAFixedClientAreaBelowTheMenuBar) {
  QWidget* window = Window();
  const QMenuBar* bar = vcl::NativeMenuBar(*Form().MainMenu1);
  const int barHeight = bar->height();
  ASSERT_GT(barHeight, 0);

  EXPECT_EQ(window->windowTitle(), "Zelvane by Ruspo");
  EXPECT_EQ(bar->geometry(), QRect(0, 0, 492, barHeight));
  EXPECT_EQ(QRect(NotebookWidget()->mapTo(window, QPoint(0, 0)), NotebookWidget()->size()),
            QRect(0, barHeight, 492, 352));
  EXPECT_EQ(window->size(), QSize(492, 352 + barHeight));
  EXPECT_EQ(window->minimumSize(), window->size());
  EXPECT_EQ(window->maximumSize(), window->size());
  EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

TEST_F(Layout, KeyControlsSitInTheirPlaces) {
  struct Placement {
    const char* Name;
    const vcl::TControl* Control;
    QRect InNotebook;  // the page area starts at 4, 24 inside the notebook
    const char* Text;  // "" where the control has none
    int PixelSize;
    bool Bold;
  };
  TForm1& f = Form();
  const Placement placements[] = {
      {"Label6", f.Label6, {12, 40, 90, 16}, "Имя функции:", 13, false},
      {"Edit6", f.Edit6, {12, 64, 241, 21}, "", 11, false},
      {"Edit1", f.Edit1, {68, 96, 49, 21}, "", 11, false},
      {"Label5", f.Label5, {20, 232, 176, 16}, "Установить значение [1/0]:", 13, false},
      {"Edit5", f.Edit5, {204, 232, 17, 21}, "", 11, false},
      {"GroupBox1", f.GroupBox1, {260, 32, 209, 305}, "Помощь", 11, false},
      {"Label7", f.Label7, {268, 47, 193, 247}, nullptr, 11, false},
      {"Label8",
       f.Label8,
       {4, 40, 182, 26},
       "Для входа в меню opcode наберите  [menu] 7 1 5 9 0 2 *",
       12,
       false},
      {"Memo2", f.Memo2, {4, 88, 233, 129}, "", 11, true},
      {"GroupBox2", f.GroupBox2, {4, 224, 233, 73}, "Ответ телефона", 11, false},
      {"Label15", f.Label15, {12, 268, 36, 13}, "F2(D):", 11, true},
      {"Edit7", f.Edit7, {52, 264, 49, 21}, "", 11, false},
      {"Button2", f.Button2, {4, 320, 201, 25}, "Рассчитать OpCode", 11, false},
      {"Memo1", f.Memo1, {276, 32, 201, 281}, "", 11, false},
      {"Button1", f.Button1, {276, 320, 201, 25}, "Сохранить OpCode", 11, false},
  };
  for (const Placement& p : placements) {
    SCOPED_TRACE(p.Name);
    QWidget* widget = vcl::NativeWidget(*p.Control);
    EXPECT_EQ(QRect(widget->mapTo(NotebookWidget(), QPoint(0, 0)), widget->size()), p.InNotebook);
    if (p.Text != nullptr) {
      EXPECT_EQ(TextOf(widget), QString::fromUtf8(p.Text));
    }
    EXPECT_EQ(widget->font().pixelSize(), p.PixelSize);
    EXPECT_EQ(widget->font().bold(), p.Bold);
    EXPECT_EQ(QFontInfo(widget->font()).family(), "Liberation Sans");
  }

  const QTabBar* tabs = vcl::NativeTabBar(Notebook());
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(0), "Seem");
  EXPECT_EQ(tabs->tabText(1), "OpCode");
  QStringList menu;
  for (const QAction* action : vcl::NativeMenuBar(*f.MainMenu1)->actions()) {
    menu << action->text();
    if (const QMenu* sub = action->menu()) {
      for (const QAction* item : sub->actions()) {
        menu << (item->isSeparator() ? QStringLiteral("-") : "  " + item->text());
      }
    }
  }
  EXPECT_EQ(menu, (QStringList{"&Файл", "  &Сохранить OpCode...", "-", "  Вы&ход", "&About..."}));
}

TEST_F(Layout, NoLabelTextIsCutOff) {
  std::vector<const vcl::TControl*> labels;
  CollectLabels(Form(), labels);
  ASSERT_EQ(labels.size(), 10U);  // Label1 to Label8, Label14, Label15
  for (const vcl::TControl* control : labels) {
    const auto& label = *static_cast<const LabelWidget*>(vcl::NativeWidget(*control));
    SCOPED_TRACE(label.Text().toStdString());
    const QRect ink = InkRect(label);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(QRect(QPoint(0, 0), label.size()).contains(ink))
        << "text drawn over " << ink.left() << ".." << ink.right() << " x " << ink.top() << ".."
        << ink.bottom() << " in a label of " << label.width() << " x " << label.height();
  }
}

// The help text's runs of spaces push each of its nine pieces onto a line of its own; Label8
// wraps to two lines.
TEST_F(Layout, WrappedLabelsBreakBetweenTheirPieces) {
  const auto& help = *static_cast<LabelWidget*>(vcl::NativeWidget(*Form().Label7));
  const QString text = help.Text();
  EXPECT_EQ(text.toUcs4().size(), 778);

  const QStringList pieces{"Введите название функции,",
                           "Например, если необходимо",
                           "Seem: [0032]",
                           "Rec: [0001]",
                           "Offset: [43]",
                           "Bit: [0]",
                           "Этой  функцией",
                           "1-функция",
                           "0-функция"};
  // Where each line starts in the text: the lines are the text's words, in order.
  const QStringList lines = help.Lines();
  std::vector<qsizetype> lineStarts;
  qsizetype from = 0;
  for (const QString& line : lines) {
    const qsizetype at = text.indexOf(line, from);
    ASSERT_GE(at, from) << line.toStdString();
    lineStarts.push_back(at);
    from = at + line.size();
  }
  for (const QString& piece : pieces) {
    const qsizetype at = text.indexOf(piece);
    ASSERT_GE(at, 0);
    EXPECT_NE(std::find(lineStarts.begin(), lineStarts.end(), at), lineStarts.end())
        << "no line starts with " << piece.toStdString();
  }
  EXPECT_LE(lines.size() * help.fontMetrics().height(), help.height());

  const auto& label8 = *static_cast<LabelWidget*>(vcl::NativeWidget(*Form().Label8));
  EXPECT_EQ(label8.Lines(),
            (QStringList{"Для входа в меню opcode", "наберите  [menu] 7 1 5 9 0 2 *"}));
}

}  // namespace
}  // namespace uitest
