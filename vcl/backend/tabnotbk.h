// The backend interface of the notebook: a row of tabs above a stack of pages.
#pragma once

#include <functional>
#include <string>

#include "vcl/backend/controls.h"

namespace vcl::backend {

// What the notebook reports. TabSelected: the user moved the tab row to `index` (mouse, wheel,
// arrow keys or access key on the tabs); the row shows it, the old page is still shown. The
// public layer answers with ShowPage (the change is allowed) or SelectTab back to the shown page
// (refused). The page keys (Ctrl+Tab and its kin) reach the public layer as the form's keys.
struct NotebookCallbacks {
  std::function<void(int index)> TabSelected;
};

class NotebookImpl : public ControlImpl {
 public:
  // The notebook takes its pages through AddPage, not as children.
  void Adopt(ControlImpl& /*child*/) override {}
  // Appends a tab with `caption` and `page` as its page. The backend places every page in the
  // area below the tabs (the page area is its own to compute) and sizes it with the notebook.
  virtual void AddPage(const std::string& caption, ControlImpl& page) = 0;
  // Moves the tab row to `index` without reporting it.
  virtual void SelectTab(int index) = 0;
  // Moves the tab row to `index` and shows that page alone, without reporting it.
  virtual void ShowPage(int index) = 0;
};

}  // namespace vcl::backend
