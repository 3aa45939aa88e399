#!/usr/bin/env bash
# The monthly import, `velmorin-tool importa ARCHIVE FOLDER`, against the sqlcipher shell applying
# the same rows to the same archive in one transaction (`.import` of the update and of modem.dbf
# as CSV, then set-based DELETE/INSERT/UPDATE), each as a whole process on a fresh copy of the
# archive (hyperfine's --prepare copies it and has the system write the copy out, so that neither
# run's commit waits for that; the copy is not timed). The shell gets the page cache
# the program gives itself (32 MB): with the shell's default of 2 MB the same statements take four
# times as long.
#
# An update: 30,000 records (20,000 stations of the archive with a new telephone, 10,000 new ones,
# one new station in ten taking over a callsign of the archive that the update does not list) and
# 30,000 modem.dbf rows (an e-mail for every station of the update; every other station of the
# archive ends without one). Cases:
#   30000            update 0601 into the 30,000-record demo archive
#   1000000          the same kind of update into the 1,000,000-record demo archive that the C++
#                    benchmarks share (bin/bench_archivio_1000000.mdb): the first import of a demo
#                    archive, which also turns its 375,000 Null e-mail addresses into '' and empties
#                    the 220,000 others that modem.dbf does not list
#   1000000-mensile  the next month's update (0701, other stations) into that archive as the first
#                    import left it: a monthly update of an archive in use
# Archives and updates are made once and kept in BUILD/bench_dati. Both results are checked to
# hold the same callbook before anything is timed.
#
# Usage: bench/importa_contro_sqlcipher.sh [30000|1000000|1000000-mensile|tutti]   (default: tutti)
#   VELMORIN_BUILD: build folder (default build-release); VELMORIN_RUNS: runs of each (default 10)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/dipendenze.sh
installa_dipendenze
QUALI=${1:-tutti}
BUILD=${VELMORIN_BUILD:-build-release}
RUNS=${VELMORIN_RUNS:-10}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" -j2 --target velmorin-tool >/dev/null
TOOL=$(realpath "$BUILD/bin/velmorin-tool")
CHIAVE=K72806314T
DATI=$(realpath "$BUILD")/bench_dati
mkdir -p "$DATI"
LAVORO=$(mktemp -d)
trap 'rm -rf "$LAVORO"' EXIT
printf '[Archivio]\nPassword=%s\n' "$CHIAVE" >"$LAVORO/velmorin.ini"

# The shell on an archive, its statements on standard input.
shell() { { echo "PRAGMA key = '$CHIAVE';"; cat; } | sqlcipher -batch "$1" | grep -v '^ok$' || true; }

# The archive of N records, made once and kept.
archivio() {
    local n=$1 percorso
    if [ "$n" = 1000000 ]; then percorso=$(realpath "$BUILD/bin")/bench_archivio_1000000.mdb; else percorso=$DATI/archivio_$n.mdb; fi
    [ -f "$percorso" ] || "$TOOL" --impostazioni "$LAVORO/velmorin.ini" crea-archivio "$percorso" --demo "$n" >&2
    echo "$percorso"
}

# An update for an archive, made once and kept: righe.csv (the 30,000 records, no header), the
# update folder velmMMYY written from it by crea-aggiornamento, and modem.csv (the rows of its
# modem.dbf as the import copies them into MODEM: A01..A13 without A05, A13 empty). The stations
# are 30,000 of the archive taken in the given order from the given offset; the new callsigns
# start with the given prefix.
aggiornamento() {
    local archivio=$1 cartella=$2 mese=$3 ordine=$4 offset=$5 prefisso=$6
    [ -f "$cartella/velm$mese/modem.dbf" ] && return
    mkdir -p "$cartella/velm$mese"
    # Values cut to the widths of the update file; the scrambled fields plain ASCII.
    shell "$archivio" >"$cartella/righe.csv" <<SQL
.mode csv
CREATE TEMP TABLE base (n INTEGER PRIMARY KEY, NOMINATIVO, COGNOME, NOME, INDIRIZZO, CAP, CITTA, PR, QRA, BBS);
INSERT INTO base (NOMINATIVO, COGNOME, NOME, INDIRIZZO, CAP, CITTA, PR, QRA, BBS)
  SELECT NOMINATIVO,
    CASE WHEN COGNOME GLOB '*[^ -~]*' THEN 'ROSSI' ELSE rtrim(substr(COGNOME, 1, 15)) END,
    CASE WHEN NOME GLOB '*[^ -~]*' THEN 'MARIO' ELSE rtrim(substr(NOME, 1, 11)) END,
    rtrim(substr(INDIRIZZO, 1, 24)), CAP, rtrim(substr(CITTA, 1, 20)), PR,
    CASE WHEN QRA GLOB '*[^ -~]*' THEN '' ELSE QRA END, rtrim(substr(BBS, 1, 6))
  FROM VELMORIN ORDER BY $ordine LIMIT 30000 OFFSET $offset;
CREATE TEMP TABLE nuovi (n INTEGER PRIMARY KEY, NOMINATIVO);
WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < 30000),
  c(nom) AS (SELECT '$prefisso' || (i % 10) || char(65 + (i / 10) % 26) || char(65 + (i / 260) % 26) || char(65 + (i / 6760) % 26) FROM k)
