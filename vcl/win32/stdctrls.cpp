// The standard controls on the system's own window classes: STATIC for the label (painted here),
// EDIT for the edit field and the memo, BUTTON for the group box and the push button.
#include <algorithm>
#include <cstdlib>
#include <cwchar>

#include "vcl/geometry.h"
#include "vcl/label_wrap.h"
#include "vcl/stdctrls.h"
#include "vcl/win32/win32.h"
// After windows.h (win32.h): the accessible roles, the visual theme's parts.
#include <oleacc.h>
#include <uxtheme.h>
#include <vssym32.h>

namespace vcl::win32 {

namespace {

constexpr TColor kWindowColor = 0xFF000005;  // COLOR_WINDOW

std::wstring WindowText(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(std::max(copied, 0)));
  return text;
}

// Text colour and background for a control's WM_CTLCOLOR*.
HBRUSH PaintColors(HDC dc, TColor text, TColor background) {
  SetTextColor(dc, ColorRef(text));
  SetBkColor(dc, ColorRef(background));
  return BrushOf(background);
}

// Draws `line` from `left`, `top` with each character where the line's measurement put it, so
// that it takes exactly the width it was measured for (Wine's plain drawing runs wider than its
// own measurement, by 3 pixels in a line of the help text); cut at `clip` when given.
void DrawMeasured(HDC dc, int left, int top, std::u16string_view line, const RECT* clip = nullptr) {
  const auto* text = reinterpret_cast<const wchar_t*>(line.data());
  const int length = static_cast<int>(line.size());
  std::vector<int> ends(line.size());
  SIZE size{};
  if (length == 0 || GetTextExtentExPointW(dc, text, length, 0, nullptr, ends.data(), &size) == 0) {
    return;
  }
  std::vector<int> advances(line.size());
  for (std::size_t i = 0; i < ends.size(); ++i) advances[i] = ends[i] - (i > 0 ? ends[i - 1] : 0);
  ExtTextOutW(dc, left, top, clip != nullptr ? ETO_CLIPPED : 0, clip, text,
              static_cast<UINT>(length), advances.data());
}

// ---- Label

// A STATIC that paints itself: word wrap follows the classic label's rule (vcl/label_wrap.h),
// which the system's DrawText does not (it carries a long run of spaces onto the next line).
// SS_OWNERDRAW keeps the system's own text drawing out of the way.
// The window's text is the caption as shown; assistive technology reads the name the public
// layer gives it, with the static-text role.
class Label : public NativeControl<backend::LabelImpl> {
 public:
  explicit Label(const TLabel& label) : NativeControl(label), label_(label) {
    Define(WC_STATICW, SS_OWNERDRAW, 0);
  }

  void SetCaption(const std::string& caption) override {
    ApplyText(Widen(StripAccessKeyMarkers(caption)));
    Redraw();
  }

  // The wrap is read when the label paints.
  void WordWrapChanged() override { Redraw(); }

  void SetBounds(const backend::TRect& bounds) override {
    ApplyBounds(bounds);
    Redraw();
  }

  void SetFont(const TFont& font) override {
    ApplyFont(font);
    Redraw();
  }

  int TextWidth(std::u16string_view text) const override {
    const HDC dc = MeasuringDC();
    const HGDIOBJ oldFont = SelectObject(dc, FontOf(Font()));
    const int width = Measure(dc, text);
    SelectObject(dc, oldFont);
    return UnscaleUp(width);
  }

  bool OnMessage(UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/, LRESULT& result) override {
    switch (message) {
      case WM_ERASEBKGND:  // WM_PAINT fills the background
        result = TRUE;
        return true;
      case WM_PAINT:
        Paint();
        result = 0;
        return true;
      case WM_ENABLE:
        InvalidateRect(Handle(), nullptr, TRUE);
        return false;
      default:
        return false;
    }
  }

 private:
  long Role() const override { return ROLE_SYSTEM_STATICTEXT; }
  std::wstring CreationText() const override {
    return Widen(StripAccessKeyMarkers(label_.Caption()));
  }

