#!/usr/bin/env bash
# Renders the window's two pages from the real widgets into docs/ for the README.
# The renderer is built with the program (the preset run, in build/run).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/presets.sh
source scripts/lib/presets.sh
scripts/install-deps.sh run

preset_build run --target zelvane_screenshot
mkdir -p docs
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$runtime" \
  build/run/tools/zelvane_screenshot docs/page-seem.png docs/page-opcode.png
echo "Wrote docs/page-seem.png and docs/page-opcode.png"
