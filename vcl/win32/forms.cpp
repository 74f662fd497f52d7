// The form: a top-level window of fixed client size with a menu bar, and its keyboard
// navigation; the notebook's pages, which are plain containers.
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

#include "vcl/backend/access.h"
#include "vcl/win32/win32.h"

namespace vcl::win32 {

namespace {

class Form;

// The forms alive, for the message loop's keyboard navigation and the menu bars.
std::vector<Form*>& Forms() {
  static std::vector<Form*> forms;
  return forms;
}

// Whether Tab may move the focus to `hwnd`: shown, and enabled with every container up to the
// top-level window.
bool CanTakeFocus(HWND hwnd) {
  if (hwnd == nullptr || IsWindowVisible(hwnd) == FALSE) return false;
  for (HWND window = hwnd; window != nullptr; window = GetParent(window)) {
    if (IsWindowEnabled(window) == FALSE) return false;
    if ((GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) == 0) break;
  }
  return true;
}

// The border icons' window styles.
DWORD IconStyle(bool systemMenu, bool minimize, bool maximize) {
  return (systemMenu ? WS_SYSMENU : 0) | (minimize ? WS_MINIMIZEBOX : 0) |
         (maximize ? WS_MAXIMIZEBOX : 0);
}

class Form : public NativeControl<backend::FormImpl> {
 public:
  Form(const TForm& form, backend::FormCallbacks callbacks)
      : NativeControl(form), form_(form), callbacks_(std::move(callbacks)) {
    if (!EnsureWindowSystem()) throw std::runtime_error("window classes not registered");
    Forms().push_back(this);
  }

  ~Form() override {
    std::erase(Forms(), this);
    // The menu belongs to the main menu object, which destroys it itself.
    if (Handle() != nullptr) ::SetMenu(Handle(), nullptr);
  }

  void Adopt(ControlImpl& child) override { TakeChild(child); }

  void SetBounds(const backend::TRect& bounds) override {
    SetPosition(bounds.Left, bounds.Top);
    SetFixedClientSize(bounds.Width, bounds.Height);
  }

  // The window, with its final frame, menu bar, place and size, all read from the public form.
  void Create(ControlImpl* /*container*/) override {
    if (Handle() != nullptr) return;
    // The platform's own border icons until the public form sets them.
    DWORD icons = WS_SYSMENU | WS_MINIMIZEBOX;
    if (const auto& set = form_.BorderIcons()) {
      icons =
          IconStyle(set->contains(TBorderIcon::biSystemMenu),
                    set->contains(TBorderIcon::biMinimize), set->contains(TBorderIcon::biMaximize));
    }
    const DWORD style =
        WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN | icons | (form_.Enabled() ? 0 : WS_DISABLED);
    const bool sized = form_.Width() > 0 && form_.Height() > 0;
    const SIZE client = sized ? SIZE{Scale(form_.Width()), Scale(form_.Height())} : SIZE{};
    const HMENU menu = form_.Menu() != nullptr ? BarOf(backend::ImplOf(*form_.Menu())) : nullptr;
    RECT outer{0, 0, client.cx, client.cy};
    AdjustWindowRectEx(&outer, style, menu != nullptr ? TRUE : FALSE, kExStyle);
    const POINT place = form_.Positioned() ? POINT{Scale(form_.Left()), Scale(form_.Top())}
                                           : POINT{CW_USEDEFAULT, CW_USEDEFAULT};
    const HWND hwnd = CreateWindowExW(
        kExStyle, kFormClass, Widen(form_.Caption()).c_str(), style, place.x, place.y,
        sized ? outer.right - outer.left : CW_USEDEFAULT,
        sized ? outer.bottom - outer.top : CW_USEDEFAULT, nullptr, menu, Instance(), nullptr);
    if (hwnd == nullptr) throw std::runtime_error("CreateWindowExW failed for the form");
    Attach(hwnd, false);
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(Font())), FALSE);
    Annotate(hwnd, Annotation());
    if (sized) {
      outerWidth_ = outer.right - outer.left;
      outerHeight_ = outer.bottom - outer.top;
      FitMenuBar(client.cy);
    }
  }

  void SetCaption(const std::string& caption) override { ApplyText(Widen(caption)); }