  void Paint() const {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(Handle(), &paint);
    if (dc == nullptr) return;
    RECT client{};
    GetClientRect(Handle(), &client);
    FillRect(dc, &client, BrushOf(Background()));
    const TFont font = Font();
    const HGDIOBJ oldFont = SelectObject(dc, FontOf(font));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, IsWindowEnabled(Handle()) != FALSE ? ColorRef(font.Color)
                                                        : GetSysColor(COLOR_GRAYTEXT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const std::vector<std::u16string> lines =
        LabelLines(AsUtf16(WindowText(Handle())), label_.WordWrap(), client.right,
                   [dc](std::u16string_view piece) { return Measure(dc, piece); });
    const int step = LabelLineStep(metrics.tmHeight, Scale(std::abs(font.Height)),
                                   static_cast<int>(lines.size()), client.bottom);
    int top = 0;
    for (const std::u16string& line : lines) {
      DrawMeasured(dc, 0, top, line);
      top += step;
    }
    SelectObject(dc, oldFont);
    EndPaint(Handle(), &paint);
  }

  // The width of `text` in device pixels, in the font selected into `dc` (the label's).
  static int Measure(HDC dc, std::u16string_view text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(text.data()),
                          static_cast<int>(text.size()), &size);
    return static_cast<int>(size.cx);
  }

  void Redraw() const { InvalidateRect(Handle(), nullptr, TRUE); }

  const TLabel& label_;
};

// ---- Edit

// A one-line field whose every change passes the public layer's rule first. The subclass takes
// each way the user changes the text (typing, deleting, pasting, cutting, undoing), builds the
// proposed text and caret, and shows the answer itself; a change that reaches the text by any
// other way is judged after the fact and undone when refused.
class Edit : public NativeControl<backend::EditImpl> {
 public:
  Edit(const TEdit& edit, backend::EditCallbacks callbacks)
      : NativeControl(edit), edit_(edit), callbacks_(std::move(callbacks)) {
    Define(WC_EDITW, ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE);
  }

  void SetText(const std::u16string& text) override { Show(AsWide(text), std::nullopt); }

  std::u16string Text() const override { return std::u16string(AsUtf16(Shown())); }

