// The Qt application: start-up, event loop, boxes and the save dialog. Internal to the Qt
// backend.
#pragma once

#include <QApplication>
#include <QTranslator>
#include <memory>

#include "vcl/backend/forms.h"

namespace vcl::qt {

class Platform : public backend::PlatformImpl {
 public:
  bool Initialize(int& argc, char** argv) override;
  void SetDesktopFileName(const std::string& name) override;
  int Run() override;
  void Quit(int code) override;
  void Shutdown() override;
  TColor PlainColor(TColor color) override;
  void ShowBusyCursor(bool busy) override;
  void ShowErrorBox(backend::FormImpl* owner, const std::string& caption,
                    const std::string& text) override;
  void ShowMessageBox(backend::FormImpl* owner, backend::FormImpl* over, const std::string& caption,
                      const std::string& text) override;
  std::optional<std::string> ExecuteSaveDialog(backend::FormImpl* owner,
                                               const backend::SaveDialogOptions& options) override;

 private:
  std::unique_ptr<QApplication> application_;
  std::unique_ptr<QTranslator> translator_;
};

// Installs the program's icon on every window, once; queued by the main form's first frame.
void InstallProgramIcon();

}  // namespace vcl::qt
