# shellcheck shell=bash
# The build folders' presets (CMakePresets.json): the scripts configure, build and test through
# them, as an IDE that reads the presets does; sourced.

# Usage: preset_dir PRESET — prints the build folder of the configure preset, relative to the
# source folder.
preset_dir() {
  cmake -DPRESET="$1" -P "$(dirname "${BASH_SOURCE[0]}")/preset-dir.cmake"
}

# Usage: preset_build PRESET [BUILD ARG...] — configures the build folder of the configure preset
# PRESET (its output shown only on failure's stderr) and builds it with the build preset of the
# same name, with ZELVANE_JOBS parallel jobs (default: the number of cores); BUILD ARG are
# further arguments of cmake --build, such as --target NAME... in place of the preset's targets.
preset_build() {
  local preset=$1
  shift
  cmake --preset "$preset" >/dev/null &&
    cmake --build --preset "$preset" --parallel "${ZELVANE_JOBS:-$(nproc)}" "$@"
}
