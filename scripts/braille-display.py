#!/usr/bin/env python3
"""A stand-in braille display for brltty's virtual driver: connects to its socket, announces
40 cells and appends every shown text line (brltty's "Visual" lines) to a log file."""
import socket
import sys
import time

path, log = sys.argv[1], sys.argv[2]
for _ in range(200):
    try:
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        s.connect(path)
        break
    except OSError:
        time.sleep(0.05)
else:
    sys.exit(1)
s.sendall(b"cells 40\n")
buf = b""
with open(log, "ab", buffering=0) as out:
    while True:
        data = s.recv(4096)
        if not data:
            break
        buf += data
        while b"\n" in buf:
            line, buf = buf.split(b"\n", 1)
            if line.startswith(b"Visual "):
                out.write(line + b"\n")