  void Select(std::size_t start, std::size_t end) override {
    if (Handle() == nullptr) return;
    SendMessageW(Handle(), EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
    SendMessageW(Handle(), EM_SCROLLCARET, 0, 0);
  }

  // ES_READONLY: the control shows the field read-only; the public layer refuses every change
  // meanwhile, those the subclass builds too.
  void SetReadOnly(bool readOnly) override {
    SendMessageW(Handle(), EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
  }

  void ReplaceSelection(const std::u16string& text) override {
    if (Handle() != nullptr) ReplaceSelection(std::wstring_view(AsWide(text)));
  }
  void Copy() override {
    if (Handle() != nullptr) SendMessageW(Handle(), WM_COPY, 0, 0);
  }
  // Cut and Paste: below, as the control's own messages do them.

  ~Edit() override {
    if (tip_ != nullptr && IsWindow(tip_) != FALSE) DestroyWindow(tip_);
  }

  // The balloon tip that the system's number-only field shows for a refused character, with
  // the system's beep. The tip is a tooltip window, which a screen reader announces. Where the
  // field has no balloon tips of its own (the common controls before version 6, Wine), the same
  // tip from a tooltip window of the field's own, to the right of the field (below it, the tip
  // would take the clicks meant for the next field), until the field's next key, its focus
  // leaving, or kHintMs.
  void ShowHint(const std::string& hint) override {
    MessageBeep(MB_OK);
    if (Handle() == nullptr) return;
    std::wstring text = Widen(hint);
    EDITBALLOONTIP balloon{};
    balloon.cbStruct = sizeof balloon;
    balloon.pszTitle = L"";
    balloon.pszText = text.c_str();
    balloon.ttiIcon = TTI_NONE;
    if (SendMessageW(Handle(), EM_SHOWBALLOONTIP, 0, reinterpret_cast<LPARAM>(&balloon)) != FALSE) {
      return;
    }
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE;
    tool.hwnd = Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(Handle());
    tool.lpszText = text.data();
    if (tip_ == nullptr || IsWindow(tip_) == FALSE) {
      tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_BALLOON | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle(), nullptr,
                             Instance(), nullptr);
      if (tip_ == nullptr) return;
      SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    } else {
      SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    RECT field{};
    GetWindowRect(Handle(), &field);
    SendMessageW(tip_, TTM_TRACKPOSITION, 0, MAKELPARAM(field.right + 4, field.top));
    SendMessageW(tip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    SetTimer(Handle(), kHintTimer, kHintMs, nullptr);
  }

  void Command(WORD code) override {
    if (code != EN_CHANGE || applying_) return;
    const std::wstring now = WindowText(Handle());
    if (now == accepted_) return;
    const auto [start, end] = Selection();
    Propose(now, end, accepted_);
  }

  std::optional<TColor> OwnBackground() const override {
    return edit_.Enabled() ? kWindowColor : clBtnFace;
  }

  HBRUSH ControlColor(HDC dc) override { return PaintColors(dc, Font().Color, Background()); }

  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    result = 0;
    switch (message) {
      case WM_TIMER:
        if (wParam != kHintTimer) return false;
        HideHint();
        return true;
      case WM_KILLFOCUS:
        HideHint();
        return false;
      case WM_CHAR:
        HideHint();
        return Typed(static_cast<wchar_t>(wParam));
      case WM_KEYDOWN:
        if (wParam == VK_DELETE) {
          if (GetKeyState(VK_SHIFT) < 0) {
            Cut();
          } else {
            DeleteNext();
          }
          return true;
        }
        if (wParam == VK_INSERT && GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) >= 0) {
          Paste();
          return true;
        }
        return false;
      case WM_PASTE:
        Paste();
        return true;
      case WM_CUT:
        Cut();
        return true;
      case WM_CLEAR:
        ReplaceSelection(L"");
        return true;
      // The public layer keeps the one step of undo; the control's own stays empty.
      case WM_UNDO:
      case EM_UNDO:
        result = callbacks_.Undo() ? TRUE : FALSE;
        return true;
      case EM_CANUNDO:
        result = callbacks_.CanUndo() ? TRUE : FALSE;
        return true;
      // The control's own context menu sets Undo from the control's undo buffer, which stays
      // empty, and sends no WM_INITMENUPOPUP (Wine opens it with TPM_NONOTIFY). Each time it
      // waits for the user it sends its owner, this field, WM_ENTERIDLE with its window: there
      // the Undo item takes the public layer's answer. Choosing it sends WM_UNDO here.
      case WM_ENTERIDLE:
        if (wParam == MSGF_MENU) OfferUndo(reinterpret_cast<HWND>(lParam));
        return false;
      case EM_REPLACESEL:
        ReplaceSelection(lParam != 0 ? reinterpret_cast<const wchar_t*>(lParam) : L"");
        return true;
      default:
        return false;
    }
  }

 private:
  // The text as accepted, and read-only.
  std::wstring CreationText() const override { return Widen(edit_.Text()); }
  DWORD CreationStyle() const override { return edit_.ReadOnly() ? ES_READONLY : 0; }
  // The rule alone limits the length.
  void Created() override {
    accepted_ = CreationText();
    SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0);
  }

