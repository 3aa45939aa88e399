#!/usr/bin/env bash
# The include check catches what it is for: on a copy of src/ with an include planted up the
# floors (geo, which records uses, including records), one from logic to a window, and a folder
# without a floor, it must fail and name each of them.
set -uo pipefail
radice="$(cd "$(dirname "$0")/.." && pwd)"
copia=$(mktemp -d)
trap 'rm -rf "$copia"' EXIT
cp -r "$radice/src" "$copia/src"
echo '#include "records/Dettaglio.h"' >>"$copia/src/geo/Geo.cpp"
echo '#include "search/gui/XInput.h"' >>"$copia/src/search/Ricerca.cpp"
mkdir "$copia/src/nuova" && echo '#include "platform/Testo.h"' >"$copia/src/nuova/a.cpp"
uscita=$(bash "$radice/scripts/controlla_inclusioni.sh" "$copia/src" 2>&1) && { echo "il controllo non ha segnalato nulla"; exit 1; }
for atteso in "geo/Geo.cpp -> records/Dettaglio.h" "search/Ricerca.cpp -> search/gui/XInput.h" "src/nuova"; do
  grep -qF "$atteso" <<<"$uscita" || { echo "non segnalato: $atteso"; echo "$uscita"; exit 1; }
done
bash "$radice/scripts/controlla_inclusioni.sh" "$radice/src" || { echo "l'albero non passa il controllo"; exit 1; }
echo "ok"
