// A program built without the stack protector and FORTIFY and linked without the hardening
// marks, which the PE check must reject on each of them.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  char buffer[64] = {};
  std::strncpy(buffer, argc > 0 ? argv[0] : "", sizeof buffer - 1);
  std::printf("%u\n", static_cast<unsigned>(std::strlen(buffer)));
  return 0;
}
