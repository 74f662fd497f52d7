#include "qt_driver.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolTip>
#include <QWindow>
#include <cstring>
#include <stdexcept>

#include "vcl/qt/native.h"

namespace uitest {

namespace {

// Upper bound for conditions that hold within a few event-loop turns.
constexpr int kWaitMs = 2000;

QWidget* Native(const vcl::TControl& control) {
  return vcl::NativeWidget(control);
}

template <class W>
W* NativeAs(const vcl::TControl& control) {
  // Gives null for a widget of another class. The failure recorded below doesn't stop the test, so
  // callers check the pointer before using it.
  W* widget = qobject_cast<W*>(Native(control));
  if (widget == nullptr) ADD_FAILURE() << "unexpected native widget kind";
  return widget;
}

vcl::TColor ToTColor(const QColor& color) {
  // Red goes in the lowest byte and blue in the third: red 255, green 128, blue 0 becomes
  // 0x0080FF.
  return static_cast<vcl::TColor>(color.red()) | static_cast<vcl::TColor>(color.green()) << 8 |
         static_cast<vcl::TColor>(color.blue()) << 16;
}

std::string ToStd(const QString& text) {
  return text.toStdString();
}

// Makes the widget's window the active one, as the user's click into it would. A window blocked
// by a modal one is left alone: Qt drops input to it, as it does for a user.
void Activate(QWidget* widget) {
  QWidget* top = widget->window();
  if (top->isActiveWindow()) return;
  QWidget* modal = QApplication::activeModalWidget();
  if (modal != nullptr && modal != top) return;
  top->activateWindow();
  // Activation takes effect through later events, so the wait runs the event loop. Timers fire
  // meanwhile, poll_ among them.
  if (!QTest::qWaitFor([top] { return top->isActiveWindow(); }, kWaitMs)) {
    ADD_FAILURE() << "window did not become active: " << ToStd(top->windowTitle());
  }
}

void ClickAt(QWidget* widget, QPoint local) {
  Activate(widget);
  QWidget* top = widget->window();
  // The window's handle expects window coordinates, hence mapTo. The widget needs a window that
  // has already been created, so the form must be shown first.
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, widget->mapTo(top, local));
}

void ClickCentre(QWidget* widget) {
  ClickAt(widget, widget->rect().center());
}

void PressKeyIn(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // The widget only selects the window. The key goes to whatever has the focus there, so callers
  // click the field first.
  QTest::keyClick(widget->window()->windowHandle(), key, modifiers);
}

// One key per character: printable ASCII by its key code, anything else as a key that carries
// the character's text, as a keyboard layout or input method delivers it.
void TypeKeys(QWidget* widget, const QString& text) {
  QWindow* window = widget->window()->windowHandle();
  // UCS-4 keeps a character outside the 16-bit range whole: an emoji stored as two UTF-16 units is
  // sent as one key, not as two halves.
  for (const char32_t c : text.toUcs4()) {
    if (c >= 0x20 && c < 0x7F) {
      QTest::keyClick(window, static_cast<char>(c));
    } else {
      QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString::fromUcs4(&c, 1),
                          Qt::NoModifier);
    }
  }
}

BoxIcon IconOf(const QMessageBox& box) {
  switch (box.icon()) {
    case QMessageBox::NoIcon:
      return BoxIcon::None;
    case QMessageBox::Information:
      return BoxIcon::Information;
    case QMessageBox::Warning:
      return BoxIcon::Warning;
    case QMessageBox::Critical:
      return BoxIcon::Critical;
    case QMessageBox::Question:
      return BoxIcon::Question;
  }
  return BoxIcon::None;
}

BoxModality ModalityOf(const QWidget& window) {
  switch (window.windowModality()) {
    case Qt::NonModal:
      return BoxModality::None;
    case Qt::WindowModal:
      return BoxModality::Window;
    case Qt::ApplicationModal:
      return BoxModality::Application;
  }
  return BoxModality::None;
}

// "Text (*.txt)" -> {"Text", "*.txt"}.
FileFilter ParseNameFilter(const QString& filter) {
  // The first group is greedy, so only the last pair of brackets is taken as the pattern: "Text
  // (old) (*.txt)" gives "Text (old)" and "*.txt".
  static const QRegularExpression pattern(QStringLiteral(R"(^(.*) \(([^()]*)\)$)"));
  const QRegularExpressionMatch match = pattern.match(filter);
  // A filter without a bracketed pattern is kept whole as the description.
  if (!match.hasMatch()) return {ToStd(filter), ""};
  return {ToStd(match.captured(1)), ToStd(match.captured(2))};
}

}  // namespace

