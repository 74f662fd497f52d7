// The program's command line, answered before any window system starts: the program takes no
// arguments but --help and --version.
#pragma once

#include <optional>
#include <ostream>

// Answers `argv` (`argc` entries, the program's name first). None besides the name: nullopt,
// the window opens. Exactly "--help" or "--version": its text on `out` and exit code 0 (1 with a
// message on `err` when `out` cannot take it). Anything else: a one-line usage on `err` and exit
// code 2.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::ostream& out,
                                     std::ostream& err);
