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
};

class TTabbedNotebook : public TWinControl {
 public:
  explicit TTabbedNotebook(TComponent* owner);

  // Creates one page per caption, in order; the first is shown.
  void SetPages(const std::vector<std::string>& captions);
  TTabPage* Page(int index) const { return pages_.at(static_cast<size_t>(index)); }
  int PageCount() const { return static_cast<int>(pages_.size()); }
  int PageIndex() const;
  void SetPageIndex(int index);

  // The page's client area inside the notebook.
  void SetPageArea(int left, int top, int width, int height);

  // Fires when the user is about to switch pages (mouse, keyboard or wheel), before the new
  // page is shown; clearing `allowChange` keeps the current page. Never fires for SetPages or
  // SetPageIndex.
  std::function<void(TObject* sender, int newTab, bool& allowChange)> OnChange;

 private:
  std::vector<TTabPage*> pages_;
};

}  // namespace vcl