  void HideHint() {
    if (tip_ == nullptr) return;
    KillTimer(Handle(), kHintTimer);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(Handle());
    SendMessageW(tip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
  }

  // Gives the Undo item of the open menu in `menuWindow` the public layer's answer; the menu,
  // drawn before it first waits, is drawn again when that changed it. The item's command is
  // EM_UNDO in Wine's menu and WM_UNDO in Windows'; the other items keep the control's states.
  void OfferUndo(HWND menuWindow) const {
    const auto menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
    if (menu == nullptr) return;
    const UINT wanted = callbacks_.CanUndo() ? MF_ENABLED : MF_GRAYED;
    bool changed = false;
    for (const UINT command : {UINT{EM_UNDO}, UINT{WM_UNDO}}) {
      const UINT state = GetMenuState(menu, command, MF_BYCOMMAND);
      if (state == static_cast<UINT>(-1) || (state & (MF_GRAYED | MF_DISABLED)) == wanted) continue;
      EnableMenuItem(menu, command, MF_BYCOMMAND | wanted);
      changed = true;
    }
    if (changed) InvalidateRect(menuWindow, nullptr, TRUE);
  }

  // The text in the field.
  std::wstring Shown() const { return WindowText(Handle()); }

  std::pair<std::size_t, std::size_t> Selection() const {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    const std::size_t length = static_cast<std::size_t>(GetWindowTextLengthW(Handle()));
    return {std::min<std::size_t>(start, length), std::min<std::size_t>(end, length)};
  }

  // A character typed (WM_CHAR): text, a deletion, or a clipboard or undo shortcut.
  bool Typed(wchar_t ch) {
    switch (ch) {
      case L'\b':
        DeletePrevious();
        return true;
      case 0x01:  // Ctrl+A
        SendMessageW(Handle(), EM_SETSEL, 0, -1);
        return true;
      case 0x03:  // Ctrl+C: the control copies.
        return false;
      case 0x16:  // Ctrl+V
        Paste();
        return true;
      case 0x18:  // Ctrl+X
        Cut();
        return true;
      case 0x1A:  // Ctrl+Z, where the form did not take it
        callbacks_.Undo();
        return true;
      default:
        break;
    }
    // Other control characters (Tab, Enter, Escape, Ctrl+Backspace's DEL) change nothing.
    if (ch < 0x20 || ch == 0x7F) return true;
    if (IS_HIGH_SURROGATE(ch)) {
      pendingHigh_ = ch;
      return true;
    }
    std::wstring typed(1, ch);
    if (IS_LOW_SURROGATE(ch)) {
      if (pendingHigh_ == 0) return true;
      typed.insert(typed.begin(), pendingHigh_);
    }
    pendingHigh_ = 0;
    ReplaceSelection(typed);
    return true;
  }

  void ReplaceSelection(std::wstring_view inserted) {
    const std::wstring text = WindowText(Handle());
    const auto [start, end] = Selection();
    std::wstring proposed = text.substr(0, start);
    proposed.append(inserted);
    proposed.append(text, end);
    Propose(proposed, start + inserted.size(), text);
  }

  // Backspace: the selection, else the character before the caret (a surrogate pair whole).
  void DeletePrevious() {
    const auto [start, end] = Selection();
    if (start != end) return ReplaceSelection(L"");
    if (start == 0) return;
    const std::wstring text = WindowText(Handle());
    const std::size_t width =
        start >= 2 && IS_LOW_SURROGATE(text[start - 1]) && IS_HIGH_SURROGATE(text[start - 2]) ? 2
                                                                                              : 1;
    Propose(text.substr(0, start - width) + text.substr(start), start - width, text);
  }

  // Delete: the selection, else the character after the caret.
  void DeleteNext() {
    const auto [start, end] = Selection();
    if (start != end) return ReplaceSelection(L"");
    const std::wstring text = WindowText(Handle());
    if (start >= text.size()) return;
    const std::size_t width = start + 1 < text.size() && IS_HIGH_SURROGATE(text[start]) &&
                                      IS_LOW_SURROGATE(text[start + 1])
                                  ? 2
                                  : 1;
    Propose(text.substr(0, start) + text.substr(start + width), start, text);
  }

  void Paste() override {
    if (Handle() == nullptr) return;
    std::wstring clip;
    if (IsClipboardFormatAvailable(CF_UNICODETEXT) == FALSE || OpenClipboard(Handle()) == FALSE) {
      return;
    }
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
      if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data)); chars != nullptr) {
        clip.assign(chars, wcsnlen(chars, GlobalSize(data) / sizeof(wchar_t)));
        GlobalUnlock(data);
      }
    }
    CloseClipboard();
    if (!clip.empty()) ReplaceSelection(clip);
  }

  void Cut() override {
    if (Handle() == nullptr) return;
    const auto [start, end] = Selection();
    if (start == end) return;
    SendMessageW(Handle(), WM_COPY, 0, 0);
    ReplaceSelection(L"");
  }

  // Asks the rule about `proposed`; shows its answer, or `shown` again when refused.
  void Propose(const std::wstring& proposed, std::size_t caret, const std::wstring& shown) {
    const auto answer = callbacks_.Changing(AsUtf16(proposed), caret);
    const auto [start, end] = Selection();
    if (!answer) {
      if (shown != WindowText(Handle())) Show(shown, std::min(start, shown.size()));
      return;
    }
    Show(AsWide(answer->Text), answer->Caret);
  }

  // Shows `text` with the caret at `caret` (or where the control puts it); Changed follows when
  // the text differs from the one shown before.
  void Show(const std::wstring& text, std::optional<std::size_t> caret) {
    if (text != Shown()) {
      applying_ = true;
      ApplyText(text);
      applying_ = false;
    }
    if (caret) {
      const auto position = static_cast<WPARAM>(std::min(*caret, text.size()));
      SendMessageW(Handle(), EM_SETSEL, position, static_cast<LPARAM>(position));
      SendMessageW(Handle(), EM_SCROLLCARET, 0, 0);
    }
    if (text != accepted_) {
      accepted_ = text;
      if (callbacks_.Changed) callbacks_.Changed();
    }
  }

  const TEdit& edit_;
  backend::EditCallbacks callbacks_;  // where the user's input goes to the public object
  // The text as last shown, against which the control's next change is judged (EN_CHANGE
  // compares the window's text with it) and Changed decided.
  std::wstring accepted_;
  bool applying_ = false;    // the control's EN_CHANGE comes from Show
  wchar_t pendingHigh_ = 0;  // the first half of a character typed as two WM_CHARs
  HWND tip_ = nullptr;       // the field's own balloon tip, where the field has none
  static constexpr UINT_PTR kHintTimer = 0x7A31;  // apart from the control's own timers
  static constexpr UINT kHintMs = 5000;
};

