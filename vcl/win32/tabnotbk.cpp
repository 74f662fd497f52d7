// The notebook: a SysTabControl32 whose pages are its child windows, placed in its display area.
#include "vcl/geometry.h"
#include "vcl/win32/win32.h"

namespace vcl::win32 {

namespace {

class Notebook : public NativeControl<backend::NotebookImpl> {
 public:
  explicit Notebook(backend::NotebookCallbacks callbacks) : callbacks_(std::move(callbacks)) {
    Define(WC_TABCONTROLW, WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP, WS_EX_CONTROLPARENT);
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
    if (window == nullptr) return;
    // The first page is the current one, as the tab control selects its first tab.
    if (current_ < 0) current_ = 0;
    captions_.push_back(Widen(caption));
    pages_.push_back(window);
    window->ApplyVisible(static_cast<int>(pages_.size()) - 1 == current_);
    if (Handle() == nullptr) return;
    InsertTab(pages_.size() - 1);
    PlacePages();
    TakeChild(*window);
  }

  void SelectTab(int index) override {
    current_ = index;
    if (Handle() != nullptr) TabCtrl_SetCurSel(Handle(), index);
  }

  void ShowPage(int index) override {
    SelectTab(index);
    Window* shown = PageAt(index);
    if (shown != nullptr) shown->ApplyVisible(true);
    const HWND focus = GetFocus();
    for (Window* page : pages_) {
      if (page == shown) continue;
      // The focus leaves a page before it is hidden, for the tab row.
      if (focus != nullptr && page->Handle() != nullptr &&
          IsChild(page->Handle(), focus) != FALSE) {
        ::SetFocus(Handle());
      }
      page->ApplyVisible(false);
    }
  }

  LRESULT Notify(const NMHDR& header) override {
    if (header.code == static_cast<UINT>(TCN_SELCHANGE) && callbacks_.TabSelected) {
      callbacks_.TabSelected(TabCtrl_GetCurSel(Handle()));
    }
    return 0;  // TCN_SELCHANGING: the row may move; the public layer decides on the page.
  }

 private:
  // The tabs and the pages go onto the new tab control; the pages are created in place.
  void Realized() override {
    for (std::size_t i = 0; i < pages_.size(); ++i) InsertTab(i);
    if (current_ >= 0) TabCtrl_SetCurSel(Handle(), current_);
    PlacePages();
    for (Window* page : pages_) TakeChild(*page);
  }

  void InsertTab(std::size_t index) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = captions_[index].data();
    TabCtrl_InsertItem(Handle(), static_cast<int>(index), &item);
  }

  Window* PageAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= pages_.size()) return nullptr;
    return pages_[static_cast<std::size_t>(index)];
  }

  // Every page fills the page area (vcl/geometry.h); the tab row is made as tall as it takes
  // for the control's own frame to surround that area, whatever height its font gives it.
  void PlacePages() {
    if (Handle() == nullptr) return;
    RECT client{};
    GetClientRect(Handle(), &client);
    const TRect page = NotebookPageArea(Unscale(client.right), Unscale(client.bottom));
    const RECT area{Scale(page.Left), Scale(page.Top), Scale(page.Left + page.Width),
                    Scale(page.Top + page.Height)};
    if (!pages_.empty()) {
      RECT display = client;
      TabCtrl_AdjustRect(Handle(), FALSE, &display);
      RECT tab{};
      const int height = TabCtrl_GetItemRect(Handle(), 0, &tab) != FALSE
                             ? tab.bottom - tab.top + area.top - display.top
                             : 0;
      if (display.top != area.top && height > 0) TabCtrl_SetItemSize(Handle(), 0, height);
    }
    for (Window* window : pages_) window->ApplyNativePlace(area);
  }

  backend::NotebookCallbacks callbacks_;
  std::vector<std::wstring> captions_;
  std::vector<Window*> pages_;
  int current_ = -1;  // the tab selected, kept for a tab control created later
};

}  // namespace

std::unique_ptr<backend::NotebookImpl> MakeNotebook(backend::NotebookCallbacks callbacks) {
  return std::make_unique<Notebook>(std::move(callbacks));
}

}  // namespace vcl::win32
