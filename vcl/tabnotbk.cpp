/*
 * Keeps a native tab row and the current page index in step, and lets a handler veto a switch. A
 * move by the user, from the native row's callback or from the page keys, ends in UserSelects,
 * which asks OnChange and only then calls SetPageIndex. The program's own calls reach SetPageIndex
 * directly, so they are not asked about. The shared state is pageIndex_: ShowsChild, the key step
 * and the veto all read it, and it is -1 until pages exist.
 */
#include "vcl/tabnotbk.h"

#include "vcl/backend/access.h"
#include "vcl/backend/factory.h"
#include "vcl/forms.h"
#include "vcl/keys.h"

namespace vcl {

using backend::ImplOf;
using backend::LiveImplAs;

TTabPage::TTabPage(TComponent* owner, const std::string& caption)
    : TWinControl(owner, backend::CreatePage(*this)), caption_(caption) {}

TTabbedNotebook::TTabbedNotebook(TComponent* owner)
    : TWinControl(owner, backend::CreateNotebook(*this, {
                                                            .TabSelected =
                                                                [this](int index) noexcept {
                                                                  Application->Dispatch(
                                                                      [&] { UserSelects(index); });
                                                                },
                                                        })) {}

bool TTabbedNotebook::ShowsChild(const TControl& child) const {
  return pageIndex_ >= 0 && pageIndex_ < PageCount() && &child == Page(pageIndex_);
}

bool TTabbedNotebook::KeyDown(const TKeyPress& key) {
  const int step = NotebookStepOf(key);
  if (step == 0) return false;
  SelectNextPage(step > 0);
  return true;
}

void TTabbedNotebook::SelectNextPage(bool forward) {
  const int count = PageCount();
  if (count == 0) return;
  // Adding count - 1 steps back without a negative remainder: with 3 pages, from page 0, (0 + 2) %
  // 3 gives 2.
  const int index = (pageIndex_ + (forward ? 1 : count - 1)) % count;
  // The row moves first, as after a click; UserSelects moves it back when OnChange refuses.
  if (auto* notebook = LiveImplAs<backend::NotebookImpl>(*this)) notebook->SelectTab(index);
  UserSelects(index);
}

void TTabbedNotebook::SetPages(const std::vector<std::string>& captions) {
  for (const auto& caption : captions) {
    auto* page = new TTabPage(this, caption);
    pages_.push_back(page);
    // A page is the notebook's child: it follows the notebook's font until given its own.
    page->SetParent(this);
    if (auto* notebook = LiveImplAs<backend::NotebookImpl>(*this)) {
      notebook->AddPage(caption, ImplOf(*page));
    }
  }
  if (!pages_.empty()) SetPageIndex(0);
}

void TTabbedNotebook::SetPageIndex(int index) {
  pageIndex_ = index;
  if (auto* notebook = LiveImplAs<backend::NotebookImpl>(*this)) notebook->ShowPage(index);
}

// The user moved the tab row to `index`: the change event decides before the page is shown.
void TTabbedNotebook::UserSelects(int index) {
  if (index < 0 || index >= PageCount() || index == pageIndex_) return;
  bool allow = true;
  Application->Dispatch([&] {
    if (OnChange) OnChange(this, index, allow);
  });
  auto* notebook = LiveImplAs<backend::NotebookImpl>(*this);
  if (!allow) {
    if (notebook != nullptr) notebook->SelectTab(pageIndex_);
    return;
  }
  // Must be read before SetPageIndex, while pageIndex_ still names the page being left.
  const bool focusInPage = ImplOf(*Page(pageIndex_)).ContainsFocus();
  SetPageIndex(index);
  if (focusInPage && notebook != nullptr) notebook->SetFocus();
}

}  // namespace vcl