// ---- Memo

// A multi-line EDIT; its creation styles (word wrap, scroll bars, border) take a new window.
class Memo : public NativeControl<backend::MemoImpl> {
 public:
  explicit Memo(const TMemo& memo) : NativeControl(memo), memo_(memo) {
    Define(WC_EDITW, ES_LEFT | ES_MULTILINE | ES_AUTOVSCROLL | WS_TABSTOP, 0);
  }

  std::optional<TColor> OwnBackground() const override {
    return memo_.ReadOnly() ? clBtnFace : kWindowColor;
  }

  void ClearLines() override { ApplyText(L""); }

  // The window's text holds the lines joined by CR LF.
  void AddLine(const std::string& line) override {
    std::wstring text = WindowText(Handle());
    if (memo_.Lines().Count() > 1) text += L"\r\n";
    text += Widen(line);
    ApplyText(text);
  }

  void SetReadOnly(bool readOnly) override {
    SendMessageW(Handle(), EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
  }

  void SetWordWrap(bool wrap) override { Change(GWL_STYLE, ES_AUTOHSCROLL | WS_HSCROLL, !wrap); }
  void SetScrollBars(TScrollStyle style) override {
    Change(GWL_STYLE, WS_VSCROLL, style == TScrollStyle::ssVertical);
  }
  void SetBorderless(bool borderless) override {
    Change(GWL_EXSTYLE, WS_EX_CLIENTEDGE, !borderless);
  }
  void SelectAll() override {
    if (Handle() != nullptr) SendMessageW(Handle(), EM_SETSEL, 0, -1);
  }
  void Copy() override {
    if (Handle() != nullptr) SendMessageW(Handle(), WM_COPY, 0, 0);
  }

  HBRUSH ControlColor(HDC dc) override { return PaintColors(dc, Font().Color, Background()); }

  // The cursor is read from the public memo when the system asks for it.
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    if (message == WM_SETCURSOR && memo_.ArrowCursor() && LOWORD(lParam) == HTCLIENT) {
      SetCursor(LoadCursorW(nullptr, IDC_ARROW));
      result = TRUE;
      return true;
    }
    if (message == WM_CHAR && wParam == 0x01) {  // Ctrl+A
      SendMessageW(Handle(), EM_SETSEL, 0, -1);
      result = 0;
      return true;
    }
    return false;
  }

