#include "vcl/qt/platform.h"

#include <QAbstractButton>
#include <QEventLoop>
#include <QFile>
#include <QFont>
#include <QGridLayout>
#include <QIcon>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QSpacerItem>
#include <cstdio>
#include <cstdlib>

#include "vcl/qt/control.h"

namespace vcl::qt {

namespace {

// Set by Initialize; the icon is decoded and handed to the windows on the first frame of a form.
bool programIconPending = false;

bool HasDisplay() {
  for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

QWidget* OwnerWidget(backend::FormImpl* owner) {
  return owner != nullptr ? WidgetOf(*owner) : nullptr;
}

// Room in a title bar beside the caption: the window manager's buttons and margins.
constexpr int kTitleBarRoom = 120;

// The classic box's look: plain text buttons, and at least as wide as its caption in a title
// bar. The window manager's title font is unknown: the application's font, bold, stands in for
// it. QMessageBox sizes itself from its grid layout, so a spacer across the grid's columns
// carries the width.
void ClassicLook(QMessageBox& box) {
  for (QAbstractButton* button : box.buttons()) button->setIcon(QIcon());
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr) return;
  QFont font = box.font();
  font.setBold(true);
  const int width = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + kTitleBarRoom;
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

// The program's icon at every size compiled into the program, from ":/MAINICON/<size>.png".
// Decoding the images and converting them for the window system take about 5 ms, which the
// window does not need to be complete (FormWindow::event); QApplication::setWindowIcon reaches
// the windows already shown.
void InstallProgramIcon() {
  if (!programIconPending) return;
  programIconPending = false;
  QIcon icon;
  for (const int size : {16, 20, 24, 32, 40, 48, 64, 128}) {
    const QString path = QString(":/MAINICON/%1.png").arg(size);
    if (QFile::exists(path)) icon.addFile(path, QSize(size, size));
  }
  if (!icon.isNull()) QApplication::setWindowIcon(icon);
}

bool Platform::Initialize(int& argc, char** argv) {
  if (!HasDisplay()) {
    std::fprintf(stderr,
                 "%s: no graphical display: DISPLAY is not set. Start it from a desktop session "
                 "(or under Xvfb).\n",
                 argc > 0 ? argv[0] : "program");
    return false;
  }
  // Tests and tools may have made the QApplication already.
  if (QApplication::instance() == nullptr)
    application_ = std::make_unique<QApplication>(argc, argv);
  QApplication::setStyle("Fusion");
  // The forms name the classic dialog font; a metric-compatible free font stands in for it, asked
  // for by its own name (FontFamily) and, for any font made from the classic name, substituted.
  QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
  QFont font(FontFamily("MS Sans Serif"));
  font.setPixelSize(12);
  QApplication::setFont(font);

  // The interface is Russian: the standard dialogs speak it too.
  translator_ = std::make_unique<QTranslator>();
  if (translator_->load(QLocale(QLocale::Russian), "qtbase", "_",
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator_.get());
  }
  programIconPending = true;
  return true;
}

void Platform::SetDesktopFileName(const std::string& name) {
  QGuiApplication::setDesktopFileName(ToQString(name));
}

int Platform::Run() {
  return QApplication::exec();
}

// Ends the main loop and every local loop inside it, such as an ownerless box's.
void Platform::Quit(int code) {
  QCoreApplication::exit(code);
}

TColor Platform::PlainColor(TColor color) {
  return FromQColor(ToQColor(color));
}

void Platform::Shutdown() {
  translator_.reset();
  application_.reset();
}

void Platform::ShowErrorBox(backend::FormImpl* owner, const std::string& caption,
                            const std::string& text) {
  QMessageBox box(QMessageBox::Critical, ToQString(caption), ToQString(text), QMessageBox::Ok,
                  OwnerWidget(owner));
  box.setTextFormat(Qt::PlainText);
  ClassicLook(box);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

void Platform::ShowMessageBox(backend::FormImpl* owner, const std::string& caption,
                              const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, ToQString(caption), ToQString(text), QMessageBox::Ok,
                  OwnerWidget(owner));
  box.setTextFormat(Qt::PlainText);
  ClassicLook(box);
  if (owner != nullptr) {
    box.exec();
    return;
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
}

}  // namespace vcl::qt
