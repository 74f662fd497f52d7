# shellcheck shell=bash
# Registers the i386 emulator of scripts/emu32-setup.sh with binfmt_misc for one run of a script
# and removes it again; sourced by scripts/test-windows32.sh and scripts/bench-windows.sh, which
# set `emu` (the emulator's folder, build/emu32) first and call unregister on every exit path.
# shellcheck disable=SC2154 # emu is the caller's

binfmt=/proc/sys/fs/binfmt_misc
entry=$binfmt/qemu-i386
interpreter=$emu/qemu/i386-binfmt-P
registered=0
mounted_binfmt=0

unregister() {
  if ((registered)); then
    echo -1 >"$entry" 2>/dev/null
    registered=0
  fi
  # The file system goes too when this stage mounted it and nothing else was registered since.
  if ((mounted_binfmt)); then
    local other
    for other in "$binfmt"/*; do
      [[ $other == "$binfmt/register" || $other == "$binfmt/status" ]] || return 0
    done
    umount "$binfmt" 2>/dev/null && mounted_binfmt=0
  fi
}

# Every i386 program of the machine runs through the emulator while the entry is registered: a
# 32-bit ELF executable (the magic and mask of Debian's qemu-user packages). F opens the
# interpreter now, so that it also serves inside the tree's chroot; P keeps the program's argv[0].
register() {
  if [[ $(id -u) -ne 0 ]]; then
    echo "windows-i686 under emulation: needs root for binfmt_misc (set ZELVANE_SKIP_EMU32=1 to skip it)" >&2
    return 1
  fi
  if [[ ! -e "$binfmt/register" ]]; then
    if [[ ! -d "$binfmt" ]] || ! mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null; then
      echo "windows-i686 under emulation: this kernel offers no binfmt_misc (set ZELVANE_SKIP_EMU32=1 to skip it)" >&2
      return 1
    fi
    mounted_binfmt=1
  fi
  if [[ -e "$entry" ]]; then
    # Left by an earlier run of this stage that was killed: replaced. Anyone else's stays.
    if grep -qx "interpreter $interpreter" "$entry"; then
      echo -1 >"$entry"
    else
      echo "windows-i686 under emulation: $entry is registered by another program: $(grep interpreter "$entry")" >&2
      return 1
    fi
  fi
  local magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  local mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  printf ':qemu-i386:M::%s:%s:%s:OPF' "$magic" "$mask" "$interpreter" >"$binfmt/register" ||
    return 1
  registered=1
  # The emulator runs a program of the tree.
  timeout 60 tests/lib/emu32-run.sh /usr/bin/true ||
    { echo "an i386 program of the tree does not run through $interpreter" >&2; return 1; }
}