QtDriver::QtDriver() {
  poll_.setInterval(5);
  QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] { Poll(); });
}

void QtDriver::ShowForm(vcl::TForm& form) {
  form.Show();
  // Kept as the window for key presses when no window has the focus.
  formWindow_ = Native(form);
  if (!QTest::qWaitForWindowExposed(formWindow_.data(), kWaitMs)) {
    ADD_FAILURE() << "the form's window was not exposed";
  }
  Activate(formWindow_.data());
}

void QtDriver::Click(const vcl::TControl& control) {
  ClickCentre(Native(control));
}

void QtDriver::TypeText(const vcl::TEdit& edit, std::string_view text) {
  QWidget* field = Native(edit);
  ClickCentre(field);
  // The click puts the caret wherever the field's centre falls. End moves it behind the last
  // character, so the text is appended: "12" and then "3" gives "123".
  PressKeyIn(field, Qt::Key_End);
  TypeKeys(field, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void QtDriver::PasteText(const vcl::TEdit& edit, std::string_view text) {
  // This replaces the clipboard's content for the whole application, and it stays replaced after
  // the call.
  QGuiApplication::clipboard()->setText(
      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  QWidget* field = Native(edit);
  ClickCentre(field);
  PressKeyIn(field, Qt::Key_End);
  PressKeyIn(field, Qt::Key_V, Qt::ControlModifier);
}

void QtDriver::EraseText(const vcl::TEdit& edit) {
  QWidget* field = Native(edit);
  ClickCentre(field);
  // Selecting everything first makes one Backspace enough for any length; in an empty field both
  // keys change nothing.
  PressKeyIn(field, Qt::Key_A, Qt::ControlModifier);
  PressKeyIn(field, Qt::Key_Backspace);
}

void QtDriver::PressKey(Key key) {
  // The focus window comes first so that an open dialog receives the key instead of the form
  // behind it.
  QWindow* window = QGuiApplication::focusWindow();
  if (window == nullptr && formWindow_ != nullptr) window = formWindow_->windowHandle();
  if (window == nullptr) {
    ADD_FAILURE() << "no window to press a key in";
    return;
  }
  switch (key) {
    case Key::Tab:
      QTest::keyClick(window, Qt::Key_Tab);
      break;
    case Key::ShiftTab:
      QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
      break;
    case Key::Enter:
      QTest::keyClick(window, Qt::Key_Return);
      break;
    case Key::CtrlTab:
      QTest::keyClick(window, Qt::Key_Tab, Qt::ControlModifier);
      break;
    case Key::CtrlShiftTab:
      QTest::keyClick(window, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
      break;
    case Key::CtrlPageDown:
      QTest::keyClick(window, Qt::Key_PageDown, Qt::ControlModifier);
      break;
    case Key::CtrlPageUp:
      QTest::keyClick(window, Qt::Key_PageUp, Qt::ControlModifier);
      break;
  }
}

// As the keyboard delivers Alt with a letter or digit key: the key's code (a letter's upper
// case, as Qt numbers keys) with the character as its text.
void QtDriver::PressAltKey(char character) {
  QWindow* window = QGuiApplication::focusWindow();
  if (window == nullptr && formWindow_ != nullptr) window = formWindow_->windowHandle();
  if (window == nullptr) {
    ADD_FAILURE() << "no window to press a key in";
    return;
  }
  // For 'q' the key code is that of 'Q' while the text stays "q". A digit is its own key code.
  const char upper =
      character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
  QTest::sendKeyEvent(QTest::Click, window, static_cast<Qt::Key>(upper), QString(QChar(character)),
                      Qt::AltModifier);
}

namespace {

// The X key code of the key marked `key` (a letter in lower case or a digit): the evdev code plus
// 8, which Qt reports as the native scan code on X11 and Wayland alike.
quint32 XKeyCode(char key) {
  static constexpr const char* kRows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr quint32 kFirst[] = {10, 24, 38, 52};
  for (std::size_t row = 0; row < 4; ++row) {
    const char* at = std::strchr(kRows[row], key);
    if (at != nullptr && key != '\0') return kFirst[row] + static_cast<quint32>(at - kRows[row]);
  }
  return 0;
}

}  // namespace

// The events Qt makes of the key on X11 with that layout alone (no Latin group): Qt numbers a
// letter key by its character's capital, also with Ctrl, and carries the character as text;
// with Ctrl a Latin letter's text is its control code. They go to the window as the platform
// delivers them, which hands them to the focused widget.
void QtDriver::PressLayoutKey(Layout layout, char key, Held held) {
  QWindow* window = QGuiApplication::focusWindow();
  if (window == nullptr && formWindow_ != nullptr) window = formWindow_->windowHandle();
  if (window == nullptr) {
    ADD_FAILURE() << "no window to press a key in";
    return;
  }
  const char32_t typed = LayoutCharacter(layout, key, held == Held::Shift);
  const char32_t capital = LayoutCharacter(layout, key, true);
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  if (held == Held::Shift) modifiers = Qt::ShiftModifier;
  if (held == Held::Ctrl) modifiers = Qt::ControlModifier;
  if (held == Held::Alt) modifiers = Qt::AltModifier;
  QString text = QString::fromUcs4(&typed, 1);
  if (held == Held::Ctrl && typed >= U'a' && typed <= U'z') {
    text = QString(QChar(static_cast<char16_t>(typed - U'a' + 1)));
  }
  const quint32 scanCode = XKeyCode(key);
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent event(type, static_cast<int>(capital), modifiers, scanCode, 0, 0, text);
    QCoreApplication::sendEvent(window, &event);
  }
  QCoreApplication::processEvents();
}

bool QtDriver::OpensSubmenu(const vcl::TMenuItem& item, std::function<void()> press) {
  QMenu* popup = vcl::NativeAction(item)->menu();
  if (popup == nullptr) {
    ADD_FAILURE() << "the item has no submenu";
    return false;
  }
  press();
  const bool opened = QTest::qWaitFor([popup] { return popup->isVisible(); }, kWaitMs);
  if (opened) {
    popup->close();
    if (!QTest::qWaitFor([popup] { return !popup->isVisible(); }, kWaitMs)) {
      ADD_FAILURE() << "the submenu stayed open";
    }
  }
  return opened;
}

void QtDriver::ChooseMenuItem(const vcl::TMainMenu& menu, const vcl::TMenuItem& item) {
  QMenuBar* bar = vcl::NativeMenuBar(menu);
  QAction* target = vcl::NativeAction(item);
  // Looks two levels deep: the bar's own items and the items directly below them.
  for (const vcl::TMenuItem* top : menu.Items()) {
    QAction* topAction = vcl::NativeAction(*top);
    if (top == &item) {
      ClickAt(bar, bar->actionGeometry(topAction).center());
      return;
    }
    for (const vcl::TMenuItem* sub : top->Items()) {
      if (sub != &item) continue;
      ClickAt(bar, bar->actionGeometry(topAction).center());
      QMenu* popup = topAction->menu();
      // The null check comes first because an item without a submenu has no popup to wait for.
      if (popup == nullptr || !QTest::qWaitFor([popup] { return popup->isVisible(); }, kWaitMs)) {
        ADD_FAILURE() << "the submenu did not open";
        return;
      }
      ClickAt(popup, popup->actionGeometry(target).center());
      if (popup->isVisible()) {
        // A greyed item keeps the menu open. The first Escape closes it and leaves the bar in
        // keyboard mode, the second returns the focus to where it was.
        PressKeyIn(popup, Qt::Key_Escape);
        PressKeyIn(bar, Qt::Key_Escape);
      }
      return;
    }
  }
  ADD_FAILURE() << "the item is not in this menu";
}

void QtDriver::SwitchPage(const vcl::TTabbedNotebook& notebook, int page) {
  QTabBar* tabs = vcl::NativeTabBar(notebook);
  // Pages count from 0. Nothing here checks that the page changed, so a test can also use this to
  // show that a blocked window ignores the click.
  ClickAt(tabs, tabs->tabRect(page).center());
}

void QtDriver::Poll() {
  // Answering a box runs the event loop while the box is still visible, so this handler is entered
  // again. Without answering_ it would answer the same box repeatedly.
  if (boxArmed_ && !answering_) {
    // Searches all top-level windows because a box may be non-modal, and then activeModalWidget
    // would not find it.
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(window);
      if (box != nullptr && box->isVisible()) {
        Answer(*box);
        break;
      }
    }
  }
  // dialogSeen_ is filled before the answer first waits, so it also keeps a nested call from
  // answering the same dialog twice.
  if (dialogArmed_ && !dialogSeen_) {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog != nullptr && dialog->isVisible()) Answer(*dialog);
  }
  if (!boxArmed_ && !dialogArmed_) poll_.stop();
}

void QtDriver::Answer(QMessageBox& box) {
  answering_ = true;
  boxesSeen_.push_back({ToStd(box.windowTitle()), ToStd(box.text()), IconOf(box), ModalityOf(box)});
  if (!QTest::qWaitForWindowExposed(&box, kWaitMs)) ADD_FAILURE() << "the box was not exposed";
  if (whileBoxOpen_) whileBoxOpen_();
  QAbstractButton* ok = box.button(QMessageBox::Ok);
  if (boxClose_ == BoxClose::CloseBox) {
    // The window manager's close box asks the box to close, as QWindow::close() does.
    if (box.windowHandle() != nullptr) box.windowHandle()->close();
    if (box.isVisible()) {
      ADD_FAILURE() << "the box's close box did not close it";
      box.done(0);
    }
  } else if (ok == nullptr) {
    ADD_FAILURE() << "the box has no OK button";
    box.done(0);
  } else {
    // The box goes away once its own event loop, which runs this, regains control.
    ClickCentre(ok);
    if (box.isVisible()) {
      ADD_FAILURE() << "OK did not close the box";
      box.done(0);
    }
  }
  answering_ = false;
}

void QtDriver::Answer(QFileDialog& dialog) {
  // These are the object names inside Qt's own file dialog. A missing name field is reported
  // further down, after the rest has been recorded.
  auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  SaveDialogSeen seen;
  seen.Title = ToStd(dialog.windowTitle());
  seen.SuggestedName = name != nullptr ? ToStd(name->text()) : std::string();
  seen.Directory = ToStd(dialog.directory().absolutePath());
  // The patterns from the filters given, the descriptions as the list of types shows them.
  const QStringList filters = dialog.nameFilters();
  auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  for (qsizetype i = 0; i < filters.size(); ++i) {
    FileFilter filter = ParseNameFilter(filters[i]);
    // The list's entries stand in the order of the filters, so one index serves both. Without a
    // list the description parsed from the filter stays.
    if (types != nullptr && i < types->count()) filter.Description = ToStd(types->itemText(int(i)));
    seen.Filters.push_back(filter);
  }
  seen.SelectedFilter = types != nullptr ? types->currentIndex() : -1;
  dialogSeen_ = std::move(seen);
  // The dialog stores its settings in its destructor; "destroyed" comes after that, and before
  // Execute returns to the command.
  if (afterDialogClose_) {
    QObject::connect(&dialog, &QObject::destroyed, &poll_, std::move(afterDialogClose_));
    // A moved-from std::function has an unspecified state. Emptying it makes the check above
    // reliable for the next dialog.
    afterDialogClose_ = {};
  }

  if (!QTest::qWaitForWindowExposed(&dialog, kWaitMs)) {
    ADD_FAILURE() << "the dialog was not exposed";
  }
  if (name == nullptr) {
    ADD_FAILURE() << "the dialog has no name field";
    dialog.reject();
    return;
  }
  // With neither a path nor consent to the suggested name, the dialog is cancelled. If both are
  // set, the path wins.
  if (!dialogPath_ && !acceptSuggestion_) {
    PressKeyIn(&dialog, Qt::Key_Escape);
  } else {
    // The name field's completer fills its list from a thread that reads the folder, so its
    // popup could open at any keystroke and take the Return; without it the keys are the same
    // on every run.
    name->setCompleter(nullptr);
    ClickCentre(name);
    if (dialogPath_) {
      // Selects the suggested name so that the typed path replaces it.
      PressKeyIn(name, Qt::Key_A, Qt::ControlModifier);
      TypeKeys(name, QString::fromStdString(*dialogPath_));
    }
    PressKeyIn(name, Qt::Key_Return);
  }
  if (dialog.isVisible()) {
    ADD_FAILURE() << "the dialog stayed open";
    dialog.reject();
  }
}

std::vector<std::string> QtDriver::MemoLines(const vcl::TMemo& memo) const {
  std::vector<std::string> lines;
  auto* view = NativeAs<QPlainTextEdit>(memo);
  // An empty QTextDocument still has one block. Without this check an empty memo would give one
  // empty line instead of no lines.
  if (view == nullptr || view->document()->isEmpty()) return lines;
  for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
    lines.push_back(ToStd(block.text()));
  }
  return lines;
}

