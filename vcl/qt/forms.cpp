#include "vcl/forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "vcl/qt/native.h"
#include "vcl/qt/peers.h"
#include "vcl/tabnotbk.h"

namespace vcl {

namespace {

void InstallProgramIcon();

// A top-level window with a menu bar above its client area. Closing the main form ends the
// application, together with any message box still waiting.
class FormWindow : public QWidget {
 public:
  FormWindow() : client_(new QWidget(this)) {}

  QWidget* Client() const { return client_; }

  void SetMenuBar(QMenuBar* bar) {
    menuBar_ = bar;
    bar->setParent(this);
    bar->show();
    Relayout();
  }

  void SetClientSize(const QSize& size) {
    clientSize_ = size;
    Relayout();
  }

  void Relayout() {
    const int barHeight = menuBar_ != nullptr ? menuBar_->sizeHint().height() : 0;
    if (menuBar_ != nullptr) menuBar_->setGeometry(0, 0, clientSize_.width(), barHeight);
    client_->setGeometry(0, barHeight, clientSize_.width(), clientSize_.height());
    setFixedSize(clientSize_.width(), clientSize_.height() + barHeight);
  }

  TForm* form = nullptr;

 protected:
  bool event(QEvent* event) override {
    const bool handled = QWidget::event(event);
    // The program's icon is installed once the first frame is on screen, from the event loop.
    if (event->type() == QEvent::Paint && !iconQueued_) {
      iconQueued_ = true;
      QMetaObject::invokeMethod(this, &InstallProgramIcon, Qt::QueuedConnection);
    }
    return handled;
  }

  void closeEvent(QCloseEvent* event) override {
    event->accept();
    if (Application->MainForm() == form) QCoreApplication::exit(0);
  }

 private:
  QWidget* client_;
  QPointer<QMenuBar> menuBar_;
  QSize clientSize_{0, 0};
  bool iconQueued_ = false;
};

class FormPeer : public backend::ControlPeer {
 public:
  FormPeer() : ControlPeer(new FormWindow) {}
  FormWindow* Window() const { return As<FormWindow>(); }
  void Adopt(QWidget* child) override {
    child->setParent(Window()->Client());
    child->show();
  }
};

FormWindow* WindowOf(const TForm& form) {
  return static_cast<FormPeer&>(form.Peer()).Window();
}

// Appends the widgets that Tab visits inside `control`, children ordered by tab order.
void CollectTabChain(const TWinControl& control, std::vector<QWidget*>& chain) {
  std::vector<TWinControl*> children;
  for (TControl* child : control.Controls()) {
    if (auto* win = dynamic_cast<TWinControl*>(child)) children.push_back(win);
  }
  std::stable_sort(children.begin(), children.end(), [](TWinControl* a, TWinControl* b) {
    const int left = a->TabOrder() < 0 ? INT32_MAX : a->TabOrder();
    const int right = b->TabOrder() < 0 ? INT32_MAX : b->TabOrder();
    return left < right;
  });
  for (TWinControl* child : children) {
    QWidget* widget = child->Peer().Widget();
    if (auto* notebook = dynamic_cast<TTabbedNotebook*>(child)) {
      chain.push_back(NativeTabBar(*notebook));
    } else if ((widget->focusPolicy() & Qt::TabFocus) != 0) {
      chain.push_back(widget);
    }
    CollectTabChain(*child, chain);
  }
}

std::unique_ptr<QApplication> qtApplication;
std::unique_ptr<QTranslator> qtTranslator;
TApplication theApplication;

// Set by Initialize; the icon is decoded and handed to the windows on the first frame of a form.
bool programIconPending = false;

// The program's icon at every size compiled into the program, from ":/MAINICON/<size>.png".
// Decoding the images and converting them for the window system take about 5 ms, which the
// first frame does not need; QApplication::setWindowIcon reaches the windows already shown.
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

bool HasDisplay() {
  for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace

TApplication* Application = &theApplication;

// ---- TForm

TForm::TForm(TComponent* owner) : TWinControl(owner, std::make_unique<FormPeer>()) {
  FormWindow* window = WindowOf(*this);
  window->form = this;
  window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void TForm::SetCaption(const std::string& caption) {
  WindowOf(*this)->setWindowTitle(backend::ToQString(caption));
}

std::string TForm::Caption() const {
  return backend::ToStdString(WindowOf(*this)->windowTitle());
}

void TForm::SetPosition(int left, int top) {
  WindowOf(*this)->move(left, top);
}

void TForm::SetFixedClientSize(int width, int height) {
  WindowOf(*this)->SetClientSize(QSize(width, height));
}

void TForm::SetBorderIcons(const std::set<TBorderIcon>& icons) {
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (icons.contains(TBorderIcon::biSystemMenu)) {
    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  }
  if (icons.contains(TBorderIcon::biMinimize)) flags |= Qt::WindowMinimizeButtonHint;
  if (icons.contains(TBorderIcon::biMaximize)) flags |= Qt::WindowMaximizeButtonHint;
  WindowOf(*this)->setWindowFlags(flags);
}

void TForm::SetMenu(TMainMenu* menu) {
  WindowOf(*this)->SetMenuBar(menu->Peer().Bar());
}

void TForm::Show() {
  FormWindow* window = WindowOf(*this);
  std::vector<QWidget*> chain;
  CollectTabChain(*this, chain);
  for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
  window->Relayout();
  window->show();
  window->activateWindow();
  if (!chain.empty()) chain.front()->setFocus(Qt::OtherFocusReason);
}

void TForm::Close() {
  WindowOf(*this)->close();
}

// ---- TApplication

TApplication::TApplication() : TComponent(nullptr) {}

bool TApplication::Initialize(int& argc, char** argv) {
  if (!HasDisplay()) {
    std::fprintf(stderr,
                 "%s: no graphical display: DISPLAY is not set. Start it from a desktop session "
                 "(or under Xvfb).\n",
                 argc > 0 ? argv[0] : "program");
    return false;
  }
  if (QApplication::instance() == nullptr) {
    qtApplication = std::make_unique<QApplication>(argc, argv);
  }
  QApplication::setStyle("Fusion");
  // The forms name the classic dialog font; a metric-compatible free font stands in for it.
  QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
  QFont font("MS Sans Serif");
  font.setPixelSize(12);
  QApplication::setFont(font);

  // The interface is Russian: the standard dialogs speak it too.
  qtTranslator = std::make_unique<QTranslator>();
  if (qtTranslator->load(QLocale(QLocale::Russian), "qtbase", "_",
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(qtTranslator.get());
  }

  programIconPending = true;
  return true;
}

void TApplication::SetDesktopFileName(const std::string& name) {
  QGuiApplication::setDesktopFileName(backend::ToQString(name));
}

void TApplication::Run() {
  if (mainForm_ == nullptr) return;
  mainForm_->Show();
  QApplication::exec();
  // The windows go before the platform does, while its plugins are still loaded.
  DestroyComponents();
  mainForm_ = nullptr;
  qtTranslator.reset();
  qtApplication.reset();
}

void TApplication::ShowException(const Exception& error) {
  QWidget* parent = mainForm_ != nullptr ? mainForm_->Peer().Widget() : nullptr;
  QMessageBox box(QMessageBox::Critical, backend::ToQString(title_),
                  backend::ToQString(WithClosingPeriod(error.Message())), QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace vcl
