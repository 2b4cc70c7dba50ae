#!/usr/bin/env bash
# Sets up a fresh machine, builds the test build and runs every test through CTest.
#
# The test build (build-test/, or $TLM_TEST_BUILD_DIR) is not the program's build: it is a
# Debug build, so Qt's own assertions and the standard library's stay in, with
# AddressSanitizer and UndefinedBehaviorSanitizer. A sanitizer report ends its process,
# so it fails the test even when every assertion passed. Debug information is line tables
# only (-g1): sanitizer reports still name file and line, and the build stays a fraction of
# the size a full -g build takes on disk. It is compiled with clang, with libFuzzer's
# coverage in every object, so the fuzz targets of fuzz/ are built from the same objects
# (scripts/fuzz.sh runs them from this folder).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
build="${TLM_TEST_BUILD_DIR:-$root/build-test}"
TLM_BUILD_DIR="$build" "$root/scripts/build.sh" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTLM_BUILD_TESTS=ON -DCMAKE_BUILD_TYPE=Debug -DTLM_SANITIZE=ON -DTLM_BUILD_FUZZ=ON \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600
