#!/usr/bin/env bash
# Renders the window's two pages from the real widgets into docs/ for the README.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELVANE_TESTS=OFF >/dev/null
cmake --build build/release --target zelvane_screenshot --parallel "$(nproc)"
mkdir -p docs
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$runtime" \
  build/release/tools/zelvane_screenshot docs/page-seem.png docs/page-opcode.png
echo "Wrote docs/page-seem.png and docs/page-opcode.png"
