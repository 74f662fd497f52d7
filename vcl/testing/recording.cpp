// The recording backend's objects and factory (see recording.h).
#include "vcl/testing/recording.h"

#include <algorithm>
#include <memory>

#include "vcl/backend/access.h"
#include "vcl/backend/factory.h"
#include "vcl/unicode.h"

namespace vcl::testing {

namespace {

// One journal for all recorded objects, in call order. Being a function-local static, it is built
// on first use, whichever object records first. Calls() returns a reference to it, so a caller
// sees later entries appear and ClearCalls empty it.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// The focused control, not owned. It is returned as a reference to the pointer so that callers can
// assign through it; the destructor of Recording clears it when the focused control goes away.
RecordedControl*& Focus() {
  static RecordedControl* focus = nullptr;
  return focus;
}

// One clipboard in UTF-16, shared by every field and memo and handed to the tests by Clipboard().
std::u16string& Clip() {
  static std::u16string clip;
  return clip;
}

// Eight digits, highest four bits first, leading zeros kept: 0xF0F0F0 becomes "00F0F0F0".
std::string Hex(TColor color) {
  std::string text;
  for (int shift = 28; shift >= 0; shift -= 4) text += "0123456789ABCDEF"[(color >> shift) & 0xF];
  return text;
}

// A font that is not bold ends after its colour, so the text has three parts or four.
std::string Describe(const TFont& font) {
  return font.Name + "," + std::to_string(font.Height) + "," + Hex(font.Color) +
         (font.Bold ? ",bold" : "");
}

std::string Describe(const TRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Width) +
         "," + std::to_string(r.Height);
}

std::string YesNo(bool value) {
  return value ? "true" : "false";
}

// The parts every control records alike. `Base` is the backend interface, `Recorded` the
// recording side (RecordedControl or one derived from it). The native object is made by Create,
// which reads the public object: a push before then would be a fault of the public layer, and is
// recorded like any other.
template <class Base, class Recorded = RecordedControl>
class Recording : public Base, public Recorded {
 public:
  // Stores the reference and reads nothing through it: the factory runs inside the public
  // control's own constructor (TTabPage passes *this while its base is being initialised), so its
  // members may not exist yet. Create does the reading.
  Recording(const std::string& kind, const TControl& control) : Recorded(kind), control_(control) {}
  ~Recording() override {
    // Without this, ContainsFocus and FocusedControl would follow a pointer to a destroyed object.
    if (Focus() == this) Focus() = nullptr;
  }

  void Create(backend::ControlImpl* container) override {
    // ControlImpl and RecordedControl are separate bases of the same object, so only a
    // dynamic_cast gets from one to the other. The reference form throws std::bad_cast for a
    // container that is not a recorded one.
    auto* parent = container != nullptr ? &dynamic_cast<RecordedControl&>(*container) : nullptr;
    // Only a form is made at the top level, as a window system makes child windows only inside
    // their parents'.
    if (parent == nullptr && !TopLevel()) return;
    this->created_ = true;
    if (parent != nullptr) {
      parent->TakeChild(*this);
      // The container decides the first visibility: a notebook shows only the page of its current
      // tab.
      this->Visible = parent->ShowsChild(*this);
    }
    // The state is pulled from the public object rather than pushed in by setters, so everything
    // set before creation shows up in this one journal entry and not as separate calls.
    this->Bounds = control_.ShownBounds();
    this->Enabled = control_.Enabled();
    this->Font = control_.ShownFont();
    this->Color = control_.Color();
    this->AccessibleName = control_.AccessibleName();
    this->AccessibleDescription = control_.AccessibleDescription();
    // Fields are separated by "|" and begin with the parent's id, or "-" for a form:
    // "Form#1|8,8,100,20|true|..." for a control inside the first form.
    std::string read = (parent != nullptr ? parent->Id() : "-") + "|" + Describe(this->Bounds) +
                       "|" + YesNo(this->Enabled) + "|" + Describe(this->Font) + "|";
    if (this->Color) read += "colour=" + Hex(*this->Color) + "|";
    read += "name=" + this->AccessibleName + "|description=" + this->AccessibleDescription;
    // A virtual call, which reaches the derived class because Create runs after construction is
    // complete. The overrides also fill their own fields here, such as Caption or Content.
    read += ReadOwn();
    this->Record("Create(" + read + ")");
  }
  bool Exists() const override { return this->created_; }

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
    this->Record("SetEnabled(" + YesNo(enabled) + ")");
    this->Enabled = enabled;
  }
  void SetFont(const TFont& font) override {
    this->Record("SetFont(" + Describe(font) + ")");
    this->Font = font;
  }
  // The call carries no value, so the colour is read from the public control. A control without a
  // colour is recorded with empty parentheses.
  void ColorChanged() override {
    this->Color = control_.Color();
    this->Record("ColorChanged(" + (this->Color ? Hex(*this->Color) : std::string()) + ")");
  }
  void SetAccessibleName(const std::string& name) override {
    this->Record("SetAccessibleName(" + name + ")");
    this->AccessibleName = name;
  }
  void SetAccessibleDescription(const std::string& description) override {
    this->Record("SetAccessibleDescription(" + description + ")");
    this->AccessibleDescription = description;
  }
  // Moves the shared pointer only; the control that had the focus before gets no call.
  void SetFocus() override {
    this->Record("SetFocus()");
    Focus() = this;
  }
  // Climbs from the focused control through its parents, so a container answers true for a focused
  // descendant as well as for itself. With no focus the loop does not run and the answer is false.
  bool ContainsFocus() const override {
    for (const RecordedControl* c = Focus(); c != nullptr; c = c->Parent()) {
      if (c == this) return true;
    }
    return false;
  }

