// The Win32 platform: text conversion, pixels, colours and fonts, the window classes, the base of
// every native control, the message loop and the standard boxes' entry points.
#include <exception>
#include <map>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

#include "vcl/forms.h"
#include "vcl/win32/win32.h"

namespace vcl::win32 {

namespace {

struct Resources {
  bool registered = false;
  HHOOK filter = nullptr;
  int dpi = 0;
  std::map<TColor, HBRUSH> brushes;
  std::map<std::tuple<std::string, int, bool>, HFONT> fonts;
  HDC measuring = nullptr;
};

Resources& Shared() {
  static Resources resources;
  return resources;
}

// The object behind each native window of ours: a program of one form has a few dozen, and a
// search through them costs less than one window property under Wine, where each lookup is a
// round trip to its server.
std::vector<std::pair<HWND, Window*>>& Windows() {
  static std::vector<std::pair<HWND, Window*>> windows;
  return windows;
}

int Dpi() {
  Resources& shared = Shared();
  if (shared.dpi == 0) {
    const HDC screen = GetDC(nullptr);
    shared.dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    if (shared.dpi <= 0) shared.dpi = 96;
  }
  return shared.dpi;
}

// The program's icon at the size the system asks for, from the resource "MAINICON" if present.
HICON ProgramIcon(int sizeMetric) {
  const int size = GetSystemMetrics(sizeMetric);
  return static_cast<HICON>(
      LoadImageW(Instance(), L"MAINICON", IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

// Messages of a form in a box's or dialog's own modal loop get the form's keyboard navigation too,
// so that the main window stays usable with the keyboard while an ownerless box is open.
LRESULT CALLBACK MessageFilter(int code, WPARAM wParam, LPARAM lParam) noexcept {
  const bool handled = Guarded(false, [&] {
    return code == MSGF_DIALOGBOX && lParam != 0 &&
           PreTranslateFormMessage(*reinterpret_cast<MSG*>(lParam));
  });
  return handled ? 1 : CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

// ---- Pixels

void SetDpiForTests(int dpi) {
  Shared().dpi = dpi;
}

int Scale(int layoutPixels) {
  return MulDiv(layoutPixels, Dpi(), 96);
}

int Unscale(int devicePixels) {
  return MulDiv(devicePixels, 96, Dpi());
}

int UnscaleUp(int devicePixels) {
  return (devicePixels * 96 + Dpi() - 1) / Dpi();
}

// ---- Colours and fonts

COLORREF ColorRef(TColor color) {
  if ((color & 0xFF000000u) == 0xFF000000u) {
    return GetSysColor(static_cast<int>(color & 0xFFu));
  }
  return static_cast<COLORREF>(color & 0x00FFFFFFu);
}

HBRUSH BrushOf(TColor color) {
  if ((color & 0xFF000000u) == 0xFF000000u) {
    return GetSysColorBrush(static_cast<int>(color & 0xFFu));
  }
  Resources& shared = Shared();
  auto found = shared.brushes.find(color);
  if (found == shared.brushes.end()) {
    found = shared.brushes.emplace(color, CreateSolidBrush(ColorRef(color))).first;
  }
  return found->second;
}

HDC MeasuringDC() {
  Resources& shared = Shared();
  if (shared.measuring == nullptr) shared.measuring = CreateCompatibleDC(nullptr);
  return shared.measuring;
}

HFONT FontOf(const TFont& font) {
  Resources& shared = Shared();
  const auto key = std::make_tuple(font.Name, font.Height, font.Bold);
  if (const auto found = shared.fonts.find(key); found != shared.fonts.end()) return found->second;
  LOGFONTW spec{};
  spec.lfHeight = Scale(font.Height);
  spec.lfWeight = font.Bold ? FW_BOLD : FW_NORMAL;
  // The texts are Russian: asking for the Cyrillic character set lets the font mapper take a
  // Cyrillic-capable face where the named one has none.
  spec.lfCharSet = RUSSIAN_CHARSET;
  spec.lfOutPrecision = OUT_DEFAULT_PRECIS;
  spec.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  spec.lfQuality = DEFAULT_QUALITY;
  spec.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
  // "MS Sans Serif" is a bitmap face, which the system snaps to its few sizes or replaces at
  // another DPI; the TrueType face of the same metrics scales.
  std::wstring face = Widen(font.Name).substr(0, LF_FACESIZE - 1);
  if (face == L"MS Sans Serif") face = L"Microsoft Sans Serif";
  face.copy(spec.lfFaceName, face.size());
  HFONT handle = CreateFontIndirectW(&spec);
  if (handle == nullptr) handle = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  shared.fonts.emplace(key, handle);
  return handle;
}

// ---- Window classes

HINSTANCE Instance() {
  return GetModuleHandleW(nullptr);
}

FARPROC SystemProc(const wchar_t* library, const char* name) {
  HMODULE module = GetModuleHandleW(library);
  if (module == nullptr) module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  // Windows 7 without its search update knows no LOAD_LIBRARY_SEARCH_SYSTEM32.
  if (module == nullptr && GetLastError() == ERROR_INVALID_PARAMETER) {
    wchar_t path[MAX_PATH];
    const UINT length = GetSystemDirectoryW(path, MAX_PATH);
    if (length > 0 && length < MAX_PATH) {
      module = LoadLibraryW((std::wstring(path, length) + L"\\" + library).c_str());
    }
  }
  return module != nullptr ? GetProcAddress(module, name) : nullptr;
}

namespace {

// A failure stops the enumeration (FALSE), so that it is shown once.
BOOL CALLBACK AnnotateOne(HWND hwnd, LPARAM /*data*/) noexcept {
  return Guarded(FALSE, [&] {
    if (const Window* window = WindowOf(hwnd)) window->Reannotate();
    return TRUE;
  });
}

BOOL CALLBACK AnnotateTree(HWND top, LPARAM data) noexcept {
  return Guarded(FALSE, [&] {
    if (AnnotateOne(top, data) == FALSE) return FALSE;
    EnumChildWindows(top, AnnotateOne, data);
    return TRUE;
  });
}

// The accessibility service (COM and its annotations) starts when assistive technology first
// asks a window for its accessible object, not at start-up, where it would cost the first frame
// its time; then every window of the program gets the annotations it keeps.
void StartAccessibilityOnRequest(UINT message) {
  if (message != WM_GETOBJECT || AccessibilityStarted()) return;
  StartAccessibility();
  EnumThreadWindows(GetCurrentThreadId(), AnnotateTree, 0);
}

// A message to one of our windows handled through the guard: `handle` gives its result, or
// nullopt to pass it on to the system's procedure; a failed message has the result `failed`. A
// failed WM_PAINT leaves the window valid first: otherwise the system would paint it, and fail,
// again at once, also inside the error box's own loop.
template <class Handle>
std::optional<LRESULT> HandleGuarded(HWND hwnd, UINT message, std::optional<LRESULT> failed,
                                     Handle&& handle) noexcept {
  return Guarded<std::optional<LRESULT>>(failed, handle, [&] {
    if (message == WM_PAINT) ValidateRect(hwnd, nullptr);
  });
}

}  // namespace

LRESULT CALLBACK ContainerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  const std::optional<LRESULT> handled =
      HandleGuarded(hwnd, message, std::nullopt, [&]() -> std::optional<LRESULT> {
        StartAccessibilityOnRequest(message);
        LRESULT result = 0;
        if (RouteFromChild(message, wParam, lParam, result)) return result;
        if (Window* self = WindowOf(hwnd)) {
          if (message == WM_NCDESTROY) {
            self->Forget();
          } else if (self->OnMessage(message, wParam, lParam, result)) {
            return result;
          }
        }
        return std::nullopt;
      });
  if (handled) return *handled;
  // Only a form closes (it handles WM_CLOSE itself). A multi-line edit field posts WM_CLOSE to
  // its parent on Escape, which would otherwise destroy the page it sits on.
  if (message == WM_CLOSE) return 0;
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// In front of the class's own procedure of a system control (Edit, Button, Static, the tab
// control): the same messages reach OnMessage as through the common controls' subclassing, which
// under Wine costs two window-property lookups, each a round trip to its server, per message.
LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  Window* self = WindowOf(hwnd);
  // Not ours any longer (never expected): the class's own procedure.
  if (self == nullptr || self->system_ == nullptr) {
    const auto system = reinterpret_cast<WNDPROC>(GetClassLongPtrW(hwnd, GCLP_WNDPROC));
    return CallWindowProcW(system, hwnd, message, wParam, lParam);
  }
  const WNDPROC system = self->system_;
  if (message == WM_NCDESTROY) {
    // The control's own procedure still gets WM_NCDESTROY, whatever happened.
    Guarded(0, [&] {
      self->Forget();
      return 0;
    });
    return CallWindowProcW(system, hwnd, message, wParam, lParam);
  }
  const std::optional<LRESULT> handled =
      HandleGuarded(hwnd, message, LRESULT{0}, [&]() -> std::optional<LRESULT> {
        StartAccessibilityOnRequest(message);
        LRESULT result = 0;
        if (self->OnMessage(message, wParam, lParam, result)) return result;
        return std::nullopt;
      });
  return handled ? *handled : CallWindowProcW(system, hwnd, message, wParam, lParam);
}

bool EnsureWindowSystem() {
  Resources& shared = Shared();
  if (shared.registered) return true;
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_STANDARD_CLASSES | ICC_TAB_CLASSES;
  InitCommonControlsEx(&controls);

  WNDCLASSEXW form{};
  form.cbSize = sizeof form;
  form.lpfnWndProc = ContainerProc;
  form.hInstance = Instance();
  form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  form.hIcon = ProgramIcon(SM_CXICON);
  form.hIconSm = ProgramIcon(SM_CXSMICON);
  form.lpszClassName = kFormClass;
  WNDCLASSEXW container = form;
  container.hIcon = nullptr;
  container.hIconSm = nullptr;
  container.lpszClassName = kContainerClass;
  if (RegisterClassExW(&form) == 0 || RegisterClassExW(&container) == 0) return false;
  shared.registered = true;
  return true;
}

void ReleaseWindowSystem() {
  Resources& shared = Shared();
  if (shared.measuring != nullptr) DeleteDC(shared.measuring);
  shared.measuring = nullptr;
  for (const auto& [key, font] : shared.fonts) DeleteObject(font);
  shared.fonts.clear();
  for (const auto& [color, brush] : shared.brushes) DeleteObject(brush);
  shared.brushes.clear();
  if (shared.filter != nullptr) UnhookWindowsHookEx(shared.filter);
  shared.filter = nullptr;
}

void ReportCurrentException() noexcept {
  static bool reporting = false;
  if (reporting) return;
  reporting = true;
  try {
    const std::exception_ptr error = std::current_exception();
    if (error && Application != nullptr) {
      Application->Dispatch([error] { std::rethrow_exception(error); });
    }
  } catch (...) {
    // Nothing more can be done inside a window procedure.
  }
  reporting = false;
}

// ---- Window

Window* WindowOf(HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  for (const auto& [handle, window] : Windows()) {
    if (handle == hwnd) return window;
  }
  return nullptr;
}

Window* WindowOf(const backend::ControlImpl& impl) {
  return dynamic_cast<Window*>(const_cast<backend::ControlImpl*>(&impl));
}

TColor Window::Background() const {
  return control_ != nullptr ? control_->ShownBackground() : clBtnFace;
}

TFont Window::Font() const {
  return control_ != nullptr ? control_->ShownFont() : TFont{};
}

AccessibleAnnotation Window::Annotation() const {
  if (control_ == nullptr) return {L"", L"", Role()};
  return {Widen(control_->AccessibleName()), Widen(control_->AccessibleDescription()), Role()};
}

LRESULT Window::EraseBackground(HDC dc) const {
  RECT client{};
  GetClientRect(hwnd_, &client);
  FillRect(dc, &client, BrushOf(Background()));
  return 1;
}

void Window::Define(const wchar_t* className, DWORD style, DWORD exStyle, bool subclass) {
  className_ = className;
  style_ = style;
  exStyle_ = exStyle;
  subclass_ = subclass;
}

RECT DevicePlace(const backend::TRect& bounds) {
  return {Scale(bounds.Left), Scale(bounds.Top), Scale(bounds.Left) + Scale(bounds.Width),
          Scale(bounds.Top) + Scale(bounds.Height)};
}

void Window::CreateIn(const Window* container) {
  if (container == nullptr || container->hwnd_ == nullptr || control_ == nullptr) return;
  static WORD nextId = 100;
  const WORD id = nextId;
  nextId = static_cast<WORD>(nextId >= 0x7FFF ? 100 : nextId + 1);
  DWORD style = WS_CHILD | style_ | CreationStyle();
  if (container->Shows(*this)) style |= WS_VISIBLE;
  if (!control_->Enabled()) style |= WS_DISABLED;
  const RECT place = container->PlaceOf(*this).value_or(DevicePlace(control_->ShownBounds()));
  const HWND hwnd = CreateWindowExW(
      exStyle_ | CreationExStyle(), className_, CreationText().c_str(), style, place.left,
      place.top, place.right - place.left, place.bottom - place.top, container->hwnd_,
      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), Instance(), nullptr);
  if (hwnd == nullptr) throw std::runtime_error("CreateWindowExW failed");
  Attach(hwnd, subclass_);
  SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(Font())), FALSE);
  Annotate(hwnd, Annotation());
  Created();
}

void Window::Recreate() {
  const HWND old = hwnd_;
  if (old == nullptr) return;
  const Window* container = WindowOf(GetParent(old));
  const HWND previous = GetWindow(old, GW_HWNDPREV);
  const bool focused = GetFocus() == old;
  DestroyNative();
  CreateIn(container);
  if (hwnd_ == nullptr) return;
  SetWindowPos(hwnd_, previous != nullptr ? previous : HWND_TOP, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (focused) ::SetFocus(hwnd_);
}

void Window::Attach(HWND hwnd, bool subclass) {
  hwnd_ = hwnd;
  Windows().emplace_back(hwnd, this);
  if (subclass) {
    system_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ControlProc)));
  }
}

