// Creation: the public layer makes every native object, the container's before its children's
// and the children in their creation order (tab order first, then the order of placement); each
// is made with every property its public object holds, read from it with the latest values; and
// nothing reaches a native object before it exists.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "vcl/menus.h"
#include "vcl/testing/recording.h"

namespace vcl {
namespace {

using testing::Calls;
using testing::CallsWith;
using testing::ClearCalls;
using testing::Recorded;
using Lines = std::vector<std::string>;

// A form built the way the program builds its window, every property set before it shows and
// some set more than once: a label and a memo on the form, a group box holding a button, a
// notebook whose first page holds a label and two fields, and a menu.
struct BuiltForm {
  BuiltForm() {
    form->SetCaption("Старое");
    form->SetFixedClientSize(100, 50);
    form->SetPosition(233, 109);
    form->SetFixedClientSize(492, 352);
    form->SetBorderIcons({TBorderIcon::biSystemMenu, TBorderIcon::biMinimize});
    form->SetCaption("Zelvane");

    file->SetCaption("&Файл");
    save->SetCaption("Старое");
    save->SetEnabled(false);
    save->SetCaption("&Сохранить");
    separator->SetCaption("x");
    separator->SetCaption("-");
    file->Add(save);
    file->Add(separator);
    menu->Add(file);
    form->SetMenu(menu);

    title->SetParent(form.get());
    title->SetBounds(8, 4, 20, 13);
    title->SetCaption("&Заголовок");
    title->SetFont({.Name = "Tahoma", .Height = -13, .Color = clRed, .Bold = true});
    title->SetColor(0x00FFFFFF);
    title->SetAccessibleDescription("подсказка");

    memo->SetParent(form.get());
    memo->SetBounds(300, 8, 180, 100);
    memo->Lines().Add("old");
    memo->Lines().Clear();
    memo->Lines().Add("one");
    memo->Lines().Add("");
    memo->Lines().Add("three");
    memo->SetReadOnly(true);
    memo->SetWordWrap(false);
    memo->SetScrollBars(TScrollStyle::ssVertical);
    memo->SetBorderless(true);
    memo->SetArrowCursor(true);
    memo->SetColor(clMenuBar);
    memo->SetAccessibleName("Запрос");

    notebook->SetParent(form.get());
    notebook->SetBounds(0, 30, 290, 300);
    notebook->SetTabOrder(1);
    notebook->SetPages({"Один", "Два", "Три"});
    notebook->SetPageIndex(2);
    TTabPage* page = notebook->Page(0);
    fieldLabel->SetParent(page);
    fieldLabel->SetBounds(8, 8, 40, 13);
    fieldLabel->SetCaption("&Поле:");
    second->SetParent(page);
    second->SetTabOrder(1);
    second->SetBounds(60, 40, 80, 21);
    second->SetText("вторая");
    second->SetReadOnly(true);
    second->SetEnabled(false);
    first->SetParent(page);
    first->SetTabOrder(0);
    first->SetBounds(60, 8, 80, 21);
    first->SetText("first");
    first->SetText("ab");
    first->SetAccessibleDescription("Поле для первого");
    fieldLabel->SetFocusControl(first);

    box->SetParent(form.get());
    box->SetTabOrder(0);
    box->SetBounds(300, 120, 180, 60);
    box->SetCaption("Старая");
    box->SetCaption("Рамка");
    button->SetParent(box);
    button->SetBounds(8, 20, 100, 25);
    button->SetCaption("&Записать");
    button->SetEnabled(false);
  }