 protected:
  // A form's window has no container.
  virtual bool TopLevel() const { return false; }
  // What the kind reads of its own when it is made, as "|<property>=<value>" each.
  virtual std::string ReadOwn() { return {}; }

 private:
  const TControl& control_;
};

class Form : public Recording<backend::FormImpl> {
 public:
  Form(const TForm& form, backend::FormCallbacks callbacks)
      : Recording("Form", form), form_(form), callbacks_(std::move(callbacks)) {}
  void SetCaption(const std::string& caption) override {
    Record("SetCaption(" + caption + ")");
    Caption = caption;
  }
  // Changes the corner only; the size from Create or SetFixedClientSize stays.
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
    Record("SetBorderIcons(" + Icons(systemMenu, minimize, maximize) + ")");
  }
  void SetMenu(backend::MainMenuImpl& /*menu*/) override { Record("SetMenu()"); }
  void OpenMenuItem(backend::MenuItemImpl& item, char32_t accessKey) override;
  // The ids in chain order, separated by commas, such as "Edit#4,Button#7"; an empty chain is
  // recorded as "SetTabChain()".
  void SetTabChain(const std::vector<ControlImpl*>& chain) override {
    std::string ids;
    for (ControlImpl* impl : chain) {
      ids += (ids.empty() ? "" : ",") + dynamic_cast<RecordedControl&>(*impl).Id();
    }
    Record("SetTabChain(" + ids + ")");
  }
  void Show() override { Record("Show()"); }
  // The Closed callback runs inside this call, after the entry is in the journal, so whatever the
  // callback causes is recorded behind "Close()".
  void Close() override {
    Record("Close()");
    if (callbacks_.Closed) callbacks_.Closed();
  }
  // The frame is the client area itself, on a screen of 1024 by 768 pixels.
  TRect FrameRect() const override { return Bounds; }
  TRect WorkArea() const override { return {0, 0, 1024, 768}; }

  // False both when there is no handler and when the handler leaves the key alone; TypeKey then
  // goes on to type the character.
  bool Key(const TKeyPress& key) const { return callbacks_.KeyDown && callbacks_.KeyDown(key); }

 private:
  static std::string Icons(bool systemMenu, bool minimize, bool maximize) {
    // One digit per icon in the order system menu, minimize, maximize: a form without a maximize
    // button gives "110".
    return std::string(systemMenu ? "1" : "0") + (minimize ? "1" : "0") + (maximize ? "1" : "0");
  }
  bool TopLevel() const override { return true; }
  // The place only once set (the platform's until then), the client size, the caption, the
  // border icons once set, the menu.
  std::string ReadOwn() override {
    Caption = form_.Caption();
    std::string read;
    if (form_.Positioned()) {
      read += "|position=" + std::to_string(form_.Left()) + "," + std::to_string(form_.Top());
    }
    read += "|client=" + std::to_string(form_.Width()) + "," + std::to_string(form_.Height());
    read += "|caption=" + Caption;
    // Border icons that were never set are left out, which a test can tell apart from icons all
    // switched off ("000").
    if (const auto& icons = form_.BorderIcons()) {
      read += "|icons=" + Icons(icons->contains(TBorderIcon::biSystemMenu),
                                icons->contains(TBorderIcon::biMinimize),
                                icons->contains(TBorderIcon::biMaximize));
    }
    read += std::string("|menu=") + (form_.Menu() != nullptr ? "yes" : "no");
    return read;
  }

  const TForm& form_;
  backend::FormCallbacks callbacks_;
};

