/*
 * Gives tests the native handles and values behind public controls and menus by turning each
 * public object into its backend implementation and asking that. The probe window is the one thing
 * built here: the backend's window procedures find it by its handle and pass its messages to the
 * caller's handler.
 */
#include "vcl/win32/native.h"

#include <utility>

#include "vcl/backend/access.h"
#include "vcl/win32/win32.h"

namespace vcl {

namespace {

class ProbeWindow : public win32::Window, public NativeProbeWindow {
 public:
  ProbeWindow(bool subclass, NativeMessageHandler handler) : handler_(std::move(handler)) {
    const HWND hwnd =
        CreateWindowExW(0, subclass ? L"STATIC" : win32::kContainerClass, L"", WS_POPUP, 0, 0, 40,
                        40, nullptr, nullptr, win32::Instance(), nullptr);
    // Messages sent while CreateWindowExW runs miss the handler, because the window procedure
    // finds this object only once it is attached.
    if (hwnd != nullptr) Attach(hwnd, subclass);
  }
  // DestroyNative unregisters the window before destroying it, so the handler does not see
  // WM_DESTROY or WM_NCDESTROY from here.
  ~ProbeWindow() override { DestroyNative(); }
  ProbeWindow(const ProbeWindow&) = delete;
  ProbeWindow& operator=(const ProbeWindow&) = delete;

  HWND Handle() const override { return win32::Window::Handle(); }
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    return handler_(Handle(), message, wParam, lParam, result);
  }

 private:
  NativeMessageHandler handler_;
};

}  // namespace

HWND NativeHandle(const TControl& control) {
  const win32::Window* window = win32::WindowOf(backend::ImplOf(control));
  return window != nullptr ? window->Handle() : nullptr;
}

HWND NativeTabControl(const TTabbedNotebook& notebook) {
  return NativeHandle(notebook);
}

HMENU NativeMenuBar(const TMainMenu& menu) {
  return win32::BarOf(backend::ImplOf(menu));
}

UINT NativeMenuId(const TMenuItem& item) {
  return win32::IdOf(backend::ImplOf(item));
}

TColor NativeTextColor(const TControl& control) {
  const win32::Window* window = win32::WindowOf(backend::ImplOf(control));
  // clBlack also stands for a control with no native window object.
  return window != nullptr ? window->Font().Color : clBlack;
}

bool NativePreTranslateMessage(MSG& msg) {
  return win32::PreTranslateFormMessage(msg);
}

int NativeScale(int layoutPixels) {
  return win32::Scale(layoutPixels);
}

int NativeUnscale(int devicePixels) {
  return win32::Unscale(devicePixels);
}

// Passing 0 makes the next scaling read the screen's DPI again; fonts already cached keep their
// height.
void NativeSetDpiForTests(int dpi) {
  win32::SetDpiForTests(dpi);
}

const wchar_t* NativeFormClass() {
  return win32::kFormClass;
}

std::unique_ptr<NativeProbeWindow> MakeNativeProbeWindow(bool subclass,
                                                         NativeMessageHandler handler) {
  return std::make_unique<ProbeWindow>(subclass, std::move(handler));
}

}  // namespace vcl
