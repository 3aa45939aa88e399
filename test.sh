#!/usr/bin/env bash
# Installs what is missing, builds VELMORIN with its tests and runs them all.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/dipendenze.sh
installa_dipendenze
BUILD=${VELMORIN_BUILD:-build-test}
# Debug with AddressSanitizer + UBSan and warnings as errors (VELMORIN_SANITIZE=OFF for a plain build);
# debug information of level 1 (functions and line numbers, what a sanitizer's report needs, not the
# local variables): an eighth less compile time and smaller programs to link
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=${VELMORIN_BUILD_TYPE:-Debug} -DVELMORIN_WERROR=ON \
  -DCMAKE_CXX_FLAGS_DEBUG="${VELMORIN_DEBUG_FLAGS:--g1}" -DCMAKE_C_FLAGS_DEBUG="${VELMORIN_DEBUG_FLAGS:--g1}" \
  -DVELMORIN_SANITIZE=${VELMORIN_SANITIZE:-ON} ${VELMORIN_CMAKE_ARGS:-} >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
cd "$BUILD"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" "$@"
