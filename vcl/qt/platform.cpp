#include "vcl/qt/platform.h"

#include <QAbstractButton>
#include <QEventLoop>
#include <QFile>
#include <QFont>
#include <QGridLayout>
#include <QIcon>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QSpacerItem>
#include <cstdio>
#include <cstdlib>

#include "vcl/qt/control.h"
#include "vcl/qt/display.h"
#include "vcl/qt/window_states.h"

namespace vcl::qt {

namespace {

// Set by Initialize; the icon is decoded and handed to the windows on the first frame of a form.
bool programIconPending = false;

QWidget* OwnerWidget(backend::FormImpl* owner) {
  return owner != nullptr ? WidgetOf(*owner) : nullptr;
}

// Gives the keyboard back, once a box or dialog has closed, to the window that had it before
// (the main form when none had it). Qt activates no window when the active one goes: without a
// window manager no window would have the keyboard, every later key would be lost and a screen
// reader would hear nothing more. A window manager or a compositor may give it elsewhere too.
class KeyboardReturn {
 public:
  explicit KeyboardReturn(QWidget* fallback) {
    window_ = QApplication::activeWindow();
    if (window_.isNull()) window_ = fallback;
  }
  KeyboardReturn(const KeyboardReturn&) = delete;
  KeyboardReturn& operator=(const KeyboardReturn&) = delete;
  ~KeyboardReturn() {
    if (window_.isNull() || !window_->isVisible()) return;
    // A Wayland client cannot take the keyboard; the compositor gives it back to the parent.
    if (QGuiApplication::platformName() == QLatin1String("wayland")) return;
    window_->activateWindow();
  }

 private:
  QPointer<QWidget> window_;
};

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
  if (const std::string problem = MissingDisplay(); !problem.empty()) {
    std::fprintf(stderr, "%s: %s\n", argc > 0 ? argv[0] : "program", problem.c_str());
    return false;
  }
  // Qt's own dialogs keep their folders and views in a settings file of the user's
  // (~/.config/QtProject.conf); the program keeps nothing between runs, so that file goes
  // where none can be made, and nothing is read from a previous run either.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
  // Tests and tools may have made the QApplication already.
  if (QApplication::instance() == nullptr)
    application_ = std::make_unique<QApplication>(argc, argv);
  // A box's native window is made before it is shown (HoldFixedSize); Qt would otherwise make
  // native windows of every widget beside it under its parent, the main window's own menu bar and
  // client area among them.
  QApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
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

void Platform::ShowBusyCursor(bool busy) {
  if (busy) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QGuiApplication::restoreOverrideCursor();
  }
}

void Platform::Shutdown() {
  translator_.reset();
  application_.reset();
}

void Platform::ShowErrorBox(backend::FormImpl* owner, const std::string& caption,
                            const std::string& text) {
  const KeyboardReturn keyboard(OwnerWidget(owner));
  QMessageBox box(QMessageBox::Critical, ToQString(caption), ToQString(text), QMessageBox::Ok,
                  OwnerWidget(owner));
  box.setTextFormat(Qt::PlainText);
  ClassicLook(box);
  HoldFixedSize(box);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

void Platform::ShowMessageBox(backend::FormImpl* owner, backend::FormImpl* over,
                              const std::string& caption, const std::string& text) {
  const KeyboardReturn keyboard(OwnerWidget(over));
  // A box without an owner still has the window it belongs with as its parent, so that the
  // window system shows it over that window (a Wayland compositor otherwise places it anywhere);
  // it stays without modality, so it blocks nothing.
  QMessageBox box(QMessageBox::NoIcon, ToQString(caption), ToQString(text), QMessageBox::Ok,
                  OwnerWidget(owner != nullptr ? owner : over));
  box.setTextFormat(Qt::PlainText);
  ClassicLook(box);
  HoldFixedSize(box);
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
