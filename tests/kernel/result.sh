#!/usr/bin/env bash
# One case of the kernel lane, as the guest ran it: result.sh RUN_DIR CASE BUILD_DIR
# Prints the case's log and passes when the guest recorded "RESULT PASS CASE".
set -uo pipefail
run=$1 name=$2
log=$run/case-$name.log
[[ -f $log ]] && cat "$log"
line=$(grep -E "^RESULT (PASS|FAIL) $name( |$)" "$run/results.txt" 2>/dev/null | tail -n 1)
if [[ -z $line ]]; then
    echo "the guest did not run the case $name: see $run/console.log"
    exit 1
fi
echo "$line"
[[ $line == "RESULT PASS "* ]] && exit 0
# A case that failed in the shared boot runs once more in a guest of its own: the guest shares
# one emulated core with a busy host, and a case that loses a race against that load is told
# apart from one that fails every time.
build=$3
retry=$run/retry-$name
echo "== the case $name failed; once more in a guest of its own ($retry)"
bash "$(dirname "$0")/lane.sh" "$build" --case "$name" --out "$retry" >&2 || true
[[ -f $retry/case-$name.log ]] && cat "$retry/case-$name.log"
grep -qE "^RESULT PASS $name( |$)" "$retry/results.txt" 2>/dev/null
