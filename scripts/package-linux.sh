#!/usr/bin/env bash
# Builds the Linux program in Release without tests and benchmarks (the preset dist-linux, in
# build/release/linux) and its Debian package, reproducibly: CPack makes the package from the
# install rules (cmake/Packaging.cmake), and dpkg-deb packs the same tree and control files again
# in the reproducible way, with every file owned by root and every time no later than
# SOURCE_DATE_EPOCH.
#
# Usage: scripts/package-linux.sh OUTPUT_DIR
# Prints the package's path. Environment: SOURCE_DATE_EPOCH, seconds since 1970 (default: the
# time of the last commit); ZELVANE_JOBS, parallel build jobs (default: the number of cores).
set -euo pipefail
out=${1:?usage: $0 OUTPUT_DIR}
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/reproducible.sh
source scripts/lib/reproducible.sh
# shellcheck source=scripts/lib/presets.sh
source scripts/lib/presets.sh

scripts/install-deps.sh release >&2
SOURCE_DATE_EPOCH=$(source_date_epoch .)
export SOURCE_DATE_EPOCH

build=$(preset_dir dist-linux)
preset_build dist-linux >&2

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
(cd "$build" && cpack -G DEB -B "$stage/cpack") >"$stage/cpack.log" 2>&1 ||
  { cat "$stage/cpack.log" >&2; echo "cpack failed" >&2; exit 1; }
debs=("$stage"/cpack/zelvane_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "expected one zelvane_*.deb, found: ${debs[*]}" >&2; exit 1; }
name=$(basename "${debs[0]}")

# CPack stamps the archive members with the build's times: the tree is unpacked and packed again
# (xz on one thread: its output then does not depend on the number of cores).
dpkg-deb --raw-extract "${debs[0]}" "$stage/tree"
mkdir -p "$out"
dpkg-deb --root-owner-group -Zxz --threads-max=1 --build "$stage/tree" "$out/$name" >/dev/null
echo "$out/$name"