vcl::TColor QtDriver::MemoTextColor(const vcl::TMemo& memo) const {
  // This is the palette's colour for the widget's current state, not a colour measured from drawn
  // pixels.
  return ToTColor(Native(memo)->palette().color(QPalette::Text));
}

std::string QtDriver::FieldText(const vcl::TEdit& edit) const {
  auto* line = NativeAs<QLineEdit>(edit);
  return line != nullptr ? ToStd(line->text()) : std::string();
}

std::string QtDriver::HintShown(const vcl::TEdit& /*edit*/) const {
  return QToolTip::isVisible() ? ToStd(QToolTip::text()) : std::string();
}

std::string QtDriver::ClipboardText() const {
  return ToStd(QGuiApplication::clipboard()->text());
}

bool QtDriver::IsEnabled(const vcl::TControl& control) const {
  // Also false when a parent is disabled, since Qt passes that down to the children.
  return Native(control)->isEnabled();
}

bool QtDriver::IsEnabled(const vcl::TMenuItem& item) const {
  return vcl::NativeAction(item)->isEnabled();
}

bool QtDriver::IsShown(const vcl::TControl& control) const {
  // False as well when a parent is hidden, such as a notebook page that isn't in front; being
  // covered by another window doesn't matter.
  return Native(control)->isVisible();
}

