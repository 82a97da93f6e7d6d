#!/usr/bin/env bash
# One case of the kernel lane, as the guest ran it: result.sh RUN_DIR CASE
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
[[ $line == "RESULT PASS "* ]]
