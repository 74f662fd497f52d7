// The replay: a native object made late, or made again, receives every property its public
// object holds, each once and with its latest value, in the documented order, and nothing else.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/menus.h"
#include "vcl/testing/recording.h"

namespace vcl {
namespace {

using testing::Calls;
using testing::ClearCalls;
using testing::MakeNative;
using testing::Recorded;

// The calls recorded since the last ClearCalls, each without its object's "<kind>#<n>." prefix;
// a call to any object but `id` is kept whole, so that it shows as a mismatch.
std::vector<std::string> CallsOf(const std::string& id) {
  std::vector<std::string> calls;
  for (const std::string& call : Calls()) {
    calls.push_back(call.starts_with(id + ".") ? call.substr(id.size() + 1) : call);
  }
  return calls;
}

struct ReplayCase {
  const char* Name;
  // Builds the object on `form`, setting some properties more than once; returns its replay.
  std::function<std::function<void()>(TForm& form, std::string& id)> Build;
  std::vector<std::string> Expected;
};

// The font every control shows unless given one: the default, its colour made plain.
const std::string kDefaultFont = "SetFont(MS Sans Serif,-11,00000000)";

std::function<void()> ControlReplay(TControl& control, std::string& id) {
  id = Recorded(control).Id();
  return [&control] { MakeNative(control); };
}

const ReplayCase kCases[] = {
    {"Label",
     [](TForm& form, std::string& id) {
       auto* label = new TLabel(&form);
       label->SetParent(&form);
       label->SetCaption("&Первая");
       label->SetBounds(8, 4, 20, 13);
       label->SetBounds(8, 4, 30, 26);
       label->SetWordWrap(true);
       label->SetEnabled(false);
       label->SetFont({.Name = "Tahoma", .Height = -13, .Color = clRed, .Bold = true});
       label->SetColor(0x00FFFFFF);
       label->SetAccessibleDescription("подсказка");
       label->SetCaption("&Seem:");
       return ControlReplay(*label, id);
     },
     {"SetBounds(8,4,30,26)", "SetEnabled(false)", "SetFont(Tahoma,-13,000000FF,bold)",
      "SetColor(00FFFFFF)", "SetAccessibleName(Seem:)", "SetAccessibleDescription(подсказка)",
      "SetCaption(&Seem:)", "SetWordWrap(true)"}},
    {"EditWithTypedText",
     [](TForm& form, std::string& id) {
       auto* edit = new TEdit(&form);
       edit->SetParent(&form);
       edit->SetBounds(96, 8, 120, 21);
       edit->SetText("first");
       edit->SetText("ab");
       testing::PlaceCaret(*edit, 2);
       testing::Type(*edit, u"c");
       edit->SetAccessibleName("Поле");
       return ControlReplay(*edit, id);
     },
     {"SetBounds(96,8,120,21)", "SetEnabled(true)", kDefaultFont, "SetAccessibleName(Поле)",
      "SetAccessibleDescription()", "SetText(abc)", "SetReadOnly(false)"}},
    {"MemoWithEveryOption",
     [](TForm& form, std::string& id) {
       auto* memo = new TMemo(&form);
       memo->SetParent(&form);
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
       return ControlReplay(*memo, id);
     },
     {"SetBounds(0,0,0,0)", "SetEnabled(true)", kDefaultFont, "SetAccessibleName()",
      "SetAccessibleDescription()", "AddLine(one)", "AddLine()", "AddLine(three)",
      "SetReadOnly(true)", "SetWordWrap(false)", "SetScrollBars(vertical)", "SetBorderless(true)",
      "SetArrowCursor(true)"}},
    {"MemoWithItsDefaults",
     [](TForm& form, std::string& id) {
       auto* memo = new TMemo(&form);
       memo->SetParent(&form);
       return ControlReplay(*memo, id);
     },
     {"SetBounds(0,0,0,0)", "SetEnabled(true)", kDefaultFont, "SetAccessibleName()",
      "SetAccessibleDescription()", "SetReadOnly(false)", "SetWordWrap(true)",
      "SetScrollBars(none)", "SetBorderless(false)", "SetArrowCursor(false)"}},
    {"Button",
     [](TForm& form, std::string& id) {
       auto* button = new TButton(&form);
       button->SetParent(&form);
       button->SetCaption("Старая");
       button->SetCaption("&Записать");
       button->SetBounds(8, 110, 100, 25);
       return ControlReplay(*button, id);
     },
     {"SetBounds(8,110,100,25)", "SetEnabled(true)", kDefaultFont, "SetAccessibleName()",
      "SetAccessibleDescription()", "SetCaption(&Записать)"}},
    {"GroupBox",
     [](TForm& form, std::string& id) {
       auto* box = new TGroupBox(&form);
       box->SetParent(&form);
       box->SetCaption("Рамка");
       box->SetColor(0x00C0C0C0);
       return ControlReplay(*box, id);
     },
     {"SetBounds(0,0,0,0)", "SetEnabled(true)", kDefaultFont, "SetColor(00C0C0C0)",
      "SetAccessibleName()", "SetAccessibleDescription()", "SetCaption(Рамка)"}},
    {"NotebookOnItsThirdPage",
     [](TForm& form, std::string& id) {
       auto* notebook = new TTabbedNotebook(&form);
       notebook->SetParent(&form);
       notebook->SetBounds(0, 0, 300, 200);
       notebook->SetPages({"Один", "Два", "Три"});
       notebook->SetPageIndex(1);
       testing::ClickTab(*notebook, 2);
       return ControlReplay(*notebook, id);
     },
     {"SetBounds(0,0,300,200)", "SetEnabled(true)", kDefaultFont, "SetAccessibleName()",
      "SetAccessibleDescription()", "AddPage(Один,*)", "AddPage(Два,*)", "AddPage(Три,*)",
      "ShowPage(2)"}},
    {"Form",
     [](TForm& form, std::string& id) {
       auto* menu = new TMainMenu(&form);
       form.SetCaption("Старое");
       form.SetFixedClientSize(100, 50);
       form.SetPosition(233, 109);
       form.SetFixedClientSize(492, 352);
       form.SetBorderIcons({TBorderIcon::biSystemMenu, TBorderIcon::biMinimize});
       form.SetMenu(menu);
       form.SetCaption("Zelvane");
       return ControlReplay(form, id);
     },
     {"SetPosition(233,109)", "SetFixedClientSize(492,352)", "SetEnabled(true)", kDefaultFont,
      "SetAccessibleName()", "SetAccessibleDescription()", "SetCaption(Zelvane)",
      "SetBorderIcons(110)", "SetMenu()"}},
    {"FormNeverPlaced",
     [](TForm& form, std::string& id) { return ControlReplay(form, id); },
     {"SetEnabled(true)", kDefaultFont, "SetAccessibleName()", "SetAccessibleDescription()",
      "SetCaption()"}},
    {"MenuItem",
     [](TForm& form, std::string& id) {
       auto* item = new TMenuItem(&form);
       item->SetCaption("&Файл");
       item->SetEnabled(false);
       item->SetCaption("&Выход");
       id = "MenuItem#";
       return std::function<void()>([item] { MakeNative(*item); });
     },
     {"SetCaption(&Выход)", "SetEnabled(false)"}},
    {"MenuSeparator",
     [](TForm& form, std::string& id) {
       auto* item = new TMenuItem(&form);
       item->SetCaption("Пункт");
       item->SetCaption("-");
       id = "MenuItem#";
       return std::function<void()>([item] { MakeNative(*item); });
     },
     {"SetSeparator()", "SetEnabled(true)"}},
};

// A replay's calls, without a menu item's prefix, the notebook's page ids replaced by "*".
std::vector<std::string> Normalized(std::vector<std::string> calls, const std::string& id) {
  for (std::string& call : calls) {
    if (id == "MenuItem#" && call.starts_with(id)) call = call.substr(call.find('.') + 1);
    if (const auto page = call.find(",Page#"); page != std::string::npos) {
      call = call.substr(0, page) + ",*)";
    }
  }
  return calls;
}

TEST(Replay, ANativeObjectMadeLateOrAgainGetsEveryPropertyOnceWithItsLatestValue) {
  for (const ReplayCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    auto form = std::make_unique<TForm>(nullptr);
    std::string id;
    const std::function<void()> makeNative = c.Build(*form, id);
    // Made late: the first native object.
    ClearCalls();
    makeNative();
    EXPECT_EQ(Normalized(CallsOf(id), id), c.Expected);
    // Made again: the same pushes once more, no more and no fewer.
    ClearCalls();
    makeNative();
    EXPECT_EQ(Normalized(CallsOf(id), id), c.Expected);
  }
}

// Made again after a change, the native object gets the value changed along with all the rest.
TEST(Replay, ANativeObjectMadeAgainAfterAChangeGetsTheNewValue) {
  TForm form(nullptr);
  auto* memo = new TMemo(&form);
  memo->SetParent(&form);
  memo->Lines().Add("one");
  MakeNative(*memo);
  memo->SetWordWrap(false);
  memo->Lines().Add("two");
  ClearCalls();
  MakeNative(*memo);
  EXPECT_EQ(CallsOf(Recorded(*memo).Id()),
            (std::vector<std::string>{"SetBounds(0,0,0,0)", "SetEnabled(true)", kDefaultFont,
                                      "SetAccessibleName()", "SetAccessibleDescription()",
                                      "AddLine(one)", "AddLine(two)", "SetReadOnly(false)",
                                      "SetWordWrap(false)", "SetScrollBars(none)",
                                      "SetBorderless(false)", "SetArrowCursor(false)"}));
}

// The replay changes no public state: the edit's undo step and its event stay as they were.
TEST(Replay, TheReplayFiresNoEventAndKeepsTheUndoStep) {
  TForm form(nullptr);
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  int changes = 0;
  edit->OnChange = [&changes](TObject*) { ++changes; };
  testing::Type(*edit, u"ab");
  ASSERT_EQ(changes, 2);
  MakeNative(*edit);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(edit->Text(), "ab");
  EXPECT_TRUE(edit->CanUndo());
  edit->Undo();
  EXPECT_EQ(edit->Text(), "");
}

}  // namespace
}  // namespace vcl