  void SetPosition(int left, int top) override {
    SetWindowPos(Handle(), nullptr, Scale(left), Scale(top), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  void SetFixedClientSize(int width, int height) override { Resize(Scale(width), Scale(height)); }

  void SetBorderIcons(bool systemMenu, bool minimize, bool maximize) override {
    const SIZE client = ClientSize();
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_STYLE));
    SetWindowLongPtrW(
        Handle(), GWL_STYLE,
        static_cast<LONG_PTR>((style & ~kIcons) | IconStyle(systemMenu, minimize, maximize)));
    Resize(client.cx, client.cy);
  }

  void SetMenu(backend::MainMenuImpl& menu) override {
    const SIZE client = ClientSize();
    ::SetMenu(Handle(), BarOf(menu));
    DrawMenuBar(Handle());
    Resize(client.cx, client.cy);
  }

  // The menu bar is about to be destroyed.
  void ForgetBar(HMENU bar) {
    if (Handle() != nullptr && GetMenu(Handle()) == bar) ::SetMenu(Handle(), nullptr);
  }

  void Show() override {
    ShowWindow(Handle(), SW_SHOW);
    UpdateWindow(Handle());
    SetForegroundWindow(Handle());
  }

  void Close() override {
    if (Handle() != nullptr) {
      SendMessageW(Handle(), WM_CLOSE, 0, 0);
    } else if (callbacks_.Closed) {
      callbacks_.Closed();
    }
  }

  // Both in layout pixels, rounded so that a frame that fits the work area in these numbers
  // fits on the screen too: the frame's size rounded up, the work area's edges inwards.
  backend::TRect FrameRect() const override {
    RECT rect{};
    GetWindowRect(Handle(), &rect);
    return {Unscale(rect.left), Unscale(rect.top), UnscaleUp(rect.right - rect.left),
            UnscaleUp(rect.bottom - rect.top)};
  }

