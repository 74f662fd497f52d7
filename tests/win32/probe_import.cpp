// Imports zelvane_probe_value from the probe DLL (see probe_dll.cpp).
__declspec(dllimport) int zelvane_probe_value();

int main() {
  return zelvane_probe_value() == 7 ? 0 : 1;
}
