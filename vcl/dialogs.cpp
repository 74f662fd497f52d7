#include "vcl/dialogs.h"

#include <filesystem>
#include <system_error>

#include "vcl/backend/access.h"
#include "vcl/backend/factory.h"
#include "vcl/forms.h"

namespace vcl {

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  while (true) {
    const auto end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// A full path whose folder exists opens in that folder with its name in the field; anything
// else (a bare name, a path through a folder that is gone) stays in the field as it is.
void SetSuggestion(const std::string& suggested, backend::SaveDialogOptions& options) {
  namespace fs = std::filesystem;
  const fs::path path(std::u8string(suggested.begin(), suggested.end()));
  std::error_code error;
  if (path.is_absolute() && path.has_filename() && fs::is_directory(path.parent_path(), error)) {
    const std::u8string folder = path.parent_path().u8string();
    const std::u8string name = path.filename().u8string();
    options.Folder.assign(folder.begin(), folder.end());
    options.FileName.assign(name.begin(), name.end());
  } else {
    options.FileName = suggested;
  }
}

backend::FormImpl* MainFormImpl() {
  TForm* form = Application->MainForm();
  return form != nullptr ? &backend::ImplAs<backend::FormImpl>(*form) : nullptr;
}

}  // namespace

std::vector<TFileFilter> ParseFilter(const std::string& filter) {
  std::vector<TFileFilter> filters;
  if (filter.empty()) return filters;
  const std::vector<std::string> parts = Split(filter, '|');
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    filters.push_back({parts[i], Split(parts[i + 1], ';')});
  }
  return filters;
}

TSaveDialog::TSaveDialog(TComponent* owner) : TComponent(owner) {}

bool TSaveDialog::Execute() {
  backend::SaveDialogOptions options;
  options.Title = title_;
  SetSuggestion(fileName_, options);
  options.Filters = ParseFilter(filter_);
  const int count = static_cast<int>(options.Filters.size());
  options.FilterIndex = filterIndex_ >= 1 && filterIndex_ <= count ? filterIndex_ - 1 : 0;
  options.DefaultExt = defaultExt_;
  options.OverwritePrompt = overwritePrompt_;
  const auto chosen = backend::Platform().ExecuteSaveDialog(MainFormImpl(), options);
  if (!chosen) return false;
  fileName_ = *chosen;
  return true;
}

int MessageBoxA(TForm* owner, const char* text, const char* caption,
                TMessageBoxButtons /*buttons*/) {
  backend::FormImpl* ownerImpl =
      owner != nullptr ? &backend::ImplAs<backend::FormImpl>(*owner) : nullptr;
  backend::Platform().ShowMessageBox(ownerImpl, caption != nullptr ? caption : "",
                                     text != nullptr ? text : "");
  return mrOk;
}

}  // namespace vcl
