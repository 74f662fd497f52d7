#include "vcl/forms.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <vector>

#include "vcl/backend/access.h"
#include "vcl/backend/factory.h"
#include "vcl/dialogs.h"
#include "vcl/fileio.h"
#include "vcl/keys.h"
#include "vcl/sysutils.h"

namespace vcl {

using backend::ImplAs;
using backend::ImplOf;

namespace {

// A control's place among its siblings in the Tab key's cycle: its tab order, else after every
// sibling that has one.
int TabOrderKey(const TControl& control) {
  const auto* win = dynamic_cast<const TWinControl*>(&control);
  return win == nullptr || win->TabOrder() < 0 ? INT_MAX : win->TabOrder();
}

// Appends the controls that Tab visits inside `control`: its children ordered by tab order
// (those without one last, in the order they were placed), each followed by its own.
void CollectTabStops(const TWinControl& control, std::vector<TWinControl*>& stops) {
  for (TControl* child : CreationOrder(control)) {
    auto* win = dynamic_cast<TWinControl*>(child);
    if (win == nullptr) continue;
    if (win->TabStop()) stops.push_back(win);
    CollectTabStops(*win, stops);
  }
}

// The stop that holds the keyboard focus: the last one in the cycle that contains it, since a
// container's stop (the notebook's tab row) comes before the stops inside it. nullptr: none.
TWinControl* FocusedStop(const std::vector<TWinControl*>& stops) {
  TWinControl* focused = nullptr;
  for (TWinControl* stop : stops) {
    if (ImplOf(*stop).ContainsFocus()) focused = stop;
  }
  return focused;
}

// Whether the user can see `control`: each container up to the form shows it (a notebook only
// its page shown). The form the user sees while it takes keys.
bool Showing(const TControl& control) {
  for (const TControl* c = &control; c->Parent() != nullptr; c = c->Parent()) {
    if (!c->Parent()->ShowsChild(*c)) return false;
  }
  return true;
}

// Whether `control` can take the keyboard focus, or, for a label, answer its access key: shown,
// and enabled with every container up to the form.
bool Usable(const TControl& control) {
  for (const TControl* c = &control; c != nullptr; c = c->Parent()) {
    if (!c->Enabled()) return false;
  }
  return Showing(control);
}

// Moves the keyboard focus to `control`, as Tab and the access keys do
// (TWinControl::FocusingFromKeyboard).
void FocusFromKeyboard(TWinControl& control) {
  control.FocusingFromKeyboard();
  ImplOf(control).SetFocus();
}

// Tab and Shift+Tab (`step` +1 or -1) move along the cycle from `focused` to the next stop that
// can take the focus, round from the last to the first; with the focus on none (nullptr), from
// the first (the last backwards).
void StepFocus(const std::vector<TWinControl*>& stops, const TWinControl* focused, int step) {
  const int count = static_cast<int>(stops.size());
  const auto at = std::find(stops.begin(), stops.end(), focused);
  const int current = at == stops.end() ? -1 : static_cast<int>(at - stops.begin());
  for (int i = 1; i <= count; ++i) {
    int next = current < 0 ? (step > 0 ? i - 1 : count - i) : current + step * i;
    next = (next % count + count) % count;
    TWinControl* stop = stops[static_cast<std::size_t>(next)];
    if (Usable(*stop)) {
      FocusFromKeyboard(*stop);
      return;
    }
  }
}

// The control that the access key `pressed` (PressedAccessKey) moves the focus to: the answer
// of the first control, depth first in the order the controls were placed, whose own access key
// it is (TControl::AccessKeyTarget, a label's), when the user can use that control and its
// answer can take the focus now. nullptr: none.
TWinControl* AccessKeyTargetIn(const TWinControl& container, char32_t pressed) {
  for (TControl* child : container.Controls()) {
    TWinControl* target = child->AccessKeyTarget(pressed);
    if (target != nullptr && Usable(*child) && Usable(*target)) return target;
    if (auto* inner = dynamic_cast<TWinControl*>(child)) {
      if ((target = AccessKeyTargetIn(*inner, pressed)) != nullptr) return target;
    }
  }
  return nullptr;
}

// The enabled item of the menu bar whose access key is `pressed`; nullptr: none.
TMenuItem* MenuBarItemOf(const TMainMenu& menu, char32_t pressed) {
  for (TMenuItem* item : menu.Items()) {
    if (!item->IsSeparator() && item->Enabled() && AccessKeyMatches(item->Caption(), pressed)) {
      return item;
    }
  }
  return nullptr;
}

backend::FormImpl& FormOf(const TForm& form) {
  return ImplAs<backend::FormImpl>(form);
}

TApplication theApplication;

}  // namespace

TApplication* Application = &theApplication;

std::vector<TControl*> CreationOrder(const TWinControl& container) {
  std::vector<TControl*> children = container.Controls();
  std::stable_sort(children.begin(), children.end(), [](const TControl* a, const TControl* b) {
    return TabOrderKey(*a) < TabOrderKey(*b);
  });
  return children;
}

// ---- TForm

TForm::TForm(TComponent* owner)
    : TWinControl(
          owner,
          backend::CreateForm(
              *this,
              {
                  .Closed = [this]() noexcept { Application->Dispatch([this] { Closed(); }); },
                  .KeyDown =
                      [this](const TKeyPress& key) noexcept {
                        bool handled = false;
                        Application->Dispatch([&] { handled = KeyPressed(key); });
                        return handled;
                      },
              })) {}

void TForm::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (auto* form = LiveForm()) form->SetCaption(caption);
}