bool QtDriver::HasFocus(const vcl::TControl& control) const {
  return Native(control)->hasFocus();
}

std::string QtDriver::AccessibleName(const vcl::TControl& control) const {
  // Asks the interface that assistive technology uses. The widget's accessibleName property would
  // hold only a name set explicitly.
  QAccessibleInterface* object = QAccessible::queryAccessibleInterface(Native(control));
  if (object == nullptr) {
    ADD_FAILURE() << "the control has no accessibility interface";
    return {};
  }
  return ToStd(object->text(QAccessible::Name));
}

Pixels QtDriver::Grab(const vcl::TControl& control) const {
  const QImage image = Native(control)->grab().toImage().convertToFormat(QImage::Format_RGB32);
  Pixels pixels{image.width(), image.height(), {}};
  pixels.Colors.reserve(static_cast<std::size_t>(image.width()) *
                        static_cast<std::size_t>(image.height()));
  // Row by row from the top left, so the pixel at x, y has index y * width + x: in an image 100
  // wide, x 3 and y 2 give 203.
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      pixels.Colors.push_back(ToTColor(image.pixelColor(x, y)));
    }
  }
  return pixels;
}

// The window manager's close box and its window menu's Close both ask the window to close
// (WM_DELETE_WINDOW on X11, xdg_toplevel.close on Wayland), which Qt's platform window hands to
// the window as a close event: QWindow::close() goes that way.
void QtDriver::CloseFromFrame(const vcl::TForm& form, FrameClose /*how*/) {
  QWindow* window = Native(form)->windowHandle();
  if (window == nullptr) {
    ADD_FAILURE() << "the form has no window";
    return;
  }
  window->close();
}

