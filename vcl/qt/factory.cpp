// Creates the Qt backend's native objects.
#include "vcl/backend/factory.h"

#include "vcl/qt/forms.h"
#include "vcl/qt/menus.h"
#include "vcl/qt/platform.h"
#include "vcl/qt/stdctrls.h"
#include "vcl/qt/tabnotbk.h"

namespace vcl::backend {

// Lives to the end of the process, never destroyed during static destruction, when Qt's
// plugins may be gone already: Shutdown releases the window system.
PlatformImpl& Platform() {
  static auto* const platform = new qt::Platform;
  return *platform;
}

std::unique_ptr<FormImpl> CreateForm(FormCallbacks callbacks) {
  return std::make_unique<qt::Form>(std::move(callbacks));
}
std::unique_ptr<ControlImpl> CreatePage() {
  return std::make_unique<qt::Page>();
}
std::unique_ptr<NotebookImpl> CreateNotebook(NotebookCallbacks callbacks) {
  return std::make_unique<qt::Notebook>(std::move(callbacks));
}
std::unique_ptr<LabelImpl> CreateLabel() {
  return std::make_unique<qt::Label>();
}
std::unique_ptr<EditImpl> CreateEdit(EditCallbacks callbacks) {
  return std::make_unique<qt::Edit>(std::move(callbacks));
}
std::unique_ptr<MemoImpl> CreateMemo() {
  return std::make_unique<qt::Memo>();
}
std::unique_ptr<GroupBoxImpl> CreateGroupBox() {
  return std::make_unique<qt::GroupBox>();
}
std::unique_ptr<ButtonImpl> CreateButton(ButtonCallbacks callbacks) {
  return std::make_unique<qt::Button>(std::move(callbacks));
}
std::unique_ptr<MenuItemImpl> CreateMenuItem(MenuItemCallbacks callbacks) {
  return std::make_unique<qt::MenuItem>(std::move(callbacks));
}
std::unique_ptr<MainMenuImpl> CreateMainMenu() {
  return std::make_unique<qt::MainMenu>();
}

}  // namespace vcl::backend