  backend::TRect WorkArea() const override {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromWindow(Handle(), MONITOR_DEFAULTTONEAREST), &info);
    const RECT& work = info.rcWork;
    const int left = UnscaleUp(work.left);
    const int top = UnscaleUp(work.top);
    return {left, top, UnscaleDown(work.right) - left, UnscaleDown(work.bottom) - top};
  }

  // Hands a key message to the public layer; true when it took the key, and then the message
  // goes no further.
  bool KeyDown(const MSG& msg) {
    const std::optional<TKeyPress> key = KeyPressOf(msg);
    if (!key) return false;
    // Windows gives Ctrl with a key a control code or nothing, never a printable character,
    // whatever the layout; Wine 8 under a layout without Latin letters gives the key's own letter
    // (Ctrl+A types "ф"), which is dropped. AltGr, which types characters, holds Ctrl and Alt.
    if (msg.message == WM_CHAR && key->Ctrl && GetKeyState(VK_MENU) >= 0 &&
        key->Key == TKey::Character) {
      return true;
    }
    return callbacks_.KeyDown && callbacks_.KeyDown(*key);
  }

  void OpenMenuItem(backend::MenuItemImpl& /*item*/, char32_t accessKey) override {
    // The system's own menu keys open the item of the same access key, from the message loop.
    if (Handle() != nullptr && accessKey < 0x10000) {
      PostMessageW(Handle(), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(accessKey));
    }
  }

  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    switch (message) {
      case WM_GETMINMAXINFO: {
        if (outerWidth_ <= 0) return false;
        auto& info = *reinterpret_cast<MINMAXINFO*>(lParam);
        info.ptMinTrackSize = info.ptMaxTrackSize = info.ptMaxSize = {outerWidth_, outerHeight_};
        result = 0;
        return true;
      }
      case WM_ERASEBKGND:
        result = EraseBackground(reinterpret_cast<HDC>(wParam));
        return true;
      case WM_CLOSE:
        // Hidden, not destroyed: handlers still running (under a box, say) find their windows.
        ShowWindow(Handle(), SW_HIDE);
        if (callbacks_.Closed) callbacks_.Closed();
        result = 0;
        return true;
      case WM_ACTIVATE:
        // A plain window forgets its focused control when another window is activated; a
        // dialog remembers it, and so does the form.
        if (LOWORD(wParam) == WA_INACTIVE) {
          const HWND focus = GetFocus();
          if (focus != nullptr && IsChild(Handle(), focus) != FALSE) lastFocus_ = focus;
          return false;
        }
        RestoreFocus(true);
        result = 0;
        return true;
      case WM_SETFOCUS:
        RestoreFocus(false);
        result = 0;
        return true;
      default:
        return false;
    }
  }

 private:
  SIZE ClientSize() const {
    RECT client{};
    GetClientRect(Handle(), &client);
    return {client.right - client.left, client.bottom - client.top};
  }

  // The outer size that gives the client area asked for (device pixels) below the menu bar,
  // with the frame of the current style.
  void Resize(int clientWidth, int clientHeight) {
    const HWND hwnd = Handle();
    const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
    if (clientWidth <= 0 || clientHeight <= 0) {
      SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE);
      return;
    }
    RECT rect{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&rect, static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)),
                       GetMenu(hwnd) != nullptr ? TRUE : FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)));
    outerWidth_ = rect.right - rect.left;
    outerHeight_ = rect.bottom - rect.top;
    SetWindowPos(hwnd, nullptr, 0, 0, outerWidth_, outerHeight_, flags);
    FitMenuBar(clientHeight);
  }

  // A menu bar that wraps onto a second line takes more than one line's height.
  void FitMenuBar(int clientHeight) {
    const HWND hwnd = Handle();
    RECT client{};
    GetClientRect(hwnd, &client);
    const int missing = clientHeight - (client.bottom - client.top);
    if (missing != 0 && GetMenu(hwnd) != nullptr) {
      outerHeight_ += missing;
      SetWindowPos(hwnd, nullptr, 0, 0, outerWidth_, outerHeight_,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }

  // Back to the control that had the focus, else where Tab goes from no focus (the first stop
  // that can take it); the form itself keeps it when neither can (`orSelf`: it takes it, which
  // it already has on WM_SETFOCUS).
  void RestoreFocus(bool orSelf) {
    if (lastFocus_ != nullptr && IsChild(Handle(), lastFocus_) != FALSE &&
        CanTakeFocus(lastFocus_)) {
      ::SetFocus(lastFocus_);
      return;
    }
    if (callbacks_.KeyDown) callbacks_.KeyDown({.Key = TKey::Tab});
    const HWND focus = GetFocus();
    if (orSelf && focus != Handle() && (focus == nullptr || IsChild(Handle(), focus) == FALSE)) {
      ::SetFocus(Handle());
    }
  }

  // A key message as the public layer reads keys; nothing for a message that carries none.
  std::optional<TKeyPress> KeyPressOf(const MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN && msg.message != WM_CHAR &&
        msg.message != WM_SYSCHAR) {
      return std::nullopt;
    }
    TKeyPress key;
    key.Shift = GetKeyState(VK_SHIFT) < 0;
    key.Ctrl = GetKeyState(VK_CONTROL) < 0;
    // The message's own context code: Alt held with the key.
    key.Alt = (msg.lParam & (LPARAM{1} << 29)) != 0;
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
      static constexpr std::pair<WPARAM, TKey> kKeys[] = {{VK_TAB, TKey::Tab},
                                                          {VK_RETURN, TKey::Enter},
                                                          {VK_PRIOR, TKey::PageUp},
                                                          {VK_NEXT, TKey::PageDown},
                                                          {VK_BACK, TKey::Backspace}};
      for (const auto& [virtualKey, meaning] : kKeys) {
        if (msg.wParam != virtualKey) continue;
        key.Key = meaning;
        return key;
      }
      // With Ctrl a letter gives no character of its own: the key's letter is read.
      if (!key.Ctrl || key.Alt || msg.wParam < 'A' || msg.wParam > 'Z') return std::nullopt;
      key.Key = TKey::Character;
      key.Char = static_cast<char32_t>(msg.wParam - 'A' + 'a');
      key.UsLetter = key.Char;
      return key;
    }
    // A character typed, with the key it came from: the message carries the key's scan code,
    // whose virtual key is the key's letter under any layout that is not a Latin one.
    if (msg.wParam >= 0x20 && (msg.wParam < 0xD800 || msg.wParam >= 0xE000)) {
      const auto scan = static_cast<UINT>((msg.lParam >> 16) & 0xFF);
      const UINT virtualKey = scan != 0 ? MapVirtualKeyW(scan, MAPVK_VSC_TO_VK) : 0;
      if (virtualKey >= 'A' && virtualKey <= 'Z') {
        key.UsLetter = static_cast<char32_t>(virtualKey - 'A' + 'a');
      }
    }
    if (msg.message == WM_CHAR && msg.wParam >= 0x20 && msg.wParam != 0x7F &&
        (msg.wParam < 0xD800 || msg.wParam >= 0xE000)) {
      key.Key = TKey::Character;
      key.Char = static_cast<char32_t>(msg.wParam);
      return key;
    }
    // The character typed with Alt; one outside the Basic Multilingual Plane comes as two
    // messages, its surrogates in turn.
    if (msg.message == WM_SYSCHAR && key.Alt) {
      const auto unit = static_cast<char32_t>(msg.wParam & 0xFFFF);
      const char32_t high = std::exchange(highSurrogate_, 0);
      if (unit >= 0xD800 && unit < 0xDC00) {
        highSurrogate_ = unit;
        return std::nullopt;
      }
      key.Key = TKey::Character;
      key.Char = high != 0 && unit >= 0xDC00 && unit < 0xE000
                     ? 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00)
                     : unit;
      return key;
    }
    return std::nullopt;
  }

  static int UnscaleDown(int devicePixels) {
    const int dpi = Scale(96);
    const int scaled = devicePixels * 96;
    return scaled / dpi - (scaled % dpi < 0 ? 1 : 0);
  }
  static int UnscaleUp(int devicePixels) { return -UnscaleDown(-devicePixels); }

  const TForm& form_;
  backend::FormCallbacks callbacks_;  // where the user's input goes to the public object
  char32_t highSurrogate_ = 0;        // the first half of a character typed with Alt
  HWND lastFocus_ = nullptr;          // the control focused when the window was last deactivated
  // The outer size the frame is held at (WM_GETMINMAXINFO), from the client size asked for.
  int outerWidth_ = 0;
  int outerHeight_ = 0;
  static constexpr DWORD kIcons = WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  static constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;
};

