// The window's controls as the system's accessibility interface reports them (name, description,
// role of each native window's client object), and a label's access key.
#include <gtest/gtest.h>

#include "vcl/win32/native.h"
// After windows.h, which it needs.
#include <oleacc.h>

#include <cstdio>
#include <memory>
#include <string>

#include "Unit1.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"
#include "vcl/win32/wide.h"

namespace {

using vcl::NativeHandle;

// A null BSTR is a valid empty string in COM, so null becomes empty text here.
std::string Narrow(const wchar_t* wide) {
  return wide != nullptr ? vcl::win32::Narrow(wide) : std::string();
}

// What assistive technology reads from a window's client object.
struct Reported {
  // Starts as a failure, so a result that was not filled in cannot pass for a successful read.
  HRESULT Found = E_FAIL;  // AccessibleObjectFromWindow's result
  std::string Name;
  std::string Description;
  long Role = 0;
};

// Asks for the client object of the window and copies out its name, description and role. A
// property the object does not supply keeps its default, so an empty Name can mean either no name
// or an empty one; Found tells whether there was an object at all.
Reported Read(HWND hwnd) {
  Reported reported;
  IAccessible* object = nullptr;
  reported.Found =
      AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                 reinterpret_cast<void**>(&object));
  if (FAILED(reported.Found) || object == nullptr) return reported;
  VARIANT self{};
  // CHILDID_SELF in a VT_I4 variant addresses the object itself, not one of its children.
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR text = nullptr;
  // The comparison is with S_OK because S_FALSE, which reports that there is no name, would pass a
  // SUCCEEDED test.
  if (object->get_accName(self, &text) == S_OK) reported.Name = Narrow(text);
  SysFreeString(text);
  // Cleared after the free: if the next call left the pointer alone, the second SysFreeString
  // would free the same string twice.
  text = nullptr;
  if (object->get_accDescription(self, &text) == S_OK) reported.Description = Narrow(text);
  SysFreeString(text);
  VARIANT role{};
  // A role may also come back as a string; it is then left at 0, and VariantClear releases the
  // string.
  if (object->get_accRole(self, &role) == S_OK && role.vt == VT_I4) reported.Role = role.lVal;
  VariantClear(&role);
  object->Release();
  return reported;
}

// Why the system's annotation service cannot name a window, as measured on a window of its own;
// empty when it can.
std::string AnnotationFault() {
  // The static initialiser runs the probe once per process, and later calls return the same text.
  // COM must already be initialised on the calling thread, since nothing here does it.
  static const std::string fault = [] {
    // Created with empty text, so the name "probe" can come from nowhere but the annotation.
    const HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
    IAccPropServices* props = nullptr;
    HRESULT result = CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IAccPropServices, reinterpret_cast<void**>(&props));
    std::string why;
    // Room for "0x", eight hex digits and the terminator, 11 bytes in all.
    char code[16];
    if (FAILED(result)) {
      snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
      why = std::string("CoCreateInstance(CLSID_AccPropServices) returned ") + code;
    } else {
      result = props->SetHwndPropStr(probe, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                     PROPID_ACC_NAME, L"probe");
      snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
      // Success from SetHwndPropStr is not taken as proof; the name must also read back through
      // the same path the tests use.
      const std::string name = Read(probe).Name;
      if (FAILED(result) || name != "probe") {
        why = std::string("IAccPropServices::SetHwndPropStr returned ") + code +
              ", get_accName then gave \"" + name + "\"";
      }
      props->Release();
    }
    DestroyWindow(probe);
    return why;
  }();
  return fault;
}

struct Row {
  const vcl::TControl* control;
  std::string name;
  long role;
};

