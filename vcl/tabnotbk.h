// A notebook with a row of tabs above its pages.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vcl/controls.h"

namespace vcl {

class TTabPage : public TWinControl {
 public:
  TTabPage(TComponent* owner, const std::string& caption);
  const std::string& Caption() const { return caption_; }

 private:
  std::string caption_;
};

// The pages fill the area below the tabs, which the platform computes.
class TTabbedNotebook : public TWinControl {
 public:
  explicit TTabbedNotebook(TComponent* owner);

  // Creates one page per caption, in order; the first is shown.
  void SetPages(const std::vector<std::string>& captions);
  TTabPage* Page(int index) const { return pages_.at(static_cast<size_t>(index)); }
  int PageCount() const { return static_cast<int>(pages_.size()); }
  int PageIndex() const { return pageIndex_; }
  // Shows the page without firing OnChange.
  void SetPageIndex(int index);
  // Moves to the next page (the previous one when not `forward`), the last page followed by
  // the first, as the user does with the page keys: OnChange decides.
  void SelectNextPage(bool forward);

  // Tab stops at the row of tabs; the pages' controls follow it in the Tab key's cycle.
  bool TabStop() const override { return true; }
  // The page keys (NotebookStepOf) while the focus is on the tab row or on a page: the innermost
  // notebook that holds the focus takes them.
  bool KeyDown(const TKeyPress& key) override;
  // Only the page shown.
  bool ShowsChild(const TControl& child) const override;

  // Fires when the user is about to switch pages, before the new page is shown: by mouse, the
  // keys of the tab row, or Ctrl+Tab / Ctrl+Shift+Tab / Ctrl+PgDn / Ctrl+PgUp from anywhere
  // inside the notebook. Clearing `allowChange` keeps the current page. When the focus was in
  // the page left, it moves to the tabs. Never fires for SetPages or SetPageIndex.
  std::function<void(TObject* sender, int newTab, bool& allowChange)> OnChange;

 private:
  void UserSelects(int index);

  std::vector<TTabPage*> pages_;
  int pageIndex_ = -1;
};

}  // namespace vcl
