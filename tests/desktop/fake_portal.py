#!/usr/bin/env python3
"""A settings portal on the session bus, for the tests: answers Read from a
table the test fills, and emits SettingChanged when the test changes it.

Owns org.freedesktop.portal.Desktop at /org/freedesktop/portal/desktop,
interface org.freedesktop.portal.Settings, and lht.test.Settings beside it:
Set(s namespace, s key, v value) stores a setting and emits SettingChanged,
Forget(s namespace, s key) removes it. Prints "ready" once the name is owned.
With --delay SECONDS, Read answers that much later, as a portal the bus
starts on demand answers the first call late.
"""
import sys

from gi.repository import Gio, GLib

PATH = "/org/freedesktop/portal/desktop"
XML = """
<node>
  <interface name="org.freedesktop.portal.Settings">
    <method name="Read">
      <arg type="s" name="namespace" direction="in"/>
      <arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <signal name="SettingChanged">
      <arg type="s" name="namespace"/>
      <arg type="s" name="key"/>
      <arg type="v" name="value"/>
    </signal>
    <property name="version" type="u" access="read"/>
  </interface>
  <interface name="lht.test.Settings">
    <method name="Set">
      <arg type="s" name="namespace" direction="in"/>
      <arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="in"/>
    </method>
    <method name="Forget">
      <arg type="s" name="namespace" direction="in"/>
      <arg type="s" name="key" direction="in"/>
    </method>
  </interface>
</node>
"""

settings = {}
delay_ms = 0


def on_call(conn, sender, path, interface, method, params, invocation):
    group = params.get_child_value(0).get_string()
    key = params.get_child_value(1).get_string()
    if method == "Read":
        if (group, key) not in settings:
            invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound", "no such setting")
            return
        # Wrapped twice, as the portal's Read has always answered.
        answer = GLib.Variant("(v)", (GLib.Variant("v", settings[(group, key)]),))
        if delay_ms:
            GLib.timeout_add(delay_ms, lambda: invocation.return_value(answer) and False)
        else:
            invocation.return_value(answer)
    elif method == "Set":
        value = params.get_child_value(2).get_variant()
        settings[(group, key)] = value
        conn.emit_signal(None, PATH, "org.freedesktop.portal.Settings", "SettingChanged",
                         GLib.Variant("(ssv)", (group, key, value)))
        invocation.return_value(None)
    elif method == "Forget":
        settings.pop((group, key), None)
        invocation.return_value(None)


def on_property(conn, sender, path, interface, name):
    return GLib.Variant("u", 1)


def main():
    global delay_ms
    if len(sys.argv) == 3 and sys.argv[1] == "--delay":
        delay_ms = int(float(sys.argv[2]) * 1000)
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    node = Gio.DBusNodeInfo.new_for_xml(XML)
    for interface in node.interfaces:
        bus.register_object(PATH, interface, on_call, on_property, None)
    loop = GLib.MainLoop()

    def acquired(*_):
        print("ready", flush=True)

    def lost(*_):
        print("FAIL: could not own org.freedesktop.portal.Desktop", file=sys.stderr, flush=True)
        loop.quit()

    Gio.bus_own_name_on_connection(bus, "org.freedesktop.portal.Desktop", Gio.BusNameOwnerFlags.NONE,
                                   acquired, lost)
    loop.run()
    return 1


if __name__ == "__main__":
    sys.exit(main())
