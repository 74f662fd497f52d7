// The window's layout, read from the native widgets: the fixed client
// area, where key controls sit, their texts and fonts, and that no label's text is cut off.
#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string_view>

#include "scenario.h"
#include "vcl/dialogs.h"
#include "vcl/geometry.h"
#include "vcl/qt/native.h"
#include "vcl/sysutils.h"

namespace uitest {
namespace {

class Layout : public FormTest {
 protected:
  QWidget* Window() { return vcl::NativeWidget(Form()); }
  QWidget* NotebookWidget() { return vcl::NativeWidget(Notebook()); }
};

QString TextOf(const vcl::TControl& control) {
  if (auto* label = dynamic_cast<const vcl::TLabel*>(&control)) return vcl::NativeLabelText(*label);
  QWidget* widget = vcl::NativeWidget(control);
  if (auto* button = qobject_cast<QPushButton*>(widget)) return button->text();
  if (auto* group = qobject_cast<QGroupBox*>(widget)) return group->title();
  return {};
}

// The rectangle that the label's painted text covers, in the label's coordinates, with room
// around the label to see what would fall outside it. A label that wraps keeps its width, so
// that it wraps as it does in the window.
QRect InkRect(const vcl::TLabel& control) {
  const QWidget& label = *vcl::NativeWidget(control);
  // The label's own drawing code, laid out for its designed size, on a canvas larger than that
  // and without clipping: whatever lands outside the designed size would be cut off on screen.
  QImage image(label.size() + QSize(40, 40), QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setPen(Qt::black);
    vcl::NativeDrawLabel(control, painter, label.size());
  }
  QRect ink;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != QColor(Qt::white).rgb()) ink |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

// What the box itself draws, its frame and caption without its children, on a transparent
// canvas: every pixel that is not transparent.
QImage BoxInk(QWidget& box) {
  QImage image(box.size(), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  box.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
  return image;
}

// The first pixel of `image` inside `area` that is not transparent, if any.
std::optional<QPoint> FirstInk(const QImage& image, const QRect& area) {
  const QRect inside = area & image.rect();
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      if (qAlpha(image.pixel(x, y)) != 0) return QPoint(x, y);
    }
  }
  return std::nullopt;
}

// Opens a box with `open`, and reads it once it is shown: its width, its caption and whether its
// OK button carries an icon. The box is then closed.
struct BoxLook {
  int Width = 0;
  QString Caption;
  bool OkHasIcon = true;
};

BoxLook ReadBox(const std::function<void()>& open) {
  BoxLook look;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(window);
      if (box == nullptr || !box->isVisible()) continue;
      poll.stop();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
      look.Width = box->width();
      look.Caption = box->windowTitle();
      const QAbstractButton* ok = box->button(QMessageBox::Ok);
      look.OkHasIcon = ok == nullptr || !ok->icon().isNull();
      box->done(0);
      return;
    }
  });
  poll.start();
  open();
  return look;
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
      EXPECT_EQ(TextOf(*p.Control), QString::fromUtf8(p.Text));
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
  for (const vcl::TControl* labelControl : labels) {
    const auto& control = static_cast<const vcl::TLabel&>(*labelControl);
    const QWidget& label = *vcl::NativeWidget(control);
    SCOPED_TRACE(vcl::NativeLabelText(control).toStdString());
    const QRect ink = InkRect(control);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(QRect(QPoint(0, 0), label.size()).contains(ink))
        << "text drawn over " << ink.left() << ".." << ink.right() << " x " << ink.top() << ".."
        << ink.bottom() << " in a label of " << label.width() << " x " << label.height();
  }
}

// The help text's runs of spaces push each of its nine pieces onto a line of its own; Label8
// wraps to two lines.
TEST_F(Layout, WrappedLabelsBreakBetweenTheirPieces) {
  const vcl::TLabel& label7 = *Form().Label7;
  const QWidget& help = *vcl::NativeWidget(label7);
  const QString text = vcl::NativeLabelText(label7);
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
  const QStringList lines = vcl::NativeLabelLines(label7);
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

  EXPECT_EQ(vcl::NativeLabelLines(*Form().Label8),
            (QStringList{"Для входа в меню opcode", "наберите  [menu] 7 1 5 9 0 2 *"}));
}

