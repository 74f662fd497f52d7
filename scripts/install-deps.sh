#!/usr/bin/env bash
# Installs the Debian packages that building, running or testing needs.
# Usage: scripts/install-deps.sh run|test|bench|bench-windows|windows|windows32|windows-packages|
#                               release|reproducible|screenshots-windows
# As root it installs what is missing with apt-get; otherwise it names the missing packages.
set -euo pipefail

run_packages=(cmake ninja-build g++ qt6-base-dev qt6-translations-l10n fonts-liberation)
test_packages=("${run_packages[@]}" libgtest-dev xvfb xauth x11-xkb-utils xdotool clang-14 libclang-rt-14-dev)
# The benchmarks are built with the tests; the package test needs dpkg-shlibdeps and file
# (dpkg-dev, file), desktop-file-validate and xprop.
test_packages+=(libbenchmark-dev libxcb-damage0-dev dpkg-dev file desktop-file-utils x11-utils)
# The accessibility test: a private session bus, the accessibility bus and AT-SPI for Python.
test_packages+=(dbus at-spi2-core python3-pyatspi)
# The software-centre metadata's validator.
test_packages+=(appstream)
# Debian's package checker, run on the Debian package (tests/package/check-deb.sh).
test_packages+=(lintian)
# The desktop tests: a Wayland compositor (weston, its x11 backend inside the test's Xvfb) with
# Qt's Wayland plugin, and the screen reader with its speech server and a window manager.
test_packages+=(weston qt6-wayland orca speech-dispatcher openbox)
bench_packages=("${run_packages[@]}" libbenchmark-dev libxcb-damage0-dev xvfb)
# The Windows programs: MinGW-w64 with POSIX threads, GoogleTest's sources for the test programs,
# and Wine's 64-bit loader with its fonts to run them (never wine32: it takes over the 64-bit
# programs too, and this machine kind runs no 32-bit code).
windows_packages=(cmake ninja-build g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix
  binutils-mingw-w64-i686 binutils-mingw-w64-x86-64 googletest wine64 fonts-wine)
test_packages+=("${windows_packages[@]}")
# The 32-bit programs under emulation: the Windows build and the session test's display and
# keyboard. The emulator and the i386 Wine tree come unpacked into build/emu32 (emu32-setup.sh).
windows32_packages=("${windows_packages[@]}" xvfb xauth x11-xkb-utils xdotool)
# The Windows programs' benchmark: the Linux start-up driver watches Wine's windows on Xvfb.
bench_windows_packages=("${bench_packages[@]}" "${windows_packages[@]}")
# The Windows packages: installer packages from a description (wixl), built on a stopped clock
# (faketime) and given their package code (msitools' msiinfo reads it back); the portable zips.
windows_packages_packages=(cmake wixl faketime msitools zip)
test_packages+=("${windows_packages_packages[@]}")
# A release (scripts/release.sh): every package above, the Debian package (dpkg-dev, file) and
# the checks of what it holds (binutils' strings, lintian, the MinGW-w64 resource compilers).
release_packages=("${run_packages[@]}" dpkg-dev file binutils lintian "${windows_packages[@]}"
  "${windows_packages_packages[@]}")
# The reproducibility check (scripts/check-reproducible.sh): two releases, and diffoscope to
# explain a difference; a third release signed with a key made for the check (osslsigncode,
# gnupg), which scripts/release.sh needs only when it is given keys.
reproducible_packages=("${release_packages[@]}" git diffoscope-minimal osslsigncode gnupg)
# The Windows program's pictures: run under Wine on Xvfb, typed with xdotool, taken with import.
screenshots_windows_packages=("${windows_packages[@]}" xvfb xauth x11-xkb-utils xdotool imagemagick)

case "${1:-}" in
  run) wanted=("${run_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  bench) wanted=("${bench_packages[@]}") ;;
  bench-windows) wanted=("${bench_windows_packages[@]}") ;;
  windows) wanted=("${windows_packages[@]}") ;;
  windows32) wanted=("${windows32_packages[@]}") ;;
  windows-packages) wanted=("${windows_packages_packages[@]}") ;;
  release) wanted=("${release_packages[@]}") ;;
  reproducible) wanted=("${reproducible_packages[@]}") ;;
  screenshots-windows) wanted=("${screenshots_windows_packages[@]}") ;;
  *) echo "usage: $0 run|test|bench|bench-windows|windows|windows32|windows-packages|release|reproducible|screenshots-windows" >&2
     exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them as root: apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