 private:
  // The lines, read-only, and the creation styles, read from the public memo.
  std::wstring CreationText() const override {
    std::wstring text;
    const std::vector<std::string>& lines = memo_.Lines().Lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) text += L"\r\n";
      text += Widen(lines[i]);
    }
    return text;
  }
  DWORD CreationStyle() const override {
    return (memo_.ReadOnly() ? ES_READONLY : 0) |
           (memo_.WordWrap() ? 0 : ES_AUTOHSCROLL | WS_HSCROLL) |
           (memo_.ScrollBars() == TScrollStyle::ssVertical ? WS_VSCROLL : 0);
  }
  DWORD CreationExStyle() const override { return memo_.Borderless() ? 0 : WS_EX_CLIENTEDGE; }

  // A creation style (`which`: GWL_STYLE or GWL_EXSTYLE) that the window should have or not: a
  // window that differs is made again, as the public memo has it now.
  void Change(int which, DWORD bits, bool on) {
    const bool has = (static_cast<DWORD>(GetWindowLongPtrW(Handle(), which)) & bits) == bits;
    if (has != on) Recreate();
  }

  const TMemo& memo_;
};

// ---- Group box

// A BUTTON of style BS_GROUPBOX that holds its controls as child windows; what they send it
// goes to their own objects, as a form's children's does. It draws its frame and caption itself:
// the system's own box leaves a gap in the frame for the caption that can be narrower than the
// caption's drawn text, and cuts its last letter (Wine). The class and style stay the system's,
// so that assistive technology and the dialog keys treat it as a group box.
class GroupBox : public NativeControl<backend::GroupBoxImpl> {
 public:
  explicit GroupBox(const TGroupBox& box) : NativeControl(box), box_(box) {
    Define(WC_BUTTONW, BS_GROUPBOX | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
  }

  void Adopt(ControlImpl& child) override { TakeChild(child); }

  // The window's text keeps the access key's marker, for the dialog keys.
  void SetCaption(const std::string& caption) override { ApplyText(Widen(caption)); }

  HBRUSH ControlColor(HDC dc) override { return PaintColors(dc, Font().Color, Background()); }

  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    if (RouteFromChild(message, wParam, lParam, result)) return true;
    switch (message) {
      case WM_ERASEBKGND:
        result = EraseBackground(reinterpret_cast<HDC>(wParam));
        return true;
      case WM_PAINT: {
        PAINTSTRUCT paint{};
        if (const HDC dc = BeginPaint(Handle(), &paint); dc != nullptr) {
          Paint(dc);
          EndPaint(Handle(), &paint);
        }
        result = 0;
        return true;
      }
      case WM_PRINTCLIENT:
        if ((lParam & PRF_ERASEBKGND) != 0) EraseBackground(reinterpret_cast<HDC>(wParam));
        Paint(reinterpret_cast<HDC>(wParam));
        result = 0;
        return true;
      // On these the system's box draws itself at once, outside WM_PAINT: it keeps its state,
      // and the box is drawn again here.
      case WM_ENABLE:
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
      case WM_UPDATEUISTATE:
      case BM_SETSTATE:
      case BM_SETCHECK:
        result = CallSystem(message, wParam, lParam);
        RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return true;
      case WM_CLOSE:  // from a multi-line edit field's Escape
        result = 0;
        return true;
      default:
        return false;
    }
  }

