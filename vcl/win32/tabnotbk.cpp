// The notebook: a SysTabControl32 whose pages are its child windows, placed in its display area.
#include "vcl/backend/access.h"
#include "vcl/geometry.h"
#include "vcl/win32/win32.h"

namespace vcl::win32 {

namespace {

class Notebook : public NativeControl<backend::NotebookImpl> {
 public:
  Notebook(const TTabbedNotebook& notebook, backend::NotebookCallbacks callbacks)
      : NativeControl(notebook), notebook_(notebook), callbacks_(std::move(callbacks)) {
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

  // A page added to a notebook that has its window: its tab; the page's own window follows.
  void AddPage(const std::string& caption, ControlImpl& /*page*/) override {
    InsertTab(static_cast<std::size_t>(TabCtrl_GetItemCount(Handle())), Widen(caption));
    PlacePages();
  }

  void SelectTab(int index) override { TabCtrl_SetCurSel(Handle(), index); }

  void ShowPage(int index) override {
    SelectTab(index);
    Window* shown = PageAt(index);
    if (shown != nullptr && shown->Handle() != nullptr) ShowWindow(shown->Handle(), SW_SHOWNA);
    const HWND focus = GetFocus();
    for (int i = 0; i < notebook_.PageCount(); ++i) {
      Window* page = PageAt(i);
      if (page == shown || page == nullptr || page->Handle() == nullptr) continue;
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

  // A page is made in the page area, shown when its tab is the selected one.
  std::optional<RECT> PlaceOf(const Window& /*child*/) const override { return PageArea(); }
  bool Shows(const Window& child) const override {
    return PageAt(TabCtrl_GetCurSel(Handle())) == &child;
  }

 private:
  // The tabs of the public notebook's pages, its page selected; the pages' windows follow.
  void Created() override {
    for (int i = 0; i < notebook_.PageCount(); ++i) {
      InsertTab(static_cast<std::size_t>(i), Widen(notebook_.Page(i)->Caption()));
    }
    if (notebook_.PageIndex() >= 0) TabCtrl_SetCurSel(Handle(), notebook_.PageIndex());
    PlacePages();
  }

  void InsertTab(std::size_t index, std::wstring caption) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = caption.data();
    TabCtrl_InsertItem(Handle(), static_cast<int>(index), &item);
  }

  // The window of the public notebook's page `index`, or nullptr.
  Window* PageAt(int index) const {
    if (index < 0 || index >= notebook_.PageCount()) return nullptr;
    return WindowOf(backend::ImplOf(*notebook_.Page(index)));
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
    const RECT area = PageArea();
    if (TabCtrl_GetItemCount(Handle()) > 0) {
      RECT display{};
      GetClientRect(Handle(), &display);
      TabCtrl_AdjustRect(Handle(), FALSE, &display);
      RECT tab{};
      const int height = TabCtrl_GetItemRect(Handle(), 0, &tab) != FALSE
                             ? tab.bottom - tab.top + area.top - display.top
                             : 0;
      if (display.top != area.top && height > 0) TabCtrl_SetItemSize(Handle(), 0, height);
    }
    for (int i = 0; i < notebook_.PageCount(); ++i) {
      const Window* window = PageAt(i);
      if (window == nullptr || window->Handle() == nullptr) continue;
      MoveWindow(window->Handle(), area.left, area.top, area.right - area.left,
                 area.bottom - area.top, TRUE);
    }
  }

  const TTabbedNotebook& notebook_;
  backend::NotebookCallbacks callbacks_;  // where the user's input goes to the public object
};

}  // namespace

std::unique_ptr<backend::NotebookImpl> MakeNotebook(const TTabbedNotebook& notebook,
                                                    backend::NotebookCallbacks callbacks) {
  return std::make_unique<Notebook>(notebook, std::move(callbacks));
}

}  // namespace vcl::win32
