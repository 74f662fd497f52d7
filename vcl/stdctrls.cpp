/*
 * Holds the toolkit-independent half of the label, edit field, memo, group box and button: each
 * keeps its own state and forwards changes to a native object created along with it. Setters store
 * the value first and then push it, if a live native object exists. In the edit field data also
 * flows back: a proposed text passes the rule in Changing, and the accepted one returns through
 * Changed to TextShown, which updates the stored copies, records the undo step and calls OnChange.
 * A label and the control it names point at each other, so both links have to change together.
 */
#include "vcl/stdctrls.h"

#include <algorithm>
#include <utility>

#include "vcl/backend/access.h"
#include "vcl/backend/factory.h"
#include "vcl/forms.h"
#include "vcl/keys.h"
#include "vcl/label_wrap.h"
#include "vcl/unicode.h"

namespace vcl {

using backend::ImplAs;
using backend::LiveImplAs;

// ---- TLabel

std::string StripAccessKeyMarkers(const std::string& caption) {
  std::string shown;
  // A marker is dropped and the byte after it copied as it is: "&File" gives "File", "A&&B" gives
  // "A&B", and a single marker at the very end disappears.
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (++i == caption.size()) break;
    }
    shown += caption[i];
  }
  return shown;
}

// Finds the first marked character, skipping doubled markers: "A&&B&C" gives "C". The loop bound
// leaves out a marker at the very end, which has nothing to mark; without a key the result is
// empty.
std::string AccessKeyOf(const std::string& caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[++i] == '&') continue;
    // The key's UTF-8 sequence: its lead byte and the continuation bytes after it.
    std::size_t end = i + 1;
    while (end < caption.size() && (static_cast<unsigned char>(caption[end]) & 0xC0) == 0x80) ++end;
    return caption.substr(i, end - i);
  }
  return {};
}

std::string LabelAccessibleName(const std::string& caption) {
  return StripAccessKeyMarkers(caption);
}

std::string NameFromLabelCaption(const std::string& caption) {
  std::string name = StripAccessKeyMarkers(caption);
  const auto notSpace = [](char c) { return c != ' ' && c != '\t' && c != '\n'; };
  // Trims, drops one colon, then trims again for a space that stood before the colon: " &Name : "
  // becomes "Name :", then "Name ", then "Name". A caption of spaces alone ends up empty, hence
  // the check before back().
  name.erase(name.begin(), std::find_if(name.begin(), name.end(), notSpace));
  name.erase(std::find_if(name.rbegin(), name.rend(), notSpace).base(), name.end());
  if (!name.empty() && name.back() == ':') name.pop_back();
  name.erase(std::find_if(name.rbegin(), name.rend(), notSpace).base(), name.end());
  return name;
}

// The factory runs before the TControl base is constructed, so what it receives is a reference to
// an unfinished label.
TLabel::TLabel(TComponent* owner) : TControl(owner, backend::CreateLabel(*this)) {}

TLabel::~TLabel() {
  // Clears the control's pointer back, which would otherwise refer to a destroyed label.
  if (focusControl_ != nullptr) focusControl_->namingLabel_ = nullptr;
}

void TLabel::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (auto* impl = LiveImplAs<backend::LabelImpl>(*this)) impl->SetCaption(caption);
  // Comes after caption_ is stored, because the width is measured from the stored caption.
  Refit();
  SetLabelName(LabelAccessibleName(caption_));
  if (focusControl_ != nullptr) focusControl_->SetLabelName(NameFromLabelCaption(caption_));
}

void TLabel::SetFocusControl(TWinControl* control) {
  if (control == focusControl_) return;
  if (focusControl_ != nullptr) {
    focusControl_->namingLabel_ = nullptr;
    focusControl_->SetLabelName("");
  }
  // A control has at most one naming label. The label that held it lets go first, which also
  // clears the control's link and name; the lines below then set both anew. The nested call gets
  // null and so goes no deeper.
  if (control != nullptr && control->namingLabel_ != nullptr) {
    control->namingLabel_->SetFocusControl(nullptr);
  }
  focusControl_ = control;
  if (control == nullptr) return;
  control->namingLabel_ = this;
  control->SetLabelName(NameFromLabelCaption(caption_));
}