 private:
  // The frame as the system's box draws it, through the window's visual theme when it has one,
  // else an etched line in the system's colours; its top line runs through the middle of the
  // caption's line of text and is left out around the caption's measured text
  // (vcl/geometry.h). The caption is grey when the box is disabled.
  void Paint(HDC dc) const {
    RECT client{};
    GetClientRect(Handle(), &client);
    const TFont font = Font();
    const HGDIOBJ oldFont = SelectObject(dc, FontOf(font));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const std::wstring shown = Widen(StripAccessKeyMarkers(Narrow(WindowText(Handle()))));
    SIZE text{};
    if (!shown.empty()) {
      GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &text);
    }
    const GroupCaption caption =
        PlaceGroupCaption(client.right, static_cast<int>(text.cx), Scale(kGroupCaptionIndent),
                          Scale(kGroupCaptionMargin));
    const bool enabled = IsWindowEnabled(Handle()) != FALSE;
    const int saved = SaveDC(dc);
    ExcludeClipRect(dc, caption.GapLeft, 0, caption.GapRight, metrics.tmHeight);
    RECT frame = client;
    const auto theme = ZELVANE_SYSTEM_FUNCTION(L"uxtheme.dll", GetWindowTheme);
    const auto drawThemed = ZELVANE_SYSTEM_FUNCTION(L"uxtheme.dll", DrawThemeBackground);
    const HTHEME themed = theme != nullptr && drawThemed != nullptr ? theme(Handle()) : nullptr;
    if (themed != nullptr) {
      frame.top = metrics.tmHeight / 2;
      drawThemed(themed, dc, BP_GROUPBOX, enabled ? GBS_NORMAL : GBS_DISABLED, &frame, nullptr);
    } else {
      frame.top = std::max(0, static_cast<int>(metrics.tmHeight) / 2 - 1);
      DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    }
    RestoreDC(dc, saved);
    if (caption.TextRight > caption.TextLeft) {
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, enabled ? ColorRef(font.Color) : GetSysColor(COLOR_GRAYTEXT));
      const RECT clip{caption.TextLeft, 0, caption.TextRight, metrics.tmHeight};
      DrawMeasured(dc, caption.TextLeft, 0, AsUtf16(shown), &clip);
    }
    SelectObject(dc, oldFont);
  }

  std::wstring CreationText() const override { return Widen(box_.Caption()); }

  const TGroupBox& box_;
};

// ---- Button

class Button : public NativeControl<backend::ButtonImpl> {
 public:
  Button(const TButton& button, backend::ButtonCallbacks callbacks)
      : NativeControl(button), button_(button), callbacks_(std::move(callbacks)) {
    Define(WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, 0);
  }

  void SetCaption(const std::string& caption) override { ApplyText(Widen(caption)); }

  void Command(WORD code) override {
    if (code == BN_CLICKED && callbacks_.Clicked) callbacks_.Clicked();
  }

 private:
  std::wstring CreationText() const override { return Widen(button_.Caption()); }

  const TButton& button_;
  backend::ButtonCallbacks callbacks_;  // where the user's input goes to the public object
};

}  // namespace

std::unique_ptr<backend::LabelImpl> MakeLabel(const TLabel& label) {
  return std::make_unique<Label>(label);
}

std::unique_ptr<backend::EditImpl> MakeEdit(const TEdit& edit, backend::EditCallbacks callbacks) {
  return std::make_unique<Edit>(edit, std::move(callbacks));
}

std::unique_ptr<backend::MemoImpl> MakeMemo(const TMemo& memo) {
  return std::make_unique<Memo>(memo);
}

std::unique_ptr<backend::GroupBoxImpl> MakeGroupBox(const TGroupBox& box) {
  return std::make_unique<GroupBox>(box);
}

std::unique_ptr<backend::ButtonImpl> MakeButton(const TButton& button,
                                                backend::ButtonCallbacks callbacks) {
  return std::make_unique<Button>(button, std::move(callbacks));
}

}  // namespace vcl::win32
