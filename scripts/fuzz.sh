#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (address and undefined-behaviour
# sanitizers) in a build folder of their own, then runs each of them for its share of a
# bounded time. Prints each target's name with the number of inputs it ran, and fails when
# a target can't be built or finds a crash, a hang or a leak.
#
#   scripts/fuzz.sh [SECONDS]
#
# SECONDS: the time of all runs together (default 60, or $FUZZ_SECONDS); each target gets
# an equal share, at least 1 s. $FUZZ_BUILD_DIR names the build folder (default
# build-fuzz in the tree); a folder already set up with the fuzz targets, such as the test
# build of scripts/test.sh, is used as it is, so the program is not compiled a second time.
# Seeds in fuzz/corpus/<target>/ are used when present; the runs' own corpora and crash
# files stay in the build folder.
#
# Every run has a memory limit of 2048 MB; a target's source may set its own limits (or any
# other libFuzzer option) in a comment line, which come after the defaults and so win:
#   // fuzz-options: -rss_limit_mb=512 -malloc_limit_mb=64
#
# For longer runs by hand:
#   FUZZ_RUNS=N       each target runs N inputs instead of its share of the time
#   FUZZ_TARGETS="A B" only these targets (names as in fuzz/, e.g. LanDataArrivalFuzz)
#   FUZZ_JOBS=N       build jobs (default: all cores)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
total=${1:-${FUZZ_SECONDS:-60}}
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
jobs=${FUZZ_JOBS:-$(nproc)}
runs=${FUZZ_RUNS:-}

if ! [[ "$total" =~ ^[0-9]+$ ]] || [ "$total" -lt 1 ]; then
  echo "fuzz.sh: SECONDS must be a whole number of at least 1" >&2
  exit 2
fi
if [ -n "$runs" ] && ! [[ "$runs" =~ ^[0-9]+$ ]]; then
  echo "fuzz.sh: FUZZ_RUNS must be a whole number" >&2
  exit 2
fi

if ! grep -qs '^TLM_BUILD_FUZZ:BOOL=ON$' "$build/CMakeCache.txt"; then
  cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 \
    -DTLM_BUILD_FUZZ=ON -DTLM_BUILD_TESTS=OFF -DTLM_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target fuzz_all -j "$jobs"

mapfile -t targets < <(find "$build/fuzz-bin" -maxdepth 1 -type f -perm -u+x -name '*Fuzz' | sort)
if [ -n "${FUZZ_TARGETS:-}" ]; then
  chosen=()
  for target in "${targets[@]}"; do
    for name in $FUZZ_TARGETS; do
      [ "$(basename "$target")" = "$name" ] && chosen+=("$target")
    done
  done
  targets=("${chosen[@]}")
fi
if [ "${#targets[@]}" -eq 0 ]; then
  echo "fuzz.sh: no fuzz targets were built" >&2
  exit 1
fi

share=$(( total / ${#targets[@]} ))
[ "$share" -ge 1 ] || share=1

status=0
summary=()
started=$SECONDS
for target in "${targets[@]}"; do
  name=$(basename "$target")
  corpus="$build/fuzz-corpus/$name"
  artifacts="$build/fuzz-artifacts/$name/"
  log="$build/fuzz-$name.log"
  mkdir -p "$corpus" "$artifacts"
  seeds=()
  [ -d "$root/fuzz/corpus/$name" ] && seeds=("$root/fuzz/corpus/$name")
  if [ -n "$runs" ]; then
    limit=(-runs="$runs")
    echo "== $name: $runs runs"
  else
    limit=(-max_total_time="$share")
    echo "== $name: ${share}s"
  fi
  options=()
  if [ -f "$root/fuzz/$name.cpp" ]; then
    read -r -a options < <(sed -n 's|^// fuzz-options:||p' "$root/fuzz/$name.cpp" | tr '\n' ' ') || true
  fi
  result=ok
  if ! "$target" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 "${options[@]}" \
       -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus" "${seeds[@]}" \
       >"$log" 2>&1; then
    echo "fuzz.sh: $name failed; the tail of its log ($log):" >&2
    tail -n 40 "$log" >&2
    status=1
    result=FAILED
  fi
  count=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  echo "$name: ${count:-0} runs"
  summary+=("$(printf '%-28s %10s runs  %s' "$name" "${count:-0}" "$result")")
done
echo "== fuzz targets ($(( SECONDS - started )) s)"
printf '%s\n' "${summary[@]}"
exit $status
