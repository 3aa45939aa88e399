#!/usr/bin/env bash
# Installs what is missing, builds VELMORIN with its tests and runs them all.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/dipendenze.sh
installa_dipendenze
BUILD=${VELMORIN_BUILD:-build-test}
# Debug with AddressSanitizer + UBSan and warnings as errors (VELMORIN_SANITIZE=OFF for a plain build)
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=${VELMORIN_BUILD_TYPE:-Debug} -DVELMORIN_WERROR=ON \
  -DVELMORIN_SANITIZE=${VELMORIN_SANITIZE:-ON} ${VELMORIN_CMAKE_ARGS:-} >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
cd "$BUILD"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" "$@"