class Page : public Recording<backend::ControlImpl> {
 public:
  explicit Page(const TTabPage& page) : Recording("Page", page) {}
};

class Notebook : public Recording<backend::NotebookImpl> {
 public:
  Notebook(const TTabbedNotebook& notebook, backend::NotebookCallbacks callbacks)
      : Recording("Notebook", notebook), notebook_(notebook), callbacks_(std::move(callbacks)) {}
  // Only recorded: the page's visibility is left for ShowPage, which SetPages reaches through
  // SetPageIndex once the pages are added.
  void AddPage(const std::string& caption, ControlImpl& page) override {
    auto& recorded = dynamic_cast<RecordedControl&>(page);
    Record("AddPage(" + caption + "," + recorded.Id() + ")");
  }
  // Moves the tab row alone. No page changes its visibility and TabSelected is not called, so
  // taking back a refused switch does not ask the handler again.
  void SelectTab(int index) override {
    Record("SelectTab(" + std::to_string(index) + ")");
    tab_ = index;
  }
  void ShowPage(int index) override {
    Record("ShowPage(" + std::to_string(index) + ")");
    tab_ = index;
    // Sets every page, not just the old and the new one, so exactly the page at a valid index ends
    // up visible.
    for (int i = 0; i < notebook_.PageCount(); ++i) PageOf(i).Visible = i == index;
  }
  // The row moves before the public layer is asked, as a click on a native row does. If tab 2 is
  // clicked while page 0 is shown, tab_ becomes 2; a refusal then comes back as SelectTab(0) and
  // restores it.
  void UserSelects(int index) {
    tab_ = index;
    callbacks_.TabSelected(index);
  }

 private:
  RecordedControl& PageOf(int index) const {
    return dynamic_cast<RecordedControl&>(backend::ImplOf(*notebook_.Page(index)));
  }
  // The tabs, and the tab selected: the page shown.
  std::string ReadOwn() override {
    std::string read = "|tabs=";
    for (int i = 0; i < notebook_.PageCount(); ++i) {
      read += (i > 0 ? "," : "") + notebook_.Page(i)->Caption();
    }
    // Must be set when the notebook is created: pages created inside it afterwards ask ShowsChild,
    // which goes by tab_.
    tab_ = notebook_.PageIndex();
    return read + "|page=" + std::to_string(tab_);
  }
  // The range is checked first because tab_ is -1 without pages, and Page() throws on an index out
  // of range.
  bool ShowsChild(const RecordedControl& child) const override {
    return tab_ >= 0 && tab_ < notebook_.PageCount() && &PageOf(tab_) == &child;
  }

  const TTabbedNotebook& notebook_;
  backend::NotebookCallbacks callbacks_;
  int tab_ = -1;
};

class Label : public Recording<backend::LabelImpl> {
 public:
  explicit Label(const TLabel& label) : Recording("Label", label), label_(label) {}
  void SetCaption(const std::string& caption) override {
    Record("SetCaption(" + caption + ")");
    Caption = caption;
  }
  void WordWrapChanged() override { Record("WordWrapChanged(" + YesNo(label_.WordWrap()) + ")"); }
  // A fixed width for each UTF-16 unit makes layouts predictable without real fonts: five letters
  // take 5 * kCharacterWidth, and a character outside the basic plane counts as two units.
  int TextWidth(std::u16string_view text) const override {
    return kCharacterWidth * static_cast<int>(text.size());
  }

