// The standard save dialog and the simple message box.
#pragma once

#include <string>
#include <vector>

#include "vcl/classes.h"

namespace vcl {

class TForm;

class TSaveDialog : public TComponent {
 public:
  explicit TSaveDialog(TComponent* owner);

  // The suggested name before Execute; after a confirmed Execute, the full path chosen, which
  // the next Execute suggests again (whether or not writing that file worked).
  void SetFileName(const std::string& name) { fileName_ = name; }
  const std::string& FileName() const { return fileName_; }
  // Pairs of description and patterns separated by "|", several patterns of one entry by ";":
  // "Text|*.txt|All|*.*".
  void SetFilter(const std::string& filter) { filter_ = filter; }
  // 1-based index of the filter selected at first.
  void SetFilterIndex(int index) { filterIndex_ = index; }
  void SetTitle(const std::string& title) { title_ = title; }
  // Appended to a name typed without an extension; empty: nothing is appended.
  void SetDefaultExt(const std::string& ext) { defaultExt_ = ext; }
  // Whether replacing an existing file asks first.
  void SetOverwritePrompt(bool prompt) { overwritePrompt_ = prompt; }

  // Shows the dialog, modal to the application's main form; true when the user confirmed a name.
  bool Execute();

 private:
  std::string fileName_;
  std::string filter_;
  int filterIndex_ = 1;
  std::string title_;
  std::string defaultExt_;
  bool overwritePrompt_ = false;
};

// One entry of a save dialog's list of file types.
struct TFileFilter {
  std::string Description;
  std::vector<std::string> Patterns;
  bool operator==(const TFileFilter&) const = default;
};

// The entries of a filter string: "Text|*.txt|All|*.*" gives {"Text", {"*.txt"}} and
// {"All", {"*.*"}}; a trailing description without patterns is dropped.
std::vector<TFileFilter> ParseFilter(const std::string& filter);

// A text as the message boxes and the save dialog show it: each NUL shows as a space, as the
// classic platform's boxes show it (a NUL would end their texts early).
std::string DialogText(std::string text);

// The simple message box's buttons and answers.
enum TMessageBoxButtons : unsigned { mbOkOnly = 0 };
enum TModalResult : int { mrOk = 1 };

// Shows `text` with `caption`, an OK button and no icon, and returns mrOk when the box is
// closed. With an owner the box is modal to it; with none (nullptr) it leaves every window
// usable while it is open, and the program's events go on being handled, so a handler may run
// again inside it. Closing the main form ends a box still open. Texts are UTF-8.
int MessageBoxA(TForm* owner, const char* text, const char* caption, TMessageBoxButtons buttons);

}  // namespace vcl
