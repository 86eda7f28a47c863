"""A desktop notification service for the tests: owns org.freedesktop.Notifications on the
session bus it is started in, writes each notification it gets to a file (app, title, body,
one line each, tab-separated) and prints "ready" once the name is its own."""
import sys

from gi.repository import Gio, GLib

INTERFACE = """<node><interface name="org.freedesktop.Notifications">
<method name="Notify">
<arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
<arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
<arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
</method>
<method name="GetCapabilities"><arg type="as" direction="out"/></method>
<method name="GetServerInformation">
<arg type="s" direction="out"/><arg type="s" direction="out"/>
<arg type="s" direction="out"/><arg type="s" direction="out"/>
</method>
</interface></node>"""

received = open(sys.argv[1], "a", encoding="utf-8")
node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)


def on_call(connection, sender, path, interface, method, parameters, invocation):
    if method == "Notify":
        app, _, _, title, body = parameters.unpack()[:5]
        received.write("\t".join([app, title, body.replace("\n", " / ")]) + "\n")
        received.flush()
        invocation.return_value(GLib.Variant("(u)", (1,)))
    elif method == "GetCapabilities":
        invocation.return_value(GLib.Variant("(as)", (["body"],)))
    else:
        invocation.return_value(GLib.Variant("(ssss)", ("fake", "tavimo-tests", "1", "1.2")))


def on_bus(connection, name):
    connection.register_object("/org/freedesktop/Notifications", node.interfaces[0], on_call)


def on_name(connection, name):
    print("ready", flush=True)


Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.Notifications",
                 Gio.BusNameOwnerFlags.NONE, on_bus, on_name, None)
GLib.MainLoop().run()
