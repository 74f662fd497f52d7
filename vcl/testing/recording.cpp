// The recording backend's objects and factory (see recording.h).
#include "vcl/testing/recording.h"

#include <algorithm>
#include <memory>

#include "vcl/backend/access.h"
#include "vcl/backend/factory.h"
#include "vcl/unicode.h"

namespace vcl::testing {

namespace {

std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

RecordedControl*& Focus() {
  static RecordedControl* focus = nullptr;
  return focus;
}

std::u16string& Clip() {
  static std::u16string clip;
  return clip;
}

std::string Hex(TColor color) {
  std::string text;
  for (int shift = 28; shift >= 0; shift -= 4) text += "0123456789ABCDEF"[(color >> shift) & 0xF];
  return text;
}

std::string Describe(const TFont& font) {
  return font.Name + "," + std::to_string(font.Height) + "," + Hex(font.Color) +
         (font.Bold ? ",bold" : "");
}

std::string Describe(const TRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Width) +
         "," + std::to_string(r.Height);
}

// The parts every control records alike. `Base` is the backend interface, `Recorded` the
// recording side (RecordedControl or one derived from it).
template <class Base, class Recorded = RecordedControl>
class Recording : public Base, public Recorded {
 public:
  explicit Recording(const std::string& kind) : Recorded(kind) {}
  ~Recording() override {
    if (Focus() == this) Focus() = nullptr;
  }

  void Adopt(backend::ControlImpl& child) override {
    auto& recorded = dynamic_cast<RecordedControl&>(child);
    this->Record("Adopt(" + recorded.Id() + ")");
    this->TakeChild(recorded);
  }
  void SetBounds(const TRect& bounds) override {
    this->Record("SetBounds(" + Describe(bounds) + ")");
    this->Bounds = bounds;
  }
  void SetEnabled(bool enabled) override {
    this->Record(std::string("SetEnabled(") + (enabled ? "true" : "false") + ")");
    this->Enabled = enabled;
  }
  void SetFont(const TFont& font) override {
    this->Record("SetFont(" + Describe(font) + ")");
    this->Font = font;
  }
  void SetColor(TColor color) override {
    this->Record("SetColor(" + Hex(color) + ")");
    this->Color = color;
  }
  void SetAccessibleName(const std::string& name) override {
    this->Record("SetAccessibleName(" + name + ")");
    this->AccessibleName = name;
  }
  void SetAccessibleDescription(const std::string& description) override {
    this->Record("SetAccessibleDescription(" + description + ")");
    this->AccessibleDescription = description;
  }
  void SetFocus() override {
    this->Record("SetFocus()");
    Focus() = this;
  }
  bool ContainsFocus() const override {
    for (const RecordedControl* c = Focus(); c != nullptr; c = c->Parent()) {
      if (c == this) return true;
    }
    return false;
  }
  void MakeNative() override {
    if (backend::ControlOwner* owner = this->Owner()) owner->Replay();
  }
};

class Form : public Recording<backend::FormImpl> {
 public:
  explicit Form(backend::FormCallbacks callbacks)
      : Recording("Form"), callbacks_(std::move(callbacks)) {}
  void SetCaption(const std::string& caption) override {
    Record("SetCaption(" + caption + ")");
    Caption = caption;
  }
  void SetPosition(int left, int top) override {
    Record("SetPosition(" + std::to_string(left) + "," + std::to_string(top) + ")");
    Bounds.Left = left;
    Bounds.Top = top;
  }
  void SetFixedClientSize(int width, int height) override {
    Record("SetFixedClientSize(" + std::to_string(width) + "," + std::to_string(height) + ")");
    Bounds.Width = width;
    Bounds.Height = height;
  }
  void SetBorderIcons(bool systemMenu, bool minimize, bool maximize) override {
    Record(std::string("SetBorderIcons(") + (systemMenu ? "1" : "0") + (minimize ? "1" : "0") +
           (maximize ? "1" : "0") + ")");
  }
  void SetMenu(backend::MainMenuImpl& /*menu*/) override { Record("SetMenu()"); }
  void OpenMenuItem(backend::MenuItemImpl& item, char32_t accessKey) override;
  void SetTabChain(const std::vector<ControlImpl*>& chain) override {
    std::string ids;
    for (ControlImpl* impl : chain) {
      ids += (ids.empty() ? "" : ",") + dynamic_cast<RecordedControl&>(*impl).Id();
    }
    Record("SetTabChain(" + ids + ")");
  }
  void Show() override { Record("Show()"); }
  void Close() override {
    Record("Close()");
    if (callbacks_.Closed) callbacks_.Closed();
  }
  // The frame is the client area itself, on a screen of 1024 by 768 pixels.
  TRect FrameRect() const override { return Bounds; }
  TRect WorkArea() const override { return {0, 0, 1024, 768}; }

