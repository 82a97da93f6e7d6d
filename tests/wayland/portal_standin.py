#!/usr/bin/python3
"""A GlobalShortcuts portal for the tests, as the xdg-desktop-portal documentation gives the
interface (version 1): org.freedesktop.portal.Desktop at /org/freedesktop/portal/desktop.

It follows the documented interface only: the shortcut list of BindShortcuts is what it binds
(a "shortcuts" option of CreateSession is ignored, as newer portals do), each shortcut gets its
preferred_trigger as its trigger, and trigger_description is "StandIn <trigger>" so that a test
can tell the desktop's description from the program's own key text.

Every call is written to the log (--log FILE) as one JSON line, with what it broke of the
documented rules in "violations" (a test expects none). A test drives it through the object
/org/qv7/test/StandIn, interface org.qv7.test.StandIn:
  Activate(s shortcut_id)   Activated for the owner's open session, as a press of the key
  Release(s shortcut_id)    Deactivated
  Hold(s shortcut_id, u repeats)   a key held down: Activated, after a 300 ms repeat delay
                            `repeats` more 40 ms apart (the desktop's auto-repeat), Deactivated
  Rebind(s shortcut_id, s trigger)   the user gives the shortcut another key: ShortcutsChanged
"""
import argparse
import json
import re
import sys
import time

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

PORTAL = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
IFACE = "org.freedesktop.portal.GlobalShortcuts"
REQUEST = "org.freedesktop.portal.Request"
SESSION = "org.freedesktop.portal.Session"
TOKEN = re.compile(r"^[A-Za-z0-9_]+$")

LOG = None


def log(event, **fields):
    fields = {"event": event, "time": round(time.monotonic(), 4), **fields}
    LOG.write(json.dumps(fields) + "\n")
    LOG.flush()


def plain(v):
    if isinstance(v, (dbus.Dictionary, dict)):
        return {str(k): plain(x) for k, x in v.items()}
    if isinstance(v, (dbus.Array, dbus.Struct, list, tuple)):
        return [plain(x) for x in v]
    if isinstance(v, dbus.Boolean):
        return bool(v)
    if isinstance(v, (dbus.String, dbus.ObjectPath)):
        return str(v)
    if isinstance(v, (dbus.Int32, dbus.UInt32, dbus.Int64, dbus.UInt64, dbus.Byte)):
        return int(v)
    return v


def sender_part(sender):
    return sender[1:].replace(".", "_")


class Request(dbus.service.Object):
    def __init__(self, bus, path):
        super().__init__(bus, path)

    @dbus.service.method(REQUEST)
    def Close(self):
        self.remove_from_connection()

    @dbus.service.signal(REQUEST, signature="ua{sv}")
    def Response(self, code, results):
        pass


class Session(dbus.service.Object):
    def __init__(self, portal, path, owner):
        super().__init__(portal.bus, path)
        self.portal = portal
        self.path = path
        self.owner = owner
        self.shortcuts = {}  # id -> {"description", "trigger"}
        self.bound = False
        self.open = True

    @dbus.service.method(SESSION, sender_keyword="sender")
    def Close(self, sender=None):
        log("Close", session=self.path, sender=sender,
            violations=[] if sender == self.owner else ["closed by another client"])
        self.end()

    def end(self):
        if self.open:
            self.open = False
            self.portal.sessions.pop(self.path, None)
            self.remove_from_connection()

    @dbus.service.signal(SESSION, signature="a{sv}")
    def Closed(self, details):
        pass

    def listing(self):
        return dbus.Array([dbus.Struct((sid, dbus.Dictionary({
            "description": s["description"],
            "trigger_description": "StandIn " + s["trigger"] if s["trigger"] else "",
        }, signature="sv")), signature="sa{sv}") for sid, s in self.shortcuts.items()],
            signature="(sa{sv})")


