#!/bin/sh
# The kernel lane's guest side, run as root by busybox sh after the switch into the overlay: $1 is
# the results folder, lane.env in it says where the build, the unpacked udev and the package are.
# Starts systemd-udevd with Debian's rules, then runs every case of cases.sh (or those named in
# LANE_CASES), each in a shell of its own with a time limit, and records
# "RESULT PASS|FAIL NAME SECONDS" in results.txt and the case's output in case-NAME.log.
OUT=$1
. "$OUT/lane.env"
# The console is a terminal: without these, udevadm pages and colours its output.
export HOME=/root LANG=C.UTF-8 SYSTEMD_PAGER=cat SYSTEMD_COLORS=0 TMPDIR=/tmp
export PATH="$LANE_TOOLS:$PATH" QV7_KERNEL_OUT="$OUT"
mkdir -p /root /run/udev/rules.d /tmp/lane
uptime() { cut -d' ' -f1 /proc/uptime; }
echo "lane: $(uname -r), $(nproc) cpu, cases start at $(uptime) s"

# Debian's udev rules (the host's own tree may have none) go to /run, which wins over nothing the
# package installs: its rule goes to /usr/lib/udev/rules.d in the overlay.
cp "$LANE_UDEV"/lib/udev/rules.d/*.rules /run/udev/rules.d/
systemd-udevd --daemon --resolve-names=never
i=0
while [ ! -S /run/udev/control ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i + 1)); done
if ! udevadm control --ping; then
    echo "lane: systemd-udevd did not start"
    exit 1
fi
echo "lane: udevd up at $(uptime) s"

cases=$LANE_CASES
[ -n "$cases" ] || cases=$(sed -n 's/^case_\([a-z0-9_]*\)().*/\1/p' "$LANE_GUEST/cases.sh")
: >"$OUT/results.txt"
fails=0
for name in $cases; do
    start=$(uptime)
    echo "lane: case $name"
    mkdir -p "/tmp/lane/$name"
    TMPDIR=/tmp/lane/$name timeout -s KILL 240 sh "$LANE_GUEST/cases.sh" "$name" >"/tmp/lane/case-$name.log" 2>&1
    status=$?
    # Whatever a case left running (its card, most of all) must not reach into the next one.
    for pid in $(cat "/tmp/lane/$name.pids" 2>/dev/null); do kill -KILL "$pid" 2>/dev/null; done
    udevadm settle --timeout=20
    seconds=$(awk -v a="$start" -v b="$(uptime)" 'BEGIN{printf "%.1f", b - a}')
    if [ $status = 0 ]; then word=PASS; else word=FAIL; fails=$((fails + 1)); fi
    [ $status = 137 ] && echo "the case did not end within 240 s and was killed" >>"/tmp/lane/case-$name.log"
    cp "/tmp/lane/case-$name.log" "$OUT/"
    # A failed case's cards (their logs, traffic.log, faults, keys) are kept for a look.
    [ $status = 0 ] || cp -r "/tmp/lane/$name" "$OUT/case-$name.files"
    echo "RESULT $word $name $seconds" | tee -a "$OUT/results.txt"
done
udevadm control --exit 2>/dev/null
echo "lane: done at $(uptime) s, $fails failed"
exit $fails