  bool Key(const TKeyPress& key) const { return callbacks_.KeyDown && callbacks_.KeyDown(key); }

 private:
  backend::FormCallbacks callbacks_;
};

class Page : public Recording<backend::ControlImpl> {
 public:
  Page() : Recording("Page") {}
};

class Notebook : public Recording<backend::NotebookImpl> {
 public:
  explicit Notebook(backend::NotebookCallbacks callbacks)
      : Recording("Notebook"), callbacks_(std::move(callbacks)) {}
  void AddPage(const std::string& caption, ControlImpl& page) override {
    auto& recorded = dynamic_cast<RecordedControl&>(page);
    Record("AddPage(" + caption + "," + recorded.Id() + ")");
    TakeChild(recorded);
    recorded.Visible = false;
    pages_.push_back(&recorded);
  }
  void SelectTab(int index) override {
    Record("SelectTab(" + std::to_string(index) + ")");
    tab_ = index;
  }
  void ShowPage(int index) override {
    Record("ShowPage(" + std::to_string(index) + ")");
    tab_ = index;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
      pages_[i]->Visible = static_cast<int>(i) == index;
    }
  }
  void UserSelects(int index) {
    tab_ = index;
    callbacks_.TabSelected(index);
  }

 private:
  backend::NotebookCallbacks callbacks_;
  std::vector<RecordedControl*> pages_;
  int tab_ = -1;
};

class Label : public Recording<backend::LabelImpl> {
 public:
  Label() : Recording("Label") {}
  void SetCaption(const std::string& caption) override {
    Record("SetCaption(" + caption + ")");
    Caption = caption;
  }
  void SetWordWrap(bool wrap) override {
    Record(std::string("SetWordWrap(") + (wrap ? "true" : "false") + ")");
  }
  int TextWidth(std::u16string_view text) const override {
    return kCharacterWidth * static_cast<int>(text.size());
  }
};

class Edit : public Recording<backend::EditImpl, RecordedEdit> {
 public:
  explicit Edit(backend::EditCallbacks callbacks)
      : Recording("Edit"), callbacks_(std::move(callbacks)) {}
  void SetText(const std::u16string& text) override {
    Record("SetText(" + Utf16ToUtf8(text) + ")");
    const bool changed = text != Content;
    Content = text;
    Caret = SelectionStart = text.size();
    if (changed) callbacks_.Changed();
  }
  std::u16string Text() const override { return Content; }
  void Select(std::size_t start, std::size_t end) override {
    Record("Select(" + std::to_string(start) + "," + std::to_string(end) + ")");
    SelectionStart = std::min(start, Content.size());
    Caret = std::min(end, Content.size());
  }
  void SetReadOnly(bool readOnly) override {
    Record(std::string("SetReadOnly(") + (readOnly ? "true" : "false") + ")");
    ReadOnly = readOnly;
  }
  void ReplaceSelection(const std::u16string& text) override {
    Record("ReplaceSelection(" + Utf16ToUtf8(text) + ")");
    Change(text);
  }
  void Copy() override {
    Record("Copy()");
    if (const std::u16string selected = Selected(); !selected.empty()) Clip() = selected;
  }
  void Cut() override {
    Record("Cut()");
    if (const std::u16string selected = Selected(); !selected.empty()) {
      Clip() = selected;
      Change(u"");
    }
  }
  void Paste() override {
    Record("Paste()");
    if (!Clip().empty()) Change(Clip());
  }
  void ShowHint(const std::string& hint) override {
    Record("ShowHint(" + hint + ")");
    Hints.push_back(hint);
  }
  // The field's own menu offers undo when the public layer says there is one.
  bool MenuUndo() { return callbacks_.CanUndo() && callbacks_.Undo(); }

