#!/usr/bin/env python3
"""The program as shipped, in its own process, where the desktop's XSETTINGS
property has another type than its own: published so by the manager when
the program starts, or rewritten so by another client while it runs (any X
client may). Qt's X11 platform reads that property, with the X server
grabbed, until it has read it under its own type, which never happens: the
program hung and the whole display stood still behind it.

Usage: xsettings_type.py PROGRAM MANAGER, on a virtual X server with a window
manager (on_xvfb.sh --wm openbox); MANAGER is xsettings_manager.

- At start, each of STRING and INTEGER: status 1 within seconds, a Chinese
  message naming XSETTINGS and the type found; the X server answers
  throughout. The property under its own type but in format 32 opens the
  window (Qt reads that).
- While it runs: the property rewritten under STRING; the X server still
  answers, and the window still closes with Alt+F4 (the program answers the
  window manager's request).
"""
import os
import struct
import subprocess
import sys
import tempfile
import time

PROGRAM, MANAGER = sys.argv[1], sys.argv[2]
failures = []


def fail(case, why):
    failures.append(f"{case}: {why}")
    print(f"FAIL {case}: {why}", flush=True)


def settings_file(directory):
    """One setting, Net/ThemeName Adwaita, in the XSETTINGS layout."""
    def pad(b):
        return b + b"\0" * (-len(b) % 4)
    name, value = b"Net/ThemeName", b"Adwaita"
    entry = struct.pack("<BxH", 1, len(name)) + pad(name) + struct.pack("<II", 1, len(value)) + pad(value)
    path = os.path.join(directory, "settings")
    with open(path, "wb") as f:
        f.write(b"\0\0\0\0" + struct.pack("<II", 7, 1) + entry)
    return path


def server_answers():
    try:
        return subprocess.run(["xdpyinfo"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=3).returncode == 0
    except subprocess.TimeoutExpired:
        return False


def start_manager(args):
    m = subprocess.Popen([MANAGER, *args], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    if m.stdout.readline().strip() != "ready":
        raise SystemExit("the test's XSETTINGS manager did not start")
    return m


def stop(p):
    if p.poll() is None:
        p.kill()
    p.wait()


def program(env):
    return subprocess.Popen([PROGRAM], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def window_of(p, seconds=8):
    """The program's window id once it is mapped, else None."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline and p.poll() is None:
        try:
            r = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(p.pid)], capture_output=True,
                               text=True, timeout=3)
        except subprocess.TimeoutExpired:
            return None
        if r.stdout.split():
            return r.stdout.split()[0]
        time.sleep(0.1)
    return None


def main():
    tmp = tempfile.mkdtemp()
    runtime = tempfile.mkdtemp()
    os.chmod(runtime, 0o700)
    env = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "HOME": tmp,
           "DISPLAY": os.environ["DISPLAY"], "XDG_RUNTIME_DIR": runtime,
           "DBUS_SESSION_BUS_ADDRESS": "unix:path=/dev/null", "QT_ACCESSIBILITY": "0"}
    data = settings_file(tmp)

    for kind in ("STRING", "INTEGER"):
        case = f"at start, type {kind}"
        m = start_manager(["--type", kind, data])
        p = program(env)
        try:
            _, err = p.communicate(timeout=8)
        except subprocess.TimeoutExpired:
            fail(case, f"still running after 8 s (X server answers: {server_answers()})")
            stop(p)
            stop(m)
            continue
        if p.returncode != 1:
            fail(case, f"status {p.returncode}, not 1")
        if "XSETTINGS" not in err or kind not in err or "量衡通" not in err:
            fail(case, f"the message does not say what is wrong: {err!r}")
        if not server_answers():
            fail(case, "the X server does not answer")
        stop(m)

    case = "at start, its own type in format 32"
    m = start_manager(["--format", "32", data])
    p = program(env)
    if window_of(p) is None:
        fail(case, f"no window (status {p.poll()})")
    stop(p)
    stop(m)

    case = "while it runs, rewritten as STRING"
    m = start_manager(["--then-type", "STRING", data])
    p = program(env)
    window = window_of(p)
    if window is None:
        fail(case, f"no window before the change (status {p.poll()})")
    else:
        m.stdin.write("\n")
        m.stdin.flush()
        m.stdout.readline()  # "published"
        time.sleep(0.5)
        if not server_answers():
            fail(case, "the X server does not answer after the change")
        else:
            subprocess.run(["xdotool", "windowactivate", "--sync", window], timeout=5, capture_output=True)
            subprocess.run(["xdotool", "key", "--clearmodifiers", "alt+F4"], timeout=5, capture_output=True)
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                fail(case, "the window does not close with Alt+F4: the program does not answer")
    stop(p)
    stop(m)

    if failures:
        print(f"{len(failures)} failure(s)")
        return 1
    print("PASS: every case")
    return 0


sys.exit(main())
