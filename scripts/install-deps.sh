#!/usr/bin/env bash
# Installs the Debian packages that building, running or testing needs.
# Usage: scripts/install-deps.sh run|test|bench
# As root it installs what is missing with apt-get; otherwise it names the missing packages.
set -euo pipefail

run_packages=(cmake ninja-build g++ qt6-base-dev qt6-translations-l10n fonts-liberation)
test_packages=("${run_packages[@]}" libgtest-dev xvfb xauth x11-xkb-utils xdotool clang-14 libclang-rt-14-dev)
# The benchmarks are built with the tests; the package test needs dpkg-shlibdeps and file
# (dpkg-dev, file), desktop-file-validate and xprop.
test_packages+=(libbenchmark-dev libxcb-damage0-dev dpkg-dev file desktop-file-utils x11-utils)
bench_packages=("${run_packages[@]}" libbenchmark-dev libxcb-damage0-dev xvfb)

case "${1:-}" in
  run) wanted=("${run_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  bench) wanted=("${bench_packages[@]}") ;;
  *) echo "usage: $0 run|test|bench" >&2; exit 2 ;;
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
