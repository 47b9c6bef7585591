#!/usr/bin/env python3
"""The program's start, as shipped and in its own process, where the display
or the session bus fails it.

Usage: startup_check.py PROGRAM. Needs DISPLAY (a virtual X server of the
test's own, on_xvfb.sh), weston, xdotool and dbus-daemon.

- Displays: none named, an empty DISPLAY=, a stale DISPLAY (an X display
  with no server, on its unix socket and, as ssh -X names it, on TCP), an X
  server that refuses the connection (it wants a cookie the program has
  not), QT_QPA_PLATFORM=xcb with no X server, WAYLAND_DISPLAY naming nothing
  or a socket nobody listens on. Each ends with status 1 and says in Chinese
  what is wrong, naming the variable; never Qt's word of a plugin that failed
  or its advice to reinstall, never an abort. WAYLAND_DISPLAY of a running compositor (weston, headless) with
  no DISPLAY, and with an empty DISPLAY=, opens the window.
- Session buses that answer the first words and then nothing
  (hostile_bus.py), on each transport libdbus takes (unix path, abstract,
  tcp, nonce-tcp, unixexec), a dead entry before a silent one, an address
  of 80,000 ';', and a silent $XDG_RUNTIME_DIR/bus with the variable empty:
  the window opens within seconds (a bus waited on holds it 25 s for each
  call), and what the program says of the bus is one short line. A real
  bus daemon is used, and said nothing of.
"""
import os
import re
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PROGRAM = sys.argv[1]
WINDOW_S = 6  # for the window to be mapped: far below the 25 s a call waited on takes
failures = []


def fail(case, why):
    failures.append(f"{case}: {why}")
    print(f"FAIL {case}: {why}", flush=True)


def base_env(**extra):
    env = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "HOME": os.environ.get("HOME", "/")}
    env.update(extra)
    return env


def free_display():
    """An X display number with no server on its unix socket, its abstract socket or its TCP port."""
    for n in range(180, 400):
        path = f"/tmp/.X11-unix/X{n}"
        if os.path.exists(path) or os.path.exists(f"/tmp/.X{n}-lock"):
            continue
        taken = False
        for family, address in ((socket.AF_UNIX, "\0" + path), (socket.AF_INET, ("127.0.0.1", 6000 + n))):
            with socket.socket(family, socket.SOCK_STREAM) as s:
                s.settimeout(1)
                taken = taken or s.connect_ex(address) == 0
        if not taken:
            return n
    raise RuntimeError("no free X display number")


def run_to_end(case, env, want_message, want_text):
    """The program ends at once with status 1, saying want_message and want_text on stderr."""
    try:
        p = subprocess.run([PROGRAM], env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=20)
    except subprocess.TimeoutExpired:
        fail(case, "the program did not end within 20 s")
        return
    err = p.stderr.decode(errors="replace")
    before = len(failures)
    if p.returncode != 1:
        fail(case, f"status {p.returncode}, not 1: {err!r}")
    if want_message not in err or want_text not in err:
        fail(case, f"it did not say {want_message!r} naming {want_text!r}: {err!r}")
    if "reinstall" in err.lower() or "platform plugin" in err:
        fail(case, f"Qt's word of a plugin that failed, and its advice to reinstall: {err!r}")
    if len(failures) == before:
        print(f"ok   {case}: status 1, {err.strip().splitlines()[-2]}", flush=True)


