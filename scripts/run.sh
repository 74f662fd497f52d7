#!/usr/bin/env bash
# Builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELVANE_TESTS=OFF >/dev/null
cmake --build build/release --target zelvane --parallel "$(nproc)"

if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]]; then
  echo "Zelvane is built (build/release/app/zelvane) but cannot start: there is no graphical" >&2
  echo "display (DISPLAY is not set). Run this command from a desktop session." >&2
  exit 1
fi
exec build/release/app/zelvane
