#!/bin/sh
# The kernel lane's cases, run in the guest by run.sh: sh cases.sh NAME runs case_NAME. Each case
# ends with status 0 when it passed; what it prints is its log. Every function named case_* is a
# test of its own in ctest (kernel_NAME, see CMakeLists.txt). LANE_* come from lane.env.
. "$QV7_KERNEL_OUT/lane.env"
BIN=$LANE_BIN
NAME=$1
WORK=/tmp/lane/$NAME
mkdir -p "$WORK"
PIDS=/tmp/lane/$NAME.pids

# A failed case shows what its cards logged; run.sh keeps their folders beside the case's log.
fail() {
    echo "FAIL: $*"
    for log in "$WORK"/*/card.log; do
        [ -f "$log" ] && { echo "--- $log"; cat "$log"; }
    done
    exit 1
}
# Polls until the command succeeds, for at most 30 s.
wait_until() {
    i=0
    while ! "$@" >/dev/null 2>&1; do
        i=$((i + 1))
        [ $i -ge 300 ] && return 1
        sleep 0.1
    done
}
card_node() { # the card's hidraw node, by the ids of its HID device
    for u in /sys/class/hidraw/hidraw*/device/uevent; do
        [ -e "$u" ] || continue
        if grep -qx 'HID_ID=0003:0000319D:00000033' "$u"; then
            n=${u#/sys/class/hidraw/}
            echo "/dev/${n%%/*}"
            return 0
        fi
    done
    return 1
}
no_card() { ! card_node; }
# start_card DIR [emulator options]: the card in the background, with its state in DIR.
start_card() {
    dir=$1
    shift
    mkdir -p "$dir"
    rm -f "$dir/ready"
    "$BIN/qv7-kernel-card" --dir "$dir" --ready "$dir/ready" --log "$dir/card.log" "$@" &
    echo $! >>"$PIDS"
    CARD_PID=$!
    wait_until test -s "$dir/ready" || { cat "$dir/card.log"; fail "the card emulator did not start"; }
    wait_until card_node || { cat "$dir/card.log"; fail "no hidraw node of the card appeared"; }
    udevadm settle --timeout=20
    NODE=$(card_node)
    echo "card at $NODE"
}
stop_card() {
    kill -TERM "$CARD_PID" 2>/dev/null
    wait "$CARD_PID" 2>/dev/null
    wait_until no_card
    udevadm settle --timeout=20
}
gtest() { # gtest FILTER: the program's device code in kernel_card_test
    "$BIN/kernel_card_test" --gtest_filter="$1" --gtest_brief=0
}

case_enumeration_uhid() { gtest 'Transports/Kernel.Enumeration*/uhid'; }
case_enumeration_gadget() { gtest 'Transports/Kernel.Enumeration*/gadget'; }
case_present_at_start_uhid() { gtest 'Transports/Kernel.ACardPresentAtStart*/uhid'; }
case_present_at_start_gadget() { gtest 'Transports/Kernel.ACardPresentAtStart*/gadget'; }
case_hotplug_uhid() { gtest 'Transports/Kernel.HotPlug*/uhid'; }
case_hotplug_gadget() { gtest 'Transports/Kernel.HotPlug*/gadget'; }
case_rules_applied_uhid() { gtest 'Transports/Kernel.RulesAppliedAgain*/uhid'; }
case_two_interfaces_uhid() { gtest 'Transports/Kernel.ACardWithTwoHidInterfaces*/uhid'; }
case_two_interfaces_gadget() { gtest 'Transports/Kernel.ACardWithTwoHidInterfaces*/gadget'; }
case_unplug_mid_download_uhid() { gtest 'Transports/Kernel.UnplugDuringADownload*/uhid'; }
case_unplug_mid_download_gadget() { gtest 'Transports/Kernel.UnplugDuringADownload*/gadget'; }

# The program's load dialog over the kernel card: a load, a card pulled out during one, the next.
case_load_dialog() { QT_QPA_PLATFORM=offscreen "$BIN/kernel_load_dialog_test"; }

# qv7ctl devices and qv7ctl load against the kernel card; what the card stored is what
# qv7ctl prepare makes of the same effect.
qv7ctl_load() { # qv7ctl_load TRANSPORT
    start_card "$WORK/card" --transport "$1"
    out=$("$BIN/qv7ctl" devices) || fail "qv7ctl devices failed: $out"
    echo "$out"
    echo "$out" | grep -q "^$NODE  319d:0033  input 40 output 40 bytes, ready" ||
        fail "qv7ctl devices does not show $NODE as a ready card"
    "$BIN/qv7ctl" prepare A zcr_ccyx -o "$WORK/prepared.wav" --volume 50 || fail "qv7ctl prepare failed"
    "$BIN/qv7ctl" load A zcr_ccyx --volume 50 || fail "qv7ctl load failed"
    cmp "$WORK/card/key1.wav" "$WORK/prepared.wav" || fail "the card stored another image than qv7ctl prepare made"
    echo "stored $(wc -c <"$WORK/card/key1.wav") bytes in key A, equal to qv7ctl prepare"
    echo "$(grep -c '^>' "$WORK/card/traffic.log") requests in traffic.log"
    stop_card
    grep 'ending:' "$WORK/card/card.log"
    grep -q 'ending: [0-9]* requests, 0 wrongly framed, 0 with a wrong checksum' "$WORK/card/card.log" ||
        fail "the card got wrongly framed requests or wrong checksums"
}
case_qv7ctl_load_uhid() { qv7ctl_load uhid; }
case_qv7ctl_load_gadget() { qv7ctl_load gadget; }

# A card that answers wrongly: the load ends with its message, nothing is stored, and the next
# load (the card answering well again) succeeds.
# bad_answer FAULTS EXPECTED-LOG-LINE EXPECTED-MESSAGE
bad_answer() {
    mkdir -p "$WORK/card"
    printf '%s\n' "$1" >"$WORK/card/faults"
    start_card "$WORK/card" --transport uhid
    out=$("$BIN/qv7ctl" --verbose load B zcr_ccyx --volume 50 2>&1)
    status=$?
    echo "$out" | tail -n 5
    [ $status = 1 ] || fail "qv7ctl load ended with $status, not 1"
    echo "$out" | tail -n 1 | grep -q -- "$3" ||
        fail "the last line is not \"$3...\""
    echo "$out" | grep -q -- "$2" || fail "no log line \"$2\""
    [ ! -e "$WORK/card/key2.wav" ] || fail "a failed download was stored"
    : >"$WORK/card/faults"
    "$BIN/qv7ctl" load B zcr_ccyx --volume 50 || fail "the next load failed"
    [ -s "$WORK/card/key2.wav" ] || fail "the next load stored nothing"
    stop_card
}
REFUSED="the card refused the download into key B after"
SILENT="the card stopped answering during the download into key B, after"
case_bad_checksum() { bad_answer "bad_checksum_after 3" "CheckReply error: reply crc" "$REFUSED"; }
case_wrong_status() { bad_answer "bad_status_after 3" "CheckReply error: reply flag" "$REFUSED"; }
# The kernel drops an input report shorter than the descriptor's: the program sees no answer.
case_short_reports() { bad_answer "short_answer_after 3" "WaitTimeout. cmd=0x94" "$SILENT"; }
case_no_answer() { bad_answer "no_answer_after 3" "WaitTimeout. cmd=0x94" "$SILENT"; }
case_unsolicited_reports() {
    mkdir -p "$WORK/card"
    echo "unsolicited_after 0" >"$WORK/card/faults"
    start_card "$WORK/card" --transport uhid
    "$BIN/qv7ctl" prepare B zcr_ccyx -o "$WORK/prepared.wav" --volume 50 || fail "qv7ctl prepare failed"
    "$BIN/qv7ctl" load B zcr_ccyx --volume 50 || fail "qv7ctl load failed among unsolicited reports"
    cmp "$WORK/card/key2.wav" "$WORK/prepared.wav" || fail "the stored image differs"
    stop_card
}
case_unplug_mid_load_qv7ctl() {
    mkdir -p "$WORK/card"
    echo "remove_after_blocks 100" >"$WORK/card/faults"
    start_card "$WORK/card" --transport uhid
    out=$("$BIN/qv7ctl" load C zcr_ccyx --volume 50 2>&1)
    status=$?
    echo "$out"
    [ $status = 1 ] || fail "qv7ctl load ended with $status, not 1"
    echo "$out" | tail -n 1 | grep -q "the card was unplugged during the download into key C, after" ||
        fail "the last line is not the message of a card that went away"
    [ ! -e "$WORK/card/key3.wav" ] || fail "a download cut short was stored"
    : >"$WORK/card/faults"
    kill -USR2 "$CARD_PID"
    wait_until card_node || fail "the card did not come back"
    udevadm settle --timeout=20
    "$BIN/qv7ctl" load C zcr_ccyx --volume 50 || fail "the load after the plug-in failed"
    [ -s "$WORK/card/key3.wav" ] || fail "the load after the plug-in stored nothing"
    stop_card
}

# run_entry NAME SHOWN|HIDDEN FILE: the Exec line of the desktop entry FILE (field codes dropped)
# starts the installed program under the private display; it shows its main window (or, hidden,
# only its tray icon) and ends with status 0 on SIGTERM.
main_window() { xdotool search --all --onlyvisible --pid "$1" --name 'BRIVELO QV7' 2>/dev/null | head -n 1 | grep -q .; }
any_window() { xdotool search --all --pid "$1" '' 2>/dev/null | head -n 1 | grep -q .; }
run_entry() {
    entry_name=$1 shown=$2 file=$3
    line=$(sed -n '/^\[Desktop Entry\]/,/^\[/s/^Exec=//p' "$file" | head -n 1 | sed 's/%[fFuUik]//g')
    # shellcheck disable=SC2086 # our entries quote nothing
    set -- $line
    program=$(command -v "$1")
    [ "$program" = /usr/bin/qv7 ] || fail "$entry_name: '$1' is not the installed /usr/bin/qv7"
    shift
    echo "$entry_name: $program $*"
    "$program" "$@" >"$WORK/$entry_name.log" 2>&1 &
    pid=$!
    echo $pid >>"$PIDS"
    if [ "$shown" = shown ]; then
        wait_until main_window $pid || { cat "$WORK/$entry_name.log"; fail "$entry_name: no window 'BRIVELO QV7' appeared"; }
    else
        wait_until any_window $pid || { cat "$WORK/$entry_name.log"; fail "$entry_name: the program made no window at all"; }
        main_window $pid && fail "$entry_name: the main window shows although the program was started hidden"
    fi
    kill -0 $pid 2>/dev/null || { cat "$WORK/$entry_name.log"; fail "$entry_name: the program ended by itself"; }
    kill -TERM $pid
    wait $pid
    entry_status=$?
    [ $entry_status = 0 ] || { cat "$WORK/$entry_name.log"; fail "$entry_name: exit status $entry_status after SIGTERM"; }
}

# The package in the guest's throwaway overlay: installed, its programs run as the desktop and the
# autostart entry start them, its udev rule tags the card's node for the user at the seat; then
# it is purged and leaves neither the rule nor the programs.
case_package() {
    [ -n "$LANE_DEB" ] && [ -f "$LANE_DEB" ] || fail "no package to install (lane.sh --deb FILE, or cpack in the build)"
    # The host's files reach the guest with qemu's rights: dpkg's lock files are root's alone.
    cat /var/lib/dpkg/lock >/dev/null 2>&1 ||
        fail "the host's dpkg database cannot be read in the guest: run the lane as root for this case"
    echo "installing $(basename "$LANE_DEB")"
    # man-db's trigger would index every manual page of the host (a minute without KVM).
    rm -f /var/lib/man-db/auto-update
    /usr/bin/dpkg -i "$LANE_DEB" || fail "dpkg -i failed"
    desktop=/usr/share/applications/com.brivelo.qv7.desktop
    for f in /usr/bin/qv7 /usr/bin/qv7ctl /usr/lib/udev/rules.d/70-brivelo-qv7.rules "$desktop" \
        /usr/share/metainfo/com.brivelo.qv7.metainfo.xml /usr/share/doc/qv7/copyright; do
        [ -e "$f" ] || fail "the package did not install $f"
    done
    ls /usr/share/icons/hicolor/*/apps/com.brivelo.qv7.* >/dev/null 2>&1 || fail "the package did not install the icon"
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
    /usr/bin/qv7ctl --help | grep -q autostart || fail "the installed qv7ctl --help does not list autostart"

    start_card "$WORK/card" --transport uhid
    info=$(udevadm info "$NODE")
    echo "$info"
    echo "$info" | grep -Eq '^[GQ]: uaccess$|^E: (CURRENT_)?TAGS=.*:uaccess:' ||
        fail "the card's node has no uaccess tag"
    /usr/bin/qv7ctl devices || fail "the installed qv7ctl does not list the card"
    stop_card
    # A card with a USB device above it is tagged by the same rule.
    start_card "$WORK/gadget" --transport gadget
    udevadm info "$NODE" | grep -Eq '^[GQ]: uaccess$|^E: (CURRENT_)?TAGS=.*:uaccess:' ||
        fail "the gadget card's node has no uaccess tag"
    stop_card

    bash "$LANE_SOURCE/scripts/testenv" start "$WORK/env" --tray || fail "the private desktop did not start"
    . "$WORK/env/env"
    export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/config XDG_DATA_HOME=$WORK/data
    mkdir -p "$HOME"
    run_entry desktop-entry shown "$desktop"
    /usr/bin/qv7ctl autostart on || fail "qv7ctl autostart on failed"
    autostart=$XDG_CONFIG_HOME/autostart/qv7.desktop
    [ -f "$autostart" ] || fail "qv7ctl autostart on did not write $autostart"
    desktop-file-validate "$autostart" || fail "desktop-file-validate rejects $autostart"
    run_entry autostart hidden "$autostart"
    /usr/bin/qv7ctl autostart off || fail "qv7ctl autostart off failed"
    [ ! -e "$autostart" ] || fail "qv7ctl autostart off left $autostart"
    bash "$LANE_SOURCE/scripts/testenv" stop "$WORK/env"

    /usr/bin/dpkg --purge qv7 || fail "dpkg --purge failed"
    [ ! -e /usr/lib/udev/rules.d/70-brivelo-qv7.rules ] || fail "the purge left the udev rule"
    [ ! -e /usr/bin/qv7 ] || fail "the purge left /usr/bin/qv7"
    start_card "$WORK/card2" --transport uhid
    udevadm info "$NODE" | grep -Eq '^[GQ]: uaccess$|^E: (CURRENT_)?TAGS=.*:uaccess:' && fail "the node is still tagged after the purge"
    stop_card
    echo "installed, ran, tagged the card's node, purged"
}

if [ -n "$NAME" ]; then
    "case_$NAME"
fi
