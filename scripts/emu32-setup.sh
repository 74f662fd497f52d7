#!/usr/bin/env bash
# Prepares what the 32-bit Windows programs need to run on a 64-bit-only machine, in a folder of
# the build tree (default build/emu32), or reuses what an earlier run left there:
#   qemu/qemu-i386     the i386 user-mode emulator (qemu-user 10 from bookworm-backports; its
#                      binaries are static, so the package is only unpacked, never installed),
#                      and qemu/i386-binfmt-P, its name for binfmt_misc's flag P (argv[0] kept);
#   tree/              Debian's i386 Wine, unpacked into a root of its own with what Wine needs
#                      from the packages' maintainer scripts;
#   bin/wine, bin/wineserver
#                      run those programs of the tree (tests/lib/emu32-run.sh).
# The packages come through a private apt configuration (its own sources, state and cache under
# the folder, an empty package status): the host's apt sources and installed packages stay as
# they are. Registering the emulator for i386 programs is left to the caller (binfmt_misc, root).
#
# Usage: scripts/emu32-setup.sh [DIR]
# Environment: ZELVANE_EMU32_MIRROR, the Debian mirror (default: the one the host's apt sources
# name for bookworm, else deb.debian.org).
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD

dir=${1:-build/emu32}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

# Wine and what an unpacked tree needs besides: a shell and the core tools for Wine's scripts,
# libc-bin for the C.UTF-8 locale (without it Wine has no UTF-8 and Cyrillic file names fail),
# and the window's fonts as the 64-bit run sees them on the host (fonts-liberation).
tree_packages=(wine wine32 fonts-wine fonts-liberation dash coreutils libc-bin)
qemu_package="qemu-user/bookworm-backports"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg

log() { echo "emu32-setup: $*"; }
die() { echo "emu32-setup: $*" >&2; exit 1; }

for tool in apt-get dpkg-deb tar; do
  command -v "$tool" >/dev/null || die "$tool is missing"
done
[[ -f "$keyring" ]] || die "$keyring is missing (Debian package debian-archive-keyring)"

# The first mirror the host's sources name for the suite bookworm, in either format.
host_mirror() {
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f "$file" ]] || continue
    awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i !~ /^\[/ && $i !~ /\]$/) {
           if ($(i + 1) == "bookworm") { print $i; exit } break } }' "$file"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f "$file" ]] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
         { uri = ""; suite = 0
           for (i = 1; i <= NF; i++) {
             if ($i ~ /^URIs:/) { split($i, f, /[ \t]+/); uri = f[2] }
             if ($i ~ /^Suites:/ && $i ~ /[ \t]bookworm([ \t]|$)/) suite = 1
           }
           if (suite && uri != "") print uri }' "$file"
  done
}

