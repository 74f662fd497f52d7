#include "vcl/qt/forms.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <optional>
#include <string_view>
#include <utility>

#include "vcl/qt/accessible.h"
#include "vcl/qt/menus.h"
#include "vcl/qt/platform.h"
#include "vcl/qt/window_states.h"

namespace vcl::qt {

namespace {

// The US letter of a key by its place: X11 and Wayland both report the key's evdev code plus 8 as
// the native scan code (the X key code), whatever the layout; 0 where unknown.
char32_t UsLetterOf(quint32 keyCode) {
  static constexpr const char* kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr quint32 kFirst[] = {24, 38, 52};
  for (std::size_t row = 0; row < 3; ++row) {
    const std::string_view letters = kRows[row];
    if (keyCode >= kFirst[row] && keyCode < kFirst[row] + letters.size()) {
      return static_cast<unsigned char>(letters[keyCode - kFirst[row]]);
    }
  }
  return 0;
}

// A Qt key event as the public layer reads keys.
TKeyPress ToKeyPress(const QKeyEvent& event) {
  TKeyPress key;
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  key.Shift = modifiers.testFlag(Qt::ShiftModifier);
  key.Ctrl = modifiers.testFlag(Qt::ControlModifier);
  key.Alt = modifiers.testFlag(Qt::AltModifier);
  key.UsLetter = UsLetterOf(event.nativeScanCode());
  const int code = event.key();
  static constexpr std::pair<int, TKey> kKeys[] = {{Qt::Key_Tab, TKey::Tab},
                                                   {Qt::Key_Backtab, TKey::Tab},
                                                   {Qt::Key_Return, TKey::Enter},
                                                   {Qt::Key_Enter, TKey::Enter},
                                                   {Qt::Key_PageUp, TKey::PageUp},
                                                   {Qt::Key_PageDown, TKey::PageDown},
                                                   {Qt::Key_Backspace, TKey::Backspace}};
  for (const auto& [qtKey, meaning] : kKeys) {
    if (code != qtKey) continue;
    key.Key = meaning;
    // Qt reports Shift+Tab as its own key.
    if (code == Qt::Key_Backtab) key.Shift = true;
    return key;
  }
  // The character typed, where the event carries one (Ctrl turns it into a control code);
  // else the key's own: Qt numbers a character key by its code point, a letter's upper case.
  const QList<uint> typed = event.text().toUcs4();
  if (!key.Ctrl && !typed.isEmpty() && typed.front() >= 0x20 && typed.front() != 0x7F) {
    key.Key = TKey::Character;
    key.Char = typed.front();
  } else if (code > 0x20 && code <= 0x10FFFF) {
    key.Key = TKey::Character;
    key.Char = static_cast<char32_t>(code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code);
  }
  return key;
}

// Hands every key pressed in a form to the public layer before the focused widget sees it.
// Keys with Alt go at their shortcut check, which Qt makes before the key press: the menu bar's
// access keys would otherwise take them first.
class KeyFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) return false;
    // At the focused widget, which receives the key first, and at the window, which may be
    // handed the key itself. A key that the focused widget leaves passes on to its parents, up to
    // the window, and may be asked about twice: a key not taken the first time is not taken the
    // second either, since asking changes nothing.
    if (widget != QApplication::focusWidget() && widget != widget->window()) return false;
    const auto* form = dynamic_cast<FormWindow*>(widget->window());
    if (form == nullptr) return false;
    auto& keyEvent = static_cast<QKeyEvent&>(*event);
    const auto combination = keyEvent.keyCombination();
    if (type == QEvent::ShortcutOverride) {
      if (!keyEvent.modifiers().testFlag(Qt::AltModifier) || !form->KeyDown(ToKeyPress(keyEvent))) {
        return false;
      }
      // Taken: the key press that follows goes nowhere.
      keyEvent.accept();
      taken_ = combination;
      return true;
    }
    if (std::exchange(taken_, std::nullopt) == combination) return true;
    return form->KeyDown(ToKeyPress(keyEvent));
  }

 private:
  std::optional<QKeyCombination> taken_;
};

void InstallKeyFilter() {
  static QPointer<KeyFilter> filter;
  if (!filter.isNull() || QCoreApplication::instance() == nullptr) return;
  filter = new KeyFilter(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(filter.data());
}

}  // namespace

