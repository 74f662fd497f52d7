/*
 * Runs a modal save dialog built from the caller's options and returns the chosen path, or nothing
 * when the user cancels. The options are all applied before exec, which blocks until the dialog
 * closes.
 */
#include <QApplication>
#include <QFileDialog>
#include <QStringList>

#include "vcl/qt/control.h"
#include "vcl/qt/platform.h"

namespace vcl::qt {

namespace {

// {"Text", {"*.txt"}} -> "Text (*.txt)", the form QFileDialog reads patterns from.
QString NameFilter(const TFileFilter& filter) {
  QStringList patterns;
  for (const auto& pattern : filter.Patterns) patterns << ToQString(pattern);
  return ToQString(filter.Description) + " (" + patterns.join(' ') + ")";
}

}  // namespace

std::optional<std::string> Platform::ExecuteSaveDialog(backend::FormImpl* owner,
                                                       const backend::SaveDialogOptions& options) {
  QWidget* parent = QApplication::activeWindow();
  // The owner's window serves as parent only when no window of the application is active.
  if (parent == nullptr && owner != nullptr) parent = WidgetOf(*owner);
  QFileDialog dialog(parent, ToQString(options.Title));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // Qt's option is the negative one, hence the inversion.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !options.OverwritePrompt);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(ToQString(options.DefaultExt));

  QStringList filters;
  for (const auto& filter : options.Filters) filters << NameFilter(filter);
  dialog.setNameFilters(filters);
  // The index counts from zero: with two filters, 0 and 1 select one, while -1 or 2 leaves the
  // dialog's own choice.
  if (options.FilterIndex >= 0 && options.FilterIndex < filters.size()) {
    dialog.selectNameFilter(filters[options.FilterIndex]);
  }

  if (!options.Folder.empty()) dialog.setDirectory(ToQString(options.Folder));
  // Comes after setDirectory so that a bare file name is placed in that folder.
  dialog.selectFile(ToQString(options.FileName));

  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return ToStdString(dialog.selectedFiles().constFirst());
}

}  // namespace vcl::qt