  // One change by the user: the selection replaced by `insert`, asked of the public layer (a
  // read-only field's too, as a backend that builds the changes itself asks).
  void Change(const std::u16string& insert) {
    const std::size_t from = std::min(SelectionStart, Caret);
    const std::size_t to = std::max(SelectionStart, Caret);
    std::u16string proposed = Content;
    proposed.replace(from, to - from, insert);
    const auto kept = callbacks_.Changing(proposed, from + insert.size());
    if (!kept) return;
    const bool changed = kept->Text != Content;
    Content = kept->Text;
    Caret = SelectionStart = kept->Caret;
    if (changed) callbacks_.Changed();
  }

 private:
  std::u16string Selected() const {
    const std::size_t from = std::min(SelectionStart, Caret);
    return Content.substr(from, std::max(SelectionStart, Caret) - from);
  }

  backend::EditCallbacks callbacks_;
};

class Memo : public Recording<backend::MemoImpl> {
 public:
  Memo() : Recording("Memo") {}
  void ClearLines() override {
    Record("ClearLines()");
    Lines.clear();
  }
  void AddLine(const std::string& line) override {
    Record("AddLine(" + line + ")");
    Lines.push_back(line);
  }
  void SetReadOnly(bool readOnly) override {
    Record(std::string("SetReadOnly(") + (readOnly ? "true" : "false") + ")");
  }
  void SetWordWrap(bool wrap) override {
    Record(std::string("SetWordWrap(") + (wrap ? "true" : "false") + ")");
  }
  void SetScrollBars(TScrollStyle style) override {
    Record(std::string("SetScrollBars(") +
           (style == TScrollStyle::ssVertical ? "vertical" : "none") + ")");
  }
  void SetBorderless(bool borderless) override {
    Record(std::string("SetBorderless(") + (borderless ? "true" : "false") + ")");
  }
  void SetArrowCursor(bool arrow) override {
    Record(std::string("SetArrowCursor(") + (arrow ? "true" : "false") + ")");
  }
  void SelectAll() override {
    Record("SelectAll()");
    allSelected_ = true;
  }
  // The selection is all of it or nothing; the lines joined by LF.
  void Copy() override {
    Record("Copy()");
    if (!allSelected_) return;
    std::string text;
    for (std::size_t i = 0; i < Lines.size(); ++i) text += (i > 0 ? "\n" : "") + Lines[i];
    Clip() = Utf8ToUtf16(text);
  }
  std::vector<std::string> Lines;

 private:
  bool allSelected_ = false;
};

class GroupBox : public Recording<backend::GroupBoxImpl> {
 public:
  GroupBox() : Recording("GroupBox") {}
  void SetCaption(const std::string& caption) override {
    Record("SetCaption(" + caption + ")");
    Caption = caption;
  }
};

class Button : public Recording<backend::ButtonImpl> {
 public:
  explicit Button(backend::ButtonCallbacks callbacks)
      : Recording("Button"), callbacks_(std::move(callbacks)) {}
  void SetCaption(const std::string& caption) override {
    Record("SetCaption(" + caption + ")");
    Caption = caption;
  }
  void Click() { callbacks_.Clicked(); }

 private:
  backend::ButtonCallbacks callbacks_;
};

int& ObjectCount() {
  static int count = 0;
  return count;
}

class MenuItem : public backend::MenuItemImpl {
 public:
  explicit MenuItem(backend::MenuItemCallbacks callbacks)
      : id_("MenuItem#" + std::to_string(++ObjectCount())), callbacks_(std::move(callbacks)) {}
  void SetCaption(const std::string& caption) override {
    Journal().push_back(id_ + ".SetCaption(" + caption + ")");
    caption_ = caption;
  }
  const std::string& Caption() const { return caption_; }
  void SetSeparator() override { Journal().push_back(id_ + ".SetSeparator()"); }
  void SetEnabled(bool enabled) override {
    Journal().push_back(id_ + ".SetEnabled(" + (enabled ? "true" : "false") + ")");
  }
  void Add(MenuItemImpl& /*item*/) override { Journal().push_back(id_ + ".Add()"); }
  void MakeNative() {
    if (backend::MenuItemOwner* owner = Owner()) owner->Replay();
  }

