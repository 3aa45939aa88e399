#!/usr/bin/env bash
# `velmorin-tool cerca ARCHIVE FIELD VALUE` against the sqlcipher shell running the same SELECT
# ... ORDER BY NOMINATIVO on the same demo archive, each as a whole process (both derive the key),
# with `velmorin-tool --help` beside them (the cost of starting the tool without an archive).
# Two searches: a callsign of the archive (NOMINATIVO, one row) and a surname with a wildcard
# (COGNOME 'ROS*'). The archive is made once and kept (BUILD/bench_dati/archivio_N.mdb).
# Usage: bench/cerca_contro_sqlcipher.sh [RECORDS]   (default 100000)
#   VELMORIN_BUILD: build folder (default build-release); VELMORIN_RUNS: runs of each (default 50)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/dipendenze.sh
installa_dipendenze
RECORD=${1:-100000}
BUILD=${VELMORIN_BUILD:-build-release}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" -j2 --target velmorin-tool >/dev/null
TOOL=$(realpath "$BUILD/bin/velmorin-tool")
CHIAVE=K72806314T
DATI=$(realpath "$BUILD")/bench_dati
mkdir -p "$DATI"
ARCHIVIO=$DATI/archivio_$RECORD.mdb

DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
printf '[Archivio]\nPassword=%s\n' "$CHIAVE" >"$DIR/velmorin.ini"
[ -f "$ARCHIVIO" ] || "$TOOL" --impostazioni "$DIR/velmorin.ini" crea-archivio "$ARCHIVIO" --demo "$RECORD"
NOMINATIVO=$(printf "PRAGMA key = '%s';\nSELECT NOMINATIVO FROM VELMORIN ORDER BY velmorin_id LIMIT 1 OFFSET %d;\n" \
    "$CHIAVE" $((RECORD / 2)) | sqlcipher -batch "$ARCHIVIO" | grep -v '^ok$')

confronta() {
    local campo=$1 valore=$2 condizione=$3
    cat >"$DIR/q.sql" <<EOF
PRAGMA key = '$CHIAVE';
.mode tabs
SELECT VELMORIN.NOMINATIVO, VELMORIN.COGNOME, VELMORIN.NOME, VELMORIN.INDIRIZZO, VELMORIN.CAP, VELMORIN.CITTA, VELMORIN.PR, VELMORIN.PRECEDENTE, VELMORIN.TEL, VELMORIN.QRA, VELMORIN.BBS, VELMORIN.EMAIL FROM VELMORIN WHERE $condizione ORDER BY NOMINATIVO;
EOF
    # the same rows, in the same order
    "$TOOL" --impostazioni "$DIR/velmorin.ini" cerca "$ARCHIVIO" "$campo" "$valore" >"$DIR/tool.txt"
    sqlcipher -batch -init "$DIR/q.sql" "$ARCHIVIO" .quit | grep -v '^ok$' >"$DIR/shell.txt"
    cmp "$DIR/tool.txt" "$DIR/shell.txt"
    echo "$campo $valore: $(wc -l <"$DIR/tool.txt") righe uguali; carico: $(uptime | sed 's/.*load average: //')"
    hyperfine -N -i --warmup 5 --runs "${VELMORIN_RUNS:-50}" \
      "$TOOL --impostazioni $DIR/velmorin.ini cerca $ARCHIVIO $campo $valore" \
      "sqlcipher -batch -init $DIR/q.sql $ARCHIVIO .quit" \
      "$TOOL --help"
    echo "carico alla fine: $(uptime | sed 's/.*load average: //')"
}

confronta NOMINATIVO "$NOMINATIVO" "NOMINATIVO = '$NOMINATIVO'"
confronta COGNOME 'ROS*' "COGNOME LIKE 'ROS%'"