INSERT INTO nuovi (NOMINATIVO) SELECT nom FROM c WHERE nom NOT IN (SELECT NOMINATIVO FROM VELMORIN) LIMIT 10000;
-- 20,000 stations of the archive with a new telephone
SELECT COGNOME, NOME, NOMINATIVO, INDIRIZZO, CAP, CITTA, PR, '', printf('06 %07d', n), QRA, BBS,
       lower(NOMINATIVO) || '@posta.it'
  FROM base WHERE n <= 20000 ORDER BY n;
-- 10,000 new ones with the data of the next stations; one in ten takes over a callsign of the
-- archive that the update does not list (stations 29,001 to 30,000)
SELECT b.COGNOME, b.NOME, x.NOMINATIVO, b.INDIRIZZO, b.CAP, b.CITTA, b.PR,
       CASE WHEN x.n % 10 = 0 THEN (SELECT p.NOMINATIVO FROM base p WHERE p.n = 29000 + x.n / 10) ELSE '' END,
       printf('02 %07d', x.n), b.QRA, b.BBS, lower(x.NOMINATIVO) || '@posta.it'
  FROM nuovi x JOIN base b ON b.n = 20000 + x.n ORDER BY x.n;
SQL
    local righe
    righe=$(wc -l <"$cartella/righe.csv")
    [ "$righe" = 30000 ] || { echo "attese 30000 righe, trovate $righe" >&2; exit 1; }
    { echo 'cognome,nome,nominativo,indirizzo,cap,citta,provincia,precedente,telefono,locator,bbs,email'
      cat "$cartella/righe.csv"; } >"$cartella/aggiornamento.csv"
    "$TOOL" --impostazioni "$LAVORO/velmorin.ini" crea-aggiornamento "$cartella/aggiornamento.csv" "$mese" "$cartella/velm$mese" >/dev/null
    shell "$archivio" >"$cartella/modem.csv" <<SQL
.mode csv
CREATE TEMP TABLE r (COGNOME, NOME, NOMINATIVO, INDIRIZZO, CAP, CITTA, PR, PRECEDENTE, TEL, QRA, BBS, EMAIL);
.import $cartella/righe.csv r
SELECT NOMINATIVO, COGNOME, NOME, INDIRIZZO, CITTA, PR, PRECEDENTE, TEL, QRA, BBS, EMAIL, '' FROM r;
SQL
}

# The shell's import of the same update, in one transaction.
script_shell() {
    local cartella=$1 mese=$2
    cat <<SQL
PRAGMA key = '$CHIAVE';
PRAGMA cache_size = -32768;
BEGIN IMMEDIATE;
CREATE TEMP TABLE agg (COGNOME, NOME, NOMINATIVO, INDIRIZZO, CAP, CITTA, PR, PRECEDENTE, TEL, QRA, BBS, EMAIL);
CREATE TEMP TABLE mdm (A01, A02, A03, A04, A06, A07, A08, A09, A10, A11, A12, A13);
.mode csv
.import $cartella/righe.csv agg
.import $cartella/modem.csv mdm
DELETE FROM VELMORIN WHERE NOMINATIVO IN (SELECT NOMINATIVO FROM agg);
INSERT INTO VELMORIN (COGNOME, NOME, NOMINATIVO, TEL, INDIRIZZO, CAP, CITTA, PR, PRECEDENTE, QRA, BBS, EMAIL)
  SELECT COGNOME, NOME, NOMINATIVO, TEL, INDIRIZZO, CAP, CITTA, PR, PRECEDENTE, QRA, BBS, EMAIL FROM agg;
DELETE FROM VELMORIN WHERE NOMINATIVO IN (SELECT PRECEDENTE FROM agg WHERE PRECEDENTE <> '' AND PRECEDENTE <> NOMINATIVO);
DELETE FROM MODEM;
INSERT INTO MODEM (A01, A02, A03, A04, A06, A07, A08, A09, A10, A11, A12, A13) SELECT * FROM mdm;
UPDATE VELMORIN SET EMAIL = '';
UPDATE VELMORIN SET EMAIL = (SELECT A12 FROM MODEM WHERE MODEM.A01 = VELMORIN.NOMINATIVO)
  WHERE NOMINATIVO IN (SELECT A01 FROM MODEM);
DELETE FROM Parametri WHERE NomeParam = 'DATAAGG';
INSERT INTO Parametri (NomeParam, ValoreParam) VALUES ('DATAAGG', '$mese');
DELETE FROM VELMORIN WHERE NOMINATIVO = PRECEDENTE;
COMMIT;
SQL
}