void Window::Unsubclass() {
  if (system_ != nullptr && hwnd_ != nullptr) {
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(system_));
  }
  system_ = nullptr;
}

LRESULT Window::CallSystem(UINT message, WPARAM wParam, LPARAM lParam) const {
  return system_ != nullptr ? CallWindowProcW(system_, hwnd_, message, wParam, lParam)
                            : DefWindowProcW(hwnd_, message, wParam, lParam);
}

void Window::DestroyNative() {
  if (hwnd_ == nullptr) return;
  const HWND hwnd = hwnd_;
  Unsubclass();
  Forget();
  DestroyWindow(hwnd);
}

void Window::Forget() {
  if (hwnd_ != nullptr) {
    ClearAnnotation(hwnd_);
    std::erase_if(Windows(), [this](const auto& entry) { return entry.first == hwnd_; });
  }
  hwnd_ = nullptr;
  system_ = nullptr;
}

void Window::ApplyBounds(const backend::TRect& bounds) {
  const RECT place = DevicePlace(bounds);
  MoveWindow(hwnd_, place.left, place.top, place.right - place.left, place.bottom - place.top,
             TRUE);
}

void Window::ApplyEnabled(bool enabled) {
  EnableWindow(hwnd_, enabled ? TRUE : FALSE);
}

