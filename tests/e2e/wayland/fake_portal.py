#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# A stand-in for the remote desktop portal on a private session bus, as a
# test's GNOME session lacks the consent dialog: it answers as the portal
# does (a Response signal per request) and passes key events on to mutter's
# own remote desktop session, so what the keyboard sends reaches foot.
#   fake_portal.py LOG grant|refuse|close-after=N
# LOG gets one line per request with the options received.
import sys

from gi.repository import Gio, GLib

LOG, MODE = sys.argv[1], sys.argv[2]
PATH = "/org/freedesktop/portal/desktop"
XML = """
<node>
 <interface name="org.freedesktop.portal.RemoteDesktop">
  <method name="CreateSession"><arg type="a{sv}" direction="in"/><arg type="o" direction="out"/></method>
  <method name="SelectDevices"><arg type="o" direction="in"/><arg type="a{sv}" direction="in"/>
   <arg type="o" direction="out"/></method>
  <method name="Start"><arg type="o" direction="in"/><arg type="s" direction="in"/><arg type="a{sv}" direction="in"/>
   <arg type="o" direction="out"/></method>
  <method name="NotifyKeyboardKeycode"><arg type="o" direction="in"/><arg type="a{sv}" direction="in"/>
   <arg type="i" direction="in"/><arg type="u" direction="in"/></method>
  <method name="NotifyKeyboardKeysym"><arg type="o" direction="in"/><arg type="a{sv}" direction="in"/>
   <arg type="i" direction="in"/><arg type="u" direction="in"/></method>
  <property name="AvailableDeviceTypes" type="u" access="read"/>
  <property name="version" type="u" access="read"/>
 </interface>
</node>"""

bus = Gio.bus_get_sync(Gio.BusType.SESSION)
mutter = None
keys = 0


def log(line):
    with open(LOG, "a") as out:
        out.write(line + "\n")


def request_path(sender, options):
    return "/org/freedesktop/portal/desktop/request/%s/%s" % (
        sender[1:].replace(".", "_"), options["handle_token"])


def respond(sender, path, code, results):
    # After the method's reply, as the real portal answers once the user has.
    def emit():
        bus.emit_signal(sender, path, "org.freedesktop.portal.Request", "Response",
                        GLib.Variant("(ua{sv})", (code, results)))
        return False
    GLib.timeout_add(50, emit)


def close_session(sender, handle):
    bus.emit_signal(sender, handle, "org.freedesktop.portal.Session", "Closed", GLib.Variant("(a{sv})", ({},)))


def on_call(connection, sender, path, interface, method, params, invocation):
    global mutter, keys
    args = params.unpack()
    if method == "CreateSession":
        options = args[0]
        log("CreateSession")
        handle = "/org/freedesktop/portal/desktop/session/%s/%s" % (
            sender[1:].replace(".", "_"), options["session_handle_token"])
        invocation.return_value(GLib.Variant("(o)", (request_path(sender, options),)))
        respond(sender, request_path(sender, options), 0, {"session_handle": GLib.Variant("s", handle)})
    elif method == "SelectDevices":
        options = args[1]
        log("SelectDevices types=%s persist_mode=%s restore_token=%s" % (
            options.get("types"), options.get("persist_mode"), options.get("restore_token", "")))
        invocation.return_value(GLib.Variant("(o)", (request_path(sender, options),)))
        respond(sender, request_path(sender, options), 0, {})
    elif method == "Start":
        options = args[2]
        log("Start")
        invocation.return_value(GLib.Variant("(o)", (request_path(sender, options),)))
        if MODE == "refuse":
            respond(sender, request_path(sender, options), 1, {})
            return
        created = bus.call_sync("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop",
                                "org.gnome.Mutter.RemoteDesktop", "CreateSession", None, None, 0, -1, None)
        mutter = created.unpack()[0]
        bus.call_sync("org.gnome.Mutter.RemoteDesktop", mutter, "org.gnome.Mutter.RemoteDesktop.Session",
                      "Start", None, None, 0, -1, None)
        respond(sender, request_path(sender, options), 0, {
            "devices": GLib.Variant("u", 1), "restore_token": GLib.Variant("s", "token-%d" % GLib.get_monotonic_time())})
    elif method in ("NotifyKeyboardKeycode", "NotifyKeyboardKeysym"):
        handle, _, code, state = args
        invocation.return_value(None)
        keys += 1
        if MODE.startswith("close-after=") and keys > int(MODE.split("=")[1]):
            close_session(sender, handle)
            return
        bus.call_sync("org.gnome.Mutter.RemoteDesktop", mutter, "org.gnome.Mutter.RemoteDesktop.Session", method,
                      GLib.Variant("(ub)", (code, state == 1)), None, 0, -1, None)


def on_property(connection, sender, path, interface, name):
    return GLib.Variant("u", 7 if name == "AvailableDeviceTypes" else 2)


node = Gio.DBusNodeInfo.new_for_xml(XML)
bus.register_object(PATH, node.interfaces[0], on_call, on_property, None)
Gio.bus_own_name_on_connection(bus, "org.freedesktop.portal.Desktop", Gio.BusNameOwnerFlags.NONE,
                               lambda *a: log("ready"), lambda *a: sys.exit("the portal's name is taken"))
GLib.MainLoop().run()