void TForm::SetPosition(int left, int top) {
  placed_ = true;
  SetBounds(left, top, Width(), Height());
}

void TForm::SetFixedClientSize(int width, int height) {
  SetBounds(Left(), Top(), width, height);
}

backend::FormImpl* TForm::LiveForm() const {
  return backend::LiveImplAs<backend::FormImpl>(*this);
}

void TForm::PushBounds() {
  backend::FormImpl* form = LiveForm();
  if (form == nullptr) return;
  if (placed_) form->SetPosition(Left(), Top());
  if (Width() > 0 && Height() > 0) form->SetFixedClientSize(Width(), Height());
}

void TForm::SetBorderIcons(const std::set<TBorderIcon>& icons) {
  borderIcons_ = icons;
  if (auto* form = LiveForm()) {
    form->SetBorderIcons(icons.contains(TBorderIcon::biSystemMenu),
                         icons.contains(TBorderIcon::biMinimize),
                         icons.contains(TBorderIcon::biMaximize));
  }
}

void TForm::SetMenu(TMainMenu* menu) {
  menu_ = menu;
  if (auto* form = LiveForm()) form->SetMenu(ImplOf(*menu));
}

void TForm::Show() {
  CreateNative();
  backend::FormImpl& form = FormOf(*this);
  std::vector<TWinControl*> stops;
  CollectTabStops(*this, stops);
  std::vector<backend::ControlImpl*> chain;
  for (TWinControl* stop : stops) chain.push_back(&ImplOf(*stop));
  form.SetTabChain(chain);
  form.Show();
  // The window keeps its place where it fits; otherwise it moves onto the usable screen area.
  const TRect frame = form.FrameRect();
  const TRect fitted = FitWithin(frame, form.WorkArea());
  if (fitted != frame) form.SetPosition(fitted.Left, fitted.Top);
  if (!chain.empty()) chain.front()->SetFocus();
}

void TForm::Close() {
  FormOf(*this).Close();
}

void TForm::Closed() {
  if (Application->MainForm() == this) Application->Terminate();
}

// Every key the window system reports for the window passes here before the focused control
// sees it; the rules are those of the classic Windows dialog keys, on every platform.
bool TForm::KeyPressed(const TKeyPress& key) {
  std::vector<TWinControl*> stops;
  CollectTabStops(*this, stops);
  TWinControl* focused = FocusedStop(stops);
  // The control with the focus answers its own keys first (a button its Enter, a field its undo
  // and editing shortcuts), then each container up to the form (a notebook its page keys).
  for (TWinControl* control = focused != nullptr ? focused : this; control != nullptr;
       control = control->Parent()) {
    if (control->KeyDown(key)) return true;
  }
  if (const int step = TabStepOf(key); step != 0) {
    StepFocus(stops, focused, step);
    return true;
  }
  // Alt and a label's access key move the focus to the label's control; else Alt and a menu
  // bar item's access key open that item. The key is the character the active layout types:
  // with the Russian layout Alt+Ф is "&Файл", never a Latin A of the same key.
  const char32_t pressed = PressedAccessKey(key);
  if (pressed == 0) return false;
  if (TWinControl* target = AccessKeyTargetIn(*this, pressed)) {
    FocusFromKeyboard(*target);
    return true;
  }
  TMenuItem* item = menu_ != nullptr ? MenuBarItemOf(*menu_, pressed) : nullptr;
  if (item == nullptr) return false;
  FormOf(*this).OpenMenuItem(ImplOf(*item), pressed);
  return true;
}

// ---- TApplication

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() = default;

bool TApplication::Initialize(int& argc, char** argv) {
  if (!backend::Platform().Initialize(argc, argv)) return false;
  // A save that waits for a file held by another program shows that it waits.
  detail::SetBusyIndicator([](bool busy) { backend::Platform().ShowBusyCursor(busy); });
  return true;
}

void TApplication::SetDesktopFileName(const std::string& name) {
  backend::Platform().SetDesktopFileName(name);
}

int TApplication::Run() {
  if (mainForm_ == nullptr) return 0;
  bool shown = false;
  Dispatch([&] {
    mainForm_->Show();
    shown = true;
  });
  if (shown) backend::Platform().Run();
  // The windows go before the window system does.
  DestroyComponents();
  mainForm_ = nullptr;
  backend::Platform().Shutdown();
  return shown ? 0 : 1;
}

void TApplication::Terminate() {
  backend::Platform().Quit(0);
}

void TApplication::Dispatch(const std::function<void()>& handler) noexcept {
  try {
    handler();
  } catch (const Exception& error) {
    ShowException(error);
  } catch (const std::exception& error) {
    ShowException(Exception(error.what()));
  } catch (...) {
    ShowException(Exception("Unexpected error"));
  }
}

void TApplication::ShowException(const Exception& error) {
  backend::FormImpl* owner = mainForm_ != nullptr ? &FormOf(*mainForm_) : nullptr;
  backend::Platform().ShowErrorBox(owner, DialogText(title_),
                                   DialogText(WithClosingPeriod(error.Message())));
}

}  // namespace vcl
