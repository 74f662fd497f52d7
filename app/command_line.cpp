#include "command_line.h"

#include <string_view>

#ifndef ZELVANE_VERSION
#error "ZELVANE_VERSION (the project's version) is defined by the build"
#endif

namespace {

constexpr std::string_view kUsage = "usage: zelvane [--help | --version]";

constexpr std::string_view kHelp =
    "Zelvane prepares the requests of a phone's opcode service menu: from four hexadecimal\n"
    "coordinates of a configuration bit the read request, and from the phone's answer the\n"
    "write request with its rollback block, which can be saved as a Windows-1251 text file.\n"
    "The window and its texts are Russian. Started without arguments, it opens its window.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Exit status: 0 when the window was closed or the text above shown; 1 when the window\n"
    "could not be opened; 2 for any other argument.\n";

}  // namespace

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::ostream& out,
                                     std::ostream& err) {
  if (argc <= 1) return std::nullopt;
  const std::string_view first = argv[1];
  const bool known = first == "--help" || first == "--version";
  if (known && argc == 2) {
    if (first == "--help") {
      out << kUsage << "\n\n" << kHelp;
    } else {
      out << "zelvane " << ZELVANE_VERSION << '\n';
    }
    out.flush();
    if (out) return 0;
    err << "zelvane: the answer to " << first << " could not be written" << std::endl;
    return 1;
  }
  // The first argument the program does not take.
  const std::string_view refused = known ? std::string_view(argv[2]) : first;
  err << "zelvane: unexpected argument '" << refused << "'; " << kUsage << std::endl;
  return 2;
}
