#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# A native target where a terminal will not do (foot waits forever for
# headless KWin's outputs): a GTK 3 window on Wayland with one entry, which
# appends its whole text to the file named on its command line at every
# change, and "<activate>" when Enter is pressed in it.
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gtk  # noqa: E402

log = open(sys.argv[1], "a", buffering=1)
window = Gtk.Window(title="quorvane-target")
entry = Gtk.Entry()
window.add(entry)
entry.connect("changed", lambda field: log.write(field.get_text() + "\n"))
entry.connect("activate", lambda field: log.write("<activate>\n"))
# Written once the window is on screen: a test may type from here on.
window.connect("map-event", lambda *_: open(sys.argv[1] + ".ready", "w").close())
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