 private:
  std::string ReadOwn() override {
    Caption = label_.Caption();
    return "|caption=" + Caption + "|wrap=" + YesNo(label_.WordWrap());
  }
  const TLabel& label_;
};

class Edit : public Recording<backend::EditImpl, RecordedEdit> {
 public:
  Edit(const TEdit& edit, backend::EditCallbacks callbacks)
      : Recording("Edit", edit), edit_(edit), callbacks_(std::move(callbacks)) {}
  // A change by the program: it skips the Changing callback, which judges the user's changes, but
  // still reports Changed when the text differs. The comparison has to come before Content is
  // overwritten, and the callback after the caret is set, so that it finds the new state.
  void SetText(const std::u16string& text) override {
    Record("SetText(" + Utf16ToUtf8(text) + ")");
    const bool changed = text != Content;
    Content = text;
    Caret = SelectionStart = text.size();
    if (changed) callbacks_.Changed();
  }
  std::u16string Text() const override { return Content; }
  // The journal keeps the positions as asked, while the stored ones are limited to the text:
  // Select(0,100) on five units leaves the start at 0 and the caret at 5.
  void Select(std::size_t start, std::size_t end) override {
    Record("Select(" + std::to_string(start) + "," + std::to_string(end) + ")");
    SelectionStart = std::min(start, Content.size());
    Caret = std::min(end, Content.size());
  }
  void SetReadOnly(bool readOnly) override {
    Record("SetReadOnly(" + YesNo(readOnly) + ")");
    ReadOnly = readOnly;
  }
  // Goes through Change, so the text is judged like something the user typed.
  void ReplaceSelection(const std::u16string& text) override {
    Record("ReplaceSelection(" + Utf16ToUtf8(text) + ")");
    Change(text);
  }
  void Copy() override {
    Record("Copy()");
    // With nothing selected the clipboard keeps what it had.
    if (const std::u16string selected = Selected(); !selected.empty()) Clip() = selected;
  }
  void Cut() override {
    Record("Cut()");
    if (const std::u16string selected = Selected(); !selected.empty()) {
      Clip() = selected;
      // Cutting is a change to an empty insertion, which the public layer may refuse; the
      // clipboard has taken the selected text by then in either case.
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
    // The caret may stand before SelectionStart, so the ends are sorted first. With "abcd",
    // SelectionStart 3, Caret 1 and "X" inserted, units 1 to 3 are replaced: "aXd" is proposed
    // with the caret at 2.
    const std::size_t from = std::min(SelectionStart, Caret);
    const std::size_t to = std::max(SelectionStart, Caret);
    std::u16string proposed = Content;
    proposed.replace(from, to - from, insert);
    // The answer is empty for a refused change. Otherwise it holds the text and caret to use,
    // which may differ from the proposal, as when the text is cut at the length limit.
    const auto kept = callbacks_.Changing(proposed, from + insert.size());
    if (!kept) return;
    const bool changed = kept->Text != Content;
    Content = kept->Text;
    Caret = SelectionStart = kept->Caret;
    // Reported last, and only for a real difference, so that the callback reads the accepted text
    // and replacing a letter by itself raises nothing.
    if (changed) callbacks_.Changed();
  }

 private:
  // The text as accepted, the caret at its end, and read-only.
  std::string ReadOwn() override {
    // Takes over the text the public field already holds, so neither Changing nor Changed is
    // called.
    Content = Utf8ToUtf16(edit_.Text());
    Caret = SelectionStart = Content.size();
    ReadOnly = edit_.ReadOnly();
    return "|text=" + edit_.Text() + "|read-only=" + YesNo(ReadOnly);
  }
  std::u16string Selected() const {
    const std::size_t from = std::min(SelectionStart, Caret);
    return Content.substr(from, std::max(SelectionStart, Caret) - from);
  }

  const TEdit& edit_;
  backend::EditCallbacks callbacks_;
};

class Memo : public Recording<backend::MemoImpl> {
 public:
  explicit Memo(const TMemo& memo) : Recording("Memo", memo), memo_(memo) {}
  void ClearLines() override {
    Record("ClearLines()");
    Lines.clear();
  }
  void AddLine(const std::string& line) override {
    Record("AddLine(" + line + ")");
    Lines.push_back(line);
  }
  // This setter and the style setters below keep no state; the journal entry is their whole
  // effect, and ReadOwn asks the public memo for the values.
  void SetReadOnly(bool readOnly) override { Record("SetReadOnly(" + YesNo(readOnly) + ")"); }
  void SetWordWrap(bool wrap) override { Record("SetWordWrap(" + YesNo(wrap) + ")"); }
  void SetScrollBars(TScrollStyle style) override {
    Record("SetScrollBars(" + ScrollBarsOf(style) + ")");
  }
  void SetBorderless(bool borderless) override {
    Record("SetBorderless(" + YesNo(borderless) + ")");
  }
  void CursorChanged() override { Record("CursorChanged(" + YesNo(memo_.ArrowCursor()) + ")"); }
  void SelectAll() override {
    Record("SelectAll()");
    allSelected_ = true;
  }
  // The selection is all of it or nothing; the lines joined by LF.
  void Copy() override {
    Record("Copy()");
    // A copy without an earlier SelectAll is recorded but leaves the clipboard alone.
    if (!allSelected_) return;
    std::string text;
    for (std::size_t i = 0; i < Lines.size(); ++i) text += (i > 0 ? "\n" : "") + Lines[i];
    Clip() = Utf8ToUtf16(text);
  }
  std::vector<std::string> Lines;

