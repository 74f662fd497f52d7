// The native objects of the Win32 backend.
#include "vcl/backend/factory.h"

#include "vcl/win32/win32.h"

namespace vcl::backend {

// Forwards each request of the backend interface to its win32 counterpart; the created objects
// pass to the caller as owning pointers, the platform only as a reference.
PlatformImpl& Platform() {
  return win32::ThePlatform();
}

std::unique_ptr<FormImpl> CreateForm(const TForm& form, FormCallbacks callbacks) {
  return win32::MakeForm(form, std::move(callbacks));
}

std::unique_ptr<ControlImpl> CreatePage(const TTabPage& page) {
  return win32::MakePage(page);
}

std::unique_ptr<NotebookImpl> CreateNotebook(const TTabbedNotebook& notebook,
                                             NotebookCallbacks callbacks) {
  return win32::MakeNotebook(notebook, std::move(callbacks));
}

std::unique_ptr<LabelImpl> CreateLabel(const TLabel& label) {
  return win32::MakeLabel(label);
}

std::unique_ptr<EditImpl> CreateEdit(const TEdit& edit, EditCallbacks callbacks) {
  return win32::MakeEdit(edit, std::move(callbacks));
}

std::unique_ptr<MemoImpl> CreateMemo(const TMemo& memo) {
  return win32::MakeMemo(memo);
}

std::unique_ptr<GroupBoxImpl> CreateGroupBox(const TGroupBox& box) {
  return win32::MakeGroupBox(box);
}

std::unique_ptr<ButtonImpl> CreateButton(const TButton& button, ButtonCallbacks callbacks) {
  return win32::MakeButton(button, std::move(callbacks));
}

std::unique_ptr<MenuItemImpl> CreateMenuItem(const TMenuItem& item, MenuItemCallbacks callbacks) {
  return win32::MakeMenuItem(item, std::move(callbacks));
}

// A form only borrows the menu bar and detaches it in its destructor, so this object must destroy
// it.
std::unique_ptr<MainMenuImpl> CreateMainMenu() {
  return win32::MakeMainMenu();
}

}  // namespace vcl::backend
