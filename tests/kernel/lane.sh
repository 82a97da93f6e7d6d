#!/usr/bin/env bash
# The kernel lane: boots Debian's own kernel in qemu with the card emulated on the kernel's HID
# stack (uhid, and a real USB device through dummy_hcd and the f_hid gadget) and runs the guest
# cases against it through the build's own programs.
#
#   tests/kernel/lane.sh BUILD_DIR [--case NAME]... [--accel tcg|kvm] [--deb FILE] [--out DIR]
#                        [--fresh]
#
# The host's / is shared read-only into the guest (9p) under a RAM overlay, so the guest runs the
# build's binaries and the host's libraries, and may install packages into the overlay, which is
# thrown away at power-off. Nothing is installed on the host but qemu (scripts/packages.txt);
# linux-image-amd64, busybox-static and udev are only downloaded and unpacked into
# BUILD_DIR/kernel-lane/cache, which later runs reuse.
# Results: BUILD_DIR/kernel-lane/run/ (or --out DIR, emptied first) holds results.txt ("RESULT PASS|FAIL case seconds"), one
# log per case (case-NAME.log), console.log (the guest's serial console) and qemu.log.
# Exit status 0 when the guest ran every case and all passed.
#   --case NAME  run only this case (repeatable; default every case of guest/cases.sh)
#   --accel kvm  use /dev/kvm instead of TCG (QV7_KERNEL_ACCEL sets the default)
#   --deb FILE   the package the "package" case installs in the guest (default: cpack of BUILD_DIR)
#   --out DIR    the results folder instead of BUILD_DIR/kernel-lane/run
#   --fresh      download and unpack everything again
#   --setup      exit 0 once the guest ran the cases, whatever their results (ctest's fixture:
#                each case is judged by a test of its own, result.sh)
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
usage() { sed -n '2,/^set -e/p' "$0" | sed 's/^# \{0,1\}//;$d' >&2; exit 2; }
[[ $# -ge 1 && $1 != -* ]] || usage
BUILD=$(cd "$1" && pwd)
shift
CASES=() ACCEL=${QV7_KERNEL_ACCEL:-tcg} DEB="" FRESH=0 OUT= SETUP=0
while [[ $# -gt 0 ]]; do
    case $1 in
        --case) CASES+=("$2"); shift ;;
        --accel) ACCEL=$2; shift ;;
        --deb) DEB=$(readlink -f "$2"); shift ;;
        --out) OUT=$2; shift ;;
        --fresh) FRESH=1 ;;
        --setup) SETUP=1 ;;
        *) usage ;;
    esac
    shift
done
LANE=$BUILD/kernel-lane
CACHE=$LANE/cache
OUT=${OUT:-$LANE/run}
T0=$EPOCHREALTIME
say() { printf '== kernel lane [%5.1fs] %s\n' "$(awk -v a="$T0" -v b="$EPOCHREALTIME" 'BEGIN{print b-a}')" "$*" >&2; }
die() { printf '== kernel lane: %s\n' "$*" >&2; exit 1; }

# qemu splits its options at commas, the kernel command line at blanks.
case "$BUILD$HERE$OUT" in *[[:space:],]*) die "no blanks or commas in $BUILD, $HERE or $OUT, please" ;; esac
command -v qemu-system-x86_64 >/dev/null ||
    die "qemu-system-x86_64 is missing: the guest cannot boot (install qemu-system-x86, scripts/packages.txt)"
for program in kernel_card_test qv7-kernel-card qv7ctl; do
    [[ -x $BUILD/bin/$program ]] || die "$BUILD/bin/$program is missing: build the tests first"
done

[[ $FRESH == 1 ]] && rm -rf "$CACHE"
rm -rf "$OUT"
mkdir -p "$CACHE/debs" "$OUT"
OUT=$(cd "$OUT" && pwd)