int QtDriver::RunEventLoop(std::function<void()> inside, int timeoutMs) {
  // A zero timer fires only once events are processed, so the action runs inside the loop started
  // below and can end it.
  QTimer::singleShot(0, &poll_, [inside = std::move(inside)] { inside(); });
  QTimer guard;
  guard.setSingleShot(true);
  // If nothing else ends the loop in time, this does, and the distinct code tells the caller so.
  QObject::connect(&guard, &QTimer::timeout, &guard, [] { QCoreApplication::exit(kLoopTimedOut); });
  guard.start(timeoutMs);
  return QApplication::exec();
}

void UseDarkTheme(bool on) {
  // The theme may be switched on before any driver exists, and the palette calls below need the
  // window system set up.
  SetUpWindowSystem();
  static std::optional<QPalette> before;
  if (!on) {
    if (before) QApplication::setPalette(*before);
    before.reset();
    return;
  }
  // Saved only the first time, so switching on twice still restores the original palette and not
  // the dark one.
  if (!before) before = QApplication::palette();
  QPalette dark = *before;
  const QColor black(0, 0, 0);
  // Grey 32 has a luminance of about 0.014, so its contrast with black is (0.014 + 0.05) / 0.05,
  // about 1.3. Text left in this colour would miss the 3.0 the high-contrast test asks for.
  const QColor darkGrey(32, 32, 32);
  for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
    dark.setColor(role, black);
  }
  for (const QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    dark.setColor(role, darkGrey);
  }
  QApplication::setPalette(dark);
}

// The first driver sets up the platform as the program does, on Qt's offscreen platform unless
// the environment names another.
std::unique_ptr<Driver> MakeDriver() {
  // Qt reads this variable when the application object is created, so it must be set before the
  // setup call.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  SetUpWindowSystem();
  return std::make_unique<QtDriver>();
}

}  // namespace uitest
