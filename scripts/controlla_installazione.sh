#!/usr/bin/env bash
# What `cmake --install` puts where (run by ctest as "installazione"): every file in its place,
# the desktop entry and the AppStream file valid, the man pages listing the commands, and the
# installed program finding its installed data from its own folder.  Argument: the build folder.
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
DESTDIR="$tmp" cmake --install "$build" --prefix /usr >/dev/null
usr="$tmp/usr"
errori=0
sbagliato() { echo "installazione: $*" >&2; errori=1; }

for f in bin/velmorin bin/velmorin-tool bin/velmorin-tool-grafica share/velmorin/velmreport.rpt \
         share/applications/it.orsalind.velmorin.desktop share/metainfo/it.orsalind.velmorin.metainfo.xml \
         share/icons/hicolor/scalable/apps/velmorin.svg \
         share/man/man1/velmorin.1.gz share/man/man1/velmorin-tool.1.gz share/doc/velmorin/README.md; do
  [ -f "$usr/$f" ] || sbagliato "manca $f"
done
for lato in 48 128 256; do
  icona="$usr/share/icons/hicolor/${lato}x${lato}/apps/velmorin.png"
  [ "$(identify -format '%wx%h' "$icona" 2>/dev/null)" = "${lato}x${lato}" ] || sbagliato "$icona non è di ${lato}x${lato}"
done
[ -x "$usr/bin/velmorin" ] && [ -x "$usr/bin/velmorin-tool" ] && [ -x "$usr/bin/velmorin-tool-grafica" ] || sbagliato "programmi non eseguibili"

desktop-file-validate "$usr/share/applications/it.orsalind.velmorin.desktop" || sbagliato "desktop-file-validate"
appstreamcli validate --no-net "$usr/share/metainfo/it.orsalind.velmorin.metainfo.xml" >/dev/null \
  || sbagliato "appstreamcli validate"

# the look-up service's units: the user unit among the user's, the port-80 pair among the system's
# (a user manager can neither open port 80 nor start a service as another user); each one valid
# for systemd, run on the installed tool
for f in lib/systemd/user/velmorin-servizio.service lib/systemd/system/velmorin-servizio-porta80@.socket \
         lib/systemd/system/velmorin-servizio-porta80@.service; do
  [ -f "$usr/$f" ] || sbagliato "manca $f"
done
for f in "$usr"/lib/systemd/user/*; do
  grep -qE '^(User=|ListenStream=.*:([1-9]|[1-9][0-9]|[1-9][0-9][0-9]|10[01][0-9]|102[0-3])$)' "$f" \
    && sbagliato "$f non è un'unità utente"
done
if command -v systemd-analyze >/dev/null; then
  shopt -s nullglob
  mkdir "$tmp/unita"
  for f in "$usr"/lib/systemd/user/* "$usr"/lib/systemd/system/*; do
    sed "s#/usr/bin/velmorin-tool#$usr/bin/velmorin-tool#" "$f" > "$tmp/unita/$(basename "$f" | sed 's/@\./@prova./')"
  done
  verifica=$(cd "$tmp/unita" && systemd-analyze verify --man=no ./* 2>&1) && [ -z "$verifica" ] \
    || sbagliato "systemd-analyze verify: $verifica"
fi

# the tool's page lists every command its --help lists
while read -r comando _; do
  zcat "$usr/share/man/man1/velmorin-tool.1.gz" | sed 's/\\-/-/g' | grep -q "^$comando " \
    || sbagliato "velmorin-tool.1 non descrive $comando"
done < <("$usr/bin/velmorin-tool" --help | sed -n 's/^  \([a-z]\)/\1/p')
zcat "$usr/share/man/man1/velmorin.1.gz" | grep -q '^\.SH FILE' || sbagliato "velmorin.1 senza FILE"

# installed, the program reads the layout installed beside it (share/velmorin seen from bin/)
aiuto=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_DATA_HOME="$tmp/dati" XDG_CONFIG_HOME="$tmp/config" \
        "$usr/bin/velmorin" --help)
grep -qxF "  Ora: $usr/share/velmorin/velmreport.rpt" <<<"$aiuto" || sbagliato "il programma installato non trova il suo layout: $aiuto"
grep -qF "$tmp/dati/velmorin/velmorin_cfr.mdb" <<<"$aiuto" || sbagliato "l'archivio non è nella cartella dei dati: $aiuto"
exit $errori
