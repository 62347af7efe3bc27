"""Drives programs under a virtual X server for the window benchmarks: input through
the XTEST extension (as from a real keyboard and mouse), the screen read from the X
server's memory-mapped framebuffer, and a process's CPU time and memory from /proc."""
import ctypes as c
import mmap
import os
import sys
import time

_x11, _xtst = c.CDLL("libX11.so.6"), c.CDLL("libXtst.so.6")
_x11.XOpenDisplay.restype = c.c_void_p
_x11.XOpenDisplay.argtypes = [c.c_char_p]
_x11.XSync.argtypes = [c.c_void_p, c.c_int]
_x11.XStringToKeysym.argtypes = [c.c_char_p]
_x11.XStringToKeysym.restype = c.c_ulong
_x11.XKeysymToKeycode.argtypes = [c.c_void_p, c.c_ulong]
_x11.XKeysymToKeycode.restype = c.c_ubyte
_xtst.XTestFakeKeyEvent.argtypes = [c.c_void_p, c.c_uint, c.c_int, c.c_ulong]
_xtst.XTestFakeButtonEvent.argtypes = [c.c_void_p, c.c_uint, c.c_int, c.c_ulong]
_xtst.XTestFakeMotionEvent.argtypes = [c.c_void_p, c.c_int, c.c_int, c.c_int, c.c_ulong]
_dpy = _x11.XOpenDisplay(None)
if not _dpy:
    sys.exit(f"{os.path.basename(sys.argv[0] or 'xdrive')}: cannot open the display")
_screen = None


def sync():
    _x11.XSync(_dpy, 0)


def key(name):
    """Presses and releases the key with this X keysym name ("Right", "y")."""
    code = _x11.XKeysymToKeycode(_dpy, _x11.XStringToKeysym(name.encode()))
    _xtst.XTestFakeKeyEvent(_dpy, code, 1, 0)
    _xtst.XTestFakeKeyEvent(_dpy, code, 0, 0)
    sync()


def move(x, y):
    _xtst.XTestFakeMotionEvent(_dpy, 0, x, y, 0)
    sync()


def button(down):
    _xtst.XTestFakeButtonEvent(_dpy, 1, 1 if down else 0, 0)
    sync()


def open_screen(fbdir):
    """The X server's screen, as it draws it: Xvfb started with -fbdir FBDIR."""
    global _screen
    with open(os.path.join(fbdir, "Xvfb_screen0"), "rb") as f:
        _screen = mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ)


def picture():
    return _screen[:]


def cpu_ns(pid):
    """CPU time the process has used, all its threads."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as s:
                total += int(s.read().split()[0])
        except OSError:
            pass
    return total


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as s:
        for line in s:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def paced(count, period, action):
    """action(0) .. action(count - 1), one every `period` seconds."""
    start = time.monotonic()
    for i in range(count):
        action(i)
        delay = start + (i + 1) * period - time.monotonic()
        if delay > 0:
            time.sleep(delay)
