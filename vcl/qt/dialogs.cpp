#include "vcl/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include "vcl/qt/peers.h"

namespace vcl {

namespace {

// "Text|*.txt|All|*.*" -> {"Text (*.txt)", "All (*.*)"}.
QStringList NameFilters(const std::string& filter) {
  const QStringList parts = backend::ToQString(filter).split('|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    filters << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
  }
  return filters;
}

}  // namespace

TSaveDialog::TSaveDialog(TComponent* owner) : TComponent(owner) {}

bool TSaveDialog::Execute() {
  QWidget* parent = QApplication::activeWindow();
  if (parent == nullptr && Application->MainForm() != nullptr) {
    parent = Application->MainForm()->Peer().Widget();
  }
  QFileDialog dialog(parent, backend::ToQString(title_));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !overwritePrompt_);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(backend::ToQString(defaultExt_));

  const QStringList filters = NameFilters(filter_);
  dialog.setNameFilters(filters);
  if (filterIndex_ >= 1 && filterIndex_ <= filters.size()) {
    dialog.selectNameFilter(filters[filterIndex_ - 1]);
  }

  const QFileInfo suggested(backend::ToQString(fileName_));
  if (suggested.isAbsolute()) dialog.setDirectory(suggested.absolutePath());
  dialog.selectFile(suggested.fileName());

  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  fileName_ = backend::ToStdString(dialog.selectedFiles().constFirst());
  return true;
}

}  // namespace vcl
