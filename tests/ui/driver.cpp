#include "driver.h"

namespace uitest {

void ArmingDriver::ArmMessageBox(std::function<void()> whileOpen) {
  boxArmed_ = true;
  whileBoxOpen_ = std::move(whileOpen);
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
  acceptSuggestion_ = true;
}

std::optional<SaveDialogSeen> ArmingDriver::TakeSaveDialog() {
  dialogArmed_ = false;
  afterDialogClose_ = {};
  DialogTaken();
  std::optional<SaveDialogSeen> seen = std::move(dialogSeen_);
  dialogSeen_.reset();
  return seen;
}

}  // namespace uitest
