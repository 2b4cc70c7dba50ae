#!/usr/bin/env bash
# Sets up a fresh machine, builds and starts the program.
# Arguments are passed to the program (for example /mode:1).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
build="${TLM_BUILD_DIR:-$root/build}"
exec "$build/bin/tarrowline-manager" "$@"
