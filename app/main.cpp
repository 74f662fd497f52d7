// The program's start-up: one window, run until it closes.
#include "Unit1.h"
#include "vcl/forms.h"

int main(int argc, char** argv) {
  if (!vcl::Application->Initialize(argc, argv)) return 1;
  vcl::Application->SetTitle("Zelvane");
  vcl::Application->SetDesktopFileName("zelvane");
  vcl::Application->CreateForm(Form1);
  vcl::Application->Run();
  return 0;
}
