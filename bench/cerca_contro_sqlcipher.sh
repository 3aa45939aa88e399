#!/usr/bin/env bash
# `velmorin-tool cerca ARCHIVE COGNOME 'ROS*'` against the sqlcipher shell running the same SELECT
# on the same 100,000-record demo archive, each as a whole process (both derive the key).
# Usage: bench/cerca_contro_sqlcipher.sh [RECORDS]   (VELMORIN_BUILD: build folder, default build-rel)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/dipendenze.sh
installa_dipendenze
RECORD=${1:-100000}
BUILD=${VELMORIN_BUILD:-build-rel}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target velmorin-tool >/dev/null
TOOL=$(realpath "$BUILD/bin/velmorin-tool")

DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
CHIAVE=prova-velocita
printf '[Archivio]\nPassword=%s\n' "$CHIAVE" >"$DIR/velmorin.ini"
"$TOOL" --impostazioni "$DIR/velmorin.ini" crea-archivio "$DIR/a.mdb" --demo "$RECORD"
cat >"$DIR/q.sql" <<EOF
PRAGMA key = '$CHIAVE';
.mode tabs
SELECT VELMORIN.NOMINATIVO, VELMORIN.COGNOME, VELMORIN.NOME, VELMORIN.INDIRIZZO, VELMORIN.CAP, VELMORIN.CITTA, VELMORIN.PR, VELMORIN.PRECEDENTE, VELMORIN.TEL, VELMORIN.QRA, VELMORIN.BBS, VELMORIN.EMAIL FROM VELMORIN WHERE COGNOME LIKE 'ROS%' ORDER BY NOMINATIVO;
EOF

# the same rows, in the same order
"$TOOL" --impostazioni "$DIR/velmorin.ini" cerca "$DIR/a.mdb" COGNOME 'ROS*' >"$DIR/tool.txt"
sqlcipher -batch -init "$DIR/q.sql" "$DIR/a.mdb" .quit | grep -v '^ok$' >"$DIR/shell.txt"
cmp "$DIR/tool.txt" "$DIR/shell.txt"
echo "$(wc -l <"$DIR/tool.txt") righe uguali"

hyperfine -N --warmup 5 --runs "${VELMORIN_RUNS:-50}" \
  "$TOOL --impostazioni $DIR/velmorin.ini cerca $DIR/a.mdb COGNOME ROS*" \
  "sqlcipher -batch -init $DIR/q.sql $DIR/a.mdb .quit"
