/*
 * Turns the save dialog's stored settings and the message box's arguments into what the platform
 * backend takes, and shows both through it. The setters only store values; Execute reads them when
 * it is called, so a change made between two calls counts for the next one. Both dialogs fall back
 * on the main form's backend object, which is null while there is no main form.
 */
#include "vcl/dialogs.h"

#include <algorithm>

#include "vcl/backend/access.h"
#include "vcl/backend/factory.h"
#include "vcl/fileio.h"
#include "vcl/forms.h"

namespace vcl {

namespace {

// Empty parts are kept: "a||b" gives three parts, and an empty text gives one empty part. At the
// last part `end` is npos, and substr clips the huge count to the end of the text.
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

std::string DialogText(std::string text) {
  std::replace(text.begin(), text.end(), '\0', ' ');
  return text;
}

TSaveDialog::TSaveDialog(TComponent* owner) : TComponent(owner) {}

bool TSaveDialog::Execute() {
  backend::SaveDialogOptions options;
  options.Title = DialogText(title_);
  // A full path whose folder exists opens in that folder with its name in the field.
  TFolderAndName suggestion = SplitAtExistingFolder(fileName_);
  options.Folder = std::move(suggestion.Folder);
  options.FileName = std::move(suggestion.Name);
  options.Filters = ParseFilter(DialogText(filter_));
  const int count = static_cast<int>(options.Filters.size());
  // The 1-based index becomes 0-based: with two filters, 2 gives 1, while 0 or 3 falls back to 0.
  options.FilterIndex = filterIndex_ >= 1 && filterIndex_ <= count ? filterIndex_ - 1 : 0;
  // Given with or without its dot (".txt" or "txt"), it is handed on without.
  options.DefaultExt = defaultExt_.starts_with('.') ? defaultExt_.substr(1) : defaultExt_;
  options.OverwritePrompt = overwritePrompt_;
  const auto chosen = backend::Platform().ExecuteSaveDialog(MainFormImpl(), options);
  // A cancelled dialog leaves the earlier name in place for the next call.
  if (!chosen) return false;
  fileName_ = *chosen;
  return true;
}

int MessageBoxA(TForm* owner, const char* text, const char* caption,
                TMessageBoxButtons /*buttons*/) {
  backend::FormImpl* ownerImpl =
      owner != nullptr ? &backend::ImplAs<backend::FormImpl>(*owner) : nullptr;
  // An ownerless box still belongs with the main form: shown over it, blocking nothing.
  backend::Platform().ShowMessageBox(ownerImpl, ownerImpl != nullptr ? ownerImpl : MainFormImpl(),
                                     caption != nullptr ? caption : "",
                                     text != nullptr ? text : "");
  return mrOk;
}

}  // namespace vcl