// Null also when the key matches but the label names no control.
TWinControl* TLabel::AccessKeyTarget(char32_t pressed) const {
  return AccessKeyMatches(caption_, pressed) ? focusControl_ : nullptr;
}

void TLabel::SetWordWrap(bool wrap) {
  wordWrap_ = wrap;
  // The call carries no value, so wordWrap_ has to be stored before it.
  if (auto* impl = LiveImplAs<backend::LabelImpl>(*this)) impl->WordWrapChanged();
  Refit();
}

int TLabel::ShownWidth() const {
  const auto& impl = ImplAs<backend::LabelImpl>(*this);
  return LabelWidth(Utf8ToUtf16(StripAccessKeyMarkers(caption_)), wordWrap_, Width(),
                    [&impl](std::u16string_view piece) { return impl.TextWidth(piece); });
}

TRect TLabel::ShownBounds() const {
  // A negative shownWidth_ means that no width has been kept yet, so it is measured on the spot.
  return {Left(), Top(), shownWidth_ >= 0 ? shownWidth_ : ShownWidth(), Height()};
}

void TLabel::PushBounds() {
  shownWidth_ = ShownWidth();
  TControl::PushBounds();
}

// Pushes the bounds only when the measured width differs. It calls the base method directly, since
// the label's own PushBounds would measure a second time; shownWidth_ is set first so that
// ShownBounds already gives the new width.
void TLabel::Refit() {
  const int width = ShownWidth();
  if (width == shownWidth_) return;
  shownWidth_ = width;
  TControl::PushBounds();
}

// ---- TEdit

TEdit::TEdit(TComponent* owner)
    : TWinControl(
          owner,
          backend::CreateEdit(
              *this, {
                         // A change that the rule cannot judge (out of memory) is refused,
                         // as is every change while the field is read-only. What the rule
                         // refuses, whole or in part, the field tells.
                         .Changing =
                             [this](std::u16string_view proposed, std::size_t caret) noexcept {
                               std::optional<TEditResult> answer;
                               // Left before the rule runs, so a read-only field shows no hint.
                               if (readOnly_) return answer;
                               Application->Dispatch([&] {
                                 TEditRefusal why = TEditRefusal::erNone;
                                 answer = ApplyEditRule(shown_, proposed, caret, rules_, &why);
                                 if (why != TEditRefusal::erNone) {
                                   ImplAs<backend::EditImpl>(*this).ShowHint(RefusalHint(why));
                                 }
                               });
                               return answer;
                             },
                         .Changed =
                             [this]() noexcept {
                               Application->Dispatch(
                                   [this] { TextShown(ImplAs<backend::EditImpl>(*this).Text()); });
                             },
                         .Undo =
                             [this]() noexcept {
                               // Asked before undoing, because an OnChange handler that calls
                               // SetText during the undo clears canUndo_.
                               const bool could = CanUndo();
                               Application->Dispatch([this] { Undo(); });
                               return could;
                             },
                         .CanUndo = [this]() noexcept { return CanUndo(); },
                     })) {}

void TEdit::TextShown(std::u16string text) {
  // A report of the text already known makes no undo step and no OnChange call.
  if (text == shown_) return;
  // shown_ has to hold the new text before KeepForUndo, which compares it with the old one.
  std::u16string before = std::exchange(shown_, std::move(text));
  text_ = Utf16ToUtf8(shown_);
  if (!programChange_) KeepForUndo(before);
  if (OnChange) OnChange(this);
}

void TEdit::ShowText(const std::u16string& text) {
  // While this is set, TextShown records no undo step but still calls OnChange. It relies on the
  // native field reporting the change before SetText returns; without a live field, TextShown is
  // called directly.
  programChange_ = true;
  if (auto* impl = LiveImplAs<backend::EditImpl>(*this)) {
    impl->SetText(text);
  } else {
    TextShown(text);
  }
  programChange_ = false;
}

void TEdit::SetText(const std::string& text) {
  ShowText(ClampEditText(Utf8ToUtf16(text), rules_));
  // A text set by the program starts afresh: the user cannot undo back past it, and the next typed
  // character opens a new step.
  canUndo_ = false;
  runEnd_ = std::u16string::npos;
}

