#!/usr/bin/env bash
# Includes point down: platform uses nothing of ours, the archive uses platform only, logic
# (outside gui/) never includes a window, and nothing includes app/ or tool/ but themselves.
set -euo pipefail
cd "$(dirname "$0")/../src"
errori=0
segnala() { echo "inclusione verso l'alto: $1" >&2; errori=1; }
while IFS= read -r riga; do
  file=${riga%%:*}
  incluso=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"${riga#*:}")
  strato=${file%%/*}
  case "$strato" in
    platform) [[ $incluso == platform/* ]] || segnala "$file -> $incluso" ;;
    archive) [[ $incluso == platform/* || $incluso == archive/* ]] || segnala "$file -> $incluso" ;;
  esac
  if [[ $file != */gui/* && $file != app/* && $incluso == */gui/* ]]; then segnala "$file -> $incluso"; fi
  if [[ $strato != app && $strato != tool && ( $incluso == app/* || $incluso == tool/* ) ]]; then segnala "$file -> $incluso"; fi
done < <(grep -rHE '^\s*#\s*include\s+"' --include='*.h' --include='*.cpp' .  | sed 's#^\./##')
exit $errori
