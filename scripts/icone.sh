#!/usr/bin/env bash
# Renders the program's icon (resources/icone/velmorin.svg, our own drawing) at the sizes the
# desktop uses. Run after changing the drawing; needs rsvg-convert (package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../resources/icone"
for lato in 48 128 256; do
  rsvg-convert -w "$lato" -h "$lato" velmorin.svg -o "velmorin-$lato.png"
done