void TEdit::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  if (auto* impl = LiveImplAs<backend::EditImpl>(*this)) impl->SetReadOnly(readOnly);
}

void TEdit::SelectAll() {
  if (auto* impl = LiveImplAs<backend::EditImpl>(*this)) impl->Select(0, shown_.size());
}

std::string TEdit::RefusalHint(TEditRefusal why) const {
  if (!refusalHint_.empty()) return refusalHint_;
  switch (why) {
    case TEditRefusal::erLength: {
      // "1 символа", "2 символов", "21 символа", "11 символов".
      const int n = rules_.MaxLength;
      const bool one = n % 10 == 1 && n % 100 != 11;
      return "Не больше " + std::to_string(n) + (one ? " символа" : " символов");
    }
    case TEditRefusal::erLineBreak:
      return "Только одна строка";
    // Changing asks for a hint only after a refusal, so of these two only erChars gets the general
    // text below.
    case TEditRefusal::erChars:
    case TEditRefusal::erNone:
      break;
  }
  return "Недопустимый символ";
}

bool TEdit::KeyDown(const TKeyPress& key) {
  // Counts as handled even when there is nothing to undo, so the key does not go on to the
  // widget's own history.
  if (IsUndoKey(key)) {
    Undo();
    return true;
  }
  // Swallowed without effect: a second undo does the work of a redo.
  if (IsRedoKey(key)) return true;
  auto& impl = ImplAs<backend::EditImpl>(*this);
  switch (EditCommandOf(key)) {
    case TEditCommand::ecSelectAll:
      SelectAll();
      return true;
    case TEditCommand::ecCopy:
      impl.Copy();
      return true;
    case TEditCommand::ecCut:
      impl.Cut();
      return true;
    case TEditCommand::ecPaste:
      impl.Paste();
      return true;
    case TEditCommand::ecNone:
      break;
  }
  // Checked after the commands, so that selecting and copying still work in a read-only field.
  if (readOnly_) return false;
  const char32_t letter = LetterInstead(key, rules_);
  if (letter == 0) return false;
  // The cast keeps one UTF-16 unit, so the replacement letter must lie below U+10000.
  impl.ReplaceSelection(std::u16string(1, static_cast<char16_t>(letter)));
  return true;
}

namespace {

// The lengths of the common start and of the common end of two texts, not overlapping.
std::pair<std::size_t, std::size_t> CommonEnds(std::u16string_view a, std::u16string_view b) {
  std::size_t prefix = 0;
  while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix]) ++prefix;
  std::size_t suffix = 0;
  // The suffix may use only what the prefix left over. For "aaa" and "aaaa" the prefix is 3 and
  // the suffix 0; without the limit the same letters would count twice.
  while (suffix < a.size() - prefix && suffix < b.size() - prefix &&
         a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix]) {
    ++suffix;
  }
  return {prefix, suffix};
}

}  // namespace

// Joins characters typed one after another into one undo step. From "ab", typing "c" gives prefix
// 2 and inserted 1, so undo_ is "ab" and runEnd_ 3; typing "d" then starts at 3 and only moves
// runEnd_ to 4, so one undo removes both. A deletion, a longer paste or typing elsewhere starts a
// new step.
void TEdit::KeepForUndo(const std::u16string& before) {
  const auto [prefix, suffix] = CommonEnds(before, shown_);
  const std::size_t inserted = shown_.size() - prefix - suffix;
  // One character typed: one code unit, or a surrogate pair.
  const bool typed =
      before.size() == prefix + suffix &&
      (inserted == 1 || (inserted == 2 && shown_[prefix] >= 0xD800 && shown_[prefix] < 0xDC00));
  if (typed && canUndo_ && prefix == runEnd_) {
    runEnd_ = prefix + inserted;
    return;
  }
  undo_ = before;
  canUndo_ = true;
  // No prefix can equal npos, so after any other change the next character cannot join a run.
  runEnd_ = typed ? prefix + inserted : std::u16string::npos;
}

