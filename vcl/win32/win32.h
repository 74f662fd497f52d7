// Shared parts of the Win32 backend: text and colour conversion, fonts, the window classes, and
// the base of every native control. Internal to vcl/win32/.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// windows.h first: the common controls' header needs its types.
#include <commctrl.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/backend/forms.h"
#include "vcl/backend/menus.h"
#include "vcl/backend/stdctrls.h"
#include "vcl/backend/tabnotbk.h"
#include "vcl/forms.h"
#include "vcl/graphics.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"
#include "vcl/tabnotbk.h"
// Text: UTF-8 in the interface, UTF-16 in the wide API.
#include "vcl/win32/wide.h"

namespace vcl::win32 {

// ---- Pixels. The form is laid out at 96 dpi; the program declares itself aware of the system's
// DPI and scales every size, place and font height by it, so that the window is sharp and its
// texts keep the room they had at 96 dpi (see app/win32/zelvane.manifest.in).

int Scale(int layoutPixels);
int Unscale(int devicePixels);
// The layout pixels that cover `devicePixels`, rounded up.
int UnscaleUp(int devicePixels);
// For tests: the DPI to scale to in place of the screen's; before any window or font is made.
void SetDpiForTests(int dpi);

// ---- Colours and fonts, owned by the platform until Shutdown.

COLORREF ColorRef(TColor color);
HBRUSH BrushOf(TColor color);
HFONT FontOf(const TFont& font);
// A memory DC for measuring text, made once: a window's own DC costs more to get.
HDC MeasuringDC();

// ---- Window classes and the platform's own windows.

HINSTANCE Instance();
// Registers the window classes and loads the common controls; later calls do nothing. False when
// a class cannot be registered.
bool EnsureWindowSystem();
inline constexpr const wchar_t* kFormClass = L"ZelvaneForm";
inline constexpr const wchar_t* kContainerClass = L"ZelvaneContainer";
// Releases the fonts, brushes and hooks of the platform.
void ReleaseWindowSystem();
backend::PlatformImpl& ThePlatform();

// Shows the error that is being handled in the application's error box. A failure while that
// box is open is not shown: the box's own message loop would deliver the failing message again
// and open boxes without end.
void ReportCurrentException() noexcept;

// Runs the body of a procedure that the system calls (window, subclass, hook, enumeration and
// dialog procedures, each declared noexcept). An exception it throws runs `recover`, is shown in
// the error box and makes `failed` the procedure's result: no exception may cross the system's
// frames, which the 32-bit program cannot unwind through.
template <class Result, class Body, class Recover>
Result Guarded(Result failed, Body&& body, Recover&& recover) noexcept {
  try {
    return body();
  } catch (...) {
    recover();
    ReportCurrentException();
    return failed;
  }
}

template <class Result, class Body>
Result Guarded(Result failed, Body&& body) noexcept {
  return Guarded(failed, body, [] {});
}

// ---- Accessibility: what the system's accessibility interface reports for a native window.

// COM on the thread that runs the windows, and the service that annotates them: started when
// assistive technology first asks a window for its accessible object (WM_GETOBJECT), stopped by
// the platform's Shutdown. Without the service, windows report the system's defaults only.
bool AccessibilityStarted();
void StartAccessibility();
void StopAccessibility();
// The address of `name` in the system library `library`, loaded on first use; nullptr when
// either is missing. Libraries that only a later command needs stay out of the start-up.
FARPROC SystemProc(const wchar_t* library, const char* name);
// The same, typed as the function's own declaration `Function` types it, calling convention
// included; see ZELVANE_SYSTEM_FUNCTION.
template <class Function>
Function* SystemFunction(const wchar_t* library, const char* name) {
  return reinterpret_cast<Function*>(reinterpret_cast<void*>(SystemProc(library, name)));
}
// ZELVANE_SYSTEM_FUNCTION(L"ole32.dll", CoInitializeEx): the system's function from its library,
// with the type of the SDK's declaration, so that no hand-written type can get the calling
// convention wrong (which only the 32-bit program would show, as a corrupted stack).
#define ZELVANE_SYSTEM_FUNCTION(library, function) \
  ::vcl::win32::SystemFunction<decltype(function)>(library, #function)
// The client object's name, description and role (MSAA's ROLE_SYSTEM_*); empty text or role 0
// leaves the system's own.
struct AccessibleAnnotation {
  std::wstring Name;
  std::wstring Description;
  long Role = 0;
};
void Annotate(HWND hwnd, const AccessibleAnnotation& annotation);
void ClearAnnotation(HWND hwnd);

// ---- The native side of a control.

// One native window and what its parent hears from it. Every native window of a control is
// found from its handle in the backend's own table of windows (no window property: under Wine
// each property lookup is a round trip to its server), so that a container hands each message
// from a child (WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR*) to the child's own object, whichever window
// the system sends it to (some controls keep the parent they were created with).
//
// The window keeps none of the control's properties. It is made when the public layer creates
// it (backend::ControlImpl::Create), with every property read from the public object, so that
// building a window costs one creation per control rather than a creation and a change per
// property; the public layer pushes a change only once the window exists. What paints asks the
// public object for the font and colours.
class Window {
 public:
  // `control`: the public object the window stands for; nullptr for a window of the backend's
  // own, which has no properties but its handle's.
  explicit Window(const TControl* control = nullptr) : control_(control) {}
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window();

  HWND Handle() const { return hwnd_; }

  // A notification from the control (WM_COMMAND's code).
  virtual void Command(WORD /*code*/) {}
  // WM_NOTIFY from the control; the result goes back to it.
  virtual LRESULT Notify(const NMHDR& /*header*/) { return 0; }
  // WM_CTLCOLOR* for the control: sets the colours into `dc`, returns the background brush, or
  // nullptr for the system's default.
  virtual HBRUSH ControlColor(HDC /*dc*/) { return nullptr; }
  // A message to the window itself; true when handled, with its result.
  virtual bool OnMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                         LRESULT& /*result*/) {
    return false;
  }

  // The colour behind the control and the font it shows, as the public object has them.
  TColor Background() const;
  TFont Font() const;
  // Hands what the window reports to assistive technology to the annotation service again, once
  // the service has started.
  void Reannotate() const { Annotate(hwnd_, Annotation()); }

  // Where a child's window is made and whether it is shown: at its bounds, shown, unless the
  // container places its children itself (a notebook its pages).
  virtual std::optional<RECT> PlaceOf(const Window& /*child*/) const { return std::nullopt; }
  virtual bool Shows(const Window& /*child*/) const { return true; }

 protected:
  // The window's class and the creation styles it always has. `subclass`: a system class, whose
  // messages reach OnMessage through the backend's window procedure, put in front of the
  // class's own.
  void Define(const wchar_t* className, DWORD style, DWORD exStyle, bool subclass = true);
  // Makes the defined window as a child of `container`'s, with the public object's text
  // (CreationText), place, enabling, font and annotation and the kind's creation styles; nothing
  // while `container` has no window.
  void CreateIn(const Window* container);
  // Destroys the window and makes it again in the same container and at the same place among its
  // siblings, for creation styles that only a new window takes; the focus stays with it.
  void Recreate();
  // What the kind's window is made with, read from the public object: its text, and the styles
  // added to those it was defined with.
  virtual std::wstring CreationText() const { return {}; }
  virtual DWORD CreationStyle() const { return 0; }
  virtual DWORD CreationExStyle() const { return 0; }
  // The window was just made: what CreateWindowExW cannot take goes onto it.
  virtual void Created() {}
  // Hands a message of a subclassed window to its class's own procedure.
  LRESULT CallSystem(UINT message, WPARAM wParam, LPARAM lParam) const;
  // The accessible role the kind reports (0: the system's own).
  virtual long Role() const { return 0; }
  // The name, description and role, from the public object.
  AccessibleAnnotation Annotation() const;
  // Takes over `hwnd`, a window of ours (`subclass`: of a system class).
  void Attach(HWND hwnd, bool subclass);
  // Destroys the native window, if it still exists.
  void DestroyNative();
  // The window was destroyed (WM_NCDESTROY).
  void Forget();

  // Fills the client area with the background colour; WM_ERASEBKGND's result.
  LRESULT EraseBackground(HDC dc) const;

  // The pushes every kind takes alike, onto the window (the public layer pushes only once it
  // exists).
  void ApplyBounds(const backend::TRect& bounds);
  void ApplyEnabled(bool enabled);
  void ApplyFont(const TFont& font);
  void ApplyText(const std::wstring& text);
  // Takes `child`'s window into this one, shown (hidden while this one has none: the public
  // layer hands it over again once this one is made).
  void TakeChild(backend::ControlImpl& child);

 private:
  friend LRESULT CALLBACK ContainerProc(HWND, UINT, WPARAM, LPARAM) noexcept;
  friend LRESULT CALLBACK ControlProc(HWND, UINT, WPARAM, LPARAM) noexcept;
  // Gives the window back its class's own procedure.
  void Unsubclass();
  const TControl* control_;
  HWND hwnd_ = nullptr;
  // The kind's window class and creation styles, and whether it is subclassed.
  const wchar_t* className_ = nullptr;
  DWORD style_ = 0;
  DWORD exStyle_ = 0;
  bool subclass_ = true;
  WNDPROC system_ = nullptr;  // the class's own procedure, while ours is in front of it
};

// A control's place in device pixels.
RECT DevicePlace(const backend::TRect& bounds);

// The object behind a native window of ours, or nullptr.
Window* WindowOf(HWND hwnd);
Window* WindowOf(const backend::ControlImpl& impl);

// Handles what a container window hears from a child: WM_COMMAND (controls and menus),
// WM_NOTIFY and WM_CTLCOLOR*. True when handled, with the result.
bool RouteFromChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// The common part of every control's ControlImpl on a native window, for the public object
// `control`.
template <class Base>
class NativeControl : public Base, public Window {
 public:
  explicit NativeControl(const TControl& control) : Window(&control) {}
  void Create(backend::ControlImpl* container) override {
    if (container != nullptr) CreateIn(WindowOf(*container));
  }
  bool Exists() const override { return Handle() != nullptr; }
  void SetBounds(const backend::TRect& bounds) override { ApplyBounds(bounds); }
  void SetEnabled(bool enabled) override { ApplyEnabled(enabled); }
  void SetFont(const TFont& font) override { ApplyFont(font); }
  // The colour is the public object's, asked for at paint time.
  void ColorChanged() override { InvalidateRect(Handle(), nullptr, TRUE); }
  void SetAccessibleName(const std::string& /*name*/) override { Reannotate(); }
  void SetAccessibleDescription(const std::string& /*description*/) override { Reannotate(); }
  void SetFocus() override {
    if (Handle() != nullptr) ::SetFocus(Handle());
  }
  bool ContainsFocus() const override {
    const HWND focus = ::GetFocus();
    return Handle() != nullptr && focus != nullptr &&
           (focus == Handle() || ::IsChild(Handle(), focus) != FALSE);
  }
};

// ---- Between the files of the backend.

std::unique_ptr<backend::FormImpl> MakeForm(const TForm& form, backend::FormCallbacks callbacks);
std::unique_ptr<backend::ControlImpl> MakePage(const TTabPage& page);
std::unique_ptr<backend::NotebookImpl> MakeNotebook(const TTabbedNotebook& notebook,
                                                    backend::NotebookCallbacks callbacks);
std::unique_ptr<backend::LabelImpl> MakeLabel(const TLabel& label);
std::unique_ptr<backend::EditImpl> MakeEdit(const TEdit& edit, backend::EditCallbacks callbacks);
std::unique_ptr<backend::MemoImpl> MakeMemo(const TMemo& memo);
std::unique_ptr<backend::GroupBoxImpl> MakeGroupBox(const TGroupBox& box);
std::unique_ptr<backend::ButtonImpl> MakeButton(const TButton& button,
                                                backend::ButtonCallbacks callbacks);
std::unique_ptr<backend::MenuItemImpl> MakeMenuItem(const TMenuItem& item,
                                                    backend::MenuItemCallbacks callbacks);
std::unique_ptr<backend::MainMenuImpl> MakeMainMenu();

// Menus: the bar's handle, an item's identifier and the command it stands for, the bars of every
// form redrawn after an item changed.
HMENU BarOf(backend::MainMenuImpl& menu);
UINT IdOf(backend::MenuItemImpl& item);
void RunMenuCommand(UINT id);
void RedrawMenuBars();
// Takes `bar` off every form that shows it, before it is destroyed.
void DetachMenuBar(HMENU bar);

// Keyboard navigation of a form's message, before it is dispatched: the public layer's key rules
// (FormCallbacks::KeyDown), then the dialog keys. True when the message was handled (and
// dispatched, if needed).
bool PreTranslateFormMessage(MSG& msg);

// The standard boxes and the save dialog.
void ShowErrorBox(HWND owner, const std::string& caption, const std::string& text);
void ShowMessageBox(HWND owner, const std::string& caption, const std::string& text);
std::optional<std::string> ExecuteSaveDialog(HWND owner, const backend::SaveDialogOptions& options);
HWND HandleOf(backend::FormImpl* form);

}  // namespace vcl::win32