// A page of a notebook: a container that the notebook places and shows.
class Page : public NativeControl<backend::ControlImpl> {
 public:
  explicit Page(const TTabPage& page) : NativeControl(page) {
    Define(kContainerClass, WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT, false);
  }
  void Adopt(ControlImpl& child) override { TakeChild(child); }
  // The notebook places its pages.
  void SetBounds(const backend::TRect& /*bounds*/) override {}

  bool OnMessage(UINT message, WPARAM wParam, LPARAM /*lParam*/, LRESULT& result) override {
    if (message != WM_ERASEBKGND) return false;
    result = EraseBackground(reinterpret_cast<HDC>(wParam));
    return true;
  }
};

Form* FormOf(HWND hwnd) {
  const HWND root = hwnd != nullptr ? GetAncestor(hwnd, GA_ROOT) : nullptr;
  for (Form* form : Forms()) {
    if (form->Handle() != nullptr && form->Handle() == root) return form;
  }
  return nullptr;
}

}  // namespace

Window::~Window() {
  DestroyNative();
}

bool PreTranslateFormMessage(MSG& msg) {
  // IsDialogMessageW hands the message to the thread's message filter (MSGF_DIALOGBOX), which
  // brings it here again; that nested call passes it on. Without this the message went round
  // until the system's limit on nested hooks (25 under Wine), every key rule and two key-state
  // reads each time. A box opened while the message is handled runs a loop of its own, whose
  // messages are others and come through.
  static const MSG* translating = nullptr;
  if (translating != nullptr && translating->hwnd == msg.hwnd &&
      translating->message == msg.message && translating->wParam == msg.wParam &&
      translating->lParam == msg.lParam && translating->time == msg.time) {
    return false;
  }
  Form* form = FormOf(msg.hwnd);
  if (form == nullptr) return false;
  if (form->KeyDown(msg)) return true;
  const MSG* outer = std::exchange(translating, &msg);
  const bool handled = IsDialogMessageW(form->Handle(), &msg) != FALSE;
  translating = outer;
  return handled;
}

void RedrawMenuBars() {
  for (Form* form : Forms()) {
    if (form->Handle() != nullptr && GetMenu(form->Handle()) != nullptr) {
      DrawMenuBar(form->Handle());
    }
  }
}

void DetachMenuBar(HMENU bar) {
  for (Form* form : Forms()) form->ForgetBar(bar);
}

HWND HandleOf(backend::FormImpl* form) {
  const Window* window = form != nullptr ? WindowOf(*form) : nullptr;
  return window != nullptr ? window->Handle() : nullptr;
}

std::unique_ptr<backend::FormImpl> MakeForm(const TForm& form, backend::FormCallbacks callbacks) {
  return std::make_unique<Form>(form, std::move(callbacks));
}

std::unique_ptr<backend::ControlImpl> MakePage(const TTabPage& page) {
  return std::make_unique<Page>(page);
}

}  // namespace vcl::win32