// The classic group box: the frame's top line runs through the middle of the caption, and the
// children, placed from the box's top left, lie clear of both.
TEST_F(Layout, GroupBoxChildrenLieClearOfTheFrameAndTheCaption) {
  TForm1& f = Form();
  const struct {
    const vcl::TControl* Box;
    std::vector<const vcl::TControl*> Children;
    int Page;
  } groups[] = {
      {f.GroupBox1, {f.Label7}, 0},
      {f.GroupBox2, {f.Label14, f.Label15, f.Edit7}, 1},
  };
  for (const auto& group : groups) {
    Drive().SwitchPage(Notebook(), group.Page);
    auto* box = qobject_cast<QGroupBox*>(vcl::NativeWidget(*group.Box));
    ASSERT_NE(box, nullptr);
    SCOPED_TRACE(box->title().toStdString());
    const QImage ink = BoxInk(*box);
    // The frame's top line, seen in the middle of the box, right of the caption.
    const std::optional<QPoint> frameTop =
        FirstInk(ink, QRect(box->width() / 2, 0, 1, box->height()));
    ASSERT_TRUE(frameTop.has_value());
    const std::optional<QPoint> caption = FirstInk(ink, QRect(0, 0, box->width(), frameTop->y()));
    EXPECT_TRUE(caption.has_value()) << "no caption above the frame's top line";

    for (const vcl::TControl* control : group.Children) {
      QWidget* child = vcl::NativeWidget(*control);
      const auto* label = dynamic_cast<const vcl::TLabel*>(control);
      const QRect area =
          label != nullptr ? InkRect(*label).translated(child->pos()) : child->geometry();
      SCOPED_TRACE(label != nullptr ? vcl::NativeLabelText(*label).left(20).toStdString()
                                    : "Edit7");
      EXPECT_GT(area.top(), frameTop->y());
      const std::optional<QPoint> overlap = FirstInk(ink, area);
      EXPECT_FALSE(overlap.has_value())
          << "the box draws at " << overlap->x() << "," << overlap->y() << " under the child";
    }
  }
}

bool Inked(const QImage& image, int x, int y) {
  return qAlpha(image.pixel(x, y)) != 0;
}

