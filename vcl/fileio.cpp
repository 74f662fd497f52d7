#include "vcl/fileio.h"

#include <random>

#include "vcl/classes.h"

namespace vcl::detail {

void ThrowCreateError(std::string_view fullPath, std::string_view description) {
  std::string message = "Cannot create file \"";
  message += fullPath;
  message += "\". ";
  message += description;
  throw EFCreateError(message);
}

std::string TemporaryFileName() {
  static constexpr std::string_view kLetters =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
  std::string name = ".zelvane-";
  for (int i = 0; i < 6; ++i) name += kLetters[pick(random)];
  return name;
}

}  // namespace vcl::detail
