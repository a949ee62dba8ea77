#!/usr/bin/env python3
"""Asks an X11 window to close, as a window manager's close button does (WM_DELETE_WINDOW), so the
program runs its ordinary shutdown. Usage: x11-close.py WINDOW_ID"""
import ctypes
import sys

x = ctypes.cdll.LoadLibrary('libX11.so.6')
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]


class ClientMessage(ctypes.Structure):
    _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong), ('send_event', ctypes.c_int),
                ('display', ctypes.c_void_p), ('window', ctypes.c_ulong), ('message_type', ctypes.c_ulong),
                ('format', ctypes.c_int), ('data', ctypes.c_long * 5), ('pad', ctypes.c_long * 12)]


display = x.XOpenDisplay(None)
if not display:
    sys.exit('x11-close: no display')
window = int(sys.argv[1], 0)
ev = ClientMessage()
ev.type = 33  # ClientMessage
ev.window = window
ev.message_type = x.XInternAtom(display, b'WM_PROTOCOLS', 0)
ev.format = 32
ev.data[0] = x.XInternAtom(display, b'WM_DELETE_WINDOW', 0)
ev.data[1] = 0  # CurrentTime
ok = x.XSendEvent(display, window, 0, 0, ctypes.byref(ev))
x.XFlush(display)
x.XCloseDisplay(display)
sys.exit(0 if ok else 1)
