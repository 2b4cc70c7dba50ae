#!/usr/bin/env bash
# Sets up a fresh machine, builds the program (optimised, in build/) and starts it.
# Arguments are passed to the program (for example /mode:1).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTLM_SANITIZE=OFF -DTLM_BUILD_TESTS=OFF
build="${TLM_BUILD_DIR:-$root/build}"
exec "$build/bin/tarrowline-manager" "$@"