void ExpectReported(const Row& row, bool roleToo) {
  SCOPED_TRACE(row.name);
  const HWND hwnd = NativeHandle(*row.control);
  ASSERT_NE(hwnd, nullptr);
  const Reported reported = Read(hwnd);
  ASSERT_EQ(reported.Found, S_OK);
  EXPECT_EQ(reported.Name, row.name);
  EXPECT_EQ(reported.Description, row.control->AccessibleDescription());
  if (roleToo) {
    EXPECT_EQ(reported.Role, row.role);
  }
}

Row LabelRow(const vcl::TLabel* label) {
  // The ampersand that marks the access key is not part of the reported name: "&Поле:" is expected
  // as "Поле:".
  return {label, vcl::StripAccessKeyMarkers(label->Caption()), ROLE_SYSTEM_STATICTEXT};
}

// The main window, shown: its controls get their windows as it first shows.
class WindowAccessibility : public ::testing::Test {
 protected:
  void SetUp() override { form_->Show(); }
  std::unique_ptr<TForm1> form_ = std::make_unique<TForm1>(nullptr);
};

// Labels and buttons: the text shown is the name, whatever else the system reports.
TEST_F(WindowAccessibility, LabelsAndButtonsAreNamedByTheirText) {
  TForm1& f = *form_;
  for (const vcl::TLabel* label : {f.Label1, f.Label2, f.Label3, f.Label4, f.Label5, f.Label6,
                                   f.Label7, f.Label8, f.Label14, f.Label15}) {
    ExpectReported(LabelRow(label), false);
  }
  ExpectReported({f.Button1, "Сохранить OpCode", ROLE_SYSTEM_PUSHBUTTON}, false);
  ExpectReported({f.Button2, "Рассчитать OpCode", ROLE_SYSTEM_PUSHBUTTON}, false);
}

TEST_F(WindowAccessibility, ButtonsArePushButtons) {
  const long role = Read(NativeHandle(*form_->Button1)).Role;
  if (role == ROLE_SYSTEM_CLIENT &&
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr) {
    GTEST_SKIP() << "Wine's oleacc reports a BUTTON window's client object as "
                    "ROLE_SYSTEM_CLIENT (get_accRole gave 10)";
  }
  EXPECT_EQ(role, ROLE_SYSTEM_PUSHBUTTON);
  EXPECT_EQ(Read(NativeHandle(*form_->Button2)).Role, ROLE_SYSTEM_PUSHBUTTON);
}

// Fields and memos: the names that their labels or the program give them, the descriptions, and
// the roles; labels as static text.
TEST_F(WindowAccessibility, FieldsAndMemosAreNamedAndLabelsAreStaticText) {
  if (const std::string fault = AnnotationFault(); !fault.empty()) {
    GTEST_SKIP() << "no annotation service: " << fault;
  }
  TForm1& f = *form_;
  const Row rows[] = {
      {f.Edit1, "Seem", ROLE_SYSTEM_TEXT},
      {f.Edit2, "Rec", ROLE_SYSTEM_TEXT},
      {f.Edit3, "Offset", ROLE_SYSTEM_TEXT},
      {f.Edit4, "Bit", ROLE_SYSTEM_TEXT},
      {f.Edit5, "Установить значение [1/0]", ROLE_SYSTEM_TEXT},
      {f.Edit6, "Имя функции", ROLE_SYSTEM_TEXT},
      {f.Edit7, "F2(D)", ROLE_SYSTEM_TEXT},
      {f.Memo1, "Запрос на запись", ROLE_SYSTEM_TEXT},
      {f.Memo2, "Запрос на чтение", ROLE_SYSTEM_TEXT},
      LabelRow(f.Label1),
      LabelRow(f.Label7),
      LabelRow(f.Label15),
  };
  for (const Row& row : rows) ExpectReported(row, true);
  EXPECT_NE(f.Edit1->AccessibleDescription(), "") << "a field says what it takes";
}

