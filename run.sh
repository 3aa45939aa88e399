#!/usr/bin/env bash
# Installs what is missing, builds VELMORIN in Release and starts it on the default archive.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/dipendenze.sh
installa_dipendenze
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DVELMORIN_BENCH=OFF >/dev/null
cmake --build build-release -j"$(nproc)" --target velmorin velmorin-tool
BIN=build-release/bin
if [ ! -f "$BIN/velmorin_cfr.mdb" ]; then
  "$BIN/velmorin-tool" crea-archivio "$BIN/velmorin_cfr.mdb" --demo 3000
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Nessun display: avvio sotto xvfb-run (per vederlo: xvfb-run -a $BIN/velmorin, poi uno screenshot)." >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$BIN/velmorin" --archivio "$BIN/velmorin_cfr.mdb"
fi
exec "$BIN/velmorin" --archivio "$BIN/velmorin_cfr.mdb"