def displays():
    no_display = "DISPLAY 和 WAYLAND_DISPLAY 均未设置"
    failed = "无法打开图形界面"
    with tempfile.TemporaryDirectory() as runtime:
        os.chmod(runtime, 0o700)
        stale = os.path.join(runtime, "stale-0")
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
            s.bind(stale)  # a socket file nobody listens on: the compositor is gone
        n = free_display()
        env = lambda **kw: base_env(XDG_RUNTIME_DIR=runtime, **kw)  # noqa: E731
        run_to_end("no display", env(), no_display, "ssh -X")
        run_to_end("empty DISPLAY=", env(DISPLAY=""), no_display, "ssh -X")
        run_to_end("empty DISPLAY= and WAYLAND_DISPLAY=", env(DISPLAY="", WAYLAND_DISPLAY=""), no_display, "ssh -X")
        run_to_end("stale DISPLAY, unix socket", env(DISPLAY=f":{n}"), failed, f"DISPLAY=:{n}")
        run_to_end("stale DISPLAY after ssh -X", env(DISPLAY=f"localhost:{n}.0"), failed, f"DISPLAY=localhost:{n}.0")
        run_to_end("QT_QPA_PLATFORM=xcb, no X server", env(QT_QPA_PLATFORM="xcb"), failed, "QT_QPA_PLATFORM=xcb")
        run_to_end("WAYLAND_DISPLAY naming nothing", env(WAYLAND_DISPLAY="gone-0"), failed, "WAYLAND_DISPLAY=gone-0")
        run_to_end("WAYLAND_DISPLAY of a gone compositor, QT_QPA_PLATFORM=wayland",
                   env(WAYLAND_DISPLAY="stale-0", QT_QPA_PLATFORM="wayland"), failed, "WAYLAND_DISPLAY=stale-0")
        run_to_end("a stale DISPLAY and a gone Wayland socket", env(DISPLAY=f":{n}", WAYLAND_DISPLAY=stale), failed,
                   f"DISPLAY=:{n}")
    refusing_x_server()
    wayland_compositor()


def refusing_x_server():
    """An X server that wants a cookie the program does not have: it refuses the connection."""
    with tempfile.TemporaryDirectory() as folder:
        auth = os.path.join(folder, "auth")
        field = lambda b: struct.pack(">H", len(b)) + b  # noqa: E731
        with open(auth, "wb") as f:  # one Xauthority entry: family local, MIT-MAGIC-COOKIE-1
            f.write(struct.pack(">H", 256) + field(socket.gethostname().encode()) + field(b"") +
                    field(b"MIT-MAGIC-COOKIE-1") + field(os.urandom(16)))
        read, write = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-auth", auth, "-nolisten", "tcp"],
                                pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        try:
            with os.fdopen(read) as f:
                n = f.readline().strip()
            if not n:
                fail("an X server that refuses the connection", "Xvfb did not start")
                return
            run_to_end("an X server that refuses the connection",
                       base_env(DISPLAY=f":{n}", XAUTHORITY=os.path.join(folder, "none")), "无法打开图形界面",
                       f"DISPLAY=:{n}")
        finally:
            xvfb.kill()
            xvfb.wait()


def wayland_compositor():
    """WAYLAND_DISPLAY of a running weston and no X display: the window opens."""
    with tempfile.TemporaryDirectory() as runtime:
        os.chmod(runtime, 0o700)
        env = base_env(XDG_RUNTIME_DIR=runtime)
        log = open(os.path.join(runtime, "weston.log"), "w", encoding="utf-8")
        weston = subprocess.Popen(["weston", "--backend=headless-backend.so", "--socket=lht-0", "--idle-time=0"],
                                  env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
        try:
            deadline = time.monotonic() + 10
            while not os.path.exists(os.path.join(runtime, "lht-0")):
                if weston.poll() is not None or time.monotonic() > deadline:
                    fail("WAYLAND_DISPLAY of a compositor", "weston did not start")
                    return
                time.sleep(0.05)
            for case, extra in (("WAYLAND_DISPLAY, no DISPLAY", {}), ("WAYLAND_DISPLAY, empty DISPLAY=", {"DISPLAY": ""})):
                p = subprocess.Popen([PROGRAM], env=dict(env, WAYLAND_DISPLAY="lht-0", WAYLAND_DEBUG="1", **extra),
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                try:
                    # The window is up once its surface is given a buffer and committed.
                    time.sleep(2)
                    running = p.poll() is None
                finally:
                    p.kill()
                    err = p.communicate()[1].decode(errors="replace")
                if not running:
                    fail(case, f"the program ended with status {p.returncode}: {err[-400:]!r}")
                # libwayland 1.22 and later write "wl_surface#13" where older ones wrote "wl_surface@13".
                elif "xdg_toplevel" not in err or not re.search(r"wl_surface[@#]\d+\.attach\(", err):
                    fail(case, f"no window was drawn: {err[-400:]!r}")
                else:
                    print(f"ok   {case}: the window opened", flush=True)
        finally:
            weston.kill()
            weston.wait()
            log.close()


def start_with_bus(case, address, env_extra=None, replaced=True):
    """The program on this X display with the bus given: its window mapped within WINDOW_S, and what it
    says of the bus one short line (replaced) or nothing (a bus that answers)."""
    env = base_env(DISPLAY=os.environ["DISPLAY"], XDG_RUNTIME_DIR=os.environ.get("XDG_RUNTIME_DIR", "/tmp"),
                   QT_QPA_PLATFORM="xcb", XDG_CURRENT_DESKTOP="GNOME")
    if address is not None:
        env["DBUS_SESSION_BUS_ADDRESS"] = address
    env.update(env_extra or {})
    start = time.monotonic()
    p = subprocess.Popen([PROGRAM], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE)
    mapped = None
    try:
        while time.monotonic() - start < WINDOW_S and p.poll() is None:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(p.pid)],
                                   capture_output=True, text=True).stdout.strip()
            if found:
                mapped = time.monotonic() - start
                break
            time.sleep(0.02)
    finally:
        p.kill()
        err = p.communicate()[1].decode(errors="replace")
    if mapped is None:
        fail(case, f"no window within {WINDOW_S} s (status {p.returncode}): {err[-400:]!r}")
        return
    said = [line for line in err.splitlines() if "session bus" in line]
    if replaced and len(said) != 1:
        fail(case, f"the bus was not said to be left aside in one line: {err[-400:]!r}")
    elif not replaced and said:
        fail(case, f"a bus that answers was left aside: {said}")
    elif any(len(line.encode()) > 200 for line in err.splitlines()):
        fail(case, f"a line of {max(len(line.encode()) for line in err.splitlines())} bytes")
    else:
        print(f"ok   {case}: window after {mapped * 1000:.0f} ms", flush=True)


