#!/usr/bin/env bash
# The floor check (scripts/check-floors.sh): the tree as it stands passes, and each include
# of the table below, put into a copy of src/, fails the check with a line that names the
# file, the line and the include; the allowed ones pass.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
check="$root/scripts/check-floors.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

if ! out="$(bash "$check" "$root/src" 2>&1)"; then
  fail "the tree of the repository breaks its floors:"
  echo "$out" >&2
fi

# file in the copy | include added | expected: "broken" or "allowed"
cases=(
  "sheet/frmChild.cpp|app/mdiOmbri.h|broken"
  "sheet/SheetCells.cpp|link/Link.h|broken"
  "link/LinkPort.cpp|sheet/frmChild.h|broken"
  "core/MainState.cpp|sheet/frmChild.h|broken"
  "platform/FlexGrid.cpp|core/mduDefine.h|broken"
  "rules/CellRules.cpp|print/PrintFile.h|broken"
  "print/PrintFile.cpp|mmc/100/Mmc100.h|broken"
  "transfer/Verify.cpp|app/frmPW.h|broken"
  "mmc/720/Mmc720.cpp|app/mdiOmbri.h|broken"
  "sheet/frmChild.cpp|sheet/NoSuchHeader.h|broken"
  "mmc/110/Mmc110.cpp|mmc/100/Mmc100.h|allowed"
  "rules/CellRules.cpp|sheet/frmChild.h|allowed"
  "tools/convert/mduVersionUp.cpp|rules/CellRules.h|allowed"
  "app/main.cpp|mmc/RangeList.h|allowed"
)

for row in "${cases[@]}"; do
  IFS='|' read -r file include expected <<<"$row"
  rm -rf "$work/src"
  cp -r "$root/src" "$work/src"
  if [ ! -f "$work/src/$file" ]; then
    fail "no file src/$file to put the include into"
    continue
  fi
  # The include goes in as the file's last line.
  printf '#include "%s"\n' "$include" >>"$work/src/$file"
  line="$(wc -l <"$work/src/$file")"
  status=0
  out="$(bash "$check" "$work/src" 2>&1)" || status=$?
  expectedLine="src/$file:$line: #include \"$include\""
  if [ "$expected" = broken ]; then
    [ "$status" -eq 1 ] || fail "$file including $include: exit $status, not 1"
    grep -qF "$expectedLine" <<<"$out" || fail "$file including $include is not named: $out"
    [ "$(grep -c '^src/' <<<"$out")" -eq 1 ] || fail "$file including $include: more than the one include named: $out"
  else
    [ "$status" -eq 0 ] || fail "$file including $include is refused: $out"
  fi
done

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "check-floors: ${#cases[@]} cases as expected"
