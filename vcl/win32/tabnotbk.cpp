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
    if (Creation* creation = Creating()) {
      creation->Tabs.push_back(Widen(caption));
      pages_.push_back(window);
      return;
    }
    if (Handle() == nullptr) return;
    pages_.push_back(window);
    InsertTab(pages_.size() - 1, Widen(caption));
    PlacePages();
    TakeChild(*window);
  }

  void SelectTab(int index) override {
    if (Creation* creation = Creating()) {
      creation->Tab = index;
    } else if (Handle() != nullptr) {
      TabCtrl_SetCurSel(Handle(), index);
    }
  }

  void ShowPage(int index) override {
    SelectTab(index);
    if (Creating() != nullptr) return;
    Window* shown = PageAt(index);
    if (shown != nullptr && shown->Handle() != nullptr) ShowWindow(shown->Handle(), SW_SHOWNA);
    const HWND focus = GetFocus();
    for (Window* page : pages_) {
      if (page == shown || page->Handle() == nullptr) continue;
      // The focus leaves a page before it is hidden, for the tab row.
      if (focus != nullptr && IsChild(page->Handle(), focus) != FALSE) ::SetFocus(Handle());
      ShowWindow(page->Handle(), SW_HIDE);
    }
  }

  LRESULT Notify(const NMHDR& header) override {
    if (header.code == static_cast<UINT>(TCN_SELCHANGE) && callbacks_.TabSelected) {
      callbacks_.TabSelected(TabCtrl_GetCurSel(Handle()));
    }
    return 0;  // TCN_SELCHANGING: the row may move; the public layer decides on the page.
  }

 private:
  // The tabs and the pages go onto the new tab control; the pages are created in place, the
  // selected one shown.
  void Realized(const Creation& creation) override {
    for (std::size_t i = 0; i < creation.Tabs.size(); ++i) InsertTab(i, creation.Tabs[i]);
    if (creation.Tab >= 0) TabCtrl_SetCurSel(Handle(), creation.Tab);
    PlacePages();
    for (Window* page : pages_) TakeChild(*page);
  }

  void InsertTab(std::size_t index, std::wstring caption) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = caption.data();
    TabCtrl_InsertItem(Handle(), static_cast<int>(index), &item);
  }

  Window* PageAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= pages_.size()) return nullptr;
    return pages_[static_cast<std::size_t>(index)];
  }

  // A page is created in the page area, shown when its tab is the selected one.
  std::optional<RECT> PlaceOf(const Window& /*child*/) const override { return PageArea(); }
  bool Shows(const Window& child) const override {
    return PageAt(TabCtrl_GetCurSel(Handle())) == &child;
  }

  // The page area (vcl/geometry.h) in the control's client coordinates.
  RECT PageArea() const {
    RECT client{};
    GetClientRect(Handle(), &client);
    const TRect page = NotebookPageArea(Unscale(client.right), Unscale(client.bottom));
    return {Scale(page.Left), Scale(page.Top), Scale(page.Left + page.Width),
            Scale(page.Top + page.Height)};
  }

  // Every page fills the page area; the tab row is made as tall as it takes for the control's
  // own frame to surround that area, whatever height its font gives it.
  void PlacePages() {
    if (Creating() != nullptr || Handle() == nullptr) return;
    const RECT area = PageArea();
    if (!pages_.empty()) {
      RECT display{};
      GetClientRect(Handle(), &display);
      TabCtrl_AdjustRect(Handle(), FALSE, &display);
      RECT tab{};
      const int height = TabCtrl_GetItemRect(Handle(), 0, &tab) != FALSE
                             ? tab.bottom - tab.top + area.top - display.top
                             : 0;
      if (display.top != area.top && height > 0) TabCtrl_SetItemSize(Handle(), 0, height);
    }
    for (Window* window : pages_) {
      if (window->Handle() == nullptr) continue;
      MoveWindow(window->Handle(), area.left, area.top, area.right - area.left,
                 area.bottom - area.top, TRUE);
    }
  }

  backend::NotebookCallbacks callbacks_;  // where the user's input goes to the public object
  // The pages' windows in the order of their tabs: which window a tab shows.
  std::vector<Window*> pages_;
};

}  // namespace

std::unique_ptr<backend::NotebookImpl> MakeNotebook(backend::NotebookCallbacks callbacks) {
  return std::make_unique<Notebook>(std::move(callbacks));
}

}  // namespace vcl::win32
