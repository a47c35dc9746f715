#!/usr/bin/env bash
# Fuzzes the reader and the settings file parser, both at once, for the given number of
# seconds each, in a clang build with the sanitizers (build-fuzz/, or CORVAN_FUZZ_BUILD_DIR).
# Every input that finds a fault is copied into the target's corpus (tests/fuzz/corpus,
# tests/fuzz/corpus_settings) as found-<hash>, so the corpus tests of every later build run it;
# the exit status is 1 when one was found.
#   bash tools/fuzz.sh 600              both targets, ten minutes each
#   bash tools/fuzz.sh 60 settings      one target (reader or settings)
# CORVAN_FUZZ_JOBS sets the workers per target (default 2), CORVAN_BUILD_JOBS the build's jobs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
seconds=${1:?usage: bash tools/fuzz.sh SECONDS [reader] [settings]}
shift
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=(reader settings); fi
bash tools/setup.sh --fuzz

build=${CORVAN_FUZZ_BUILD_DIR:-build-fuzz}
forks=${CORVAN_FUZZ_JOBS:-2}
programs=()
for t in "${targets[@]}"; do
  case "$t" in
    reader|settings) programs+=("fuzz_$t") ;;
    *) echo "fuzz: no target $t (reader, settings)" >&2; exit 2 ;;
  esac
done
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCORVAN_FUZZ=ON -DCORVAN_DEV=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCORVAN_BENCH=OFF >/dev/null
cmake --build "$build" -j "${CORVAN_BUILD_JOBS:-$(nproc)}" --target "${programs[@]}"

corpus_of() { if [ "$1" = reader ]; then echo tests/fuzz/corpus; else echo "tests/fuzz/corpus_$1"; fi; }
export QT_QPA_PLATFORM=offscreen
pids=()
for t in "${targets[@]}"; do
  work="$build/fuzz_run/$t"
  found="$build/fuzz_found/$t"
  rm -rf "$found"  # what earlier runs found is in the corpus already
  mkdir -p "$work" "$found"
  echo "fuzz: $t for $seconds s ($forks workers), log in $build/fuzz_$t.log"
  "$build/tests/bin/fuzz_$t" -fork="$forks" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time="$seconds" -artifact_prefix="$found/" "$work" "$(corpus_of "$t")" >"$build/fuzz_$t.log" 2>&1 &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p" || true; done

status=0
for t in "${targets[@]}"; do
  corpus=$(corpus_of "$t")
  for f in "$build/fuzz_found/$t"/*; do
    [ -f "$f" ] || continue
    name="found-$(sha1sum "$f" | cut -c1-12)"
    if [ ! -e "$corpus/$name" ]; then
      cp "$f" "$corpus/$name"
      echo "fuzz: $t: $(basename "$f") kept as $corpus/$name"
    fi
    status=1
  done
  grep -h -E '^#[0-9]+.*(DONE|INITED)|cov:' "$build/fuzz_$t.log" | tail -1 | sed "s/^/fuzz: $t: /" || true
done
exit $status
