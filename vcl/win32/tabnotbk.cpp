// The notebook: a SysTabControl32 whose pages are its child windows, placed in its display area.
#include "vcl/win32/win32.h"

namespace vcl::win32 {

namespace {

class Notebook : public NativeControl<backend::NotebookImpl> {
 public:
  explicit Notebook(backend::NotebookCallbacks callbacks) : callbacks_(std::move(callbacks)) {
    CreateNative(WC_TABCONTROLW, WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP,
                 WS_EX_CONTROLPARENT);
  }

  void SetBounds(const backend::TRect& bounds) override {
    ApplyBounds(bounds);
    PlacePages();
  }

  void SetFont(const TFont& font) override {
    ApplyFont(font);
    PlacePages();
  }

  void AddPage(const std::string& caption, ControlImpl& page) override {
    Window* window = WindowOf(page);
    if (window == nullptr || window->Handle() == nullptr) return;
    std::wstring text = Widen(caption);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    const int index = static_cast<int>(pages_.size());
    TabCtrl_InsertItem(Handle(), index, &item);
    pages_.push_back(window);
    SetParent(window->Handle(), Handle());
    ShowWindow(window->Handle(), index == TabCtrl_GetCurSel(Handle()) ? SW_SHOWNA : SW_HIDE);
    PlacePages();
  }

  void SelectTab(int index) override { TabCtrl_SetCurSel(Handle(), index); }

  void ShowPage(int index) override {
    TabCtrl_SetCurSel(Handle(), index);
    const HWND shown = PageWindow(index);
    if (shown != nullptr) ShowWindow(shown, SW_SHOWNA);
    const HWND focus = GetFocus();
    for (std::size_t i = 0; i < pages_.size(); ++i) {
      const HWND page = pages_[i]->Handle();
      if (page == nullptr || page == shown) continue;
      // The focus leaves a page before it is hidden, for the tab row.
      if (focus != nullptr && IsChild(page, focus) != FALSE) ::SetFocus(Handle());
      ShowWindow(page, SW_HIDE);
    }
  }

  LRESULT Notify(const NMHDR& header) override {
    if (header.code == static_cast<UINT>(TCN_SELCHANGE) && callbacks_.TabSelected) {
      callbacks_.TabSelected(TabCtrl_GetCurSel(Handle()));
    }
    return 0;  // TCN_SELCHANGING: the row may move; the public layer decides on the page.
  }

  void Step(int step) {
    if (callbacks_.Step) callbacks_.Step(step);
  }

 private:
  HWND PageWindow(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= pages_.size()) return nullptr;
    return pages_[static_cast<std::size_t>(index)]->Handle();
  }

  // Every page fills the display area below the tabs.
  void PlacePages() {
    RECT area{};
    GetClientRect(Handle(), &area);
    TabCtrl_AdjustRect(Handle(), FALSE, &area);
    for (Window* page : pages_) {
      if (page->Handle() == nullptr) continue;
      MoveWindow(page->Handle(), area.left, area.top, area.right - area.left,
                 area.bottom - area.top, TRUE);
    }
  }

  backend::NotebookCallbacks callbacks_;
  std::vector<Window*> pages_;
};

}  // namespace

bool StepNotebookWithFocus(int step) {
  for (HWND hwnd = GetFocus(); hwnd != nullptr; hwnd = GetParent(hwnd)) {
    if (auto* notebook = dynamic_cast<Notebook*>(WindowOf(hwnd))) {
      notebook->Step(step);
      return true;
    }
  }
  return false;
}

std::unique_ptr<backend::NotebookImpl> MakeNotebook(backend::NotebookCallbacks callbacks) {
  return std::make_unique<Notebook>(std::move(callbacks));
}

}  // namespace vcl::win32
