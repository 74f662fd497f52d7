// Creates the native objects. Each backend defines these in one file of its own
// (vcl/qt/factory.cpp, vcl/win32/factory.cpp, vcl/testing/recording.cpp), chosen by CMake. Each
// is given the public object, which is still being constructed (its properties are read later,
// not here) and which outlives the native one: the native object keeps the reference and reads
// the object's properties through its public getters when it makes its native control and
// whenever the system asks.
#pragma once

#include <memory>

#include "vcl/backend/forms.h"
#include "vcl/backend/menus.h"
#include "vcl/backend/stdctrls.h"
#include "vcl/backend/tabnotbk.h"
#include "vcl/forms.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"
#include "vcl/tabnotbk.h"

namespace vcl::backend {

PlatformImpl& Platform();

std::unique_ptr<FormImpl> CreateForm(const TForm& form, FormCallbacks callbacks);
std::unique_ptr<ControlImpl> CreatePage(const TTabPage& page);
std::unique_ptr<NotebookImpl> CreateNotebook(const TTabbedNotebook& notebook,
                                             NotebookCallbacks callbacks);
std::unique_ptr<LabelImpl> CreateLabel(const TLabel& label);
std::unique_ptr<EditImpl> CreateEdit(const TEdit& edit, EditCallbacks callbacks);
std::unique_ptr<MemoImpl> CreateMemo(const TMemo& memo);
std::unique_ptr<GroupBoxImpl> CreateGroupBox(const TGroupBox& box);
std::unique_ptr<ButtonImpl> CreateButton(const TButton& button, ButtonCallbacks callbacks);
std::unique_ptr<MenuItemImpl> CreateMenuItem(const TMenuItem& item, MenuItemCallbacks callbacks);
std::unique_ptr<MainMenuImpl> CreateMainMenu();

}  // namespace vcl::backend