mirror=${ZELVANE_EMU32_MIRROR:-$(host_mirror | head -n 1)}
mirror=${mirror:-http://deb.debian.org/debian}

# Usage: private_apt NAME ARCH SUITE... -- APT-GET ARG... — apt-get with state, cache, sources and
# package status of its own under $dir/apt-NAME, for the architecture ARCH. The host's apt
# settings (proxies, say) still apply; its sources, preferences and package status do not.
private_apt() {
  local name=$1 arch=$2
  shift 2
  local root="$dir/apt-$name"
  mkdir -p "$root/lists/partial" "$root/archives/partial" "$root/sources.list.d" \
    "$root/preferences.d"
  : >"$root/sources.list"
  while [[ $1 != -- ]]; do
    echo "deb [signed-by=$keyring] $mirror $1 main" >>"$root/sources.list"
    shift
  done
  shift
  [[ -f "$root/status" ]] || : >"$root/status"
  apt-get -q \
    -o APT::Architecture="$arch" -o APT::Architectures="$arch" \
    -o Dir::Etc::SourceList="$root/sources.list" -o Dir::Etc::SourceParts="$root/sources.list.d" \
    -o Dir::Etc::Preferences="$root/preferences" -o Dir::Etc::PreferencesParts="$root/preferences.d" \
    -o Dir::State="$root" -o Dir::State::Lists="$root/lists" -o Dir::State::status="$root/status" \
    -o Dir::Cache="$root" -o Dir::Cache::Archives="$root/archives" \
    -o Acquire::Languages=none -o Debug::NoLocking=true -o APT::Sandbox::User=root \
    -o APT::Install-Recommends=false -o APT::Get::Assume-Yes=true \
    "$@"
}

# ---- The emulator

qemu="$dir/qemu/qemu-i386"
if [[ ! -x "$qemu" ]]; then
  log "fetching $qemu_package from $mirror"
  private_apt qemu amd64 bookworm-backports -- update >/dev/null ||
    die "apt-get update (bookworm-backports) failed"
  rm -rf "$dir/qemu.unpack" && mkdir -p "$dir/qemu.unpack"
  (cd "$dir/qemu.unpack" && private_apt qemu amd64 bookworm-backports -- download "$qemu_package" >/dev/null) ||
    die "downloading $qemu_package failed"
  dpkg-deb -x "$dir"/qemu.unpack/qemu-user_*.deb "$dir/qemu.unpack/root" ||
    die "unpacking qemu-user failed"
  mkdir -p "$dir/qemu"
  cp "$dir/qemu.unpack/root/usr/bin/qemu-i386" "$qemu.part"
  mv "$qemu.part" "$qemu"
  rm -rf "$dir/qemu.unpack"
fi
ln -sfn qemu-i386 "$dir/qemu/i386-binfmt-P"
"$qemu" --version | head -n 1 | grep -q 'version 1[0-9]\.' ||
  die "$qemu is not qemu 10 or later: $("$qemu" --version | head -n 1)"

# ---- The i386 Wine tree

tree="$dir/tree"
stamp="$tree/.zelvane-tree"
expected="packages=${tree_packages[*]}"
if [[ ! -f "$stamp" || "$(cat "$stamp")" != "$expected" ]]; then
  log "fetching Debian's i386 Wine (${tree_packages[*]}) from $mirror"
  private_apt wine i386 bookworm -- update >/dev/null || die "apt-get update (bookworm, i386) failed"
  private_apt wine i386 bookworm -- install --download-only "${tree_packages[@]}" >/dev/null ||
    die "downloading the i386 Wine packages failed"
  log "unpacking $(find "$dir/apt-wine/archives" -maxdepth 1 -name '*.deb' | wc -l) packages into $tree"
  rm -rf "$tree"
  mkdir -p "$tree/usr/bin" "$tree/usr/sbin" "$tree/usr/lib" "$tree/etc" "$tree/root" \
    "$tree/tmp" "$tree/proc" "$tree/dev" "$tree/sys"
  # Merged /usr, as Debian 12 installs it: packages that still ship /lib or /bin land in /usr.
  for link in bin sbin lib; do ln -s "usr/$link" "$tree/$link"; done
  for deb in "$dir"/apt-wine/archives/*.deb; do
    dpkg-deb --fsys-tarfile "$deb" | tar -x --keep-directory-symlink -C "$tree" ||
      die "unpacking $deb failed"
  done
  echo "$expected" >"$stamp"
fi

# What the packages' maintainer scripts would have done and Wine needs, done again on every run:
# Wine's user32 needs zlib1.dll as a Wine builtin DLL: bytes 64 to 95 say so (libwine's trigger).
builtin="$tree/usr/lib/i386-linux-gnu/wine/i386-windows"
zlib="$tree/usr/i686-w64-mingw32/lib/zlib1.dll"
[[ -f "$zlib" && -d "$builtin" ]] || die "the tree has no zlib1.dll (libz-mingw-w64) or no $builtin"
{
  head -c 64 "$zlib"
  printf 'Wine builtin DLL\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0'
  tail -c +97 "$zlib"
} >"$builtin/zlib1.dll"
# The alternatives' links.
ln -sfn wine-stable "$tree/usr/bin/wine"
ln -sfn wineserver-stable "$tree/usr/bin/wineserver"
# The users the programs run as.
cp /etc/passwd /etc/group "$tree/etc/"
for program in wine wineserver; do
  [[ -x "$tree/usr/bin/$program" ]] || die "the tree has no runnable /usr/bin/$program"
done
[[ -d "$tree/usr/lib/locale/C.utf8" ]] || die "the tree has no C.UTF-8 locale (libc-bin)"

# ---- The wrappers that run the tree's Wine

mkdir -p "$dir/bin"
for program in wine wineserver; do
  cat >"$dir/bin/$program.part" <<EOF
#!/bin/sh
# Runs the i386 tree's $program under emulation (made by scripts/emu32-setup.sh).
ZELVANE_EMU32_TREE='$tree' exec '$source_dir/tests/lib/emu32-run.sh' /usr/bin/$program "\$@"
EOF
  chmod +x "$dir/bin/$program.part"
  mv "$dir/bin/$program.part" "$dir/bin/$program"
done
log "ready in $dir"
