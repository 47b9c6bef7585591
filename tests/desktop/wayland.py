"""The program under weston, natively on Wayland, asked to maximise and to go full screen.

Qt draws the title bar itself there (weston draws none), with a maximise
button whatever the window's hints. Each case runs the program in its own
process with QT_QPA_PLATFORM=wayland and WAYLAND_DEBUG=1, and reads what
the program sends and receives on its Wayland connection:

- maximise: weston on its X11 backend, on the virtual X server, so that
  real pointer clicks (XTEST) reach it as a user's do; the maximise button
  of the main window's title bar clicked, then a page tab. The About
  window (F1) the same.
- full screen: weston's headless backend with its kiosk shell, which makes
  every window full screen.

Each passes when the program still runs, no protocol error was sent, the
window's geometry stayed at its size (never the screen's), and the window
still draws (it commits after the click on the tab).

Usage: wayland.py PROGRAM. Needs DISPLAY (an X server with XTEST); run by
wayland.sh.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

OUTPUT = (640, 480)  # weston's screen: smaller than any maximised size could match
GEOMETRY = re.compile(r"-> xdg_surface@(\d+)\.set_window_geometry\(0, 0, (\d+), (\d+)\)")
XDG_SURFACE = re.compile(r"-> xdg_wm_base@\d+\.get_xdg_surface\(new id xdg_surface@(\d+), wl_surface@(\d+)\)")
ENTER = re.compile(r"wl_pointer@\d+\.enter\(\d+, wl_surface@(\d+), ([-\d.]+), ([-\d.]+)\)")
TOPLEVEL = re.compile(r"-> xdg_surface@(\d+)\.get_toplevel\(new id xdg_toplevel@(\d+)\)")
CONFIGURE = re.compile(r"xdg_toplevel@(\d+)\.configure\((\d+), (\d+), array\[\d+\]\)")
# Qt's own title bar (bradient): the buttons are 18 px, 5 px apart, 8 px from
# the right edge, centred in the 30 px bar; the maximise button is the
# second from the right.
MAXIMISE_FROM_RIGHT, BUTTON_Y = 8 + 18 + 5 + 9, 15
TAB_2 = (3 + 84, 30 + 8)  # the page tab 数制转换, below and right of the frame's edge

failures = []


def check(ok, message):
    if not ok:
        failures.append(message)
        print("FAIL:", message, file=sys.stderr)
    return ok


class Session:
    """A weston of its own (runtime folder, socket, configuration) and the program on it."""

    def __init__(self, program, backend, shell, name):
        self.name = name
        self.dir = tempfile.mkdtemp(prefix="lht-wayland-")
        os.chmod(self.dir, 0o700)
        with open(os.path.join(self.dir, "weston.ini"), "w", encoding="utf-8") as ini:
            ini.write("[core]\nidle-time=0\n[shell]\npanel-position=none\n")
        env = dict(os.environ, XDG_RUNTIME_DIR=self.dir)
        env.pop("WAYLAND_DISPLAY", None)
        self.weston_log = os.path.join(self.dir, "weston.log")
        args = ["weston", f"--backend={backend}", f"--shell={shell}", "--socket=lht",
                f"--config={os.path.join(self.dir, 'weston.ini')}",
                f"--width={OUTPUT[0]}", f"--height={OUTPUT[1]}"]
        if backend.startswith("x11"):
            args.append("--use-pixman")
        with open(self.weston_log, "w", encoding="utf-8") as log:
            self.weston = subprocess.Popen(args, env=env, stdin=subprocess.DEVNULL, stdout=log,
                                           stderr=subprocess.STDOUT, start_new_session=True)
        socket = os.path.join(self.dir, "lht")
        deadline = time.monotonic() + 10
        while not os.path.exists(socket):
            if self.weston.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError(f"{name}: weston did not start:\n{self.read(self.weston_log)}")
            time.sleep(0.05)
        self.log = os.path.join(self.dir, "program.log")
        prog_env = dict(env, WAYLAND_DISPLAY="lht", QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="1",
                        LC_ALL="C.UTF-8")
        for variable in ("QT_WAYLAND_DECORATION", "QT_WAYLAND_DISABLE_WINDOWDECORATION", "QT_SCALE_FACTOR"):
            prog_env.pop(variable, None)
        with open(self.log, "w", encoding="utf-8") as log:
            self.program = subprocess.Popen([program], env=prog_env, stdin=subprocess.DEVNULL,
                                            stdout=log, stderr=subprocess.STDOUT)

    @staticmethod
    def read(path):
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def text(self):
        # libwayland 1.22 and later write "xdg_surface#13" where older ones wrote "xdg_surface@13".
        return self.read(self.log).replace("#", "@")

    def wait(self, what, predicate, seconds=10):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self.program.poll() is not None:
                break
            found = predicate(self.text())
            if found:
                return found
            time.sleep(0.05)
        raise RuntimeError(f"{self.name}: {what} never came\n" + self.tail())

    def tail(self):
        lines = [line for line in self.text().splitlines()
                 if "xdg_" in line or "error" in line.lower() or "Wayland" in line]
        return "\n".join(lines[-25:])

    def toplevels(self, text=None):
        """The program's xdg_surfaces in order of creation: (xdg_surface id, wl_surface id)."""
        return XDG_SURFACE.findall(self.text() if text is None else text)

    def geometries(self, xdg_surface, text=None):
        return [(int(w), int(h)) for s, w, h in GEOMETRY.findall(self.text() if text is None else text)
                if s == xdg_surface]

    def mapped(self, index):
        """Waits until toplevel `index` has set its geometry and committed; returns (xdg, wl, geometry)."""
        def ready(text):
            found = self.toplevels(text)
            if len(found) <= index:
                return None
            xdg, wl = found[index]
            sizes = self.geometries(xdg, text)
            after = text.find(f"xdg_surface@{xdg}.set_window_geometry")
            if sizes and f"wl_surface@{wl}.commit()" in text[after:]:
                return xdg, wl, sizes[0]
            return None
        return self.wait(f"window {index + 1} drawn", ready)

    def origin(self, wl_surface):
        """Where the surface lies on the X screen: the pointer moved over weston's screen until it enters.

        Weston places a window at random, but one larger than half the screen
        always covers its middle: that is tried first."""
        points = [(OUTPUT[0] // 2, OUTPUT[1] // 2)]
        points += [(x, y) for x in range(20, OUTPUT[0], 60) for y in range(20, OUTPUT[1], 60)]
        for x, y in points:
            start = len(self.text())
            xdotool("mousemove", str(x), str(y))
            deadline = time.monotonic() + 0.3
            while time.monotonic() < deadline:
                for surface, sx, sy in ENTER.findall(self.text()[start:]):
                    if surface == wl_surface:
                        return x - round(float(sx)), y - round(float(sy))
                time.sleep(0.02)
        raise RuntimeError(f"{self.name}: the pointer never entered the window\n" + self.tail())

    def error(self):
        text = self.text()
        for marker in ("wl_display@1.error", "Protocol error", "fatal error"):
            if marker in text:
                return next(line for line in text.splitlines() if marker in line)
        return None

    def close(self):
        for process in (self.program, self.weston):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self.dir, ignore_errors=True)


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def click(x, y):
    xdotool("mousemove", str(x), str(y))
    time.sleep(0.1)
    xdotool("click", "1")


def survived(session, what, xdg, size, since):
    """The program runs, sent no error, kept its geometry and took no maximised configure."""
    time.sleep(0.8)
    check(session.program.poll() is None,
          f"{what}: the program ended (status {session.program.returncode})\n{session.tail()}")
    check(session.error() is None, f"{what}: {session.error()}")
    later = session.text()[since:]
    sizes = session.geometries(xdg, later)
    check(all(s == size for s in sizes), f"{what}: the window's geometry went from {size} to {sizes}")
    toplevel = dict(TOPLEVEL.findall(session.text())).get(xdg)
    configures = [(int(w), int(h)) for t, w, h in CONFIGURE.findall(later) if t == toplevel]
    check(all(c == (0, 0) for c in configures), f"{what}: the compositor gave the window a size: {configures}")


def maximise_button(program):
    session = Session(program, "x11-backend.so", "desktop-shell.so", "maximise")
    try:
        xdg, wl, size = session.mapped(0)
        left, top = session.origin(wl)
        since = len(session.text())
        click(left + size[0] - MAXIMISE_FROM_RIGHT, top + BUTTON_Y)
        check(session.wait("the maximise request", lambda t: "set_maximized()" in t[since:]) is not None,
              "maximise: the click on the title bar's maximise button sent no request")
        survived(session, "maximise (main window)", xdg, size, since)
        # The window still draws: a page tab clicked is drawn.
        drawn = len(session.text())
        click(left + TAB_2[0], top + TAB_2[1])
        session.wait("the page drawn after the tab's click", lambda t: f"wl_surface@{wl}.commit()" in t[drawn:])
        survived(session, "maximise, then a tab clicked", xdg, size, since)

        # The About window, opened by F1, and its own maximise button.
        xdotool("key", "F1")
        about_xdg, about_wl, about_size = session.mapped(1)
        left, top = session.origin(about_wl)
        since = len(session.text())
        click(left + about_size[0] - MAXIMISE_FROM_RIGHT, top + BUTTON_Y)
        session.wait("the About window's maximise request", lambda t: "set_maximized()" in t[since:])
        survived(session, "maximise (About window)", about_xdg, about_size, since)
        survived(session, "maximise (About window), the main window", xdg, size, since)
    finally:
        session.close()


def full_screen(program):
    session = Session(program, "headless-backend.so", "kiosk-shell.so", "full screen")
    try:
        xdg, wl, _ = session.mapped(0)
        configured = session.wait("a full-screen configure", lambda t: next(
            (m.end() for m in CONFIGURE.finditer(t) if (int(m[2]), int(m[3])) == OUTPUT), None))
        time.sleep(0.8)
        check(session.program.poll() is None, f"full screen: the program ended\n{session.tail()}")
        check(session.error() is None, f"full screen: {session.error()}")
        sizes = session.geometries(xdg)
        # Full screen, Qt draws no title bar: the geometry is the window's own
        # fixed size, which Qt gives the compositor as its minimum and maximum.
        limits = re.findall(r"-> xdg_toplevel@\d+\.set_max_size\((\d+), (\d+)\)", session.text())
        check(bool(sizes) and sizes[-1][0] < OUTPUT[0] and sizes[-1][1] < OUTPUT[1],
              f"full screen: the window took the screen's size: {sizes}")
        check(bool(limits) and sizes[-1] == tuple(map(int, limits[-1])),
              f"full screen: geometry {sizes[-1:]} is not the window's fixed size {limits[-1:]}")
        check(f"wl_surface@{wl}.commit()" in session.text()[configured:], "full screen: nothing drawn")
    finally:
        session.close()


def main():
    program = os.path.abspath(sys.argv[1])
    for case in (maximise_button, full_screen):
        try:
            case(program)
        except RuntimeError as error:
            check(False, str(error))
    if failures:
        sys.exit(1)
    print("PASS: the program survived being maximised and made full screen under weston")


if __name__ == "__main__":
    main()