def hostile_buses():
    for transport in ("unix-path", "unix-abstract", "tcp", "nonce-tcp", "unixexec"):
        for mode in ("silent", "garbage", "rejected", "ok", "hello", "endless", "owner"):
            with tempfile.TemporaryDirectory() as folder:
                server = subprocess.Popen([sys.executable, os.path.join(HERE, "hostile_bus.py"), mode, transport,
                                           folder], stdout=subprocess.PIPE, text=True)
                try:
                    address = server.stdout.readline().strip()
                    # A bus that answers every call but the portal's owner passes the check: the
                    # program must not wait for that answer.
                    start_with_bus(f"bus {mode} on {transport}", address, replaced=mode != "owner")
                    if mode == "silent" and transport == "unix-path":
                        start_with_bus("a dead entry before a silent bus",
                                       f"unix:path={folder}/none;tcp:host=127.0.0.1,port=1;{address}")
                        start_with_bus("80,000 ';' before a silent bus", ";" * 80000 + address)
                        start_with_bus("a silent $XDG_RUNTIME_DIR/bus, the variable empty", "",
                                       {"XDG_RUNTIME_DIR": folder})
                finally:
                    server.kill()
                    server.wait()
    # A real bus daemon answers, and is kept; one that starts no services (no portal).
    with tempfile.TemporaryDirectory() as folder:
        config = os.path.join(folder, "session.conf")
        with open(config, "w", encoding="utf-8") as f:
            f.write(f"<busconfig><type>session</type><listen>unix:dir={folder}</listen><auth>EXTERNAL</auth>"
                    "<policy context='default'><allow send_destination='*' eavesdrop='true'/>"
                    "<allow eavesdrop='true'/><allow own='*'/></policy></busconfig>")
        daemon = subprocess.Popen(["dbus-daemon", f"--config-file={config}", "--nofork", "--nosyslog",
                                   "--print-address=1"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        try:
            start_with_bus("a bus daemon", daemon.stdout.readline().strip(), replaced=False)
        finally:
            daemon.kill()
            daemon.wait()


for tool, package in (("weston", "weston"), ("xdotool", "xdotool"), ("dbus-daemon", "dbus-daemon")):
    if shutil.which(tool) is None:
        print(f"FAIL: {tool} is not installed (Debian package {package})", file=sys.stderr)
        sys.exit(1)
displays()
hostile_buses()
if failures:
    print(f"{len(failures)} failed:\n  " + "\n  ".join(failures), file=sys.stderr)
    sys.exit(1)
print("all passed")
