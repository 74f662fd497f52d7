// The standard boxes and the save dialog.
#include <algorithm>
#include <cwchar>

#include "vcl/win32/win32.h"
// After windows.h, which it needs.
#include <commdlg.h>
#include <dlgs.h>

#include "vcl/win32/save_dialog.h"

namespace vcl::win32 {

namespace {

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
    list += Widen(filter.Description);
    list += L'\0';
    for (std::size_t i = 0; i < filter.Patterns.size(); ++i) {
      if (i > 0) list += L';';
      list += Widen(filter.Patterns[i]);
    }
    list += L'\0';
  }
  list += L'\0';
  return list;
}

// What the dialog's hook and the dialog's subclass share.
struct SaveDialogState {
  std::wstring wholePath;  // a suggestion whose folder is gone, kept whole; or empty
  std::string defaultExt;
  std::optional<std::wstring> taken;  // a choice the dialog could not take, taken past it
};

// A choice of 260 characters or more is more than the system's dialog takes (Wine's overruns
// its buffers): the program reads the name field and the folder itself and closes the dialog.
std::optional<std::wstring> ChoiceTooLongForTheDialog(HWND dialog, const SaveDialogState& state) {
  HWND field = GetDlgItem(dialog, cmb13);
  if (field == nullptr) field = GetDlgItem(dialog, edt1);
  const int length = field != nullptr ? GetWindowTextLengthW(field) : 0;
  if (length <= 0) return std::nullopt;
  std::wstring typed(static_cast<std::size_t>(length) + 1, L'\0');
  typed.resize(static_cast<std::size_t>(GetWindowTextW(field, typed.data(), length + 1)));
  std::wstring folder(32768, L'\0');
  const auto folderLength = SendMessageW(dialog, CDM_GETFOLDERPATH, folder.size(),
                                         reinterpret_cast<LPARAM>(folder.data()));
  folder.resize(folderLength > 0 ? std::wcslen(folder.c_str()) : 0);
  const std::wstring path =
      WidenPath(DialogChoicePath(NarrowPath(folder), NarrowPath(typed), state.defaultExt));
  if (path.size() < MAX_PATH) return std::nullopt;
  return path;
}

// On the dialog itself: OK (the button or Enter) with a choice too long for the dialog.
LRESULT CALLBACK TakeLongChoice(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam,
                                UINT_PTR id, DWORD_PTR data) noexcept {
  if (message == WM_NCDESTROY) RemoveWindowSubclass(dialog, TakeLongChoice, id);
  const bool taken = Guarded(false, [&] {
    auto& state = *reinterpret_cast<SaveDialogState*>(data);
    if (message != WM_COMMAND || LOWORD(wParam) != IDOK || HIWORD(wParam) != BN_CLICKED) {
      return false;
    }
    state.taken = ChoiceTooLongForTheDialog(dialog, state);
    return state.taken.has_value();
  });
  if (taken) return DefSubclassProc(dialog, WM_COMMAND, IDCANCEL, 0);
  return DefSubclassProc(dialog, message, wParam, lParam);
}

// Every save dialog has this hook, so that each one is the same kind of dialog. Once the dialog
// is up, its name field gets a suggestion whose folder is gone whole (the dialog itself would
// keep only the name and open elsewhere), so that accepting it tries that very path again; and
// the dialog takes choices too long for it through TakeLongChoice.
UINT_PTR CALLBACK SaveDialogHook(HWND hook, UINT message, WPARAM /*wParam*/,
                                 LPARAM lParam) noexcept {
  return Guarded<UINT_PTR>(0, [&] {
    if (message == WM_INITDIALOG) {
      SetWindowLongPtrW(hook, DWLP_USER, reinterpret_cast<const OPENFILENAMEW*>(lParam)->lCustData);
    } else if (message == WM_NOTIFY &&
               reinterpret_cast<const NMHDR*>(lParam)->code == CDN_INITDONE) {
      auto* state = reinterpret_cast<SaveDialogState*>(GetWindowLongPtrW(hook, DWLP_USER));
      const HWND dialog = GetParent(hook);
      if (!state->wholePath.empty()) {
        CommDlg_OpenSave_SetControlText(dialog, cmb13, state->wholePath.c_str());
        CommDlg_OpenSave_SetControlText(dialog, edt1, state->wholePath.c_str());
      }
      SetWindowSubclass(dialog, TakeLongChoice, 1, reinterpret_cast<DWORD_PTR>(state));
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
  MessageBoxW(owner, Widen(text).c_str(), Widen(caption).c_str(),
              MB_OK | MB_ICONERROR | (owner != nullptr ? MB_APPLMODAL : MB_TASKMODAL));
  for (HWND hwnd : disabled.windows) {
    if (IsWindow(hwnd) != FALSE) EnableWindow(hwnd, TRUE);
  }
}

// Without an owner the box disables nothing: its own loop goes on dispatching the form's
// messages, so handlers may run, and boxes nest, while it is open.
void ShowMessageBox(HWND owner, const std::string& caption, const std::string& text) {
  MessageBoxW(owner, Widen(text).c_str(), Widen(caption).c_str(), MB_OK);
}

std::optional<std::string> ExecuteSaveDialog(HWND owner,
                                             const backend::SaveDialogOptions& options) {
  const std::wstring folder = WidenPath(options.Folder);
  const std::wstring name = WidenPath(options.FileName);
  // Room for the longest path the system takes.
  std::wstring file(32768, L'\0');
  name.copy(file.data(), std::min(name.size(), file.size() - 1));
  const std::wstring filters = FilterList(options.Filters);
  const std::wstring title = Widen(options.Title);
  const std::wstring extension = Widen(options.DefaultExt);
  SaveDialogState state;
  if (folder.empty() && name.find_first_of(L"\\/") != std::wstring::npos) state.wholePath = name;
  state.defaultExt = options.DefaultExt;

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
  dialog.Flags =
      OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLESIZING | OFN_NOCHANGEDIR | OFN_ENABLEHOOK;
  if (options.OverwritePrompt) dialog.Flags |= OFN_OVERWRITEPROMPT;
  dialog.lpfnHook = SaveDialogHook;
  dialog.lCustData = reinterpret_cast<LPARAM>(&state);
  // The dialog's library is loaded with the first dialog rather than at start-up.
  const auto getSaveFileName = ZELVANE_SYSTEM_FUNCTION(L"comdlg32.dll", GetSaveFileNameW);
  const auto extendedError = ZELVANE_SYSTEM_FUNCTION(L"comdlg32.dll", CommDlgExtendedError);
  if (getSaveFileName == nullptr || extendedError == nullptr) ThrowSaveDialogError(0);
  if (getSaveFileName(&dialog) != FALSE) return NarrowPath(std::wstring_view(file.c_str()));
  if (state.taken) return NarrowPath(*state.taken);
  // Cancelled, or failed: a failure is told, never taken for a cancel.
  const DWORD error = extendedError();
  if (error != 0) ThrowSaveDialogError(error);
  return std::nullopt;
}

}  // namespace vcl::win32
