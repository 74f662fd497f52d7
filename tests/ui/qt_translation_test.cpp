// The Qt backend's own translation: a widget shows what its public object was told, whatever
// Qt itself would do. The rules that decide what that is (font inheritance, what SetText keeps)
// are the shared layer's and are tested in vcl_rules_tests on every platform; here only that
// the widgets carry their results out: each keeps the font it was pushed although Qt hands a
// parent's font on to its children by itself; the field shows the text it was pushed, with
// none of QLineEdit's own limit, and reports the change; and its own menu offers undo as the
// public layer says.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <string>

#include "vcl/forms.h"
#include "vcl/qt/native.h"
#include "vcl/stdctrls.h"

namespace uitest {
namespace {

vcl::TFont Font(int height, bool bold) {
  vcl::TFont font;
  font.Height = height;
  font.Bold = bold;
  return font;
}

// The pixel size and weight the native widget draws with, as a TFont's height and bold.
std::pair<int, bool> Shown(const vcl::TControl& control) {
  const QFont font = vcl::NativeWidget(control)->font();
  return {-font.pixelSize(), font.bold()};
}

std::pair<int, bool> Told(const vcl::TControl& control) {
  return {control.Font().Height, control.Font().Bold};
}

TEST(QtFonts, EachWidgetShowsTheFontItsControlHas) {
  vcl::TForm form(nullptr);
  auto* group = new vcl::TGroupBox(&form);
  auto* following = new vcl::TEdit(&form);
  auto* own = new vcl::TEdit(&form);
  group->SetParent(&form);
  following->SetParent(group);
  own->SetParent(group);
  own->SetFont(Font(-13, false));
  EXPECT_EQ(Shown(*following), std::make_pair(vcl::TFont{}.Height, false));

  // A child with a font of its own keeps it when Qt would hand it its parent's.
  form.SetFont(Font(-20, true));
  auto* late = new vcl::TEdit(&form);
  late->SetParent(group);
  for (const vcl::TControl* control :
       {static_cast<vcl::TControl*>(group), static_cast<vcl::TControl*>(following),
        static_cast<vcl::TControl*>(own), static_cast<vcl::TControl*>(late)}) {
    EXPECT_EQ(Shown(*control), Told(*control));
  }
}

TEST(QtEdit, TheFieldShowsTheTextItWasPushed) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"outside the Basic Multilingual Plane", "👍🏽a"},
      {"Cyrillic", "Ответ"},
      {"past QLineEdit's own limit of 32767 units", std::string(40000, '7')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vcl::TForm form(nullptr);
    auto* edit = new vcl::TEdit(&form);
    edit->SetParent(&form);
    int changes = 0;
    edit->OnChange = [&](vcl::TObject*) { ++changes; };
    edit->SetText(c.text);
    EXPECT_EQ(edit->Text(), c.text);
    EXPECT_EQ(static_cast<QLineEdit*>(vcl::NativeWidget(*edit))->text().toStdString(), c.text);
    EXPECT_EQ(changes, 1);
  }
}

// What the field's own menu, opened, shows of undo: Undo enabled, and a Redo item at all.
struct UndoItems {
  bool undo = false;
  bool redo = false;
};

UndoItems MenuUndoItems(QLineEdit& field) {
  UndoItems items;
  bool opened = false;
  // Runs in the menu's own event loop, once it is up.
  QTimer::singleShot(0, &field, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    opened = true;
    for (const QAction* action : menu->actions()) {
      const QString caption = action->text().section(QLatin1Char('\t'), 0, 0);
      if (caption == QLineEdit::tr("&Undo")) items.undo = action->isEnabled();
      if (caption == QLineEdit::tr("&Redo")) items.redo = true;
    }
    menu->close();
  });
  emit field.customContextMenuRequested(QPoint(2, 2));
  EXPECT_TRUE(opened);
  return items;
}

TEST(QtEdit, TheMenuOffersUndoWhenThePublicLayerHasIt) {
  const struct {
    const char* name;
    bool readOnly;
    bool setText;
    bool offered;
  } cases[] = {
      {"typed", false, false, true},
      {"after SetText", false, true, false},
      {"read-only", true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vcl::TForm form(nullptr);
    auto* edit = new vcl::TEdit(&form);
    edit->SetParent(&form);
    auto& field = *static_cast<QLineEdit*>(vcl::NativeWidget(*edit));
    QTest::keyClicks(&field, "12");
    ASSERT_EQ(edit->Text(), "12");
    if (c.setText) edit->SetText("34");
    edit->SetReadOnly(c.readOnly);
    EXPECT_EQ(field.isReadOnly(), c.readOnly);
    const UndoItems items = MenuUndoItems(field);
    EXPECT_EQ(items.undo, c.offered);
    EXPECT_FALSE(items.redo);
  }
}

}  // namespace
}  // namespace uitest