 private:
  static std::string ScrollBarsOf(TScrollStyle style) {
    return style == TScrollStyle::ssVertical ? "vertical" : "none";
  }
  // The lines, joined by "/", and every creation style.
  std::string ReadOwn() override {
    // Copies the lines set before creation, so that Copy works on them as on lines added later.
    // The memo's lines "a" and "b" read as "|lines=a/b".
    Lines = memo_.Lines().Lines();
    std::string lines;
    for (std::size_t i = 0; i < Lines.size(); ++i) lines += (i > 0 ? "/" : "") + Lines[i];
    return "|lines=" + lines + "|read-only=" + YesNo(memo_.ReadOnly()) +
           "|wrap=" + YesNo(memo_.WordWrap()) + "|scroll-bars=" + ScrollBarsOf(memo_.ScrollBars()) +
           "|borderless=" + YesNo(memo_.Borderless()) + "|arrow=" + YesNo(memo_.ArrowCursor());
  }

  const TMemo& memo_;
  bool allSelected_ = false;
};

class GroupBox : public Recording<backend::GroupBoxImpl> {
 public:
  explicit GroupBox(const TGroupBox& box) : Recording("GroupBox", box), box_(box) {}
  void SetCaption(const std::string& caption) override {
    Record("SetCaption(" + caption + ")");
    Caption = caption;
  }

 private:
  std::string ReadOwn() override {
    Caption = box_.Caption();
    return "|caption=" + Caption;
  }
  const TGroupBox& box_;
};

class Button : public Recording<backend::ButtonImpl> {
 public:
  Button(const TButton& button, backend::ButtonCallbacks callbacks)
      : Recording("Button", button), button_(button), callbacks_(std::move(callbacks)) {}
  void SetCaption(const std::string& caption) override {
    Record("SetCaption(" + caption + ")");
    Caption = caption;
  }
  // Goes to the callback directly and records nothing itself.
  void Click() { callbacks_.Clicked(); }

