"""The program natively on Wayland, asked to maximise, to go full screen and to tile.

Where the compositor draws no title bars (weston), Qt draws its own, with a
maximise button whatever the window's hints. Each case runs the program in
its own process with QT_QPA_PLATFORM=wayland and WAYLAND_DEBUG=1, and reads
what it sends and receives on its Wayland connection:

- maximise: weston on its X11 backend, on the virtual X server, so that
  real pointer clicks (XTEST) reach it as a user's do; the maximise button
  of the main window's title bar clicked, then a page tab; the About
  window (F1) and its maximise button the same.
- full screen: weston's headless backend with its kiosk shell, which makes
  every window full screen.
- tiled, then full screen: sway's headless backend, the window put into
  the tiling layout and then made full screen with swaymsg.

Each passes when the program still runs, no protocol error was sent, and
the window's geometry at every commit stayed its own size (never the
screen's or the tile's); after the maximise button, weston gave the window
no size at all, and the window still draws (the tab's click is committed).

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
    """A compositor of its own (runtime folder, socket, configuration) and the program on it.

    weston: `backend` and `shell` name its modules. sway (`backend` None):
    its headless backend, driven through swaymsg; sway refuses to run as
    root, so as root both run as nobody, the program copied where nobody
    can read it."""

    def __init__(self, program, name, backend=None, shell=None):
        self.name = name
        self.dir = tempfile.mkdtemp(prefix="lht-wayland-")
        runtime = os.path.join(self.dir, "runtime")
        os.mkdir(runtime, 0o700)
        self.runner = []
        if backend is None and os.geteuid() == 0:
            os.chmod(self.dir, 0o755)
            shutil.copy(program, os.path.join(self.dir, "lianghengtong"))
            program = os.path.join(self.dir, "lianghengtong")
            os.chown(runtime, 65534, 65534)
            self.runner = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime, HOME=runtime)
        env.pop("WAYLAND_DISPLAY", None)
        self.env = env
        self.compositor_log = os.path.join(self.dir, "compositor.log")
        config = os.path.join(self.dir, "config")
        if backend is None:
            with open(config, "w", encoding="utf-8") as f:
                f.write("xwayland disable\n")
            args = ["sway", "-c", config]
            env.update(WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman")
        else:
            with open(config, "w", encoding="utf-8") as f:
                f.write("[core]\nidle-time=0\n[shell]\npanel-position=none\n")
            args = ["weston", f"--backend={backend}", f"--shell={shell}", "--socket=lht", f"--config={config}",
                    f"--width={OUTPUT[0]}", f"--height={OUTPUT[1]}"]
            if backend.startswith("x11"):
                args.append("--use-pixman")
        os.chmod(config, 0o644)
        with open(self.compositor_log, "w", encoding="utf-8") as log:
            self.compositor = subprocess.Popen(self.runner + args, env=env, stdin=subprocess.DEVNULL, stdout=log,
                                               stderr=subprocess.STDOUT, start_new_session=True)
        deadline = time.monotonic() + 10
        while True:
            sockets = [f for f in os.listdir(runtime) if re.fullmatch(r"lht|wayland-\d+", f)]
            ipc = [f for f in os.listdir(runtime) if f.startswith("sway-ipc.")]
            if sockets and (backend is not None or ipc):
                break
            if self.compositor.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError(f"{name}: {args[0]} did not start:\n{self.read(self.compositor_log)}")
            time.sleep(0.05)
        self.ipc = os.path.join(runtime, ipc[0]) if ipc else None
        self.log = os.path.join(self.dir, "program.log")
        prog_env = dict(env, WAYLAND_DISPLAY=sockets[0], QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="1",
                        LC_ALL="C.UTF-8")
        for variable in ("QT_WAYLAND_DECORATION", "QT_WAYLAND_DISABLE_WINDOWDECORATION", "QT_SCALE_FACTOR"):
            prog_env.pop(variable, None)
        with open(self.log, "w", encoding="utf-8") as log:
            self.program = subprocess.Popen(self.runner + [program], env=prog_env, stdin=subprocess.DEVNULL,
                                            stdout=log, stderr=subprocess.STDOUT)

    def swaymsg(self, command):
        subprocess.run(self.runner + ["swaymsg", "-s", self.ipc, f"[pid={self.program.pid}] {command}"],
                       env=self.env, check=True, stdout=subprocess.DEVNULL)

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
            ended = self.program.poll() is not None
            found = predicate(self.text())
            if found:
                return found
            if ended:
                break
            time.sleep(0.05)
        ended = self.program.poll()
        reason = "never came" if ended is None else f"never came: the program ended (status {ended})"
        raise RuntimeError(f"{self.name}: {what} {reason}\n" + self.tail())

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

    def committed(self, xdg_surface, wl_surface, since):
        """The window geometry in effect at each commit after `since` (it is double-buffered: the
        last one set before a commit is the one the compositor takes)."""
        text = self.text()
        before = self.geometries(xdg_surface, text[:since])
        current, sizes = (before[-1] if before else None), []
        for line in text[since:].splitlines():
            found = GEOMETRY.search(line)
            if found and found[1] == xdg_surface:
                current = (int(found[2]), int(found[3]))
            elif f"wl_surface@{wl_surface}.commit()" in line:
                sizes.append(current)
        return sizes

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
        for n, (x, y) in enumerate(points):
            start = len(self.text())
            xdotool("mousemove", str(x), str(y))
            deadline = time.monotonic() + (2 if n == 0 else 0.3)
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
        for process in (self.program, self.compositor):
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


def survived(session, what, xdg, wl, size, since, sized=False):
    """The program runs, sent no error and kept its geometry at every commit; unless the
    compositor was `sized` the window, it gave it no size (weston's maximised configure has one)."""
    time.sleep(0.8)
    check(session.program.poll() is None,
          f"{what}: the program ended (status {session.program.returncode})\n{session.tail()}")
    check(session.error() is None, f"{what}: {session.error()}")
    later = session.text()[since:]
    sizes = session.committed(xdg, wl, since)
    check(all(s == size for s in sizes), f"{what}: the window's geometry went from {size} to {sizes}")
    toplevel = dict(TOPLEVEL.findall(session.text())).get(xdg)
    configures = [(int(w), int(h)) for t, w, h in CONFIGURE.findall(later) if t == toplevel]
    check(sized or all(c == (0, 0) for c in configures),
          f"{what}: the compositor gave the window a size: {configures}")


def click_maximise(session, what, xdg, wl, size):
    """Clicks the maximise button of the title bar Qt draws on a window and
    checks that the window survives at its size; returns where the log stood
    before the click."""
    left, top = session.origin(wl)
    since = len(session.text())
    click(left + size[0] - MAXIMISE_FROM_RIGHT, top + BUTTON_Y)
    session.wait(f"the maximise request of a click on the {what}'s title bar", lambda t: "set_maximized()" in t[since:])
    survived(session, f"maximise ({what})", xdg, wl, size, since)
    return since


def maximise_button(program):
    session = Session(program, "maximise", "x11-backend.so", "desktop-shell.so")
    try:
        xdg, wl, size = session.mapped(0)
        left, top = session.origin(wl)
        since = click_maximise(session, "main window", xdg, wl, size)
        # The window still draws: a page tab clicked is drawn.
        drawn = len(session.text())
        click(left + TAB_2[0], top + TAB_2[1])
        session.wait("the page drawn after the tab's click", lambda t: f"wl_surface@{wl}.commit()" in t[drawn:])
        survived(session, "maximise, then a tab clicked", xdg, wl, size, since)

        # The About window, opened by F1, and its own maximise button.
        xdotool("key", "F1")
        about_xdg, about_wl, about_size = session.mapped(1)
        since = click_maximise(session, "About window", about_xdg, about_wl, about_size)
        survived(session, "maximise (About window), the main window", xdg, wl, size, since)
    finally:
        session.close()


def full_screen(program):
    session = Session(program, "full screen", "headless-backend.so", "kiosk-shell.so")
    try:
        xdg, wl, _ = session.mapped(0)
        configured = session.wait("a full-screen configure", lambda t: next(
            (m.end() for m in CONFIGURE.finditer(t) if (int(m[2]), int(m[3])) == OUTPUT), None))
        time.sleep(0.8)
        check(session.program.poll() is None, f"full screen: the program ended\n{session.tail()}")
        check(session.error() is None, f"full screen: {session.error()}")
        sizes = session.committed(xdg, wl, configured)
        # Full screen, Qt draws no title bar: the geometry is the window's own
        # fixed size, which Qt gives the compositor as its minimum and maximum.
        limits = re.findall(r"-> xdg_toplevel@\d+\.set_max_size\((\d+), (\d+)\)", session.text())
        fixed = tuple(map(int, limits[-1])) if limits else None
        check(bool(sizes), "full screen: nothing drawn")
        check(all(s == fixed for s in sizes), f"full screen: the geometry went to {sizes}, not the fixed {fixed}")
    finally:
        session.close()


def tiled_then_full_screen(program):
    session = Session(program, "tiled")
    try:
        xdg, wl, size = session.mapped(0)
        toplevel = dict(TOPLEVEL.findall(session.text()))[xdg]
        for what, command in (("tiled", "floating disable"), ("full screen (sway)", "fullscreen enable")):
            since = len(session.text())
            session.swaymsg(command)
            session.wait(f"the {what} configure", lambda t: any(
                c[0] == toplevel and int(c[1]) > size[0] for c in CONFIGURE.findall(t[since:])))
            survived(session, what, xdg, wl, size, since, sized=True)
    finally:
        session.close()


def main():
    program = os.path.abspath(sys.argv[1])
    for case in (maximise_button, full_screen, tiled_then_full_screen):
        try:
            case(program)
        except RuntimeError as error:
            check(False, str(error))
    if failures:
        sys.exit(1)
    print("PASS: maximised, full screen and tiled, the program ran on at its size")


if __name__ == "__main__":
    main()