contenuto() {
    shell "$1" <<'SQL'
SELECT NOMINATIVO, COGNOME, NOME, INDIRIZZO, CAP, CITTA, PR, PRECEDENTE, TEL, QRA, BBS, EMAIL FROM VELMORIN ORDER BY NOMINATIVO;
SELECT A01, A02, A03, A04, A06, A07, A08, A09, A10, A11, A12, A13 FROM MODEM ORDER BY A01;
SELECT ValoreParam FROM Parametri WHERE NomeParam = 'DATAAGG';
SQL
}

confronta() {
    local caso=$1 originale cartella mese
    case "$caso" in
        30000|1000000)
            originale=$(archivio "$caso")
            cartella=$DATI/aggiornamento_$caso
            mese=0601
            aggiornamento "$originale" "$cartella" "$mese" velmorin_id 0 IQ ;;
        1000000-mensile)
            # the 1,000,000-record archive after its first import, made once with this tool
            originale=$DATI/archivio_1000000_0601.mdb
            if [ ! -f "$originale" ]; then
                confronta_prepara 1000000
                cp "$(archivio 1000000)" "$originale.part"
                "$TOOL" --impostazioni "$LAVORO/velmorin.ini" importa "$originale.part" "$DATI/aggiornamento_1000000/velm0601" >/dev/null
                mv "$originale.part" "$originale"
            fi
            cartella=$DATI/aggiornamento_1000000_0701
            mese=0701
            aggiornamento "$originale" "$cartella" "$mese" NOMINATIVO 400000 IU ;;
    esac
    script_shell "$cartella" "$mese" >"$LAVORO/importa_$caso.sql"
    cp "$originale" "$LAVORO/tool.mdb"
    "$TOOL" --impostazioni "$LAVORO/velmorin.ini" importa "$LAVORO/tool.mdb" "$cartella/velm$mese" | tr '\n' ' '
    echo
    cp "$originale" "$LAVORO/shell.mdb"
    sqlcipher -batch -init "$LAVORO/importa_$caso.sql" "$LAVORO/shell.mdb" .quit | grep -v '^ok$' || true
    contenuto "$LAVORO/tool.mdb" >"$LAVORO/tool.txt"
    contenuto "$LAVORO/shell.mdb" >"$LAVORO/shell.txt"
    cmp "$LAVORO/tool.txt" "$LAVORO/shell.txt" || { diff "$LAVORO/tool.txt" "$LAVORO/shell.txt" | head -20; exit 1; }
    rm -f "$LAVORO/tool.mdb" "$LAVORO/shell.mdb"
    echo "$caso: $(wc -l <"$LAVORO/tool.txt") righe uguali dopo l'importazione; carico: $(uptime | sed 's/.*load average: //')"
    hyperfine -N --runs "$RUNS" --export-json "$DATI/importa_$caso.json" \
        --prepare "sh -c 'cp $originale $LAVORO/lavoro.mdb && sync'" \
        "$TOOL --impostazioni $LAVORO/velmorin.ini importa $LAVORO/lavoro.mdb $cartella/velm$mese" \
        "sqlcipher -batch -init $LAVORO/importa_$caso.sql $LAVORO/lavoro.mdb .quit"
    echo "carico alla fine: $(uptime | sed 's/.*load average: //')"
}

# The first update of the 1,000,000-record archive, made when missing.
confronta_prepara() {
    aggiornamento "$(archivio "$1")" "$DATI/aggiornamento_$1" 0601 velmorin_id 0 IQ
}

case "$QUALI" in
    30000) confronta 30000 ;;
    1000000) confronta 1000000 ;;
    1000000-mensile) confronta 1000000-mensile ;;
    tutti) confronta 30000; confronta 1000000; confronta 1000000-mensile ;;
    *) echo "uso: $0 [30000|1000000|1000000-mensile|tutti]" >&2; exit 2 ;;
esac