 private:
  std::string ReadOwn() override {
    Caption = button_.Caption();
    return "|caption=" + Caption;
  }
  const TButton& button_;
  backend::ButtonCallbacks callbacks_;
};

// One counter for controls and menu items together, raised before use: a form made first and a
// label made next are "Form#1" and "Label#2". Numbers are not reused, and ClearCalls does not
// restart them, so ids depend on everything created earlier in the process.
int& ObjectCount() {
  static int count = 0;
  return count;
}

// A menu item; the menu it is added to reads its caption and enabling.
class MenuItem : public backend::MenuItemImpl {
 public:
  MenuItem(const TMenuItem& item, backend::MenuItemCallbacks callbacks)
      : id_("MenuItem#" + std::to_string(++ObjectCount())),
        item_(item),
        callbacks_(std::move(callbacks)) {}
  void SetCaption(const std::string& caption) override {
    Journal().push_back(id_ + ".SetCaption(" + caption + ")");
    // Set by this call alone, and read by Form::OpenMenuItem; Read takes the caption from the
    // public item instead.
    caption_ = caption;
  }
  const std::string& Caption() const { return caption_; }
  void SetSeparator() override { Journal().push_back(id_ + ".SetSeparator()"); }
  void SetEnabled(bool enabled) override {
    Journal().push_back(id_ + ".SetEnabled(" + (enabled ? "true" : "false") + ")");
  }
  void Add(MenuItemImpl& item) override {
    // The static_cast relies on CreateMenuItem, which makes every item of this backend a MenuItem.
    // The nesting is not stored, only written to the journal.
    Journal().push_back(id_ + ".Add(" + static_cast<MenuItem&>(item).Read() + ")");
  }
  // What a menu that takes the item in reads of it: "<id>|<caption>|<enabled>".
  std::string Read() const {
    return id_ + "|" + (item_.IsSeparator() ? "separator" : "caption=" + item_.Caption()) + "|" +
           YesNo(item_.Enabled());
  }

 private:
  std::string id_;
  std::string caption_;
  const TMenuItem& item_;
  backend::MenuItemCallbacks callbacks_;
};

// Defined here and not in the class because the cast needs the complete MenuItem type. No menu
// opens and no callback runs.
void Form::OpenMenuItem(backend::MenuItemImpl& item, char32_t accessKey) {
  Record("OpenMenuItem(" + dynamic_cast<MenuItem&>(item).Caption() + "," +
         Utf16ToUtf8(std::u16string(1, static_cast<char16_t>(accessKey))) + ")");
}

class MainMenu : public backend::MainMenuImpl {
 public:
  void Add(backend::MenuItemImpl& item) override {
    Journal().push_back("MainMenu.Add(" + static_cast<MenuItem&>(item).Read() + ")");
  }
};

// Error and message boxes alike, each as "caption|text", in the order shown. ClearCalls does not
// empty it.
std::vector<std::string>& BoxList() {
  static std::vector<std::string> boxes;
  return boxes;
}

// Empty until a test sets an answer; the same answer then serves every save dialog until it is
// replaced.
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
  // Only the low byte selects the entry: 0x80000005 gives 5 and so white. Values not listed count
  // as black.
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
    // A zero top byte means a plain colour, returned unchanged. Others are looked up in the test's
    // palette, where the first match wins, and then in the classic one.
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
  // Returns at once instead of waiting for the user, so a test runs on and looks at Boxes()
  // afterwards.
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

// Reaches the recording object behind a public control. Asking for the wrong kind throws
// std::bad_cast, so a mistaken test fails at this point.
template <class T>
T& As(const TControl& control) {
  return dynamic_cast<T&>(backend::ImplOf(control));
}

}  // namespace

// The number is given when the object is constructed, not when Create runs, so ids follow the
// order of construction even if the native objects are made in another order.
RecordedControl::RecordedControl(const std::string& kind)
    : id_(kind + "#" + std::to_string(++ObjectCount())) {}

void RecordedControl::Record(const std::string& call) const {
  Journal().push_back(id_ + "." + call);
}

// A control on a hidden page can have Visible set itself, so each parent up to the form must be
// visible too.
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

// Returns copies, which outlast ClearCalls. The match is on any part of the line: "Edit#1" also
// finds "Edit#12", while "Edit#1." does not.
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

// Chosen by the static type of the argument: a field passed as a TControl gets the general
// overload, without the text and caret.
RecordedEdit& Recorded(const TEdit& edit) {
  return As<RecordedEdit>(edit);
}

bool PressKey(TForm& form, const TKeyPress& key) {
  return As<Form>(form).Key(key);
}

void Click(TButton& button) {
  As<Button>(button).Click();
}

