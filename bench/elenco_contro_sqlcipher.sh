#!/usr/bin/env bash
# "Elenco generale" on the 1,000,000-record archive: the program's own path to the grid with its
# exact count (bench_finestre, offscreen) beside the sqlcipher shell walking the same row ids in
# callsign order (a whole process: it derives the key too), in the same run.
# Usage: bench/elenco_contro_sqlcipher.sh
#   VELMORIN_BUILD: build folder (default build-release); VELMORIN_RUNS: runs of the shell (default 10)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/dipendenze.sh
installa_dipendenze
BUILD=${VELMORIN_BUILD:-build-release}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" -j2 --target bench_finestre >/dev/null
BIN=$(realpath "$BUILD/bin")
echo "carico: $(uptime | sed 's/.*load average: //')"
# makes the archive when missing and brings it up to date
"$BIN/bench_finestre" --benchmark_filter=ElencoGenerale
ARCHIVIO=${VELMORIN_BENCH_ARCHIVIO:-$BIN/bench_archivio_1000000.mdb}
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
cat >"$DIR/q.sql" <<EOF
PRAGMA key = 'K72806314T';
SELECT velmorin_id FROM VELMORIN ORDER BY NOMINATIVO;
EOF
hyperfine -N --warmup 1 --runs "${VELMORIN_RUNS:-10}" "sqlcipher -batch -init $DIR/q.sql $ARCHIVIO .quit"
echo "carico alla fine: $(uptime | sed 's/.*load average: //')"
