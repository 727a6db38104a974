#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# A GTK 3 window with an entry, a button and a password entry, as a user's
# application: it starts with the focus on the button and logs which of them has the focus and the text of the two
# fields to the file named by its argument, one line per change. With
# --second-entry, a second plain entry ("second") follows the password entry.
import signal
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk  # noqa: E402

log = open(sys.argv[1], "a", buffering=1)


def logged(name):
    def on_focus(widget, _event):
        log.write(f"focus {name}\n")
        return False

    return on_focus


def on_changed(name):
    return lambda entry: log.write(f"text {name} {entry.get_text()}\n")


window = Gtk.Window(title="Text fields")
window.move(0, 0)
box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL, spacing=8)
entry = Gtk.Entry()
button = Gtk.Button(label="Button")
password = Gtk.Entry(visibility=False, input_purpose=Gtk.InputPurpose.PASSWORD)
widgets = [("entry", entry), ("button", button), ("password", password)]
if "--second-entry" in sys.argv[2:]:
    second = Gtk.Entry()
    second.connect("changed", on_changed("second"))
    widgets.append(("second", second))
for name, widget in widgets:
    widget.connect("focus-in-event", logged(name))
    box.pack_start(widget, False, False, 0)
entry.connect("changed", on_changed("entry"))


def focus_burst():
    # SIGUSR1: a storm of focus changes, as a misbehaving application sends,
    # ending in the entry.
    for _ in range(2000):
        button.grab_focus()
        entry.grab_focus()
    log.write("burst done\n")
    return GLib.SOURCE_CONTINUE


GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, focus_burst)
password.connect("changed", on_changed("password"))
window.add(box)
window.set_default_size(300, 120)
window.connect("destroy", Gtk.main_quit)
window.show_all()
button.grab_focus()
Gtk.main()
