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
  // Constructed on the first call, not at program start; later calls return the same object.
  static auto* const platform = new qt::Platform;
  return *platform;
}

// The Form keeps the moved callbacks as a member and its FormWindow holds only a reference to
// them, so the window must deliver no event once the Form is destroyed.
std::unique_ptr<FormImpl> CreateForm(const TForm& form, FormCallbacks callbacks) {
  return std::make_unique<qt::Form>(form, std::move(callbacks));
}
std::unique_ptr<ControlImpl> CreatePage(const TTabPage& page) {
  return std::make_unique<qt::Page>(page);
}
std::unique_ptr<NotebookImpl> CreateNotebook(const TTabbedNotebook& notebook,
                                             NotebookCallbacks callbacks) {
  return std::make_unique<qt::Notebook>(notebook, std::move(callbacks));
}
std::unique_ptr<LabelImpl> CreateLabel(const TLabel& label) {
  return std::make_unique<qt::Label>(label);
}
std::unique_ptr<EditImpl> CreateEdit(const TEdit& edit, EditCallbacks callbacks) {
  return std::make_unique<qt::Edit>(edit, std::move(callbacks));
}
std::unique_ptr<MemoImpl> CreateMemo(const TMemo& memo) {
  return std::make_unique<qt::Memo>(memo);
}
std::unique_ptr<GroupBoxImpl> CreateGroupBox(const TGroupBox& box) {
  return std::make_unique<qt::GroupBox>(box);
}
std::unique_ptr<ButtonImpl> CreateButton(const TButton& button, ButtonCallbacks callbacks) {
  return std::make_unique<qt::Button>(button, std::move(callbacks));
}
// The item is not read here: caption, enabled state and subitems reach the new object through
// SetCaption, SetEnabled and Add. Form::OpenMenuItem casts to qt::MenuItem unchecked, so the class
// made here must stay that one.
std::unique_ptr<MenuItemImpl> CreateMenuItem(const TMenuItem& /*item*/,
                                             MenuItemCallbacks callbacks) {
  return std::make_unique<qt::MenuItem>(std::move(callbacks));
}
// The bar starts without a parent until Form::SetMenu hands it to the window. If the window is
// destroyed first it deletes the bar, and the menu's QPointer turns null, so the bar is not
// deleted twice.
std::unique_ptr<MainMenuImpl> CreateMainMenu() {
  return std::make_unique<qt::MainMenu>();
}

}  // namespace vcl::backend
