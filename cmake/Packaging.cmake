# The Debian package, made by CPack from the install rules:
#   cmake -S . -B build/pkg -DCMAKE_BUILD_TYPE=Release && cmake --build build/pkg
#   cd build/pkg && cpack -G DEB
# gives zelvane_<version>_<architecture>.deb. Its library dependencies are read from the binary
# by dpkg-shlibdeps (Debian package dpkg-dev), which needs `file` to find the binaries. CPack
# stamps the archive with the build's times; a release (scripts/package-linux.sh) packs the same
# contents again reproducibly with dpkg-deb.


set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelvane)
set(CPACK_PACKAGE_VENDOR Ruspo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${ZELVANE_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "requests for a phone's opcode service menu")
# The extended description: lines of at most 79 characters, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION
    "Zelvane is a small desktop utility with a Russian interface that prepares the
requests for a mobile phone's opcode service menu. One configuration bit is
named by four hexadecimal coordinates; Zelvane gives the read request and, from
the phone's answer, the write request together with a rollback block, which
can be saved as a Windows-1251 text file. It never talks to the phone.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZELVANE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The shared libraries come from the binary; the font the windows name (through a substitute)
# is no library, so it is named here. Qt's own Russian texts for the standard dialogs are
# welcome but not needed, and so is Qt's Wayland platform plugin: without it the program runs on
# a Wayland desktop only through XWayland, and says so where that is missing too.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")

include(CPack)