// The caption's text lies where vcl::PlaceGroupCaption puts it for the box's width and the
// caption's measured width, cut off where the top line resumes, and the line is left out
// between the rule's gap ends only; a caption too wide for the box leaves the top right corner
// whole.
TEST(QtGroupBox, CaptionLiesWhereTheSharedRulePlacesIt) {
  const struct {
    const char* name;
    const char* caption;
    int width;
  } cases[] = {
      {"fits", "Помощь", 209},
      {"wider than the box", "Ответ телефона Ответ телефона", 90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vcl::TForm form(nullptr);
    auto* group = new vcl::TGroupBox(&form);
    group->SetParent(&form);
    group->SetBounds(0, 0, c.width, 60);
    group->SetCaption(c.caption);
    auto& box = *static_cast<QGroupBox*>(vcl::NativeWidget(*group));
    const QFontMetrics metrics(box.font());
    const vcl::GroupCaption placed =
        vcl::PlaceGroupCaption(c.width, metrics.horizontalAdvance(QString::fromUtf8(c.caption)),
                               vcl::kGroupCaptionIndent, vcl::kGroupCaptionMargin);
    ASSERT_LT(placed.GapRight, c.width - 2);
    const QImage ink = BoxInk(box);
    ASSERT_EQ(ink.width(), c.width);

    // The top line: the first row inked in a column left of the caption.
    int top = 0;
    while (top < ink.height() / 2 && !Inked(ink, placed.GapLeft - 2, top)) ++top;
    ASSERT_LT(top, ink.height() / 2) << "no frame line found";
    int letters = 0;
    for (int y = 0; y < top; ++y) {
      for (int x = 0; x < c.width; ++x) {
        if (!Inked(ink, x, y)) continue;
        ++letters;
        EXPECT_TRUE(x >= placed.TextLeft && x < placed.TextRight)
            << "caption ink at " << x << "," << y << " outside " << placed.TextLeft << ".."
            << placed.TextRight;
      }
    }
    EXPECT_GT(letters, 20) << "no caption drawn above the frame's top line";
    EXPECT_TRUE(Inked(ink, placed.GapLeft - 1, top)) << "the line stops short of the gap";
    EXPECT_TRUE(Inked(ink, placed.GapRight, top)) << "the line does not resume after the gap";
    EXPECT_TRUE(Inked(ink, c.width - 3, top)) << "the top right corner is not whole";
    // The margins either side of the text, where neither the line nor a letter may be.
    for (int x = placed.GapLeft; x < placed.GapRight; ++x) {
      if (x == placed.TextLeft) x = placed.TextRight;
      if (x < placed.GapRight) {
        EXPECT_FALSE(Inked(ink, x, top)) << "the line crosses the gap at " << x;
      }
    }
  }
}

// The caption shows without its access key markers and with no letter underlined: the box
// draws exactly what the caption without markers draws.
TEST(QtGroupBox, CaptionShowsWithoutItsAccessKeyMarkers) {
  const struct {
    const char* caption;
    const char* shown;
  } cases[] = {
      {"&Помощь", "Помощь"},
      {"По&мощь", "Помощь"},
      {"Ответ && вопрос", "Ответ & вопрос"},
  };
  vcl::TForm form(nullptr);
  const auto box = [&form](const char* caption) -> QGroupBox& {
    auto* group = new vcl::TGroupBox(&form);
    group->SetParent(&form);
    group->SetBounds(0, 0, 200, 60);
    group->SetCaption(caption);
    return *static_cast<QGroupBox*>(vcl::NativeWidget(*group));
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    QGroupBox& marked = box(c.caption);
    EXPECT_EQ(marked.title(), QString::fromUtf8(c.shown));
    if (std::string_view(c.shown).find('&') == std::string_view::npos) {
      EXPECT_EQ(BoxInk(marked), BoxInk(box(c.shown)));
    }
  }
}

// A box is wide enough for its caption in a title bar, with room for the title bar's buttons,
// and its OK button is plain text.
TEST_F(Layout, MessageBoxesFitTheirCaptionAndHavePlainButtons) {
  const struct {
    const char* Caption;
    std::function<void()> Open;
  } boxes[] = {
      {"Недостаточно данных",
       [] {
         vcl::MessageBoxA(nullptr, "Введите значение бита", "Недостаточно данных", vcl::mbOkOnly);
       }},
      {"Неверные данные",
       [] {
         vcl::MessageBoxA(nullptr, "Номер бита должен быть от 0 до 7", "Неверные данные",
                          vcl::mbOkOnly);
       }},
      {"Zelvane",
       [] { vcl::Application->ShowException(vcl::Exception("'x' is not a valid integer value")); }},
  };
  const QFontMetrics metrics(QApplication::font());
  for (const auto& box : boxes) {
    SCOPED_TRACE(box.Caption);
    const BoxLook look = ReadBox(box.Open);
    ASSERT_EQ(look.Caption, QString::fromUtf8(box.Caption));
    EXPECT_GE(look.Width, metrics.horizontalAdvance(look.Caption) + 120);
    EXPECT_FALSE(look.OkHasIcon);
  }
}

// The window keeps its designed place where it fits, and a window that would reach past the
// screen's usable area is moved onto it, no further than it must.
TEST_F(Layout, WindowIsMovedOntoTheScreenOnlyWhereItDoesNotFit) {
  const QRect area = Window()->screen()->availableGeometry();
  ASSERT_TRUE(area.contains(QRect(233, 109, 500, 400)));
  EXPECT_EQ(Window()->frameGeometry().topLeft(), QPoint(233, 109));

  vcl::TForm form(nullptr);
  form.SetFixedClientSize(492, 352);
  form.SetPosition(area.right() - 100, area.top() + 40);
  form.Show();
  QWidget* window = vcl::NativeWidget(form);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  const QRect frame = window->frameGeometry();
  EXPECT_EQ(frame.right(), area.right());
  EXPECT_EQ(frame.top(), area.top() + 40);
  EXPECT_TRUE(area.contains(frame));
}

// The window under a dark desktop palette, set before the window is made.
class DarkPalette : public FormTest {
 protected:
  void SetUp() override {
    saved_ = QApplication::palette();
    QPalette dark;
    for (const auto role : {QPalette::Window, QPalette::Button, QPalette::Base}) {
      dark.setColor(role, QColor(0x35, 0x35, 0x35));
    }
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
      dark.setColor(role, QColor(0xee, 0xee, 0xee));
    }
    dark.setColor(QPalette::Light, QColor(0x4a, 0x4a, 0x4a));
    QApplication::setPalette(dark);
    FormTest::SetUp();
  }
  void TearDown() override {
    FormTest::TearDown();
    QApplication::setPalette(saved_);
  }

 private:
  QPalette saved_;
};

// Memo2's black text turns light on the dark memo; its red reminder stays red and readable.
TEST_F(DarkPalette, Memo2TextStaysReadableAndRedStaysRed) {
  QWidget* memo2 = vcl::NativeWidget(*Form().Memo2);
  const auto text = [memo2] { return memo2->palette().color(QPalette::Text); };
  const QColor base = memo2->palette().color(QPalette::Base);
  EXPECT_EQ(base, QColor(0x35, 0x35, 0x35));

  Drive().SwitchPage(Notebook(), 1);
  ASSERT_EQ(Drive().MemoLines(*Form().Memo2), IncompleteReadSheet());
  EXPECT_GE(vcl::ContrastRatio(vcl::FromNativeColor(text()), vcl::FromNativeColor(base)), 3.0);
  EXPECT_EQ(text().hslHue(), 0);
  EXPECT_GE(text().hslSaturation(), 200);

  Drive().SwitchPage(Notebook(), 0);
  TypeExampleEntries();
  Drive().SwitchPage(Notebook(), 1);
  ASSERT_EQ(Drive().MemoLines(*Form().Memo2), ExampleReadSheet());
  EXPECT_GE(vcl::ContrastRatio(vcl::FromNativeColor(text()), vcl::FromNativeColor(base)), 3.0);
}

}  // namespace
}  // namespace uitest
