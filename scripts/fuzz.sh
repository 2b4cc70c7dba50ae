#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (address and undefined-behaviour
# sanitizers) in a build folder of their own, then runs each of them for its share of a
# bounded time. Fails when a target can't be built or finds a crash.
#
#   scripts/fuzz.sh [SECONDS]
#
# SECONDS: the time of all runs together (default 60, or $FUZZ_SECONDS); each target gets
# an equal share, at least 1 s. $FUZZ_BUILD_DIR names the build folder (default
# build-fuzz in the tree). Seeds in fuzz/corpus/<target>/ are used when present; the
# runs' own corpora and crash files stay in the build folder.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
total=${1:-${FUZZ_SECONDS:-60}}
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
jobs=${FUZZ_JOBS:-$(nproc)}

if ! [[ "$total" =~ ^[0-9]+$ ]] || [ "$total" -lt 1 ]; then
  echo "fuzz.sh: SECONDS must be a whole number of at least 1" >&2
  exit 2
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
  -DTLM_BUILD_FUZZ=ON -DTLM_BUILD_TESTS=OFF -DTLM_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_all -j "$jobs"

mapfile -t targets < <(find "$build/fuzz-bin" -maxdepth 1 -type f -perm -u+x -name '*Fuzz' | sort)
if [ "${#targets[@]}" -eq 0 ]; then
  echo "fuzz.sh: no fuzz targets were built" >&2
  exit 1
fi

share=$(( total / ${#targets[@]} ))
[ "$share" -ge 1 ] || share=1

status=0
for target in "${targets[@]}"; do
  name=$(basename "$target")
  corpus="$build/fuzz-corpus/$name"
  artifacts="$build/fuzz-artifacts/$name/"
  mkdir -p "$corpus" "$artifacts"
  seeds=()
  [ -d "$root/fuzz/corpus/$name" ] && seeds=("$root/fuzz/corpus/$name")
  echo "== $name: ${share}s"
  if ! "$target" -max_total_time="$share" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus" "${seeds[@]}" \
       >"$build/fuzz-$name.log" 2>&1; then
    echo "fuzz.sh: $name failed; the tail of its log ($build/fuzz-$name.log):" >&2
    tail -n 40 "$build/fuzz-$name.log" >&2
    status=1
  else
    grep -E '^stat::number_of_executed_units' "$build/fuzz-$name.log" || true
  fi
done
exit $status