void Type(TEdit& edit, const std::u16string& text) {
  for (std::size_t i = 0; i < text.size();) {
    // A surrogate pair must arrive as one change, since half of it is not a character the field
    // could judge. An "a" followed by U+1F600 is three units but two changes. Each change is
    // judged on its own, so one refused character does not stop the next.
    const bool pair = i + 1 < text.size() && text[i] >= 0xD800 && text[i] < 0xDC00 &&
                      text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000;
    const std::size_t length = pair ? 2 : 1;
    As<Edit>(edit).Change(text.substr(i, length));
    i += length;
  }
}

void TypeKey(TForm& form, TEdit& edit, const TKeyPress& key) {
  // The form sees the key first, as in a real window. Only a character key that it leaves alone,
  // without Ctrl or Alt, becomes text.
  if (PressKey(form, key) || key.Key != TKey::Character || key.Ctrl || key.Alt) return;
  const char32_t c = key.Char;
  // Characters from U+10000 up need two units: for U+1F600 the remainder is 0xF600, giving 0xD800
  // + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00. Type joins them again into one change.
  Type(edit, c < 0x10000 ? std::u16string(1, static_cast<char16_t>(c))
                         : std::u16string{static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
                                          static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))});
}

// The whole text is one change. The clipboard is neither read nor altered, and no "Paste()" entry
// appears, unlike a paste that the public field asks for.
void Paste(TEdit& edit, const std::u16string& text) {
  As<Edit>(edit).Change(text);
}

std::u16string& Clipboard() {
  return Clip();
}

// Sets the positions directly, as a click would, so the journal shows no Select call. It also
// drops any selection.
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

// Leaves no "SetFocus()" in the journal, which therefore shows only focus moves made by the public
// layer.
void FocusByClick(TControl& control) {
  Focus() = &Recorded(control);
}

const std::vector<std::string>& Boxes() {
  return BoxList();
}

// Replaces the whole palette; an empty list brings back the classic colours. No control is told of
// the change.
void SetSystemColors(const std::vector<TSystemColor>& colors) {
  Palette() = colors;
}

void SetSaveDialogAnswer(std::optional<std::string> path) {
  SaveAnswer() = std::move(path);
}

}  // namespace vcl::testing

// ---- The factory

namespace vcl::backend {

// Linking these definitions of the factory functions is what puts the public controls on the
// recording backend. The platform object is built on the first call and shared from then on.
PlatformImpl& Platform() {
  static testing::Platform platform;
  return platform;
}

// The callbacks are moved into the object, which does not exist as a native form until Create is
// called on it; the other control factories below work the same way.
std::unique_ptr<FormImpl> CreateForm(const TForm& form, FormCallbacks callbacks) {
  return std::make_unique<testing::Form>(form, std::move(callbacks));
}
std::unique_ptr<ControlImpl> CreatePage(const TTabPage& page) {
  return std::make_unique<testing::Page>(page);
}
std::unique_ptr<NotebookImpl> CreateNotebook(const TTabbedNotebook& notebook,
                                             NotebookCallbacks callbacks) {
  return std::make_unique<testing::Notebook>(notebook, std::move(callbacks));
}
std::unique_ptr<LabelImpl> CreateLabel(const TLabel& label) {
  return std::make_unique<testing::Label>(label);
}
std::unique_ptr<EditImpl> CreateEdit(const TEdit& edit, EditCallbacks callbacks) {
  return std::make_unique<testing::Edit>(edit, std::move(callbacks));
}
std::unique_ptr<MemoImpl> CreateMemo(const TMemo& memo) {
  return std::make_unique<testing::Memo>(memo);
}
std::unique_ptr<GroupBoxImpl> CreateGroupBox(const TGroupBox& box) {
  return std::make_unique<testing::GroupBox>(box);
}
std::unique_ptr<ButtonImpl> CreateButton(const TButton& button, ButtonCallbacks callbacks) {
  return std::make_unique<testing::Button>(button, std::move(callbacks));
}
std::unique_ptr<MenuItemImpl> CreateMenuItem(const TMenuItem& item, MenuItemCallbacks callbacks) {
  return std::make_unique<testing::MenuItem>(item, std::move(callbacks));
}
std::unique_ptr<MainMenuImpl> CreateMainMenu() {
  return std::make_unique<testing::MainMenu>();
}

}  // namespace vcl::backend
