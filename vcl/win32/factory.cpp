// The native objects of the Win32 backend.
#include "vcl/backend/factory.h"

#include "vcl/win32/win32.h"

namespace vcl::backend {

// Forwards each request of the backend interface to its win32 counterpart; the created objects
// pass to the caller as owning pointers, the platform only as a reference.
PlatformImpl& Platform() {
  return win32::ThePlatform();
}

// Throws std::runtime_error when the window classes cannot be registered. No window exists yet on
// return: the form creates it when first about to show.
std::unique_ptr<FormImpl> CreateForm(FormCallbacks callbacks) {
  return win32::MakeForm(std::move(callbacks));
}

// SetBounds on a page does nothing, since its notebook places it.
std::unique_ptr<ControlImpl> CreatePage() {
  return win32::MakePage();
}

std::unique_ptr<NotebookImpl> CreateNotebook(NotebookCallbacks callbacks) {
  return win32::MakeNotebook(std::move(callbacks));
}

std::unique_ptr<LabelImpl> CreateLabel() {
  return win32::MakeLabel();
}

std::unique_ptr<EditImpl> CreateEdit(EditCallbacks callbacks) {
  return win32::MakeEdit(std::move(callbacks));
}

std::unique_ptr<MemoImpl> CreateMemo() {
  return win32::MakeMemo();
}

std::unique_ptr<GroupBoxImpl> CreateGroupBox() {
  return win32::MakeGroupBox();
}

std::unique_ptr<ButtonImpl> CreateButton(ButtonCallbacks callbacks) {
  return win32::MakeButton(std::move(callbacks));
}

std::unique_ptr<MenuItemImpl> CreateMenuItem(MenuItemCallbacks callbacks) {
  return win32::MakeMenuItem(std::move(callbacks));
}

// A form only borrows the menu bar and detaches it in its destructor, so this object must destroy
// it.
std::unique_ptr<MainMenuImpl> CreateMainMenu() {
  return win32::MakeMainMenu();
}

}  // namespace vcl::backend
