# The hardening distributions build their programs with, for every program of every build:
#  - a stack protector (-fstack-protector-strong);
#  - _FORTIFY_SOURCE=2 outside Debug (it needs the optimiser, and in the sanitized Debug build
#    it would answer an overflow before AddressSanitizer can name it);
#  - Linux: stack clash protection, read-only relocations bound at start (-z relro -z now),
#    position-independent programs (CMake's default on Debian, kept explicit here);
#  - Windows: terminal-server aware, the subsystem version of the oldest Windows supported (7,
#    6.1), and on 32-bit the NO_SEH mark (the programs register no structured exception
#    handlers: GCC unwinds with DWARF tables).
# Debian 12's start files carry no CET marks, so a Linux program cannot be CET-marked here.
option(ZELVANE_HARDENING "Build with the stack protector, FORTIFY and the linker's hardening" ON)
if(NOT ZELVANE_HARDENING)
  return()
endif()

add_compile_options(-fstack-protector-strong)
if(NOT ZELVANE_SANITIZE AND NOT ZELVANE_FUZZ)
  # Some system headers define it themselves (MinGW-w64's _mingw.h when asked): undefined first.
  add_compile_options("$<$<AND:$<COMPILE_LANGUAGE:C,CXX>,$<NOT:$<CONFIG:Debug>>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()

if(WIN32)
  # The stack protector's and FORTIFY's run-time part (libssp) is linked statically.
  add_link_options(-fstack-protector-strong -Wl,--tsaware -Wl,--major-subsystem-version,6
                   -Wl,--minor-subsystem-version,1)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    add_link_options(-Wl,--no-seh)
  endif()
else()
  # Large stack frames probed page by page, as Debian's own packages are built on amd64.
  add_compile_options(-fstack-clash-protection)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
