#!/usr/bin/env bash
# Makes the release of the current commit: builds every shipped file in fresh build folders
# (build/release/, the presets dist-linux, dist-windows-i686 and dist-windows-x86_64) into dist/zelvane-VERSION/, checks that each carries the version, and writes
# SHA256SUMS beside them:
#   zelvane-VERSION-win32.zip, -win64.zip   the Windows programs, portable
#   zelvane-VERSION-win32.msi, -win64.msi   their Windows Installer packages
#   zelvane_VERSION_ARCH.deb                the Debian package
# The files are reproducible: the same commit gives the same bytes wherever and whenever it is
# built on Debian 12 (README, "Releases"). Every time stamp is SOURCE_DATE_EPOCH, the commit's time.
#
# Refuses a working tree with changes that are not committed (tracked or untracked), and a
# version whose release the software-centre metadata does not list as its newest.
# Usage: scripts/release.sh
# Environment: ZELVANE_RELEASE_KEEP_BUILD=1 builds in the build folders of an earlier release
# instead of fresh ones (scripts/check-reproducible.sh, for a quick second version);
# ZELVANE_JOBS, parallel build jobs (default: the number of cores). Signing, only when a key is
# given (scripts/lib/signing.sh names every variable): ZELVANE_SIGN_CERT and ZELVANE_SIGN_KEY
# sign both programs and both installer packages with Authenticode; ZELVANE_GPG_KEY writes
# SHA256SUMS.asc, a detached OpenPGP signature of SHA256SUMS. Without them the release is
# unsigned and reproducible.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/reproducible.sh
source scripts/lib/reproducible.sh
# shellcheck source=scripts/lib/signing.sh
source scripts/lib/signing.sh

scripts/install-deps.sh release

# What the build could pick up from the machine is fixed here.
export LC_ALL=C TZ=UTC
umask 022

changes=$(git status --porcelain) || { echo "not a git checkout: a release is made from one" >&2; exit 1; }
if [[ -n "$changes" ]]; then
  echo "the working tree has changes that are not committed; a release is made from a commit:" >&2
  echo "$changes" >&2
  exit 1
fi
# The keys asked for are there before anything is built.
authenticode_wanted || true
if [[ -n "${ZELVANE_GPG_KEY:-}" ]] && ! gpg --batch --list-secret-keys "$ZELVANE_GPG_KEY" >/dev/null 2>&1; then
  echo "no secret OpenPGP key '$ZELVANE_GPG_KEY' in gpg's keyring (GNUPGHOME)" >&2
  exit 1
fi
SOURCE_DATE_EPOCH=$(source_date_epoch .)
export SOURCE_DATE_EPOCH
commit=$(git rev-parse HEAD)

builds=build/release
[[ "${ZELVANE_RELEASE_KEEP_BUILD:-0}" == 1 ]] || rm -rf "$builds"
mkdir -p "$builds"
# The project's version, from the project() line.
version=$(sed -n 's/^project(Zelvane VERSION \([^ )]*\).*/\1/p' CMakeLists.txt)
[[ "$version" =~ ^[0-9]+(\.[0-9]+){0,3}$ ]] || { echo "no project version: $version" >&2; exit 1; }
cmake -DMETAINFO=app/zelvane.metainfo.xml -DVERSION="$version" -P tests/appstream/metainfo_version.cmake

out=dist/zelvane-$version
rm -rf "$out"
mkdir -p "$out"
echo "=== release $version of commit $commit (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH)"

echo "=== the Windows programs and packages"
# The programs alone, in the presets dist-windows-i686 and dist-windows-x86_64 (build/release/).
ZELVANE_WINDOWS_PRESETS=dist-windows ZELVANE_PACKAGE_DIR="$out" scripts/package-windows.sh
echo "=== the Linux program and the Debian package"
scripts/package-linux.sh "$out" >/dev/null

echo "=== check"
tests/release/check_artifacts.sh "$out" "$version"
released=$(cd "$out" && find . -maxdepth 1 -type f -printf '%f\n' | LC_ALL=C sort)
# shellcheck disable=SC2086 # the names hold no spaces
(cd "$out" && sha256sum -- $released >SHA256SUMS)
openpgp_sign "$out/SHA256SUMS"

echo "=== made in $out:"
(cd "$out" && while read -r sum file; do
  printf '  %-32s %9d bytes  sha256 %s\n' "$file" "$(stat -c %s "$file")" "$sum"
done <SHA256SUMS)
[[ -f "$out/SHA256SUMS.asc" ]] && echo "  SHA256SUMS.asc: the OpenPGP signature of SHA256SUMS"
echo "Check a download in the folder that holds it and SHA256SUMS with:"
echo "  sha256sum -c --ignore-missing SHA256SUMS"
[[ -f "$out/SHA256SUMS.asc" ]] && echo "  gpg --verify SHA256SUMS.asc SHA256SUMS   (the list itself)"
echo "On Windows: certutil -hashfile FILE SHA256   (the same sum as FILE's line in SHA256SUMS)"
