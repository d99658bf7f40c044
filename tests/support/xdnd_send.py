"""Drops files on an X window as a file manager does, over XDND (version 5).

    xdnd_send.py WINDOW FILE...

WINDOW is the target's id (decimal or 0x hexadecimal). The sender makes a
small window of its own that owns the XdndSelection, offers text/uri-list,
enters and moves over the target's middle, drops when the target accepts,
hands over the file:// URIs when asked for them, and waits for the target's
XdndFinished. Exits 0 when the target finished the drop and took it, 1
otherwise (with why on stderr).
"""
import sys
import time
import urllib.parse

from Xlib import X, display, protocol

TIMEOUT_S = 30


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: xdnd_send.py WINDOW FILE...")
    target_id = int(sys.argv[1], 0)
    files = sys.argv[2:]
    d = display.Display()
    atom = lambda name: d.intern_atom(name)
    aware, selection = atom("XdndAware"), atom("XdndSelection")
    uri_list = atom("text/uri-list")
    copy = atom("XdndActionCopy")

    root = d.screen().root
    source = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    target = d.create_resource_object("window", target_id)
    prop = target.get_full_property(aware, X.AnyPropertyType)
    if prop is None or not prop.value:
        sys.exit("the window is not XdndAware")
    version = min(5, prop.value[0])

    source.set_selection_owner(selection, X.CurrentTime)
    geom = target.get_geometry()
    at = target.translate_coords(root, geom.width // 2, geom.height // 2)
    payload = "".join("file://" + urllib.parse.quote(f) + "\r\n" for f in files).encode()

    def send(name, l1=0, l2=0, l3=0, l4=0):
        ev = protocol.event.ClientMessage(
            window=target, client_type=atom(name),
            data=(32, [source.id, l1, l2, l3, l4]))
        target.send_event(ev, X.NoEventMask)
        d.flush()

    send("XdndEnter", version << 24, uri_list)
    send("XdndPosition", 0, (at.x << 16) | at.y, X.CurrentTime, copy)

    deadline = time.monotonic() + TIMEOUT_S
    dropped = handed = False
    while time.monotonic() < deadline:
        if not d.pending_events():
            time.sleep(0.01)
            continue
        e = d.next_event()
        if e.type == X.ClientMessage and e.client_type == atom("XdndStatus"):
            if dropped:
                continue
            if not e.data[1][1] & 1:
                send("XdndLeave")
                sys.exit("the window refused the drop")
            send("XdndDrop", 0, X.CurrentTime)
            dropped = True
        elif e.type == X.SelectionRequest:
            ok = e.target == uri_list
            if ok:
                e.requestor.change_property(e.property, uri_list, 8, payload)
            reply = protocol.event.SelectionNotify(
                time=e.time, requestor=e.requestor, selection=e.selection,
                target=e.target, property=e.property if ok else X.NONE)
            e.requestor.send_event(reply)
            d.flush()
            handed = handed or ok
        elif e.type == X.ClientMessage and e.client_type == atom("XdndFinished"):
            if not handed:
                sys.exit("the window finished without taking the files")
            return 0
    sys.exit("no XdndFinished from the window in %d s" % TIMEOUT_S)


if __name__ == "__main__":
    sys.exit(main())
