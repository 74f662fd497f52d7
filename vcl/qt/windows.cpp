#include "vcl/windows.h"

#include <QEventLoop>
#include <QMessageBox>

#include "vcl/qt/peers.h"

namespace vcl {

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT /*type*/) {
  auto* ownerWidget = static_cast<QWidget*>(owner);
  QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(caption), QString::fromUtf8(text),
                  QMessageBox::Ok, ownerWidget);
  box.setTextFormat(Qt::PlainText);
  if (ownerWidget != nullptr) {
    box.exec();
    return IDOK;
  }
  // Without an owner the box blocks no window: wait for it in a local loop, in which every
  // window keeps handling its events.
  box.setWindowModality(Qt::NonModal);
  QEventLoop loop;
  QObject::connect(&box, &QMessageBox::finished, &loop, &QEventLoop::quit);
  box.show();
  box.raise();
  box.activateWindow();
  loop.exec();
  return IDOK;
}

}  // namespace vcl
