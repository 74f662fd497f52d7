#include "driver.h"

#include <stdexcept>

namespace uitest {

void SetUpWindowSystem() {
  static const bool ready = [] {
    static int argc = 1;
    static char name[] = "ui_tests";
    static char* argv[] = {name, nullptr};
    if (!vcl::Application->Initialize(argc, argv)) return false;
    vcl::Application->SetTitle("Zelvane");
    return true;
  }();
  // A failed set-up is remembered too, so later calls throw again without a retry.
  if (!ready) throw std::runtime_error("the window system could not be set up");
}

void ArmingDriver::ArmMessageBox(std::function<void()> whileOpen, BoxClose close) {
  boxArmed_ = true;
  whileBoxOpen_ = std::move(whileOpen);
  boxClose_ = close;
  boxesSeen_.clear();
  StartWatching();
}

std::vector<MessageBoxSeen> ArmingDriver::TakeMessageBoxes() {
  boxArmed_ = false;
  whileBoxOpen_ = {};
  std::vector<MessageBoxSeen> seen = std::move(boxesSeen_);
  boxesSeen_.clear();
  return seen;
}

void ArmingDriver::ArmSaveDialog(std::optional<std::string> path,
                                 std::function<void()> afterClose) {
  dialogArmed_ = true;
  dialogPath_ = std::move(path);
  acceptSuggestion_ = false;
  afterDialogClose_ = std::move(afterClose);
  dialogSeen_.reset();
  StartWatching();
}

void ArmingDriver::ArmSaveDialogAcceptingSuggestion() {
  ArmSaveDialog(std::nullopt, {});
  // Set after the call, because ArmSaveDialog clears it.
  acceptSuggestion_ = true;
}

std::optional<SaveDialogSeen> ArmingDriver::TakeSaveDialog() {
  dialogArmed_ = false;
  afterDialogClose_ = {};
  DialogTaken();
  std::optional<SaveDialogSeen> seen = std::move(dialogSeen_);
  // A moved-from optional still holds a value, so without the reset the old dialog would still
  // count as seen.
  dialogSeen_.reset();
  return seen;
}

char32_t LayoutCharacter(Layout layout, char key, bool shift) {
  if (key < 'a' || key > 'z') return static_cast<unsigned char>(key);
  if (layout == Layout::Us) return static_cast<char32_t>(shift ? key - 'a' + 'A' : key);
  // The Russian layout's letters on the keys marked a to z.
  static constexpr char32_t kRussian[] = U"фисвуапршолдьтщзйкыегмцчня";
  const char32_t lower = kRussian[key - 'a'];
  return shift ? lower - 0x20 : lower;
}

}  // namespace uitest
