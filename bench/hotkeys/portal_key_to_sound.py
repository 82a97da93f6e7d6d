#!/usr/bin/python3
"""Key press to sound through a real GlobalShortcuts portal: the program on Wayland, its hotkey
Ctrl+Shift+F9 bound by the desktop's portal, the key pressed with XTest on the X display where
the desktop grabs it, the sound heard on the card sink's monitor.

Run it in the private desktop of scripts/testenv with KDE's portal:
    scripts/testenv start /tmp/qv7-bench --wayland --kde-portal && source /tmp/qv7-bench/env
    bench/hotkeys/portal_key_to_sound.py build/bin/qv7 [PRESSES]
    scripts/testenv stop /tmp/qv7-bench

The time runs from the flush of the XTest key-down to the arrival of the first loud block from
parec (10 ms latency asked for), so it holds the desktop's grab, the portal's signal, the
program's start of the effect and the sound server's way to the monitor.
"""
import ctypes
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time

EFFECT = 3608
CODE = (6 << 16) | 0x78  # Ctrl+Shift+F9


def settings_file(folder):
    """The settings file with one hotkey, in the program's UTF-16 INI layout."""
    raw = EFFECT.to_bytes(4, "little") + CODE.to_bytes(4, "little")
    entry = raw.hex().upper() + "%02X" % (sum(raw) & 0xFF)
    text = ("[DIY]\r\ncount=0\r\n[HotKey]\r\ncount=1\r\n0=%s\r\n[Config]\r\nVolume=76\r\n"
            "TopMost=0\r\nEnableHotKey=1\r\n" % entry)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "qv2enconfig.ini"), "wb") as f:
        f.write(b"\xff\xfe" + text.encode("utf-16-le"))


def board(method, *args):
    return subprocess.run(["gdbus", "call", "--session", "--dest", "com.brivelo.qv7",
                           "--object-path", "/com/brivelo/qv7", "--method",
                           "com.brivelo.qv7.Board." + method, *args],
                          capture_output=True, text=True).stdout


class XTest:
    def __init__(self):
        self.x = ctypes.CDLL("libX11.so.6")
        self.xt = ctypes.CDLL("libXtst.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XStringToKeysym.restype = ctypes.c_ulong
        self.x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.xt.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                              ctypes.c_ulong]
        self.dpy = self.x.XOpenDisplay(None)
        self.codes = [self.x.XKeysymToKeycode(self.dpy, self.x.XStringToKeysym(k))
                      for k in (b"Control_L", b"Shift_L", b"F9")]

    def press(self):
        for c in self.codes:
            self.xt.XTestFakeKeyEvent(self.dpy, c, 1, 0)
        self.x.XFlush(self.dpy)
        t = time.monotonic()
        for c in reversed(self.codes):
            self.xt.XTestFakeKeyEvent(self.dpy, c, 0, 0)
        self.x.XSync(self.dpy, 0)
        return t


class Monitor:
    """The card sink's monitor, read as it comes; the arrival time of the first loud block."""

    def __init__(self):
        self.proc = subprocess.Popen(["parec", "-d", "brivelo_qv7.monitor", "--format=s16le",
                                      "--rate=48000", "--channels=1", "--raw",
                                      "--latency-msec=10"], stdout=subprocess.PIPE)
        self.loud_at = None
        self.armed = False
        self.flowing = threading.Event()
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        while True:
            block = self.proc.stdout.read(480)
            if not block:
                return
            self.flowing.set()
            if self.armed and self.loud_at is None:
                samples = memoryview(block).cast("h")
                if max(abs(s) for s in samples) > 1000:
                    self.loud_at = time.monotonic()


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else "build/bin/qv7"
    presses = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    home = tempfile.mkdtemp(prefix="qv7-bench-")
    settings_file(os.path.join(home, "BriveloQv7"))
    env = dict(os.environ, XDG_DATA_HOME=home, QT_QPA_PLATFORM="wayland")
    log = open(os.path.join(home, "qv7.stderr"), "w")
    qv7 = subprocess.Popen([program], env=env, stderr=log)
    try:
        deadline = time.monotonic() + 20
        while "Ctrl+Shift+F9" not in board("List"):
            if time.monotonic() > deadline:
                sys.exit("the hotkey was not bound by the desktop")
            time.sleep(0.05)
        monitor = Monitor()
        monitor.flowing.wait(10)
        time.sleep(2.5)  # an idle null sink starts with a long latency
        xtest = XTest()
        times = []
        for _ in range(presses):
            board("Stop")
            time.sleep(0.5)  # the last effect's tail leaves the monitor
            monitor.loud_at = None
            monitor.armed = True
            pressed = xtest.press()
            deadline = time.monotonic() + 3
            while monitor.loud_at is None and time.monotonic() < deadline:
                time.sleep(0.001)
            monitor.armed = False
            if monitor.loud_at is None:
                sys.exit("press %d brought no sound within 3 s (playing: %s)"
                         % (len(times) + 1, board("Playing").strip()))
            times.append((monitor.loud_at - pressed) * 1000)
        print("key press to sound on the card sink's monitor, %d presses: median %.1f ms, "
              "min %.1f ms, max %.1f ms" % (len(times), statistics.median(times), min(times),
                                            max(times)))
        monitor.proc.terminate()
    finally:
        qv7.terminate()
        qv7.wait(10)


if __name__ == "__main__":
    main()
