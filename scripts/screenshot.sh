#!/usr/bin/env bash
# Starts the program in a virtual X display, waits, and saves a screenshot.
# Usage: scripts/screenshot.sh OUT.png [seconds] [program arguments...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:?output png}"; shift
wait="${1:-4}"; [ $# -gt 0 ] && shift
build="${TLM_BUILD_DIR:-$root/build}"
command -v import >/dev/null || { echo "needs imagemagick (apt-get install imagemagick)"; exit 1; }
xvfb-run -a -s "-screen 0 1280x800x24" bash -c "
  '$build/bin/tarrowline-manager' $* &
  pid=\$!
  sleep '$wait'
  import -window root '$out'
  kill \$pid 2>/dev/null || true
"
echo "$out"
