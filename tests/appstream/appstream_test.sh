#!/usr/bin/env bash
# Installs the build into a scratch tree and validates the software-centre metadata there as a
# software centre finds it: the metainfo file under its component id, the desktop entry it
# launches and the icon (appstreamcli validate-tree), and the file itself with every check that
# needs no network. Warnings fail the test too.
#
# Usage: appstream_test.sh APPSTREAMCLI CMAKE BUILD_DIR COMPONENT_ID
set -uo pipefail

appstreamcli=${1:?usage: $0 APPSTREAMCLI CMAKE BUILD_DIR COMPONENT_ID}
cmake=${2:?}
build=${3:?}
id=${4:?}

work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"$cmake" --install "$build" --prefix "$work/usr" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "installing into the scratch tree failed"; }
metainfo="$work/usr/share/metainfo/$id.metainfo.xml"
[[ -f "$metainfo" ]] || fail "no metainfo file at share/metainfo/$id.metainfo.xml"
"$appstreamcli" validate --no-net "$metainfo" || fail "the metainfo file does not validate"
# An empty tree passes validate-tree; the file's presence is checked above.
"$appstreamcli" validate-tree --no-net "$work/usr" || fail "the installed tree does not validate"
echo PASS