 private:
  std::string id_;
  std::string caption_;
  backend::MenuItemCallbacks callbacks_;
};

void Form::OpenMenuItem(backend::MenuItemImpl& item, char32_t accessKey) {
  Record("OpenMenuItem(" + dynamic_cast<MenuItem&>(item).Caption() + "," +
         Utf16ToUtf8(std::u16string(1, static_cast<char16_t>(accessKey))) + ")");
}

class MainMenu : public backend::MainMenuImpl {
 public:
  void Add(backend::MenuItemImpl& /*item*/) override { Journal().push_back("MainMenu.Add()"); }
};

std::vector<std::string>& BoxList() {
  static std::vector<std::string> boxes;
  return boxes;
}

std::optional<std::string>& SaveAnswer() {
  static std::optional<std::string> answer;
  return answer;
}

std::vector<TSystemColor>& Palette() {
  static std::vector<TSystemColor> palette;
  return palette;
}

// The system's default palette: black text, light grey faces and menu bar, white fields.
TColor ClassicColor(TColor system) {
  switch (system & 0xFF) {
    case 5:     // COLOR_WINDOW
    case 0x14:  // COLOR_BTNHIGHLIGHT
      return 0xFFFFFF;
    case 0x0F:  // COLOR_BTNFACE
    case 0x1E:  // COLOR_MENUBAR
      return 0xF0F0F0;
    default:
      return 0x000000;
  }
}

class Platform : public backend::PlatformImpl {
 public:
  bool Initialize(int& /*argc*/, char** /*argv*/) override { return true; }
  TColor PlainColor(TColor color) override {
    if ((color & 0xFF000000) == 0) return color;
    for (const TSystemColor& entry : Palette()) {
      if (entry.System == color) return entry.Plain;
    }
    return ClassicColor(color);
  }
  void ShowBusyCursor(bool busy) override {
    Journal().push_back(std::string("Platform.ShowBusyCursor(") + (busy ? "true" : "false") + ")");
  }
  // No event loop: every input comes from the test, between the calls.
  int Run() override { return 0; }
  void Quit(int code) override {
    Journal().push_back("Platform.Quit(" + std::to_string(code) + ")");
  }
  void Shutdown() override {}
  void ShowErrorBox(backend::FormImpl* /*owner*/, const std::string& caption,
                    const std::string& text) override {
    BoxList().push_back(caption + "|" + text);
  }
  void ShowMessageBox(backend::FormImpl* /*owner*/, backend::FormImpl* /*over*/,
                      const std::string& caption, const std::string& text) override {
    BoxList().push_back(caption + "|" + text);
  }
  std::optional<std::string> ExecuteSaveDialog(backend::FormImpl* /*owner*/,
                                               const backend::SaveDialogOptions& options) override {
    Journal().push_back("Platform.ExecuteSaveDialog(" + options.Title + ")");
    return SaveAnswer();
  }
};

template <class T>
T& As(const TControl& control) {
  return dynamic_cast<T&>(backend::ImplOf(control));
}

}  // namespace

RecordedControl::RecordedControl(const std::string& kind)
    : id_(kind + "#" + std::to_string(++ObjectCount())) {}

void RecordedControl::Record(const std::string& call) const {
  Journal().push_back(id_ + "." + call);
}

bool RecordedControl::Shown() const {
  for (const RecordedControl* c = this; c != nullptr; c = c->parent_) {
    if (!c->Visible) return false;
  }
  return true;
}

const std::vector<std::string>& Calls() {
  return Journal();
}

void ClearCalls() {
  Journal().clear();
}