void TEdit::Undo() {
  if (!CanUndo()) return;
  // The text shown now becomes the undo step: undoing again redoes.
  std::u16string restored = std::exchange(undo_, shown_);
  runEnd_ = std::u16string::npos;
  // Puts the caret behind the part that changed: going from "abXYcd" back to "abcd" the common end
  // is 2, so the caret lands at 4 - 2 = 2. Worked out before ShowText, which overwrites shown_.
  const std::size_t suffix = CommonEnds(shown_, restored).second;
  const std::size_t caret = restored.size() - suffix;
  ShowText(restored);
  if (auto* impl = LiveImplAs<backend::EditImpl>(*this)) impl->Select(caret, caret);
}

// ---- TMemo

namespace {

// The memo's lines, shown by the native control as they change.
class MemoLines : public TStrings {
 public:
  explicit MemoLines(const TMemo& memo) : memo_(memo) {}

 protected:
  void Cleared() override {
    if (auto* impl = LiveImplAs<backend::MemoImpl>(memo_)) impl->ClearLines();
  }
  void Added(const std::string& line) override {
    if (auto* impl = LiveImplAs<backend::MemoImpl>(memo_)) impl->AddLine(line);
  }

 private:
  // The memo owns this list through lines_, so the reference stays valid as long as the list
  // exists.
  const TMemo& memo_;
};

}  // namespace

TMemo::TMemo(TComponent* owner)
    : TWinControl(owner, backend::CreateMemo(*this)), lines_(std::make_unique<MemoLines>(*this)) {}

TMemo::~TMemo() = default;

TStrings& TMemo::Lines() {
  return *lines_;
}

const TStrings& TMemo::Lines() const {
  return *lines_;
}

bool TMemo::KeyDown(const TKeyPress& key) {
  auto& impl = ImplAs<backend::MemoImpl>(*this);
  switch (EditCommandOf(key)) {
    case TEditCommand::ecSelectAll:
      impl.SelectAll();
      return true;
    case TEditCommand::ecCopy:
      impl.Copy();
      return true;
    // Cut and paste land here too and are left to the native control, as is every other key.
    default:
      return false;
  }
}

void TMemo::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  if (auto* impl = LiveImplAs<backend::MemoImpl>(*this)) impl->SetReadOnly(readOnly);
}

void TMemo::SetWordWrap(bool wrap) {
  wordWrap_ = wrap;
  if (auto* impl = LiveImplAs<backend::MemoImpl>(*this)) impl->SetWordWrap(wrap);
}

void TMemo::SetScrollBars(TScrollStyle style) {
  scrollBars_ = style;
  if (auto* impl = LiveImplAs<backend::MemoImpl>(*this)) impl->SetScrollBars(style);
}

void TMemo::SetBorderless(bool borderless) {
  borderless_ = borderless;
  if (auto* impl = LiveImplAs<backend::MemoImpl>(*this)) impl->SetBorderless(borderless);
}

void TMemo::SetArrowCursor(bool arrow) {
  arrowCursor_ = arrow;
  // The native side is told only that something changed and reads the setting back from the memo,
  // so it must be stored first.
  if (auto* impl = LiveImplAs<backend::MemoImpl>(*this)) impl->CursorChanged();
}

// ---- TGroupBox

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner, backend::CreateGroupBox(*this)) {}

void TGroupBox::SetCaption(const std::string& caption) {
  caption_ = caption;
  // Passed on with its access key markers; removing them is left to the native side.
  if (auto* impl = LiveImplAs<backend::GroupBoxImpl>(*this)) impl->SetCaption(caption);
}

// ---- TButton

TButton::TButton(TComponent* owner)
    : TWinControl(owner,
                  backend::CreateButton(*this, {.Clicked = [this]() noexcept { Click(); }})) {}

bool TButton::KeyDown(const TKeyPress& key) {
  if (!ClicksButton(key)) return false;
  // Keys and native clicks meet in Click, so OnClick runs the same way for both.
  Click();
  return true;
}

void TButton::Click() {
  // The native callback is noexcept, so an exception leaving Click there would end the program;
  // the handler therefore runs inside Dispatch. An unset OnClick is skipped.
  Application->Dispatch([this] {
    if (OnClick) OnClick(this);
  });
}

void TButton::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (auto* impl = LiveImplAs<backend::ButtonImpl>(*this)) impl->SetCaption(caption);
}

}  // namespace vcl