  // The calls recorded since the last ClearCalls that contain `part`, each object's id replaced
  // by its name here and every menu item's by "MenuItem".
  Lines Named(const std::string& part) const {
    std::map<std::string, std::string> names;
    const std::pair<const TControl*, const char*> controls[] = {{form.get(), "form"},
                                                                {title, "title"},
                                                                {memo, "memo"},
                                                                {notebook, "notebook"},
                                                                {notebook->Page(0), "page0"},
                                                                {notebook->Page(1), "page1"},
                                                                {notebook->Page(2), "page2"},
                                                                {fieldLabel, "fieldLabel"},
                                                                {first, "first"},
                                                                {second, "second"},
                                                                {box, "box"},
                                                                {button, "button"}};
    for (const auto& [control, name] : controls) names[Recorded(*control).Id()] = name;
    const std::regex id("[A-Za-z]+#[0-9]+");
    Lines named;
    for (const std::string& call : CallsWith(part)) {
      std::string line;
      auto at = call.cbegin();
      for (std::sregex_iterator it(call.begin(), call.end(), id), end; it != end; ++it) {
        line.append(at, call.cbegin() + it->position());
        const auto found = names.find(it->str());
        line += found != names.end()                 ? found->second
                : it->str().starts_with("MenuItem#") ? "MenuItem"
                                                     : it->str();
        at = call.cbegin() + it->position() + it->length();
      }
      named.push_back(line.append(at, call.cend()));
    }
    return named;
  }

  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TMainMenu* menu = new TMainMenu(form.get());
  TMenuItem* file = new TMenuItem(form.get());
  TMenuItem* save = new TMenuItem(form.get());
  TMenuItem* separator = new TMenuItem(form.get());
  TLabel* title = new TLabel(form.get());
  TMemo* memo = new TMemo(form.get());
  TTabbedNotebook* notebook = new TTabbedNotebook(form.get());
  TLabel* fieldLabel = new TLabel(form.get());
  TEdit* second = new TEdit(form.get());
  TEdit* first = new TEdit(form.get());
  TGroupBox* box = new TGroupBox(form.get());
  TButton* button = new TButton(form.get());
};

// The default font as every control here shows it: black on the platform's light grey.
#define FONT "MS Sans Serif,-11,00000000"

TEST(Creation, EveryNativeObjectIsMadeOnceInCreationOrderWithEveryProperty) {
  ClearCalls();
  BuiltForm f;
  // Before the form shows, no native control exists and nothing is pushed to one; the menu's
  // items are read as each goes into its menu.
  for (const std::string& call : Calls()) {
    EXPECT_TRUE(call.starts_with("MenuItem#") || call.starts_with("MainMenu.")) << call;
  }
  EXPECT_EQ(f.Named(".Add("), (Lines{"MenuItem.Add(MenuItem|caption=&Сохранить|false)",
                                     "MenuItem.Add(MenuItem|separator|true)",
                                     "MainMenu.Add(MenuItem|caption=&Файл|true)"}));

  ClearCalls();
  f.form->Show();
  EXPECT_EQ(
      f.Named(".Create("),
      (Lines{
          "form.Create(-|233,109,492,352|true|" FONT "|name=|description="
          "|position=233,109|client=492,352|caption=Zelvane|icons=110|menu=yes)",
          // The group box and the notebook by their tab order, each followed by its children.
          "box.Create(form|300,120,180,60|true|" FONT "|name=|description=|caption=Рамка)",
          "button.Create(box|8,20,100,25|false|" FONT "|name=|description=|caption=&Записать)",
          "notebook.Create(form|0,30,290,300|true|" FONT "|name=|description="
          "|tabs=Один,Два,Три|page=2)",
          "page0.Create(notebook|0,0,0,0|true|" FONT "|name=|description=)",
          "first.Create(page0|60,8,80,21|true|" FONT "|name=Поле|description=Поле для первого"
          "|text=ab|read-only=false)",
          "second.Create(page0|60,40,80,21|false|" FONT "|name=|description="
          "|text=вторая|read-only=true)",
          // A label has no tab order: after the fields, as wide as it was placed (its text
          // takes 30 pixels).
          "fieldLabel.Create(page0|8,8,40,13|true|" FONT "|name=Поле:|description="
          "|caption=&Поле:|wrap=false)",
          "page1.Create(notebook|0,0,0,0|true|" FONT "|name=|description=)",
          "page2.Create(notebook|0,0,0,0|true|" FONT "|name=|description=)",
          // Then the form's children without a tab order, in the order they were placed; the
          // title as wide as its text (9 characters of 6 pixels).
          "title.Create(form|8,4,54,13|true|Tahoma,-13,000000FF,bold|colour=00FFFFFF"
          "|name=Заголовок|description=подсказка|caption=&Заголовок|wrap=false)",
          "memo.Create(form|300,8,180,100|true|" FONT "|colour=FF00001E|name=Запрос|description="
          "|lines=one//three|read-only=true|wrap=false|scroll-bars=vertical|borderless=true"
          "|arrow=true)",
      }));
  // Made, nothing is pushed again: the form shows with its tab chain and the focus on its first
  // stop, and the page chosen is the one shown.
  for (const std::string& call : f.Named("")) {
    EXPECT_TRUE(call.find(".Create(") != std::string::npos ||
                call == "form.SetTabChain(button,notebook,first,second,memo)" ||
                call == "form.Show()" || call == "button.SetFocus()")
        << call;
  }
  EXPECT_TRUE(Recorded(*f.notebook->Page(2)).Shown());
  EXPECT_FALSE(Recorded(*f.notebook->Page(0)).Shown());
  EXPECT_EQ(Recorded(*f.first).Content, u"ab");
}

// What was never set is read as its default: a form that the platform places, with its own
// border icons and no menu; a memo that wraps, with a border, the text cursor and no scroll bars.
TEST(Creation, WhatWasNeverSetIsReadAsItsDefault) {
  TForm form(nullptr);
  auto* memo = new TMemo(&form);
  memo->SetParent(&form);
  const std::string formId = Recorded(form).Id();
  ClearCalls();
  form.Show();
  EXPECT_EQ(CallsWith(".Create("),
            (Lines{formId + ".Create(-|0,0,0,0|true|" FONT
                            "|name=|description=|client=0,0|caption=|menu=no)",
                   Recorded(*memo).Id() + ".Create(" + formId +
                       "|0,0,0,0|true|" FONT
                       "|name=|description=|lines=|read-only=false|wrap=true|scroll-bars=none"
                       "|borderless=false|arrow=false)"}));
}

// Once a container exists, a control placed into it is made at once with what it holds, and
// later changes are pushed; a container made after its children makes them too, and takes over
// one whose native object exists already.
TEST(Creation, AControlPlacedIntoAContainerThatExistsIsMadeAtOnce) {
  BuiltForm f;
  f.form->Show();
  auto* late = new TEdit(f.form.get());
  late->SetText("поздно");
  late->SetBounds(8, 300, 60, 21);
  auto* box = new TGroupBox(f.form.get());
  auto* inBox = new TButton(f.form.get());
  inBox->SetParent(box);
  inBox->SetCaption("Внутри");
  const std::string lateId = Recorded(*late).Id();
  const std::string boxId = Recorded(*box).Id();
  const std::string inBoxId = Recorded(*inBox).Id();
  const std::string formId = Recorded(*f.form).Id();

  ClearCalls();
  late->SetParent(f.form.get());
  late->SetText("позже");
  EXPECT_EQ(Calls(),
            (Lines{lateId + ".Create(" + formId +
                       "|8,300,60,21|true|" FONT "|name=|description=|text=поздно|read-only=false)",
                   lateId + ".SetText(позже)"}));

  ClearCalls();
  late->SetParent(box);
  box->SetParent(f.form.get());
  Lines made;
  for (const std::string& call : Calls()) {
    if (call.find(".Create(") != std::string::npos || call.find(".Adopt(") != std::string::npos) {
      made.push_back(call);
    }
  }
  EXPECT_EQ(made, (Lines{boxId + ".Adopt(" + lateId + ")",
                         boxId + ".Create(" + formId +
                             "|0,0,0,0|true|" FONT "|name=|description=|caption=)",
                         inBoxId + ".Create(" + boxId +
                             "|0,0,0,0|true|" FONT "|name=|description=|caption=Внутри)",
                         boxId + ".Adopt(" + lateId + ")"}));
  EXPECT_EQ(Recorded(*late).Parent(), &Recorded(*box));
}

// The program's SetText before the field exists changes its text and fires OnChange as after;
// making the field fires nothing and leaves the text as it was.
TEST(Creation, MakingAFieldFiresNoEvent) {
  TForm form(nullptr);
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  int changes = 0;
  edit->OnChange = [&changes](TObject*) { ++changes; };
  edit->SetText("1F");
  edit->SetText("1F");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(edit->Text(), "1F");
  form.Show();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Recorded(*edit).Content, u"1F");
  edit->SetText("20");
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(Recorded(*edit).Content, u"20");
}

#undef FONT

}  // namespace
}  // namespace vcl
