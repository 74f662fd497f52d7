// Drives the window through real input events, as a user would, and reads what the window shows.
//
// The interface names only the program's own controls, so that the same scenarios can run on
// another backend: each backend supplies its own implementation and MakeDriver().
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/forms.h"
#include "vcl/graphics.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"
#include "vcl/tabnotbk.h"

namespace uitest {

enum class BoxIcon { None, Information, Warning, Critical, Question };

// Which windows a box blocks while it is open.
enum class BoxModality { None, Window, Application };

struct MessageBoxSeen {
  std::string Caption;
  std::string Text;
  BoxIcon Icon = BoxIcon::None;
  BoxModality Modality = BoxModality::None;
};

struct FileFilter {
  std::string Description;
  std::string Patterns;
  bool operator==(const FileFilter&) const = default;
};

struct SaveDialogSeen {
  std::string Title;
  std::string SuggestedName;  // the name field's text as the dialog opened
  std::string Directory;      // the folder the dialog opened in, absolute
  std::vector<FileFilter> Filters;
  int SelectedFilter = -1;  // 0-based index into Filters
  // The kinds of the dialog's windows in the order the system keeps them (Win32: their window
  // classes); empty where the driver cannot tell.
  std::vector<std::string> Parts;
};

// A control's pixels as drawn, row by row from the top left, each as a TColor (0x00BBGGRR).
struct Pixels {
  int Width = 0;
  int Height = 0;
  std::vector<vcl::TColor> Colors;
};

enum class Key { Tab, ShiftTab, Enter, CtrlTab, CtrlShiftTab, CtrlPageDown, CtrlPageUp };

// The keyboard layouts the scenarios type with: US, and Russian as Russian users have it
// selected, whose letter keys type Cyrillic letters only (ф on the key marked A).
enum class Layout { Us, Russian };
// What is held with a key.
enum class Held { Nothing, Shift, Ctrl, Alt };
// How the user closes a window from its frame: a click on its close box, or Close in its window
// menu (Windows' system menu, opened with Alt+Space).
enum class FrameClose { CloseBox, SystemMenu };
// How an armed message box is closed: with its OK button, or with its close box.
enum class BoxClose { OkButton, CloseBox };

// The character `layout` types on the key marked `key` (a Latin letter in lower case, or a
// digit), with Shift when `shift`.
char32_t LayoutCharacter(Layout layout, char key, bool shift);

class Driver {
 public:
  Driver() = default;
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;
  virtual ~Driver() = default;

  // Shows the form and waits until it takes input.
  virtual void ShowForm(vcl::TForm& form) = 0;

  // Input. Each call returns once the event has been handled, including any message box or
  // dialog that it opened: arm an answer to those first.
  virtual void Click(const vcl::TControl& control) = 0;  // left button, at the centre
  // Clicks into the field, moves to its end and types `text` (UTF-8), one key per character.
  virtual void TypeText(const vcl::TEdit& edit, std::string_view text) = 0;
  // Clicks into the field, moves to its end and pastes `text` from the clipboard.
  virtual void PasteText(const vcl::TEdit& edit, std::string_view text) = 0;
  // Clicks into the field, selects all of it and deletes the selection.
  virtual void EraseText(const vcl::TEdit& edit) = 0;
  // Presses `key` in the window that has the keyboard focus.
  virtual void PressKey(Key key) = 0;
  // Presses Alt with the key of `character` (a Latin letter in lower case or a digit) in the
  // window that has the keyboard focus, as an access key is pressed.
  virtual void PressAltKey(char character) = 0;
  // Presses the key marked `key` (a Latin letter in lower case, or a digit) with `held`, in the
  // window that has the keyboard focus, as `layout` delivers it: the character the layout types
  // there (LayoutCharacter) and the key's place.
  virtual void PressLayoutKey(Layout layout, char key, Held held = Held::Nothing) = 0;
  // Runs `press` and tells whether it opened the submenu of `item`, an item of the menu bar;
  // the submenu is closed again before this returns.
  virtual bool OpensSubmenu(const vcl::TMenuItem& item, std::function<void()> press) = 0;
  // Opens the item's submenu from the menu bar, if it sits in one, and clicks the item. A
  // greyed item leaves the menu open: the driver then closes it with Escape.
  virtual void ChooseMenuItem(const vcl::TMainMenu& menu, const vcl::TMenuItem& item) = 0;
  // Clicks the page's tab.
  virtual void SwitchPage(const vcl::TTabbedNotebook& notebook, int page) = 0;
  // Closes the form's window from its frame, as the user does. Where the window manager draws
  // the frame (Linux), both ways reach the window as the manager's request to close it.
  virtual void CloseFromFrame(const vcl::TForm& form, FrameClose how) = 0;

