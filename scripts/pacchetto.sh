#!/usr/bin/env bash
# Installs what is missing, builds VELMORIN in Release for /usr and makes the Debian package
# build-deb/velmorin_VERSION_ARCH.deb (cpack -G DEB; dependencies computed by dpkg-shlibdeps).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/dipendenze.sh
installa_dipendenze
cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DVELMORIN_TESTS=OFF -DVELMORIN_BENCH=OFF >/dev/null
cmake --build build-deb -j"$(nproc)"
cd build-deb
cpack -G DEB
