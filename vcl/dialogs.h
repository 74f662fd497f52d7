// The standard save dialog.
#pragma once

#include <string>

#include "vcl/classes.h"

namespace vcl {

class TSaveDialog : public TComponent {
 public:
  explicit TSaveDialog(TComponent* owner);

  // The suggested name before Execute; the full path chosen after it was confirmed.
  void SetFileName(const std::string& name) { fileName_ = name; }
  const std::string& FileName() const { return fileName_; }
  // Pairs of description and pattern separated by "|": "Text|*.txt|All|*.*".
  void SetFilter(const std::string& filter) { filter_ = filter; }
  // 1-based index of the filter selected at first.
  void SetFilterIndex(int index) { filterIndex_ = index; }
  void SetTitle(const std::string& title) { title_ = title; }
  // Appended to a name typed without an extension; empty: nothing is appended.
  void SetDefaultExt(const std::string& ext) { defaultExt_ = ext; }
  // Whether replacing an existing file asks first.
  void SetOverwritePrompt(bool prompt) { overwritePrompt_ = prompt; }

  // Shows the dialog modally; true when the user confirmed a name.
  bool Execute();

 private:
  std::string fileName_;
  std::string filter_;
  int filterIndex_ = 1;
  std::string title_;
  std::string defaultExt_;
  bool overwritePrompt_ = false;
};

}  // namespace vcl