FormWindow::FormWindow(backend::FormCallbacks& callbacks)
    : callbacks_(callbacks), client_(new QWidget(this)) {}

void FormWindow::SetMenuBar(QMenuBar* bar) {
  menuBar_ = bar;
  bar->setParent(this);
  bar->show();
  Relayout();
}

void FormWindow::SetClientSize(const QSize& size) {
  clientSize_ = size;
  Relayout();
}

void FormWindow::Relayout() {
  const int barHeight = menuBar_ != nullptr ? menuBar_->sizeHint().height() : 0;
  if (menuBar_ != nullptr) menuBar_->setGeometry(0, 0, clientSize_.width(), barHeight);
  client_->setGeometry(0, barHeight, clientSize_.width(), clientSize_.height());
  setFixedSize(clientSize_.width(), clientSize_.height() + barHeight);
}

bool FormWindow::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  // The program's icon is installed from the event loop once the window is complete: after a
  // frame drawn while the window is active, which shows the focus (decoding the icon before it
  // would hold that frame back by about 1 ms), or a moment after the first frame of a window
  // that has not been activated.
  // The type first: QWidget's constructor sends events before the members are set.
  const QEvent::Type type = event->type();
  if ((type == QEvent::Paint || type == QEvent::UpdateRequest) && !iconQueued_) {
    if (isActiveWindow()) {
      iconQueued_ = true;
      QMetaObject::invokeMethod(this, &InstallProgramIcon, Qt::QueuedConnection);
    } else if (!iconTimed_) {
      iconTimed_ = true;
      QTimer::singleShot(kIconDelayMs, this, &InstallProgramIcon);
    }
  }
  return handled;
}

bool FormWindow::KeyDown(const TKeyPress& key) const {
  return callbacks_.KeyDown && callbacks_.KeyDown(key);
}

void FormWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  callbacks_.Closed();
}

Form::Form(const TForm& form, backend::FormCallbacks callbacks)
    : Control(form, new FormWindow(callbacks_)), callbacks_(std::move(callbacks)) {
  InstallAccessibility();
  InstallKeyFilter();
  Native()->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void Form::SetCaption(const std::string& caption) {
  Native()->setWindowTitle(ToQString(caption));
}

void Form::SetPosition(int left, int top) {
  Native()->move(left, top);
}

void Form::SetFixedClientSize(int width, int height) {
  Native()->SetClientSize(QSize(width, height));
}

void Form::SetBorderIcons(bool systemMenu, bool minimize, bool maximize) {
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (systemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (minimize) flags |= Qt::WindowMinimizeButtonHint;
  if (maximize) flags |= Qt::WindowMaximizeButtonHint;
  Native()->setWindowFlags(flags);
}

void Form::SetMenu(backend::MainMenuImpl& menu) {
  Native()->SetMenuBar(static_cast<MainMenu&>(menu).Bar());
}

// From the event loop, after the key's own handling: a command may open a box with a loop of its
// own.
void Form::OpenMenuItem(backend::MenuItemImpl& item, char32_t /*accessKey*/) {
  QPointer<QAction> action = static_cast<MenuItem&>(item).Action();
  QPointer<QMenuBar> bar = Native()->MenuBar();
  QMetaObject::invokeMethod(
      Native(),
      [action, bar] {
        if (action.isNull()) return;
        if (action->menu() != nullptr && !bar.isNull()) {
          bar->setActiveAction(action.data());
        } else {
          action->trigger();
        }
      },
      Qt::QueuedConnection);
}

void Form::SetTabChain(const std::vector<backend::ControlImpl*>& chain) {
  for (std::size_t i = 1; i < chain.size(); ++i) {
    QWidget::setTabOrder(FocusWidgetOf(*chain[i - 1]), FocusWidgetOf(*chain[i]));
  }
}

void Form::Show() {
  FormWindow* window = Native();
  window->Relayout();
  HoldFixedSize(*window);
  window->show();
  window->activateWindow();
}

void Form::Close() {
  Native()->close();
}

TRect Form::FrameRect() const {
  const QRect frame = Native()->frameGeometry();
  return {frame.x(), frame.y(), frame.width(), frame.height()};
}

TRect Form::WorkArea() const {
  const QScreen* screen = Native()->screen();
  if (screen == nullptr) return FrameRect();
  const QRect area = screen->availableGeometry();
  return {area.x(), area.y(), area.width(), area.height()};
}

}  // namespace vcl::qt