std::vector<std::string> CallsWith(const std::string& part) {
  std::vector<std::string> found;
  for (const std::string& line : Journal()) {
    if (line.find(part) != std::string::npos) found.push_back(line);
  }
  return found;
}

RecordedControl* FocusedControl() {
  return Focus();
}

RecordedControl& Recorded(const TControl& control) {
  return As<RecordedControl>(control);
}

RecordedEdit& Recorded(const TEdit& edit) {
  return As<RecordedEdit>(edit);
}

void MakeNative(const TControl& control) {
  Recorded(control).MakeNative();
}

void MakeNative(const TMenuItem& item) {
  dynamic_cast<MenuItem&>(backend::ImplOf(item)).MakeNative();
}

bool PressKey(TForm& form, const TKeyPress& key) {
  return As<Form>(form).Key(key);
}

void Click(TButton& button) {
  As<Button>(button).Click();
}

void Type(TEdit& edit, const std::u16string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const bool pair = i + 1 < text.size() && text[i] >= 0xD800 && text[i] < 0xDC00 &&
                      text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000;
    const std::size_t length = pair ? 2 : 1;
    As<Edit>(edit).Change(text.substr(i, length));
    i += length;
  }
}

void TypeKey(TForm& form, TEdit& edit, const TKeyPress& key) {
  if (PressKey(form, key) || key.Key != TKey::Character || key.Ctrl || key.Alt) return;
  const char32_t c = key.Char;
  Type(edit, c < 0x10000 ? std::u16string(1, static_cast<char16_t>(c))
                         : std::u16string{static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
                                          static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))});
}

void Paste(TEdit& edit, const std::u16string& text) {
  As<Edit>(edit).Change(text);
}

std::u16string& Clipboard() {
  return Clip();
}

void PlaceCaret(TEdit& edit, std::size_t caret) {
  auto& field = As<Edit>(edit);
  field.Caret = field.SelectionStart = std::min(caret, field.Text().size());
}

bool UndoFromMenu(TEdit& edit) {
  return As<Edit>(edit).MenuUndo();
}

void ClickTab(TTabbedNotebook& notebook, int index) {
  As<Notebook>(notebook).UserSelects(index);
}

void FocusByClick(TControl& control) {
  Focus() = &Recorded(control);
}

const std::vector<std::string>& Boxes() {
  return BoxList();
}

void SetSystemColors(const std::vector<TSystemColor>& colors) {
  Palette() = colors;
}

void SetSaveDialogAnswer(std::optional<std::string> path) {
  SaveAnswer() = std::move(path);
}

}  // namespace vcl::testing

// ---- The factory

namespace vcl::backend {

PlatformImpl& Platform() {
  static testing::Platform platform;
  return platform;
}

std::unique_ptr<FormImpl> CreateForm(FormCallbacks callbacks) {
  return std::make_unique<testing::Form>(std::move(callbacks));
}
std::unique_ptr<ControlImpl> CreatePage() {
  return std::make_unique<testing::Page>();
}
std::unique_ptr<NotebookImpl> CreateNotebook(NotebookCallbacks callbacks) {
  return std::make_unique<testing::Notebook>(std::move(callbacks));
}
std::unique_ptr<LabelImpl> CreateLabel() {
  return std::make_unique<testing::Label>();
}
std::unique_ptr<EditImpl> CreateEdit(EditCallbacks callbacks) {
  return std::make_unique<testing::Edit>(std::move(callbacks));
}
std::unique_ptr<MemoImpl> CreateMemo() {
  return std::make_unique<testing::Memo>();
}
std::unique_ptr<GroupBoxImpl> CreateGroupBox() {
  return std::make_unique<testing::GroupBox>();
}
std::unique_ptr<ButtonImpl> CreateButton(ButtonCallbacks callbacks) {
  return std::make_unique<testing::Button>(std::move(callbacks));
}
std::unique_ptr<MenuItemImpl> CreateMenuItem(MenuItemCallbacks callbacks) {
  return std::make_unique<testing::MenuItem>(std::move(callbacks));
}
std::unique_ptr<MainMenuImpl> CreateMainMenu() {
  return std::make_unique<testing::MainMenu>();
}

}  // namespace vcl::backend