class Portal(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, PATH)
        self.bus = bus
        self.sessions = {}
        self.serial = 0
        bus.add_signal_receiver(self.name_owner_changed, "NameOwnerChanged",
                                "org.freedesktop.DBus", "org.freedesktop.DBus",
                                "/org/freedesktop/DBus")

    def name_owner_changed(self, name, old, new):
        if name.startswith(":") and not new:
            for s in list(self.sessions.values()):
                if s.owner == name:
                    log("ClientGone", session=s.path)
                    s.end()

    # -- properties ---------------------------------------------------------
    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if interface == IFACE and name == "version":
            return dbus.UInt32(1)
        raise dbus.exceptions.DBusException("no such property",
                                            name="org.freedesktop.DBus.Error.UnknownProperty")

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return {"version": dbus.UInt32(1)} if interface == IFACE else {}

    # -- requests -------------------------------------------------------------
    def request(self, sender, options, violations):
        token = options.get("handle_token")
        if token is None:
            self.serial += 1
            token = "standin%d" % self.serial
        elif not TOKEN.match(str(token)):
            violations.append("handle_token %r is not a valid object path element" % token)
            token = "bad%d" % self.serial
        path = "%s/request/%s/%s" % (PATH, sender_part(sender), token)
        return Request(self.bus, path), path

    def answer(self, req, code, results):
        # After the method's reply, as a portal does.
        GLib.idle_add(lambda: (req.Response(dbus.UInt32(code), dbus.Dictionary(results, signature="sv")),
                               req.remove_from_connection(), False)[-1])

    def session_of(self, handle, sender, violations):
        s = self.sessions.get(str(handle))
        if s is None:
            violations.append("no open session %s" % handle)
        elif s.owner != sender:
            violations.append("session %s belongs to another client" % handle)
            s = None
        return s

    @staticmethod
    def check_shortcuts(shortcuts, violations):
        seen = set()
        for sid, props in shortcuts:
            if not sid or sid in seen:
                violations.append("shortcut id %r is empty or twice in the list" % sid)
            seen.add(sid)
            for key, value in props.items():
                if key not in ("description", "preferred_trigger"):
                    violations.append("shortcut %s has the unknown property %s" % (sid, key))
                elif not isinstance(value, dbus.String):
                    violations.append("shortcut %s: %s is not a string" % (sid, key))
            if "description" not in props:
                violations.append("shortcut %s has no description" % sid)

    @dbus.service.method(IFACE, in_signature="a{sv}", out_signature="o", sender_keyword="sender")
    def CreateSession(self, options, sender=None):
        violations = []
        req, path = self.request(sender, options, violations)
        token = options.get("session_handle_token")
        if token is None or not TOKEN.match(str(token)):
            violations.append("session_handle_token %r missing or not a valid path element" % token)
            token = "session%d" % self.serial
        handle = "%s/session/%s/%s" % (PATH, sender_part(sender), token)
        if handle in self.sessions:
            violations.append("session %s is already open" % handle)
            log("CreateSession", sender=sender, options=plain(options), violations=violations)
            self.answer(req, 2, {})
            return dbus.ObjectPath(path)
        self.sessions[handle] = Session(self, handle, sender)
        log("CreateSession", sender=sender, options=plain(options), session=handle,
            violations=violations)
        # The documentation gives session_handle as a string.
        self.answer(req, 0, {"session_handle": dbus.String(handle)})
        return dbus.ObjectPath(path)

    @dbus.service.method(IFACE, in_signature="oa(sa{sv})sa{sv}", out_signature="o",
                         sender_keyword="sender")
    def BindShortcuts(self, session, shortcuts, parent_window, options, sender=None):
        violations = []
        req, path = self.request(sender, options, violations)
        self.check_shortcuts(shortcuts, violations)
        s = self.session_of(session, sender, violations)
        if s is not None and s.bound:
            violations.append("BindShortcuts twice on session %s" % session)
        log("BindShortcuts", session=str(session), shortcuts=plain(shortcuts),
            parent_window=str(parent_window), violations=violations)
        if s is None or violations:
            self.answer(req, 2, {})
            return dbus.ObjectPath(path)
        s.bound = True
        for sid, props in shortcuts:
            s.shortcuts[str(sid)] = {"description": str(props.get("description", "")),
                                     "trigger": str(props.get("preferred_trigger", ""))}
        self.answer(req, 0, {"shortcuts": s.listing()})
        return dbus.ObjectPath(path)

    @dbus.service.method(IFACE, in_signature="oa{sv}", out_signature="o", sender_keyword="sender")
    def ListShortcuts(self, session, options, sender=None):
        violations = []
        req, path = self.request(sender, options, violations)
        s = self.session_of(session, sender, violations)
        log("ListShortcuts", session=str(session), violations=violations)
        if s is None:
            self.answer(req, 2, {})
        else:
            self.answer(req, 0, {"shortcuts": s.listing()})
        return dbus.ObjectPath(path)

    @dbus.service.signal(IFACE, signature="osta{sv}")
    def Activated(self, session, shortcut_id, timestamp, options):
        pass

    @dbus.service.signal(IFACE, signature="osta{sv}")
    def Deactivated(self, session, shortcut_id, timestamp, options):
        pass

    @dbus.service.signal(IFACE, signature="oa(sa{sv})")
    def ShortcutsChanged(self, session, shortcuts):
        pass


