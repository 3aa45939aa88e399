#!/usr/bin/env bash
# Builds one libFuzzer target of fuzz/ (fuzz/fuzz_NAME.cpp) with clang-14 in build-fuzz and
# runs it for a given time, then prints its executions and coverage.
#
#   scripts/fuzz.sh NAME [SECONDS] [-- libFuzzer options...]   (NAME with or without "fuzz_")
#   scripts/fuzz.sh --list
#
# The corpus grows in build-fuzz/corpus/NAME (VELMORIN_FUZZ_CORPUS=DIR for another folder);
# fuzz/semi/NAME, when present, adds seed inputs (read only), fuzz/NAME.dict a dictionary.
# A finding is written to build-fuzz/findings/NAME/ and the script ends with status 1.
# Run one target at a time: each takes a whole core.
set -euo pipefail
cd "$(dirname "$0")/.."
RADICE=$PWD
BUILD=${VELMORIN_FUZZ_BUILD:-$RADICE/build-fuzz}

if [ "${1:-}" = "--list" ]; then
  for f in fuzz/fuzz_*.cpp; do basename "$f" .cpp; done
  exit 0
fi
if [ $# -lt 1 ] || [ "${1:-}" = "-h" ] || [ "${1:-}" = "--help" ]; then
  sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
NOME=${1#fuzz_}
TARGET=fuzz_$NOME
shift
SECONDI=300
if [ $# -gt 0 ] && [ "$1" != "--" ]; then
  SECONDI=$1
  shift
fi
[ "${1:-}" = "--" ] && shift
if [ ! -f "fuzz/$TARGET.cpp" ]; then
  echo "No target fuzz/$TARGET.cpp. Targets:" >&2
  "$0" --list >&2
  exit 2
fi

# What the build needs, then the fuzzing compiler (clang-14 and its runtime, libFuzzer included).
source scripts/dipendenze.sh
installa_dipendenze
mancanti=()
for p in clang-14 libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || mancanti+=("$p")
done
if [ ${#mancanti[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo flock /tmp/apt.lock apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo flock /tmp/apt.lock apt-get install -y -qq "${mancanti[@]}"
fi

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  CC=clang-14 CXX=clang++-14 cmake -S . -B "$BUILD" -DVELMORIN_FUZZ=ON -DVELMORIN_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$BUILD" --target "$TARGET" -j"${VELMORIN_FUZZ_JOBS:-2}"

CORPUS=${VELMORIN_FUZZ_CORPUS:-$BUILD/corpus/$NOME}
RISULTATI=$BUILD/findings/$NOME
mkdir -p "$CORPUS" "$RISULTATI"
semi=()
[ -d "fuzz/semi/$NOME" ] && semi+=("$RADICE/fuzz/semi/$NOME")
opzioni=(-max_total_time="$SECONDI" -print_final_stats=1 -timeout=25 -rss_limit_mb=2048
         -artifact_prefix="$RISULTATI/")
[ -f "fuzz/$NOME.dict" ] && opzioni+=(-dict="$RADICE/fuzz/$NOME.dict")

LOG=$BUILD/findings/$NOME.log
echo "Fuzzing $TARGET for $SECONDI s: corpus $CORPUS, log $LOG"
set +e
# UB is a finding too; the Qt platform plugin is never needed
UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1} QT_QPA_PLATFORM=offscreen \
  "$BUILD/bin/$TARGET" "${opzioni[@]}" "$@" "$CORPUS" "${semi[@]}" 2>&1 | tee "$LOG" | grep -E '^(#[0-9]+[[:space:]]+(INITED|DONE|pulse)|==|SUMMARY|INFO: seed)'
esito=${PIPESTATUS[0]}
set -e

ultima=$(grep -E '^#[0-9]+[[:space:]]' "$LOG" | tail -1 || true)
esecuzioni=$(sed -n 's/^stat::number_of_executed_units: *//p' "$LOG" | tail -1)
copertura=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$ultima")
ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$ultima")
corpus=$(sed -n 's/.* corp: \([0-9]*\/[0-9]*[a-zA-Z]*\).*/\1/p' <<<"$ultima")
velocita=$(sed -n 's/.* exec\/s: \([0-9]*\).*/\1/p' <<<"$ultima")
echo "$TARGET: ${esecuzioni:-?} executions in $SECONDI s (${velocita:-?}/s), coverage ${copertura:-?} edges, ${ft:-?} features, corpus ${corpus:-?}"
if [ "$esito" -ne 0 ]; then
  echo "$TARGET: FINDING (status $esito), see $LOG and $RISULTATI/" >&2
  exit 1
fi
echo "$TARGET: no finding"