void Window::ApplyFont(const TFont& font) {
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(font)), TRUE);
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void Window::ApplyText(const std::wstring& text) {
  SetWindowTextW(hwnd_, text.c_str());
}

void Window::TakeChild(backend::ControlImpl& child) {
  Window* native = WindowOf(child);
  if (native == nullptr || native->hwnd_ == nullptr) return;
  if (hwnd_ == nullptr) {
    ShowWindow(native->hwnd_, SW_HIDE);
    return;
  }
  SetParent(native->hwnd_, hwnd_);
  ShowWindow(native->hwnd_, Shows(*native) ? SW_SHOWNA : SW_HIDE);
}

bool RouteFromChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_COMMAND:
      if (lParam != 0) {
        Window* child = WindowOf(reinterpret_cast<HWND>(lParam));
        if (child == nullptr) return false;
        child->Command(HIWORD(wParam));
      } else if (HIWORD(wParam) == 0) {
        RunMenuCommand(LOWORD(wParam));
      } else {
        return false;
      }
      result = 0;
      return true;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      Window* child = header != nullptr ? WindowOf(header->hwndFrom) : nullptr;
      if (child == nullptr) return false;
      result = child->Notify(*header);
      return true;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      Window* child = WindowOf(reinterpret_cast<HWND>(lParam));
      if (child == nullptr) return false;
      const HBRUSH brush = child->ControlColor(reinterpret_cast<HDC>(wParam));
      if (brush == nullptr) return false;
      result = reinterpret_cast<LRESULT>(brush);
      return true;
    }
    default:
      return false;
  }
}

