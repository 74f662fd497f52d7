// Creates the native objects. Each backend defines these in one file of its own
// (vcl/qt/factory.cpp, vcl/win32/factory.cpp), chosen by CMake.
#pragma once

#include <memory>

#include "vcl/backend/forms.h"
#include "vcl/backend/menus.h"
#include "vcl/backend/stdctrls.h"
#include "vcl/backend/tabnotbk.h"

namespace vcl::backend {

PlatformImpl& Platform();

std::unique_ptr<FormImpl> CreateForm(FormCallbacks callbacks);
std::unique_ptr<ControlImpl> CreatePage();
std::unique_ptr<NotebookImpl> CreateNotebook(NotebookCallbacks callbacks);
std::unique_ptr<LabelImpl> CreateLabel();
std::unique_ptr<EditImpl> CreateEdit(EditCallbacks callbacks);
std::unique_ptr<MemoImpl> CreateMemo();
std::unique_ptr<GroupBoxImpl> CreateGroupBox();
std::unique_ptr<ButtonImpl> CreateButton(ButtonCallbacks callbacks);
std::unique_ptr<MenuItemImpl> CreateMenuItem(MenuItemCallbacks callbacks);
std::unique_ptr<MainMenuImpl> CreateMainMenu();

}  // namespace vcl::backend
