#!/usr/bin/env bash
# Renders the program's icon from app/icons/*.svg into app/icons/<size>.png: 32-bit RGBA PNGs
# at 16, 20, 24, 32, 40, 48, 64, 128 and 256 pixels, and packs them into the Windows icon
# app/win32/zelvane.ico. The sizes up to 24 use the simplified drawing
# (the switch alone), whose eight-bit row would blur into a bar. The PNGs are committed, so
# only changing the drawing needs this script, ImageMagick's `convert` and the SVG renderer it
# hands SVG to, rsvg-convert (Debian package librsvg2-bin; ImageMagick's own renderer draws no
# gradient).
set -euo pipefail
cd "$(dirname "$0")/../app/icons"

for tool in convert rsvg-convert; do
  command -v "$tool" >/dev/null || { echo "make-icons.sh: $tool is needed" >&2; exit 1; }
done

for size in 16 20 24 32 40 48 64 128 256; do
  if ((size <= 24)); then drawing=zelvane-small.svg; else drawing=zelvane.svg; fi
  # Rendered at 6 times 128 pixels and scaled down, for smooth edges at every size. Without
  # metadata and time stamps, so that an unchanged drawing gives identical files.
  convert -background none -density 576 "$drawing" -resize "${size}x${size}" -strip \
    -define png:exclude-chunks=date,time "PNG32:${size}.png"
done
echo "make-icons.sh: wrote app/icons/{16,20,24,32,40,48,64,128,256}.png"
../../scripts/make-ico.py ../win32/zelvane.ico {16,20,24,32,40,48,64,128,256}.png
echo "make-icons.sh: wrote app/win32/zelvane.ico"
