#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The application a user types into, for bench/shown_for_field.sh: a GTK 3
# window with a button and an entry. On standard output, one line per event,
# each with its CLOCK_MONOTONIC time in microseconds (the clock field_probe
# reads): "place NAME X Y" (the widget's centre on the screen, once the window
# is up), "focus NAME US" when a widget takes the focus and "text entry TEXT US"
# when the entry's text changes. The entry is emptied when it loses the focus,
# so each time it takes the focus a click types into an empty field.
import time

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk  # noqa: E402


def now_us():
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC) // 1000


def say(line):
    print(line, flush=True)


window = Gtk.Window(title="Field bench")
box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL, spacing=8)
button = Gtk.Button(label="Button")
entry = Gtk.Entry()
widgets = [("button", button), ("entry", entry)]
for name, widget in widgets:
    widget.connect("focus-in-event", lambda _w, _e, name=name: say(f"focus {name} {now_us()}") or False)
    box.pack_start(widget, False, False, 0)
entry.connect("changed", lambda e: say(f"text entry {e.get_text() or '-'} {now_us()}"))
entry.connect("focus-out-event", lambda e, _event: e.set_text("") or False)


def tell_places():
    for name, widget in widgets:
        allocation = widget.get_allocation()
        _, x, y = widget.get_window().get_origin()
        say(f"place {name} {x + allocation.x + allocation.width // 2} {y + allocation.y + allocation.height // 2}")
    return GLib.SOURCE_REMOVE


# Top left, out of the way of both keyboards' windows, so neither has to move off the entry.
window.move(20, 20)
window.set_default_size(260, 90)
window.add(box)
window.connect("destroy", Gtk.main_quit)
# Told once the window manager has placed the window and GTK has laid it out.
window.connect("map-event", lambda *_: GLib.timeout_add(300, tell_places) and False)
window.show_all()
button.grab_focus()
Gtk.main()