# ---- the guest's kernel, busybox and udev: downloaded and unpacked, never installed -------------
if [[ ! -f $CACHE/kver ]]; then
    # linux-image-amd64 depends on the current versioned image (linux-image-6.1.0-NN-amd64).
    kpkg() { apt-cache depends linux-image-amd64 2>/dev/null | awk '/Depends: linux-image-[0-9]/{print $2; exit}'; }
    KPKG=$(kpkg)
    if [[ -z $KPKG ]]; then
        say "apt-get update (linux-image-amd64 is unknown)"
        apt-get update -qq >/dev/null 2>&1 || true
        KPKG=$(kpkg)
    fi
    [[ -n $KPKG ]] || die "apt knows no linux-image-amd64: cannot fetch the guest's kernel"
    say "downloading $KPKG busybox-static udev"
    rm -f "$CACHE"/debs/*.deb
    (cd "$CACHE/debs" && apt-get download -q "$KPKG" busybox-static udev) >"$CACHE/download.log" 2>&1 ||
        { cat "$CACHE/download.log" >&2; die "apt-get download failed"; }
    K=${KPKG#linux-image-}
    M=./lib/modules/$K
    rm -rf "$CACHE/kernel" "$CACHE/busybox" "$CACHE/udev"
    mkdir -p "$CACHE/kernel" "$CACHE/busybox" "$CACHE/udev"
    # Only the kernel and the module folders the guest loads from (a few per cent of the package).
    dpkg-deb --fsys-tarfile "$CACHE"/debs/linux-image-*.deb | tar -x -C "$CACHE/kernel" --wildcards \
        "./boot/vmlinuz-$K" "$M/modules.*" "$M/kernel/drivers/hid/*" "$M/kernel/drivers/usb/*" \
        "$M/kernel/drivers/virtio/*" "$M/kernel/net/9p/*" "$M/kernel/fs/9p/*" "$M/kernel/fs/netfs/*" \
        "$M/kernel/fs/fscache/*" "$M/kernel/fs/overlayfs/*" "$M/kernel/fs/configfs/*"
    dpkg-deb -x "$CACHE"/debs/busybox-static_*.deb "$CACHE/busybox"
    dpkg-deb -x "$CACHE"/debs/udev_*.deb "$CACHE/udev"
    # The package's postinst would run depmod; busybox's depmod writes the modules.dep that
    # busybox's modprobe reads (the host need not have kmod).
    "$CACHE/busybox/bin/busybox" depmod -b "$CACHE/kernel" "$K"
    # vmlinuz is XZ-compressed: unpacked once, qemu enters the ELF through its PVH note and the
    # guest skips the decompressor (seconds under TCG).
    off=$(LC_ALL=C grep -obUaP '\xfd7zXZ\x00' "$CACHE/kernel/boot/vmlinuz-$K" | head -n 1 | cut -d: -f1)
    [[ -n $off ]] || die "vmlinuz-$K holds no XZ stream"
    tail -c +$((off + 1)) "$CACHE/kernel/boot/vmlinuz-$K" | xz -dc >"$CACHE/vmlinux" 2>/dev/null || true
    [[ -s $CACHE/vmlinux ]] || die "vmlinux could not be unpacked from vmlinuz-$K"
    echo "$K" >"$CACHE/kver"
    say "cached: $(du -sh "$CACHE" | cut -f1) in $CACHE"
fi
KVER=$(cat "$CACHE/kver")
BB=$CACHE/busybox/bin/busybox
MODDIR=$CACHE/kernel/lib/modules/$KVER
# udevadm takes its role from the name it is started under; the package's systemd-udevd is an
# absolute link to /bin/udevadm, which the host need not have.
mkdir -p "$CACHE/bin"
ln -sfn ../udev/bin/udevadm "$CACHE/bin/udevadm"
ln -sfn ../udev/bin/udevadm "$CACHE/bin/systemd-udevd"

# ---- the initramfs: busybox, /init and the modules it loads -----------------------------------------
IMG=$CACHE/initrd.cpio
WANT="uhid hid-generic usbhid dummy_hcd libcomposite usb_f_hid virtio_pci 9pnet_virtio 9p overlay"
if [[ ! -f $IMG || $HERE/guest/init -nt $IMG ]]; then
    say "building the initramfs"
    R=$CACHE/initrd.d
    rm -rf "$R"
    mkdir -p "$R/bin" "$R/lib/modules/$KVER"
    cp "$BB" "$R/bin/busybox"
    install -m 755 "$HERE/guest/init" "$R/init"
    declare -A seen=()
    add_module() { # path relative to the module folder, with what it depends on
        [[ -n ${seen[$1]:-} ]] && return
        seen[$1]=1
        local dep
        for dep in $(awk -v m="$1:" '$1 == m {for (i = 2; i <= NF; i++) print $i}' "$MODDIR/modules.dep"); do
            add_module "$dep"
        done
    }
    for m in $WANT; do
        rel=$(awk -F: -v m="$m" 'BEGIN{gsub("-", "_", m)} {n = split($1, p, "/"); f = p[n]; sub(/\.ko(\.xz)?$/, "", f); gsub("-", "_", f); if (f == m) {print $1; exit}}' "$MODDIR/modules.dep")
        [[ -n $rel ]] || die "module $m is not in kernel $KVER"
        add_module "$rel"
    done
    for rel in "${!seen[@]}"; do
        mkdir -p "$R/lib/modules/$KVER/$(dirname "$rel")"
        cp "$MODDIR/$rel" "$R/lib/modules/$KVER/$rel"
        grep "^$rel:" "$MODDIR/modules.dep" >>"$R/lib/modules/$KVER/modules.dep"
    done
    cp "$MODDIR/modules.builtin" "$MODDIR/modules.order" "$R/lib/modules/$KVER/" 2>/dev/null || true
    (cd "$R" && find . | LC_ALL=C sort | "$BB" cpio -o -H newc 2>/dev/null) >"$IMG.tmp"
    mv "$IMG.tmp" "$IMG"
fi

# ---- the package the guest installs -----------------------------------------------------------------
if [[ -z $DEB ]] && { [[ ${#CASES[@]} -eq 0 ]] || [[ " ${CASES[*]} " == *" package "* ]]; }; then
    say "packaging the build (cpack)"
    rm -rf "$LANE/deb"
    mkdir -p "$LANE/deb"
    if (cd "$LANE/deb" && cpack -G DEB --config "$BUILD/CPackConfig.cmake") >"$LANE/deb/cpack.log" 2>&1; then
        DEB=$(ls "$LANE"/deb/*.deb 2>/dev/null | head -n 1)
    fi
    [[ -n $DEB ]] || say "cpack made no package (see $LANE/deb/cpack.log): the package case fails"
fi

# ---- what the guest runs -----------------------------------------------------------------------------
{
    printf 'LANE_BIN=%q\n' "$BUILD/bin"
    printf 'LANE_GUEST=%q\n' "$HERE/guest"
    printf 'LANE_SOURCE=%q\n' "$(cd "$HERE/../.." && pwd)"
    printf 'LANE_UDEV=%q\n' "$CACHE/udev"
    printf 'LANE_TOOLS=%q\n' "$CACHE/bin"
    printf 'LANE_DEB=%q\n' "$DEB"
    printf 'LANE_CASES=%q\n' "${CASES[*]}"
} >"$OUT/lane.env"

if [[ $ACCEL == kvm ]]; then
    [[ -w /dev/kvm ]] || die "--accel kvm: /dev/kvm cannot be used"
    # A nested /dev/kvm without the CPU's virtualisation may lack these instructions.
    ACCELOPT=(-enable-kvm -cpu host,-cx16,-xsave,-xsaveopt,-xsavec,-xsaves)
else
    ACCELOPT=(-accel tcg -cpu qemu64)
fi
say "booting $KVER ($ACCEL)"
set +e
# timeout puts qemu in a process group of its own; a guest that hangs is ended after the lane's
# time. The console goes to console.log as it comes.
timeout "${QV7_KERNEL_TIMEOUT:-900}" qemu-system-x86_64 "${ACCELOPT[@]}" -m 1024 -smp 1 \
    -nodefaults -no-user-config -display none -serial "file:$OUT/console.log" -no-reboot \
    -kernel "$CACHE/vmlinux" -initrd "$IMG" \
    -virtfs "local,path=/,mount_tag=hostroot,security_model=none,readonly=on,multidevs=remap" \
    -virtfs "local,path=$OUT,mount_tag=out,security_model=none" \
    -append "console=ttyS0 quiet panic=-1 mitigations=off lane.out=$OUT lane.run=$HERE/guest/run.sh" \
    </dev/null >"$OUT/qemu.log" 2>&1 &
qemu=$!
# A KVM that cannot run the guest's instructions stops the guest and leaves qemu waiting.
while kill -0 "$qemu" 2>/dev/null; do
    if grep -q 'KVM internal error' "$OUT/qemu.log" 2>/dev/null; then
        say "KVM cannot run this kernel here (emulation failure, see $OUT/qemu.log): use TCG"
        kill "$qemu"
        break
    fi
    sleep 1
done
wait "$qemu"
status=$?
set -e
boot=$(sed -n 's/^lane: udevd up at \([0-9.]*\) s.*/\1/p' "$OUT/console.log" | tr -d '\r' | head -n 1)
say "qemu ended with status $status (the guest was up, with udevd, after ${boot:-?} s)"
if ! grep -q '^LANE-EXIT=' "$OUT/console.log" 2>/dev/null; then
    tail -n 30 "$OUT/console.log" >&2 2>/dev/null || true
    tail -n 10 "$OUT/qemu.log" >&2 || true
    die "the guest did not finish (qemu status $status): see $OUT/console.log and $OUT/qemu.log"
fi
pass=$(grep -c '^RESULT PASS' "$OUT/results.txt" 2>/dev/null || true)
fail=$(grep -c '^RESULT FAIL' "$OUT/results.txt" 2>/dev/null || true)
say "$pass passed, $fail failed; results in $OUT"
if [[ $SETUP == 1 ]]; then
    [[ $((pass + fail)) -gt 0 ]]
else
    [[ $fail == 0 && $pass -gt 0 ]]
fi
