#!/usr/bin/env bash
# Runs a program of the i386 tree (scripts/emu32-setup.sh) inside it: in a mount namespace of its
# own, with /proc, /dev, /sys, /tmp (the X server's socket, the tests' work folders, Wine's server
# socket) and this source tree (build folders, test data; absolute paths) mounted at their own
# places, then chrooted into the tree. The i386 programs run through the emulator registered
# with binfmt_misc (scripts/test-windows32.sh); the mounts go with the namespace.
#
# Usage: emu32-run.sh PROGRAM [ARG...] — PROGRAM is a path inside the tree (/usr/bin/wine).
# Environment: ZELVANE_EMU32_TREE, the tree (default build/emu32/tree of this source tree). The
# program gets a clean environment: the display's, Wine's, GoogleTest's and the locale's
# variables pass, nothing else. Needs root (mounts, chroot).
set -uo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
tree=${ZELVANE_EMU32_TREE:-$source_dir/build/emu32/tree}
[[ $# -ge 1 ]] || { echo "usage: $0 PROGRAM [ARG...]" >&2; exit 2; }
[[ -x "$tree$1" ]] || { echo "emu32-run.sh: no $1 in $tree (run scripts/emu32-setup.sh)" >&2; exit 2; }

passed=(PATH=/usr/bin:/bin HOME=/root LANG=C.UTF-8)
while IFS= read -r name; do
  case "$name" in
    DISPLAY | XAUTHORITY | LC_* | WINE* | GTEST_* | ZELVANE_*) passed+=("$name=${!name}") ;;
  esac
done < <(compgen -e)

# The working folder is kept when it is inside a mounted folder, else the program starts in /.
# shellcheck disable=SC2016 # expanded by the inner shell
exec unshare --mount --propagation private bash -c '
  tree=$1 source_dir=$2 cwd=$3
  shift 3
  for place in /proc /dev /sys; do mount --rbind "$place" "$tree$place" || exit 125; done
  mount --bind /tmp "$tree/tmp" || exit 125
  mkdir -p "$tree$source_dir" && mount --bind "$source_dir" "$tree$source_dir" || exit 125
  case "$cwd" in
    /tmp | /tmp/* | "$source_dir" | "$source_dir"/*) ;;
    *) cwd=/ ;;
  esac
  exec chroot "$tree" /usr/bin/env -i -C "$cwd" "$@"
' emu32-run "$tree" "$source_dir" "$PWD" "${passed[@]}" "$@"