// ---- The platform

namespace {

class Platform : public backend::PlatformImpl {
 public:
  bool Initialize(int& /*argc*/, char** /*argv*/) override {
    if (!EnsureWindowSystem()) {
      MessageBoxW(nullptr, L"Не удалось создать окно программы.", L"Zelvane", MB_ICONERROR | MB_OK);
      return false;
    }
    Resources& shared = Shared();
    if (shared.filter == nullptr) {
      shared.filter = SetWindowsHookExW(WH_MSGFILTER, MessageFilter, nullptr, GetCurrentThreadId());
    }
    return true;
  }

  TColor PlainColor(TColor color) override { return ColorRef(color); }

  // Shown at once, without the message loop; the next mouse move over a window puts that
  // window's own cursor back.
  void ShowBusyCursor(bool busy) override {
    if (busy) {
      previousCursor_ = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    } else {
      SetCursor(previousCursor_);
    }
  }

  int Run() override {
    MSG msg{};
    for (;;) {
      const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
      if (got == 0) return static_cast<int>(msg.wParam);
      if (got == -1) return 1;
      if (PreTranslateFormMessage(msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }

  // A box's or dialog's own loop that meets WM_QUIT ends and posts it again, so every box still
  // open ends before Run's loop sees it.
  void Quit(int code) override { PostQuitMessage(code); }

  void Shutdown() override {
    ReleaseWindowSystem();
    StopAccessibility();
  }

  void ShowErrorBox(backend::FormImpl* owner, const std::string& caption,
                    const std::string& text) override {
    win32::ShowErrorBox(HandleOf(owner), caption, text);
  }

  // An ownerless box is placed and activated by the system itself: `over` is not needed here.
  void ShowMessageBox(backend::FormImpl* owner, backend::FormImpl* /*over*/,
                      const std::string& caption, const std::string& text) override {
    win32::ShowMessageBox(HandleOf(owner), caption, text);
  }

  std::optional<std::string> ExecuteSaveDialog(backend::FormImpl* owner,
                                               const backend::SaveDialogOptions& options) override {
    return win32::ExecuteSaveDialog(HandleOf(owner), options);
  }

 private:
  HCURSOR previousCursor_ = nullptr;
};

}  // namespace

backend::PlatformImpl& ThePlatform() {
  static Platform platform;
  return platform;
}

}  // namespace vcl::win32
