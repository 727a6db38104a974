#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The native Wayland target: run in foot, it puts its terminal in raw mode
# and appends every byte it reads to the file named on its command line, so
# a test sees exactly what the keystrokes typed (control bytes included).
import os
import sys
import termios
import tty

log = sys.argv[1]
tty.setraw(sys.stdin.fileno())
# Written once the terminal is raw: a test may type from here on.
with open(log + ".ready", "w") as ready:
    ready.write("ready\n")
with open(log, "ab", buffering=0) as out:
    while True:
        data = os.read(sys.stdin.fileno(), 1024)
        if not data:
            break
        out.write(data)
