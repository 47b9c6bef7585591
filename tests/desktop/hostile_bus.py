#!/usr/bin/env python3
"""A session bus that answers the first words and then nothing, for the
start-up test.

Usage: hostile_bus.py MODE TRANSPORT FOLDER
  Listens on TRANSPORT (unix-path, unix-abstract, tcp, nonce-tcp; the socket
  or nonce file in FOLDER) and prints its D-Bus address; "unixexec" prints
  an address that runs this program as `hostile_bus.py MODE stdio`, which
  speaks on its standard input and output. Serves each connection until it
  is closed or the program is ended.

MODE, how far the bus answers:
  silent    nothing at all
  garbage   a line that is no answer to AUTH
  rejected  REJECTED ANONYMOUS, and nothing to the ANONYMOUS that follows
  ok        OK, and nothing to what follows
  hello     OK, AGREE_UNIX_FD and Hello's return, then nothing
  endless   bytes without a line's end, for as long as the client reads
  owner     every call as a bus daemon with no other client would, but
            GetNameOwner for the settings portal, which it never answers
"""
import os
import socket
import struct
import sys
import threading
import time

GUID = "0123456789abcdef0123456789abcdef"
PORTAL = "org.freedesktop.portal.Desktop"


def pad(data, n):
    return data + b"\0" * (-len(data) % n)


def string(s, length_bytes=4):
    raw = s.encode()
    head = struct.pack("<I", len(raw)) if length_bytes == 4 else bytes([len(raw)])
    return head + raw + b"\0"


def message(kind, serial, fields, signature="", body=b""):
    """A little-endian D-Bus message; fields: (code, type, value)."""
    if signature:
        fields = fields + [(8, "g", signature)]
    out = b""
    for code, typ, value in fields:
        out = pad(out, 8) + bytes([code, 1]) + typ.encode() + b"\0"
        if typ == "u":
            out += struct.pack("<I", value)
        elif typ == "g":
            out += string(value, 1)
        else:
            out += string(value)
    head = b"l" + bytes([kind, 0, 1]) + struct.pack("<III", len(body), serial, len(out))
    return pad(head + out, 8) + body


def reply(to, signature="", body=b""):
    return message(2, to + 1000, [(5, "u", to), (7, "s", "org.freedesktop.DBus")], signature, body)


def error(to, name):
    return message(3, to + 1000, [(4, "s", name), (5, "u", to), (7, "s", "org.freedesktop.DBus")], "s",
                   string("no"))


