#!/usr/bin/env bash
# Checks the floors of src/: every #include "..." of a source file names a header of its own
# folder or of a lower floor.
#
#   floor 1  platform
#   floor 2  core
#   floor 3  sheet, link          (not each other)
#   floor 4  rules, print, transfer
#   floor 5  mmc/<range>, tools   (a range may include another range's header; the range
#                                   list in src/mmc/ includes every range)
#   floor 6  app                  (everything)
#
# Usage: scripts/check-floors.sh [SRC_DIR]   (src/ of this tree by default)
# Prints each include that breaks the table, as "file:line: ...", and exits 1 when there is
# one; exits 0 and prints a count otherwise.
set -euo pipefail
src="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/src}"
if [ ! -d "$src" ]; then
  echo "check-floors: no folder $src" >&2
  exit 2
fi
cd "$src"

{ grep -rn --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' . || true; } |
  sed 's#^\./##' | LC_ALL=C sort -t: -k1,1 -k2,2n |
  awk -v srcdir="$src" '
    # The unit of a path inside src/: its folder, with the range for mmc/<range>/ and
    # "mmc" for the range list directly in src/mmc/.
    function unit(path,    parts, n) {
      n = split(path, parts, "/")
      if (n < 2) return ""
      if (parts[1] == "mmc") return (n >= 3) ? "mmc/" parts[2] : "mmc"
      return parts[1]
    }
    function floor_of(u) {
      if (u == "platform") return 1
      if (u == "core") return 2
      if (u == "sheet" || u == "link") return 3
      if (u == "rules" || u == "print" || u == "transfer") return 4
      if (u == "mmc" || u ~ /^mmc\// || u == "tools") return 5
      if (u == "app") return 6
      return 0
    }
    {
      # file:line:#include "target"
      file = $0; sub(/:.*/, "", file)
      rest = substr($0, length(file) + 2)
      line = rest; sub(/:.*/, "", line)
      target = rest; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
      ++checked
      from = unit(file); to = unit(target)
      ff = floor_of(from); tf = floor_of(to)
      why = ""
      if (ff == 0) {
        why = "the file lies in no floor"
      } else if (tf == 0) {
        why = "\"" target "\" is no header of a floor folder"
      } else if (from == to || ff == 6) {
        why = ""
      } else if (tf > ff) {
        why = "floor " ff " (" from ") includes floor " tf " (" to ")"
      } else if (tf == ff) {
        # Ranges may use a helper of another range; the range list includes every range.
        if (!(from ~ /^mmc/ && to ~ /^mmc\//))
          why = from " and " to " share floor " ff " and may not include each other"
      }
      if (why == "" && tf != 0 && (getline dummy < (srcdir "/" target)) < 0)
        why = "\"" target "\" does not exist"
      close(srcdir "/" target)
      if (why != "") {
        printf "src/%s:%s: #include \"%s\": %s\n", file, line, target, why
        ++broken
      }
    }
    END {
      if (broken > 0) {
        printf "check-floors: %d of %d includes break the floors\n", broken, checked > "/dev/stderr"
        exit 1
      }
      printf "check-floors: %d includes, all on their floors\n", checked
    }'