// A shown window with a label, the field it names and a button.
class LabelForm : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<vcl::TForm>(nullptr);
    form_->SetFixedClientSize(300, 100);
    label_ = new vcl::TLabel(form_.get());
    label_->SetParent(form_.get());
    label_->SetBounds(8, 8, 60, 16);
    label_->SetCaption("&Поле:");
    edit_ = new vcl::TEdit(form_.get());
    edit_->SetParent(form_.get());
    edit_->SetBounds(72, 8, 100, 21);
    button_ = new vcl::TButton(form_.get());
    button_->SetParent(form_.get());
    button_->SetBounds(8, 40, 100, 25);
    button_->SetCaption("OK");
    form_->Show();
  }

  // Alt+`key` as the message loop sees it, with the focus on the button before.
  HWND FocusAfterAlt(wchar_t key) {
    SetFocus(NativeHandle(*button_));
    MSG msg{};
    msg.hwnd = GetFocus();
    msg.message = WM_SYSCHAR;
    msg.wParam = key;
    msg.lParam = LPARAM{1} << 29;  // Alt is down
    vcl::NativePreTranslateMessage(msg);
    return GetFocus();
  }

  std::unique_ptr<vcl::TForm> form_;
  // The form is passed as owner to these controls, and the fixture does not delete them.
  vcl::TLabel* label_ = nullptr;
  vcl::TEdit* edit_ = nullptr;
  vcl::TButton* button_ = nullptr;
};

TEST_F(LabelForm, LabelNameIsTheTextShownAndFollowsTheCaption) {
  EXPECT_EQ(Read(NativeHandle(*label_)).Name, "Поле:");
  label_->SetCaption("Другое &поле:");
  EXPECT_EQ(Read(NativeHandle(*label_)).Name, "Другое поле:");
}

TEST_F(LabelForm, FieldNameFollowsItsLabelAndRecreatedMemoKeepsItsOwn) {
  if (const std::string fault = AnnotationFault(); !fault.empty()) {
    GTEST_SKIP() << "no annotation service: " << fault;
  }
  label_->SetFocusControl(edit_);
  label_->SetCaption("Другое &поле:");
  EXPECT_EQ(Read(NativeHandle(*edit_)).Name, "Другое поле");
  edit_->SetAccessibleName("Своё");
  EXPECT_EQ(Read(NativeHandle(*edit_)).Name, "Своё");

  auto* memo = new vcl::TMemo(form_.get());
  memo->SetParent(form_.get());
  memo->SetAccessibleName("Журнал");
  memo->SetAccessibleDescription("Только чтение");
  const HWND before = NativeHandle(*memo);
  memo->SetScrollBars(vcl::TScrollStyle::ssVertical);  // a new native window
  ASSERT_NE(NativeHandle(*memo), before);
  const Reported reported = Read(NativeHandle(*memo));
  EXPECT_EQ(reported.Name, "Журнал");
  EXPECT_EQ(reported.Description, "Только чтение");
}

// Alt with a Cyrillic letter as the system delivers it (WM_SYSCHAR) reaches the access key rule
// (tests/rules/access_keys_test.cpp), and the field's window takes the focus.
TEST_F(LabelForm, AccessKeyFocusesTheFocusControl) {
  const HWND edit = NativeHandle(*edit_);
  const HWND button = NativeHandle(*button_);
  EXPECT_EQ(FocusAfterAlt(L'п'), button) << "no focus control yet";
  label_->SetFocusControl(edit_);
  EXPECT_EQ(FocusAfterAlt(L'п'), edit);
  EXPECT_EQ(FocusAfterAlt(L'П'), edit) << "either case";
  EXPECT_EQ(FocusAfterAlt(L'x'), button);
  // A destroyed focus control's window is forgotten.
  delete edit_;
  edit_ = nullptr;
  EXPECT_EQ(FocusAfterAlt(L'п'), button);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Runs after InitGoogleTest has taken its own flags out of argv, and before the fixtures create
  // any form. A failure returns 1, so the run does not count as passed.
  if (!vcl::Application->Initialize(argc, argv)) return 1;
  return RUN_ALL_TESTS();
}
