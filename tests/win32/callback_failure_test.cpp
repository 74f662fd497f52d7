// What a failure inside a procedure that the system calls does: it is shown once in the error
// box and the program goes on; a failed paint is not delivered again; a failure while that box
// is open opens no second box; a main form whose window cannot be created is told, and the run
// ends with a non-zero exit code.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "vcl/forms.h"
#include "vcl/sysutils.h"
#include "vcl/win32/native.h"

namespace {

// While it lives: every message box of the thread is answered with OK at once, its text kept;
// windows of the class `refused`, if given, cannot be created.
class BoxWatch {
 public:
  explicit BoxWatch(const wchar_t* refused = nullptr) : refused_(refused) {
    current_ = this;
    cbt_ = SetWindowsHookExW(WH_CBT, OnCbt, nullptr, GetCurrentThreadId());
    returns_ = SetWindowsHookExW(WH_CALLWNDPROCRET, OnReturn, nullptr, GetCurrentThreadId());
  }
  ~BoxWatch() {
    UnhookWindowsHookEx(cbt_);
    UnhookWindowsHookEx(returns_);
    current_ = nullptr;
  }
  BoxWatch(const BoxWatch&) = delete;
  BoxWatch& operator=(const BoxWatch&) = delete;

  const std::vector<std::wstring>& Boxes() const { return boxes_; }
  // Called as each box opens, before it is answered.
  void (*onBox)() = nullptr;

 private:
  static std::wstring ClassOf(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
  }

  static LRESULT CALLBACK OnCbt(int code, WPARAM wParam, LPARAM lParam) noexcept {
    const wchar_t* refused = current_->refused_;
    if (code == HCBT_CREATEWND && refused != nullptr &&
        ClassOf(reinterpret_cast<HWND>(wParam)) == refused) {
      return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  // A box has its text once its WM_INITDIALOG is handled; OK is posted to its own loop.
  static LRESULT CALLBACK OnReturn(int code, WPARAM wParam, LPARAM lParam) noexcept {
    const auto& call = *reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && call.message == WM_INITDIALOG && ClassOf(call.hwnd) == L"#32770") {
      wchar_t text[256] = {};
      GetDlgItemTextW(call.hwnd, 0xFFFF, text, 256);
      current_->boxes_.emplace_back(text);
      if (current_->onBox != nullptr) current_->onBox();
      PostMessageW(call.hwnd, WM_COMMAND, IDOK, 0);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  static inline BoxWatch* current_ = nullptr;
  HHOOK cbt_ = nullptr;
  HHOOK returns_ = nullptr;
  const wchar_t* refused_;
  std::vector<std::wstring> boxes_;
};

// Handles what is waiting in the thread's queue, paints included, bounded.
void HandlePending() {
  MSG msg{};
  for (int i = 0; i < 1000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE; ++i) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

constexpr UINT kFailingMessage = WM_APP + 1;

// A small top-level window of the backend's, in the screen's corner away from the centred box,
// whose WM_PAINT and kFailingMessage fail while failuresLeft lasts. `subclass`: a system class
// reached through the subclass procedure; else one of ours, through the container procedure.
class FailingWindow {
 public:
  explicit FailingWindow(bool subclass)
      : window_(vcl::MakeNativeProbeWindow(
            subclass, [this](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT& result) {
              return OnMessage(hwnd, message, result);
            })) {}

  HWND Handle() const { return window_->Handle(); }

  int paints = 0;
  int failures = 0;
  int failuresLeft = 4;

 private:
  bool OnMessage(HWND hwnd, UINT message, LRESULT& result) {
    if (message != WM_PAINT && message != kFailingMessage) return false;
    if (message == WM_PAINT) ++paints;
    if (failuresLeft > 0) {
      --failuresLeft;
      ++failures;
      throw vcl::Exception("Сбой обработчика");
    }
    if (message == WM_PAINT) {
      PAINTSTRUCT paint{};
      BeginPaint(hwnd, &paint);
      EndPaint(hwnd, &paint);
    }
    result = 0;
    return true;
  }

  std::unique_ptr<vcl::NativeProbeWindow> window_;
};

class FailingProcedure : public ::testing::TestWithParam<bool> {
 protected:
  FailingWindow window_{GetParam()};
};

TEST_P(FailingProcedure, FailedPaintIsShownOnceAndNotPaintedAgain) {
  ASSERT_NE(window_.Handle(), nullptr);
  BoxWatch watch;
  ShowWindow(window_.Handle(), SW_SHOWNOACTIVATE);
  UpdateWindow(window_.Handle());
  HandlePending();
  EXPECT_EQ(window_.paints, 1) << "a failed WM_PAINT came again";
  ASSERT_EQ(watch.Boxes().size(), 1u);
  EXPECT_EQ(watch.Boxes()[0], L"Сбой обработчика.");
  // The window goes on: a later paint is its own.
  window_.failuresLeft = 0;
  InvalidateRect(window_.Handle(), nullptr, FALSE);
  UpdateWindow(window_.Handle());
  EXPECT_EQ(window_.paints, 2);
}

FailingWindow* failingAgain = nullptr;

TEST_P(FailingProcedure, FailureWhileItsErrorBoxIsOpenOpensNoSecondBox) {
  ASSERT_NE(window_.Handle(), nullptr);
  BoxWatch watch;
  // The same message fails again inside each box, as a box's own loop would deliver it.
  failingAgain = &window_;
  watch.onBox = [] { SendMessageW(failingAgain->Handle(), kFailingMessage, 0, 0); };
  SendMessageW(window_.Handle(), kFailingMessage, 0, 0);
  HandlePending();
  EXPECT_EQ(window_.failures, 2);
  EXPECT_EQ(watch.Boxes().size(), 1u);
  // Once that box has closed, a new failure is shown again.
  watch.onBox = nullptr;
  SendMessageW(window_.Handle(), kFailingMessage, 0, 0);
  EXPECT_EQ(watch.Boxes().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Procedures, FailingProcedure, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "Subclass" : "Container";
                         });

TEST(StartUp, MainFormWhoseWindowCannotBeCreatedIsToldAndRunReturnsNonZero) {
  {
    BoxWatch watch(vcl::NativeFormClass());
    vcl::TForm* form = nullptr;
    vcl::Application->CreateForm(form);
    EXPECT_EQ(vcl::Application->Run(), 1);
    ASSERT_EQ(watch.Boxes().size(), 1u);
    EXPECT_FALSE(watch.Boxes()[0].empty());
    EXPECT_EQ(vcl::Application->MainForm(), nullptr);
  }
  // Run released the window system; the tests after this one need it again.
  int argc = 0;
  ASSERT_TRUE(vcl::Application->Initialize(argc, nullptr));
}

}  // namespace