  // Until disarmed, every message box that opens is read, `whileOpen` runs while it is open,
  // and the box is closed as `close` says.
  virtual void ArmMessageBox(std::function<void()> whileOpen = {},
                             BoxClose close = BoxClose::OkButton) = 0;
  // What the boxes showed since armed, in order; disarms.
  virtual std::vector<MessageBoxSeen> TakeMessageBoxes() = 0;
  // The next save dialog to open is read, then accepted with `path` typed into its name field,
  // or cancelled with Escape when no path is given. `afterClose` runs once the dialog is gone
  // (its own settings stored), before the command goes on with the answer.
  virtual void ArmSaveDialog(std::optional<std::string> path,
                             std::function<void()> afterClose = {}) = 0;
  // The next save dialog to open is read, then accepted as it opened: Enter in its name field,
  // nothing typed.
  virtual void ArmSaveDialogAcceptingSuggestion() = 0;
  // What the armed dialog showed, or nothing when none opened; disarms.
  virtual std::optional<SaveDialogSeen> TakeSaveDialog() = 0;

  // Reading.
  virtual std::vector<std::string> MemoLines(const vcl::TMemo& memo) const = 0;
  virtual vcl::TColor MemoTextColor(const vcl::TMemo& memo) const = 0;
  virtual std::string FieldText(const vcl::TEdit& edit) const = 0;
  // The hint the platform shows beside the field now (Qt: its tooltip; Win32: its balloon tip),
  // or empty when none is shown.
  virtual std::string HintShown(const vcl::TEdit& edit) const = 0;
  // The clipboard's text, UTF-8, as the platform keeps it (CR LF between lines on Windows).
  virtual std::string ClipboardText() const = 0;
  virtual bool IsEnabled(const vcl::TControl& control) const = 0;
  virtual bool IsEnabled(const vcl::TMenuItem& item) const = 0;
  virtual bool IsShown(const vcl::TControl& control) const = 0;
  virtual bool HasFocus(const vcl::TControl& control) const = 0;
  // The name assistive technology reads for the control, as the platform's accessibility
  // interface reports it.
  virtual std::string AccessibleName(const vcl::TControl& control) const = 0;
  // Why the platform cannot report a name the program gives a control itself (its annotation
  // service missing, say); empty when it can.
  virtual std::string NamingFault() const { return {}; }
  // What the control shows now, as drawn on the screen.
  virtual Pixels Grab(const vcl::TControl& control) const = 0;

  // Runs the application's event loop, calls `inside` from within it, and returns the loop's
  // exit code once the loop ends; kLoopTimedOut when it is still running after `timeoutMs`.
  static constexpr int kLoopTimedOut = -100;
  virtual int RunEventLoop(std::function<void()> inside, int timeoutMs) = 0;
};

// The bookkeeping of armed message boxes and save dialogs that every driver shares. A driver
// looks for them from inside their own modal loops once StartWatching is called, and answers
// them with the state kept here.
class ArmingDriver : public Driver {
 public:
  void ArmMessageBox(std::function<void()> whileOpen, BoxClose close) final;
  std::vector<MessageBoxSeen> TakeMessageBoxes() final;
  void ArmSaveDialog(std::optional<std::string> path, std::function<void()> afterClose) final;
  void ArmSaveDialogAcceptingSuggestion() final;
  std::optional<SaveDialogSeen> TakeSaveDialog() final;

 protected:
  // Starts looking for boxes and dialogs that open.
  virtual void StartWatching() = 0;
  // Runs when the armed dialog is taken, for the driver's own clean-up.
  virtual void DialogTaken() {}

  bool boxArmed_ = false;
  std::function<void()> whileBoxOpen_;
  BoxClose boxClose_ = BoxClose::OkButton;
  bool answering_ = false;
  std::vector<MessageBoxSeen> boxesSeen_;

  bool dialogArmed_ = false;
  std::optional<std::string> dialogPath_;
  bool acceptSuggestion_ = false;
  std::function<void()> afterDialogClose_;
  std::optional<SaveDialogSeen> dialogSeen_;
};

std::unique_ptr<Driver> MakeDriver();

// Sets up the window system once, as the program does (Initialize, title "Zelvane"); throws
// when it cannot be. Every driver's MakeDriver calls it first.
void SetUpWindowSystem();

// Switches the platform's colours to a dark high-contrast theme, as a user can: the menu bar's
// colour (clMenuBar) black and the text colours dark grey; `false` puts back the colours from
// before. Forms made while it is on take its colours. Calls SetUpWindowSystem first.
void UseDarkTheme(bool on);

}  // namespace uitest
