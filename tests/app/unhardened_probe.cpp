// A program built without any hardening, which the hardening check must reject on every mark.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  char buffer[64] = {};
  std::strncpy(buffer, argc > 0 ? argv[0] : "", sizeof buffer - 1);
  std::printf("%zu\n", std::strlen(buffer));
  return 0;
}
