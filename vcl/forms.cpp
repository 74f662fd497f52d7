#include "vcl/forms.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <vector>

#include "vcl/backend/access.h"
#include "vcl/backend/factory.h"
#include "vcl/dialogs.h"
#include "vcl/sysutils.h"

namespace vcl {

using backend::ImplAs;
using backend::ImplOf;

namespace {

// Appends the controls that Tab visits inside `control`: its children ordered by tab order
// (those without one last, in the order they were placed), each followed by its own.
void CollectTabChain(const TWinControl& control, std::vector<backend::ControlImpl*>& chain) {
  std::vector<TWinControl*> children;
  for (TControl* child : control.Controls()) {
    if (auto* win = dynamic_cast<TWinControl*>(child)) children.push_back(win);
  }
  std::stable_sort(children.begin(), children.end(), [](TWinControl* a, TWinControl* b) {
    const int left = a->TabOrder() < 0 ? INT_MAX : a->TabOrder();
    const int right = b->TabOrder() < 0 ? INT_MAX : b->TabOrder();
    return left < right;
  });
  for (TWinControl* child : children) {
    if (child->TabStop()) chain.push_back(&ImplOf(*child));
    CollectTabChain(*child, chain);
  }
}

backend::FormImpl& FormOf(const TForm& form) {
  return ImplAs<backend::FormImpl>(form);
}

TApplication theApplication;

}  // namespace

TApplication* Application = &theApplication;

// ---- TForm

TForm::TForm(TComponent* owner)
    : TWinControl(owner,
                  backend::CreateForm({
                      .Closed = [this]() noexcept { Application->Dispatch([this] { Closed(); }); },
                      .KeyDown =
                          [this](const backend::TKeyPress& key) noexcept {
                            bool handled = false;
                            Application->Dispatch([&] { handled = KeyDown(key); });
                            return handled;
                          },
                  })) {}

void TForm::SetCaption(const std::string& caption) {
  caption_ = caption;
  FormOf(*this).SetCaption(caption);
}

void TForm::SetPosition(int left, int top) {
  FormOf(*this).SetPosition(left, top);
}

void TForm::SetFixedClientSize(int width, int height) {
  FormOf(*this).SetFixedClientSize(width, height);
}

void TForm::SetBorderIcons(const std::set<TBorderIcon>& icons) {
  FormOf(*this).SetBorderIcons(icons.contains(TBorderIcon::biSystemMenu),
                               icons.contains(TBorderIcon::biMinimize),
                               icons.contains(TBorderIcon::biMaximize));
}

void TForm::SetMenu(TMainMenu* menu) {
  FormOf(*this).SetMenu(ImplOf(*menu));
}

void TForm::Show() {
  backend::FormImpl& form = FormOf(*this);
  std::vector<backend::ControlImpl*> chain;
  CollectTabChain(*this, chain);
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

bool TForm::KeyDown(const backend::TKeyPress& /*key*/) {
  return false;
}

// ---- TApplication

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() = default;

bool TApplication::Initialize(int& argc, char** argv) {
  return backend::Platform().Initialize(argc, argv);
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
