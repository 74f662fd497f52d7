// The standard boxes and the save dialog.
#include <algorithm>

#include "vcl/win32/win32.h"
// After windows.h, which it needs.
#include <commdlg.h>
#include <dlgs.h>

namespace vcl::win32 {

namespace {

// The box's texts as the wide API takes them: a NUL would end a text early, so it shows as a
// space.
std::wstring BoxText(const std::string& text) {
  std::wstring wide = Widen(text);
  std::replace(wide.begin(), wide.end(), L'\0', L' ');
  return wide;
}

struct DisabledWindows {
  HWND keep;
  std::vector<HWND> windows;
};

// A failure (no memory for the list) stops the enumeration.
BOOL CALLBACK DisableOne(HWND hwnd, LPARAM data) noexcept {
  return Guarded(FALSE, [&] {
    auto& disabled = *reinterpret_cast<DisabledWindows*>(data);
    if (hwnd != disabled.keep && IsWindowVisible(hwnd) != FALSE && IsWindowEnabled(hwnd) != FALSE) {
      disabled.windows.push_back(hwnd);
      EnableWindow(hwnd, FALSE);
    }
    return TRUE;
  });
}

// "Text\0*.txt\0All\0*.*\0\0": pairs of description and patterns joined by ";".
std::wstring FilterList(const std::vector<TFileFilter>& filters) {
  std::wstring list;
  for (const TFileFilter& filter : filters) {
    list += BoxText(filter.Description);
    list += L'\0';
    for (std::size_t i = 0; i < filter.Patterns.size(); ++i) {
      if (i > 0) list += L';';
      list += BoxText(filter.Patterns[i]);
    }
    list += L'\0';
  }
  list += L'\0';
  return list;
}

// For a suggestion whose folder is gone: once the dialog is up, its name field gets the whole
// path (the dialog itself would keep only the name and open elsewhere), so that accepting the
// suggestion tries that very path again.
UINT_PTR CALLBACK KeepWholePath(HWND hook, UINT message, WPARAM /*wParam*/,
                                LPARAM lParam) noexcept {
  return Guarded<UINT_PTR>(0, [&] {
    if (message == WM_INITDIALOG) {
      const auto* dialog = reinterpret_cast<const OPENFILENAMEW*>(lParam);
      SetWindowLongPtrW(hook, DWLP_USER, dialog->lCustData);
    } else if (message == WM_NOTIFY &&
               reinterpret_cast<const NMHDR*>(lParam)->code == CDN_INITDONE) {
      const auto* path = reinterpret_cast<const wchar_t*>(GetWindowLongPtrW(hook, DWLP_USER));
      if (path != nullptr) {
        const HWND dialog = GetParent(hook);
        CommDlg_OpenSave_SetControlText(dialog, cmb13, path);
        CommDlg_OpenSave_SetControlText(dialog, edt1, path);
      }
    }
    return UINT_PTR{0};
  });
}

}  // namespace

// Modal to every window of the program: the owner is disabled by the box itself, every other
// window of the thread (an ownerless box still open, say) here.
void ShowErrorBox(HWND owner, const std::string& caption, const std::string& text) {
  DisabledWindows disabled{owner, {}};
  EnumThreadWindows(GetCurrentThreadId(), DisableOne, reinterpret_cast<LPARAM>(&disabled));
  MessageBoxW(owner, BoxText(text).c_str(), BoxText(caption).c_str(),
              MB_OK | MB_ICONERROR | (owner != nullptr ? MB_APPLMODAL : MB_TASKMODAL));
  for (HWND hwnd : disabled.windows) {
    if (IsWindow(hwnd) != FALSE) EnableWindow(hwnd, TRUE);
  }
}

// Without an owner the box disables nothing: its own loop goes on dispatching the form's
// messages, so handlers may run, and boxes nest, while it is open.
void ShowMessageBox(HWND owner, const std::string& caption, const std::string& text) {
  MessageBoxW(owner, BoxText(text).c_str(), BoxText(caption).c_str(), MB_OK);
}

std::optional<std::string> ExecuteSaveDialog(HWND owner,
                                             const backend::SaveDialogOptions& options) {
  const std::wstring folder = Widen(options.Folder);
  const std::wstring name = Widen(options.FileName);
  // Room for the longest path the system takes.
  std::wstring file(32768, L'\0');
  name.copy(file.data(), std::min(name.size(), file.size() - 1));
  const std::wstring filters = FilterList(options.Filters);
  const std::wstring title = BoxText(options.Title);
  const std::wstring extension = Widen(options.DefaultExt);

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = options.Filters.empty() ? nullptr : filters.c_str();
  dialog.nFilterIndex = static_cast<DWORD>(options.FilterIndex + 1);
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
  dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  dialog.Flags = OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
  if (options.OverwritePrompt) dialog.Flags |= OFN_OVERWRITEPROMPT;
  if (folder.empty() && name.find_first_of(L"\\/") != std::wstring::npos) {
    dialog.Flags |= OFN_ENABLEHOOK;
    dialog.lpfnHook = KeepWholePath;
    dialog.lCustData = reinterpret_cast<LPARAM>(name.c_str());
  }
  // The dialog's library is loaded with the first dialog rather than at start-up.
  const auto getSaveFileName = ZELVANE_SYSTEM_FUNCTION(L"comdlg32.dll", GetSaveFileNameW);
  if (getSaveFileName == nullptr || getSaveFileName(&dialog) == FALSE) return std::nullopt;
  return Narrow(std::wstring_view(file.c_str()));
}

}  // namespace vcl::win32
