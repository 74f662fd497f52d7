# Shared part of the MinGW-w64 toolchains; the including file sets zelvane_mingw_triplet first.
# The "-posix" compilers have std::thread and std::mutex (winpthreads, linked statically).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${zelvane_mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${zelvane_mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${zelvane_mingw_triplet}-windres)
set(CMAKE_OBJDUMP ${zelvane_mingw_triplet}-objdump)

# Libraries and packages come from the target's root only; programs (code generators) run here.
set(CMAKE_FIND_ROOT_PATH /usr/${zelvane_mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Wide-character Win32 API, Windows 7 and later.
set(zelvane_mingw_defines "-DUNICODE -D_UNICODE -DWINVER=0x0601 -D_WIN32_WINNT=0x0601")
set(CMAKE_C_FLAGS_INIT "${zelvane_mingw_defines}")
set(CMAKE_CXX_FLAGS_INIT "${zelvane_mingw_defines}")
set(CMAKE_RC_FLAGS_INIT "${zelvane_mingw_defines}")

# Everything linked statically, so that a program imports only Windows' own DLLs; the parts of
# the static libraries a program does not use are left out (sections of their own, collected
# by the linker).
set(CMAKE_C_FLAGS_INIT "${CMAKE_C_FLAGS_INIT} -ffunction-sections -fdata-sections")
set(CMAKE_CXX_FLAGS_INIT "${CMAKE_CXX_FLAGS_INIT} -ffunction-sections -fdata-sections")
# The linker writes no time stamp into the PE header (it reads 0), so that a program is the same
# bytes whenever it is linked; the header's checksum then follows.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-static -static-libgcc -static-libstdc++ -Wl,--gc-sections -Wl,--no-insert-timestamp")
set(CMAKE_SHARED_LINKER_FLAGS_INIT
    "-static -static-libgcc -static-libstdc++ -Wl,--gc-sections -Wl,--no-insert-timestamp")

# Test programs run under Wine (tests/lib/wine-run.sh): its 64-bit loader by default; the 32-bit
# programs under Debian's i386 Wine in user-mode emulation (scripts/test-windows32.sh), which
# names that loader in ZELVANE_WINE.
get_filename_component(zelvane_source_dir "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${zelvane_source_dir}/tests/lib/wine-run.sh)
