// The program's start-up: one window, run until it closes.
#include "Unit1.h"
#include "vcl/forms.h"
#ifndef _WIN32
#include <iostream>

#include "command_line.h"
#endif

int main(int argc, char** argv) {
#ifndef _WIN32
  // --help and --version answer before any display is needed; other arguments are refused. A
  // Windows program has no console to answer on: it ignores its arguments, as Windows programs do.
  if (const auto exit_code = AnswerCommandLine(argc, argv, std::cout, std::cerr)) return *exit_code;
#endif
  if (!vcl::Application->Initialize(argc, argv)) return 1;
  vcl::Application->SetTitle("Zelvane");
  vcl::Application->SetDesktopFileName("zelvane");
  // A window program has no console: a window that cannot be built or shown is told in the
  // standard error box, and the exit code is not 0.
  vcl::Application->Dispatch([] { vcl::Application->CreateForm(Form1); });
  if (Form1 == nullptr) return 1;
  return vcl::Application->Run();
}
