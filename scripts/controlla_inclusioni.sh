#!/usr/bin/env bash
# Includes point down the floors of src/: a folder includes only its own files and folders on a
# lower floor, so no two folders include each other; logic (outside gui/) never includes a
# window. Every folder of src/ must have a floor here. Usage: controlla_inclusioni.sh [SRC]
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}
cd "$src"

# The floors, bottom to top (the README's layout table says what each one holds).
piani="platform=0 archive=1 startup=2 appearance=3 geo=4 demo=5 search=6 records=7 qsobook=8 service=9
stats=10 update=11 editor=12 mainwindow=13 app=14 tool=14"

{
  for cartella in */; do echo "CARTELLA ${cartella%/}"; done
  grep -rHE '^\s*#\s*include\s+"[^"]+/[^"]+"' --include='*.h' --include='*.cpp' . | sed 's#^\./##'
} | awk -v piani="$piani" '
  BEGIN { n = split(piani, p, /[ \n]+/); for (i = 1; i <= n; i++) { split(p[i], kv, "="); piano[kv[1]] = kv[2] } }
  $1 == "CARTELLA" {
    if (!($2 in piano)) { print "cartella senza piano: src/" $2 " (aggiungerla a scripts/controlla_inclusioni.sh e al README)" > "/dev/stderr"; errori = 1 }
    next
  }
  {
    file = $0; sub(/:.*/, "", file)
    incluso = $0; sub(/^[^"]*"/, "", incluso); sub(/".*/, "", incluso)
    da = file; sub(/\/.*/, "", da)
    a = incluso; sub(/\/.*/, "", a)
    if ((a in piano) && (da in piano) && a != da && piano[a] + 0 >= piano[da] + 0) {
      print "inclusione verso l'\''alto: " file " -> " incluso " (" da " piano " piano[da] ", " a " piano " piano[a] ")" > "/dev/stderr"; errori = 1
    }
    if (file !~ /\/gui\// && file !~ /^app\// && incluso ~ /\/gui\//) {
      print "la logica include una finestra: " file " -> " incluso > "/dev/stderr"; errori = 1
    }
  }
  END { exit errori }'
