// A DLL of our own: the program that imports it shows that the PE check rejects imports from
// DLLs a bare Windows does not have.
__declspec(dllexport) int zelvane_probe_value() {
  return 7;
}