class Control(dbus.service.Object):
    """What the tests do: a press, a release, a rebinding by the user."""

    def __init__(self, bus, portal):
        super().__init__(bus, "/org/qv7/test/StandIn")
        self.portal = portal

    def holder(self, shortcut_id):
        for s in self.portal.sessions.values():
            if shortcut_id in s.shortcuts and s.shortcuts[shortcut_id]["trigger"]:
                return s
        return None

    @dbus.service.method("org.qv7.test.StandIn", in_signature="s", out_signature="b")
    def Activate(self, shortcut_id):
        s = self.holder(shortcut_id)
        log("Activate", shortcut=shortcut_id, session=s.path if s else None)
        if s:
            stamp = dbus.UInt64(int(time.monotonic() * 1000))
            # Broadcast, as the portal does: a client filters on its session.
            self.portal.Activated(dbus.ObjectPath(s.path), shortcut_id, stamp, {})
        return s is not None

    @dbus.service.method("org.qv7.test.StandIn", in_signature="s", out_signature="b")
    def Release(self, shortcut_id):
        s = self.holder(shortcut_id)
        if s:
            self.portal.Deactivated(dbus.ObjectPath(s.path), shortcut_id,
                                    dbus.UInt64(int(time.monotonic() * 1000)), {})
        return s is not None

    @dbus.service.method("org.qv7.test.StandIn", in_signature="su", out_signature="b")
    def Hold(self, shortcut_id, repeats):
        s = self.holder(shortcut_id)
        log("Hold", shortcut=shortcut_id, repeats=int(repeats))
        if not s:
            return False
        path = dbus.ObjectPath(s.path)

        def stamp():
            return dbus.UInt64(int(time.monotonic() * 1000))

        self.portal.Activated(path, shortcut_id, stamp(), {})
        left = [int(repeats)]

        def repeat():
            if left[0] == 0:
                self.portal.Deactivated(path, shortcut_id, stamp(), {})
                log("Released", shortcut=shortcut_id)
                return False
            left[0] -= 1
            self.portal.Activated(path, shortcut_id, stamp(), {})
            return True

        GLib.timeout_add(300, lambda: (GLib.timeout_add(40, repeat), False)[1])
        return True

    @dbus.service.method("org.qv7.test.StandIn", in_signature="ss", out_signature="b")
    def Rebind(self, shortcut_id, trigger):
        s = self.holder(shortcut_id)
        log("Rebind", shortcut=shortcut_id, trigger=trigger)
        if not s:
            return False
        s.shortcuts[shortcut_id]["trigger"] = trigger
        self.portal.ShortcutsChanged(dbus.ObjectPath(s.path), s.listing())
        return True

    @dbus.service.method("org.qv7.test.StandIn", out_signature="as")
    def OpenSessions(self):
        return [s.path for s in self.portal.sessions.values()]


def main():
    global LOG
    ap = argparse.ArgumentParser()
    ap.add_argument("--log", required=True)
    args = ap.parse_args()
    LOG = open(args.log, "a")
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    portal = Portal(bus)
    Control(bus, portal)
    # Owned last: whoever waits for the name finds everything in place.
    name = dbus.service.BusName(PORTAL, bus, do_not_queue=True)
    log("ready", name=str(name.get_name()))
    GLib.MainLoop().run()


if __name__ == "__main__":
    sys.exit(main())
