#!/usr/bin/env bash
# Renders the program's icon from app/icons/*.svg into app/icons/<size>.png: 32-bit RGBA PNGs
# at 16, 20, 24, 32, 40, 48, 64 and 128 pixels. The sizes up to 24 use the simplified drawing
# (the switch alone), whose eight-bit row would blur into a bar. The PNGs are committed, so
# only changing the drawing needs this script and ImageMagick's `convert`.
set -euo pipefail
cd "$(dirname "$0")/../app/icons"

command -v convert >/dev/null || { echo "make-icons.sh: ImageMagick's convert is needed" >&2; exit 1; }

for size in 16 20 24 32 40 48 64 128; do
  if ((size <= 24)); then drawing=zelvane-small.svg; else drawing=zelvane.svg; fi
  # Rendered at 6 times 128 pixels and scaled down, for smooth edges at every size. Without
  # metadata and time stamps, so that an unchanged drawing gives identical files.
  convert -background none -density 576 "$drawing" -resize "${size}x${size}" -strip \
    -define png:exclude-chunks=date,time "PNG32:${size}.png"
done
echo "make-icons.sh: wrote app/icons/{16,20,24,32,40,48,64,128}.png"
