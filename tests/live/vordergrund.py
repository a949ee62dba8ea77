"""A second start of the trainer brings the running one to the front: it is raised above every
other window and gets the keyboard. Without a window manager, both are the program's own doing."""
import ctypes
import os
import re
import subprocess

import pyatspi

from a11y import SUFFIX, check, focus_x_window, has, main_frame, wait_for, xdo

_x11 = ctypes.CDLL("libX11.so.6")
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XDefaultRootWindow.restype = ctypes.c_ulong
_x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                            ctypes.POINTER(ctypes.c_uint)]
_x11.XFree.argtypes = [ctypes.c_void_p]
_x11.XCloseDisplay.argtypes = [ctypes.c_void_p]


def stacking():
    """The top-level X windows from the bottom to the top."""
    d = _x11.XOpenDisplay(None)
    root, parent = ctypes.c_ulong(), ctypes.c_ulong()
    children, n = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    _x11.XQueryTree(d, _x11.XDefaultRootWindow(d), ctypes.byref(root), ctypes.byref(parent),
                    ctypes.byref(children), ctypes.byref(n))
    order = [children[i] for i in range(n.value)]
    if children:
        _x11.XFree(children)
    _x11.XCloseDisplay(d)
    return order


def window_of(title_regex):
    ids = xdo("search", "--onlyvisible", "--name", title_regex).split()
    return int(ids[-1]) if ids else None


def second_start(program):
    converter = os.path.join(os.path.dirname(program), "Tastwandler")
    other = subprocess.Popen([converter], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             cwd=os.environ["HOME"])
    try:
        focus_x_window("Zeilenkonverter")
        trainer = wait_for("the trainer's X window", lambda: window_of(re.escape(SUFFIX) + "$"))
        covering = wait_for("the converter's X window", lambda: window_of("Zeilenkonverter"))
        wait_for("the trainer behind the converter",
                 lambda: stacking().index(trainer) < stacking().index(covering), 5.0)
        wait_for("the trainer inactive", lambda: not has(main_frame(), pyatspi.STATE_ACTIVE), 5.0)

        r = subprocess.run([program], capture_output=True, timeout=30, cwd=os.environ["HOME"])
        check(r.returncode == 0, f"the second start ended with {r.returncode}")
        wait_for("the trainer above the converter",
                 lambda: stacking().index(trainer) > stacking().index(covering), 10.0)
        wait_for("the trainer active", lambda: has(main_frame(), pyatspi.STATE_ACTIVE), 10.0)
        focused = int(xdo("getwindowfocus").split()[0])
        check(focused == trainer, f"keyboard on X window {focused:#x}, not on the trainer's {trainer:#x}")
    finally:
        other.terminate()
        other.wait(5)