def parse(buf):
    """(message fields dict, body, its length) of the first whole message in buf, or None."""
    if len(buf) < 16:
        return None
    body_len, serial, fields_len = struct.unpack_from("<III", buf, 4)
    total = -(-(16 + fields_len) // 8) * 8 + body_len
    if len(buf) < total:
        return None
    fields, at = {"serial": serial, "type": buf[1]}, 16
    while at < 16 + fields_len:
        at = -(-at // 8) * 8
        code, sig_len = buf[at], buf[at + 1]
        typ = chr(buf[at + 2])
        at += 3 + sig_len
        if typ == "u":
            at = -(-at // 4) * 4
            fields[code] = struct.unpack_from("<I", buf, at)[0]
            at += 4
        elif typ == "g":
            n = buf[at]
            fields[code] = buf[at + 1:at + 1 + n].decode()
            at += n + 2
        else:
            at = -(-at // 4) * 4
            n = struct.unpack_from("<I", buf, at)[0]
            fields[code] = buf[at + 4:at + 4 + n].decode()
            at += 4 + n + 1
    body_at = -(-(16 + fields_len) // 8) * 8
    return fields, bytes(buf[body_at:total]), total


def first_string(body):
    if len(body) < 4:
        return ""
    n = struct.unpack_from("<I", body, 0)[0]
    return body[4:4 + n].decode(errors="replace")


def answer_call(fields, body):
    """The bus daemon's answer to a call, or None for none."""
    serial, member = fields["serial"], fields.get(3, "")
    if fields["type"] != 1 or fields.get(6) != "org.freedesktop.DBus":
        return error(serial, "org.freedesktop.DBus.Error.ServiceUnknown") if fields["type"] == 1 else b""
    if member == "Hello":
        return reply(serial, "s", string(":1.7"))
    if member == "GetId":
        return reply(serial, "s", string(GUID))
    if member in ("AddMatch", "RemoveMatch"):
        return reply(serial)
    if member == "NameHasOwner":
        return reply(serial, "b", struct.pack("<I", 0))
    if member == "GetNameOwner":
        if first_string(body) == PORTAL:
            return None
        return error(serial, "org.freedesktop.DBus.Error.NameHasNoOwner")
    return error(serial, "org.freedesktop.DBus.Error.UnknownMethod")


def serve(mode, recv, send, nonce=None):
    buf = bytearray()

    def more():
        data = recv(4096)
        if not data:
            raise EOFError
        buf.extend(data)

    def line():
        while b"\r\n" not in buf:
            more()
        at = buf.index(b"\r\n")
        text = bytes(buf[:at])
        del buf[:at + 2]
        return text

    def silence():
        while True:
            buf.clear()
            more()

    try:
        if nonce is not None:
            while len(buf) < 16:
                more()
            if bytes(buf[:16]) != nonce:
                return
            del buf[:16]
        if mode == "silent":
            silence()
        first = line()  # the nul byte and AUTH
        if mode == "garbage":
            send(b"WELCOME TO THE BUS\r\n")
            silence()
        if mode == "rejected":
            send(b"REJECTED ANONYMOUS\r\n")
            silence()
        if mode == "endless":
            while True:
                send(b"x" * 4096)
        if not first.lstrip(b"\0").startswith(b"AUTH"):
            return
        send(f"OK {GUID}\r\n".encode())
        if mode == "ok":
            silence()
        while True:
            text = line()
            if text == b"NEGOTIATE_UNIX_FD":
                send(b"AGREE_UNIX_FD\r\n")
            elif text.startswith(b"BEGIN"):
                break
        answered = 0
        while True:
            parsed = parse(buf)
            if parsed is None:
                more()
                continue
            fields, body, total = parsed
            del buf[:total]
            if mode == "hello" and answered >= 1:
                silence()
            out = answer_call(fields, body)
            answered += 1
            if out:
                send(out)
    except (EOFError, OSError):
        pass


def main():
    mode, transport = sys.argv[1], sys.argv[2]
    if transport == "stdio":
        def write(data):
            while data:
                data = data[os.write(1, data):]
        serve(mode, lambda n: os.read(0, n), write)
        return 0
    folder = sys.argv[3]
    nonce = None
    if transport == "unixexec":
        print(f"unixexec:path={sys.executable},argv1={os.path.abspath(__file__)},argv2={mode},argv3=stdio",
              flush=True)
        while True:
            time.sleep(3600)
    if transport in ("unix-path", "unix-abstract"):
        server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        name = os.path.join(folder, "bus")
        if transport == "unix-path":
            server.bind(name)
            address = f"unix:path={name}"
        else:
            server.bind("\0" + name)
            address = f"unix:abstract={name}"
    else:
        server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        server.bind(("127.0.0.1", 0))
        address = f"tcp:host=127.0.0.1,port={server.getsockname()[1]}"
        if transport == "nonce-tcp":
            nonce = os.urandom(16)
            path = os.path.join(folder, "nonce")
            with open(path, "wb") as f:
                f.write(nonce)
            address = f"nonce-tcp:host=127.0.0.1,port={server.getsockname()[1]},noncefile={path}"
    server.listen(16)
    print(address, flush=True)
    while True:
        conn, _ = server.accept()
        threading.Thread(target=serve, args=(mode, conn.recv, conn.sendall, nonce), daemon=True).start()


if __name__ == "__main__":
    sys.exit(main())
