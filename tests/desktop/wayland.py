"""The program on Wayland compositors, maximised, full screen and tiled by its title bar and
by the compositor's own keys and commands, natively and through Xwayland.

Where the compositor draws no title bars (weston, mutter), Qt draws its own,
with a maximise button whatever the window's hints. Each native case runs the
program in its own process with QT_QPA_PLATFORM=wayland and WAYLAND_DEBUG=1,
and reads what it sends and receives on its Wayland connection:

- maximise: weston on its X11 backend, on the virtual X server, so that
  real pointer clicks (XTEST) reach it as a user's do; the maximise button
  of the main window's title bar clicked, then a page tab; the About
  window (F1) and its maximise button the same.
- full screen: weston's headless backend with its kiosk shell, which makes
  every window full screen.
- tiled, then full screen: sway's headless backend, the window put into
  the tiling layout and then made full screen with swaymsg.
- weston's keys: Super+Shift+M and Super+Shift+F (twice) on the main window,
  Super+Shift+M on the About window.
- mutter nested on the virtual X server: its maximise key, Super+Up.
- KWin on its virtual backend: full screen, back, and maximised by a KWin
  script, as its own menus do it.

Through Xwayland (QT_QPA_PLATFORM=xcb on the compositor's X server), read
from the X window's size, its place and its pixels:

- weston's keys, each pressed twice: its window manager ignores the size hints.
- sway's tiling and full screen.

Each passes when the program still runs, no protocol error was sent, the
window's geometry stayed its own size at every commit (or, maximised,
exactly the compositor's, as the protocol requires, until the window had
its own back), its close box stayed on the screen, and a number typed into a
box by real keys before is still there after (read through the accessibility
bus). sway and KWin run headless with no keyboard: nothing is typed there. A tiled X
window sway keeps at the tile's size: there the content stands in its middle.

Usage: wayland.py PROGRAM. Needs DISPLAY (an X server with XTEST) and a
session bus; run by wayland.sh.
"""

import json
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

import atspi_common as atspi

OUTPUT = (640, 480)  # weston's screen: smaller than any maximised size could match
GEOMETRY = re.compile(r"-> xdg_surface@(\d+)\.set_window_geometry\(0, 0, (\d+), (\d+)\)")
XDG_SURFACE = re.compile(r"-> xdg_wm_base@\d+\.get_xdg_surface\(new id xdg_surface@(\d+), wl_surface@(\d+)\)")
ENTER = re.compile(r"wl_pointer@\d+\.enter\(\d+, wl_surface@(\d+), ([-\d.]+), ([-\d.]+)\)")
TOPLEVEL = re.compile(r"-> xdg_surface@(\d+)\.get_toplevel\(new id xdg_toplevel@(\d+)\)")
CONFIGURE = re.compile(r"xdg_toplevel@(\d+)\.configure\((\d+), (\d+), array\[\d+\]\)")
# The decoration mode a compositor gives a window: 1 client side (Qt draws its title bar), 2 its own.
DECORATION = re.compile(r"zxdg_toplevel_decoration_v1@\d+\.configure\((\d)\)")
# Qt's own title bar (bradient): the buttons are 18 px, 5 px apart, 8 px from
# the right edge, centred in the 30 px bar; the maximise button is the
# second from the right.
MAXIMISE_FROM_RIGHT, BUTTON_Y = 8 + 18 + 5 + 9, 15
CLOSE_FROM_RIGHT = 8 + 18
# The frame of that title bar: 3 px left, right and below, the 30 px bar above.
FRAME = (3 + 3, 30 + 3)
TAB_2 = (3 + 84, 30 + 8)  # the page tab 数制转换, below and right of the frame's edge

failures = []


def check(ok, message):
    if not ok:
        failures.append(message)
        print("FAIL:", message, file=sys.stderr)
    return ok


class Session:
    """A compositor of its own (runtime folder, socket, configuration) and the program on it.

    weston: `backend` and `shell` name its modules; mutter (`backend` "mutter"):
    nested on the virtual X server. sway (`backend` None):
    its headless backend, driven through swaymsg; sway refuses to run as
    root, so as root both run as nobody, the program copied where nobody
    can read it."""

    def __init__(self, program, name, backend=None, shell=None, xwayland=False):
        self.name = name
        self.xwayland = xwayland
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
                if xwayland:
                    # sway starts its X server on demand and tells only its own children where.
                    os.chmod(self.dir, 0o777)
                    f.write(f"xwayland enable\nexec sh -c 'echo \"$DISPLAY\" >{self.dir}/display'\n")
                else:
                    f.write("xwayland disable\n")
            args = ["sway", "-c", config]
            env.update(WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman")
        elif backend == "kwin":
            # kwin_wayland carries a file capability (cap_sys_resource) that a
            # container's root may not be granted, and then cannot be run at all;
            # a copy has none.
            kwin = os.path.join(self.dir, "kwin_wayland")
            shutil.copy(shutil.which("kwin_wayland"), kwin)
            open(config, "w", encoding="utf-8").close()
            args = [kwin, "--virtual", "--width", str(OUTPUT[0]), "--height", str(OUTPUT[1]), "--socket", "lht",
                    "--no-lockscreen"]
        elif backend == "mutter":
            open(config, "w", encoding="utf-8").close()
            args = ["mutter", "--nested", "--wayland", "--no-x11", "--wayland-display=lht"]
            env.update(MUTTER_DEBUG_DUMMY_MODE_SPECS=f"{OUTPUT[0]}x{OUTPUT[1]}")
        else:
            with open(config, "w", encoding="utf-8") as f:
                f.write("[core]\nidle-time=0\n[shell]\npanel-position=none\n")
            args = ["weston", f"--backend={backend}", f"--shell={shell}", "--socket=lht", f"--config={config}",
                    f"--width={OUTPUT[0]}", f"--height={OUTPUT[1]}"]
            if backend.startswith("x11"):
                args.append("--use-pixman")
            if xwayland:
                args.append("--xwayland")
        os.chmod(config, 0o644)
        with open(self.compositor_log, "w", encoding="utf-8") as log:
            self.compositor = subprocess.Popen(self.runner + args, env=env, stdin=subprocess.DEVNULL, stdout=log,
                                               stderr=subprocess.STDOUT, start_new_session=True)
        deadline = time.monotonic() + 10
        while True:
            sockets = [f for f in os.listdir(runtime) if re.fullmatch(r"lht|wayland-\d+", f)]
            ipc = [f for f in os.listdir(runtime) if f.startswith("sway-ipc.")]
            display = self.x_display(backend) if xwayland else ""
            if sockets and (backend is not None or ipc) and display is not None:
                break
            if self.compositor.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError(f"{name}: {args[0]} did not start:\n{self.read(self.compositor_log)}")
            time.sleep(0.05)
        self.ipc = os.path.join(runtime, ipc[0]) if ipc else None
        self.log = os.path.join(self.dir, "program.log")
        self.display = display
        prog_env = dict(env, WAYLAND_DISPLAY=sockets[0], QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="1",
                        LC_ALL="C.UTF-8")
        if xwayland:
            prog_env.update(QT_QPA_PLATFORM="xcb", DISPLAY=display)
        if self.runner:
            # The test's session bus is not nobody's.
            prog_env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        else:
            # Read what was typed through the accessibility bus.
            prog_env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        for variable in ("QT_WAYLAND_DECORATION", "QT_WAYLAND_DISABLE_WINDOWDECORATION", "QT_SCALE_FACTOR"):
            prog_env.pop(variable, None)
        with open(self.log, "w", encoding="utf-8") as log:
            self.program = subprocess.Popen(self.runner + [program], env=prog_env, stdin=subprocess.DEVNULL,
                                            stdout=log, stderr=subprocess.STDOUT)

    def x_display(self, backend):
        """The display of the compositor's X server, once it listens; None before."""
        if backend is None:
            path = os.path.join(self.dir, "display")
            text = self.read(path).strip() if os.path.exists(path) else ""
            return text or None
        found = re.search(r"xserver listening on display (:\d+)", self.read(self.compositor_log))
        return found[1] if found else None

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

    def wait_for(self, what, predicate, seconds=10):
        """Waits for predicate() while the program runs."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            found = predicate()
            if found:
                return found
            if self.program.poll() is not None:
                raise RuntimeError(f"{self.name}: {what} never came: the program ended "
                                   f"(status {self.program.returncode})\n" + self.tail())
            time.sleep(0.05)
        raise RuntimeError(f"{self.name}: {what} never came")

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


# What is typed into a box before the states, read after each through the
# accessibility bus: the window that lives on has kept it.
MARK = "20270105"


class Typed:
    """MARK typed by real keys (XTEST, through weston) into the window's first text box."""

    def __init__(self, session):
        self.session = session
        try:
            app = atspi.find_application(session.program)
            boxes = atspi.wait_for("a text box on the accessibility bus", lambda: [
                n for nodes in atspi.index_by_name(app).values() for n in nodes
                if atspi.kind_of(n) == atspi.TEXT and atspi.showing(n)] or self.unnamed_boxes(app))
            self.box = boxes[0]
            self.box.queryComponent().grabFocus()
            atspi.wait_for("the text box's focus", lambda: atspi.focused(self.box))
            xdotool("type", "--delay", "30", MARK)
            atspi.wait_for(f"{MARK} typed", lambda: MARK in atspi.text_of(self.box))
        except atspi.Failure as error:
            raise RuntimeError(f"{session.name}: typing into a box: {error}") from None

    @staticmethod
    def unnamed_boxes(app):
        found, stack = [], [app]
        while stack:
            node = stack.pop()
            if atspi.kind_of(node) == atspi.TEXT and atspi.showing(node):
                found.append(node)
            stack.extend(node.getChildAtIndex(i) for i in range(node.childCount))
        return found

    def still_there(self, what):
        if self.session.program.poll() is not None:
            return  # already reported
        try:
            text = atspi.text_of(self.box)
        except Exception as error:  # the bus lost the program's box
            text = f"(unreadable: {error})"
        check(MARK in text, f"{what}: what was typed is gone: {text!r}")


def alive(session, what):
    check(session.program.poll() is None,
          f"{what}: the program ended (status {session.program.returncode})\n{session.tail()}")
    check(session.error() is None, f"{what}: {session.error()}")


def kept_own(session, what, xdg, wl, since, own, final):
    """After a state the compositor started: the program runs, sent no error, and
    every commit's geometry was one of the window's `own` sizes (with Qt's title
    bar or, full screen, without) or exactly the size a configure gave (a
    maximised window must take it); the last is `final`."""
    time.sleep(0.8)
    alive(session, what)
    toplevel = dict(TOPLEVEL.findall(session.text())).get(xdg)
    configured = {(int(w), int(h)) for t, w, h in CONFIGURE.findall(session.text()[since:]) if t == toplevel}
    own = set(own)
    sizes = session.committed(xdg, wl, since)
    check(all(s in own | configured for s in sizes),
          f"{what}: the window's geometry went to {sizes}, neither its own {sorted(own)} nor a configure's")
    check(bool(sizes) and sizes[-1] == final, f"{what}: the window's geometry ended at {sizes[-1:]}, not {final}")


def on_screen(what, left, top, size):
    """The window's top-right corner, where its close box is (in the title bar Qt draws, or in
    the frame weston's X window manager draws just above), lies on weston's screen: weston
    places a window at random, some pixels of its edge may stand off the screen."""
    right = left + size[0] - CLOSE_FROM_RIGHT
    check(0 <= top < OUTPUT[1] and 0 <= right <= OUTPUT[0],
          f"{what}: the window at {(left, top)}, {size[0]}x{size[1]}, has its close box off the "
          f"{OUTPUT[0]}x{OUTPUT[1]} screen")


def press_state_key(session, what, xdg, key):
    """Presses one of weston's keys for the focused window; waits for its configure."""
    toplevel = dict(TOPLEVEL.findall(session.text()))[xdg]
    since = len(session.text())
    xdotool("key", key)
    session.wait(f"the configure of {what}",
                 lambda t: any(c[0] == toplevel for c in CONFIGURE.findall(t[since:])))
    return since


def weston_keys(program):
    """weston's own maximise and full-screen keys (Super+Shift+M, Super+Shift+F), natively."""
    session = Session(program, "weston's keys", "x11-backend.so", "desktop-shell.so")
    try:
        xdg, wl, size = session.mapped(0)
        typed = Typed(session)
        fixed = (size[0] - FRAME[0], size[1] - FRAME[1])
        for key, what, final in (("super+shift+m", "weston's maximise key", size),
                                 ("super+shift+f", "weston's full-screen key", fixed),
                                 ("super+shift+f", "weston's full-screen key again", size)):
            since = press_state_key(session, what, xdg, key)
            kept_own(session, what, xdg, wl, since, (size, fixed), final)
            if final == size:
                on_screen(what, *session.origin(wl), size)
        typed.still_there("weston's keys")

        xdotool("key", "F1")
        about_xdg, about_wl, about_size = session.mapped(1)
        what = "weston's maximise key (About window)"
        since = press_state_key(session, what, about_xdg, "super+shift+m")
        kept_own(session, what, about_xdg, about_wl, since, (about_size,), about_size)
        on_screen(what, *session.origin(about_wl), about_size)
        main_sizes = session.committed(xdg, wl, since)
        check(all(s == size for s in main_sizes), f"{what}: the main window went to {main_sizes}")
        typed.still_there(what)
    finally:
        session.close()


def x_tool(session, *args):
    """xdotool on the compositor's X server, as the program's user."""
    result = subprocess.run(session.runner + ["xdotool", *args], env=dict(session.env, DISPLAY=session.display),
                            capture_output=True, text=True, check=False)
    return result.stdout


def x_window(session):
    """The main window on the compositor's X server, and its size once mapped."""
    found = session.wait_for("the window on the X server", lambda: x_tool(
        session, "search", "--onlyvisible", "--name", "^量衡通$").split())
    return found[0]


def x_geometry(session, window):
    """(x, y, width, height) of an X window, its position on the X server's root."""
    shell = dict(line.split("=", 1) for line in x_tool(session, "getwindowgeometry", "--shell", window).split())
    if not all(k in shell for k in ("X", "Y", "WIDTH", "HEIGHT")):
        raise RuntimeError(f"{session.name}: the X window {window} has no geometry")
    return tuple(int(shell[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))


def x_origin(session, window):
    """Where an Xwayland window lies on weston's screen: the pointer moved over the screen until
    the X server puts its own pointer on the window (Xwayland's root is not weston's screen)."""
    points = [(OUTPUT[0] // 2, OUTPUT[1] // 2)]
    points += [(x, y) for x in range(20, OUTPUT[0], 60) for y in range(20, OUTPUT[1], 60)]
    for x, y in points:
        xdotool("mousemove", str(x), str(y))
        time.sleep(0.05)
        shell = dict(line.split("=", 1) for line in x_tool(session, "getmouselocation", "--shell").split())
        if shell.get("WINDOW") == window:
            wx, wy, _, _ = x_geometry(session, window)
            return x - (int(shell["X"]) - wx), y - (int(shell["Y"]) - wy)
    raise RuntimeError(f"{session.name}: the pointer never reached the window")


def weston_xwayland(program):
    """weston's maximise and full-screen keys on the program through Xwayland: weston's
    window manager ignores the size hints, and the window asks for its size back."""
    session = Session(program, "weston's Xwayland", "x11-backend.so", "desktop-shell.so", xwayland=True)
    try:
        window = x_window(session)
        own = x_geometry(session, window)[2:]
        typed = Typed(session)
        for key, what in (("super+shift+m", "maximise key"), ("super+shift+m", "maximise key again"),
                          ("super+shift+f", "full-screen key"), ("super+shift+f", "full-screen key again")):
            what = f"weston's {what} (Xwayland)"
            xdotool("key", key)
            time.sleep(1.2)
            alive(session, what)
            if session.program.poll() is not None:
                break
            size = x_geometry(session, window)[2:]
            check(size == own, f"{what}: the window is {size[0]}x{size[1]}, not its own {own[0]}x{own[1]}")
            on_screen(what, *x_origin(session, window), size)
        typed.still_there("weston's keys (Xwayland)")
    finally:
        session.close()


def sway_view(session):
    tree = json.loads(subprocess.run(session.runner + ["swaymsg", "-s", session.ipc, "-t", "get_tree"],
                                     env=session.env, check=True, capture_output=True, text=True).stdout)
    stack = [tree]
    while stack:
        node = stack.pop()
        if node.get("pid") == session.program.pid:
            return node
        stack.extend(node.get("nodes", []) + node.get("floating_nodes", []))
    raise RuntimeError(f"{session.name}: the window is not in sway's tree")


def x_image(session, window):
    """The window's pixels (xwd), as rows of 32-bit values."""
    data = subprocess.run(session.runner + ["xwd", "-silent", "-id", window],
                          env=dict(session.env, DISPLAY=session.display), check=True, capture_output=True).stdout
    header = struct.unpack(">25I", data[:100])
    size, width, height, bpp, line, colours = header[0], header[4], header[5], header[11], header[12], header[19]
    if bpp != 32:
        raise RuntimeError(f"{session.name}: xwd gave {bpp} bits a pixel")
    start = size + 12 * colours
    return [struct.unpack_from(f"<{width}I", data, start + y * line) for y in range(height)]


def centred(session, what, window, own):
    """In a window larger than its own size, the content stands in the middle: the margins
    left and right of it are empty (one colour), the middle is not."""
    rows = x_image(session, window)
    width, height = len(rows[0]), len(rows)
    margin = (width - own[0]) // 2
    if margin < 8:
        return
    columns = lambda x0, x1: {row[x] for row in rows for x in range(x0, x1)}
    left, right = columns(0, margin - 2), columns(width - margin + 2, width)
    middle = columns(margin + 2, width - margin - 2)
    check(len(left) == 1 and left == right and len(middle) > 1,
          f"{what}: in the {width}x{height} window the content does not stand in the middle "
          f"(colours left {len(left)}, middle {len(middle)}, right {len(right)})")


def sway_xwayland(program):
    """sway's tiling and full screen on the program through Xwayland: sway gives a tiled X window
    the tile's size whatever its hints; full screen is asked back."""
    session = Session(program, "sway's Xwayland", xwayland=True)
    try:
        window = x_window(session)
        own = x_geometry(session, window)[2:]
        for what, command in (("tiled", "floating disable"), ("full screen", "fullscreen enable"),
                              ("floating again", "floating enable")):
            what = f"{what} (sway, Xwayland)"
            session.swaymsg(command)
            time.sleep(1.2)
            alive(session, what)
            if session.program.poll() is not None:
                break
            view = sway_view(session)
            check(view.get("fullscreen_mode") == 0, f"{what}: the window stayed full screen")
            if view.get("type") == "floating_con":
                size = x_geometry(session, window)[2:]
                check(size == own, f"{what}: the window is {size[0]}x{size[1]}, not its own {own[0]}x{own[1]}")
            else:
                centred(session, what, window, own)
    finally:
        session.close()


def mutter_nested(program):
    """mutter nested on the virtual X server, natively: its maximise key (Super+Up). mutter
    maximises no window whose limits fix its size; the window must also give it limits its
    geometry fits (mutter warns of an invalid geometry, and means to end such clients)."""
    session = Session(program, "mutter", "mutter")
    try:
        xdg, wl, size = session.mapped(0)
        typed = Typed(session)
        since = len(session.text())
        xdotool("key", "super+Up")
        time.sleep(1.2)
        alive(session, "mutter's maximise key")
        sizes = session.committed(xdg, wl, since)
        check(all(s == size for s in sizes), f"mutter's maximise key: the window's geometry went to {sizes}")
        on_screen("mutter's maximise key", *session.origin(wl), size)
        warnings = [line for line in session.read(session.compositor_log).splitlines() if "Invalid window" in line]
        check(not warnings, f"mutter: {warnings}")
        typed.still_there("mutter's maximise key")
    finally:
        session.close()


# What a KWin script (the scripting KWin's own menus and rules stand on)
# does to the program's main window, found by its title.
KWIN_SCRIPT = """
var all = workspace.windowList ? workspace.windowList() : workspace.clientList();
for (var i = 0; i < all.length; ++i)
    if (all[i].caption == "量衡通") { %s }
"""


def kwin_script(session, body):
    path = os.path.join(session.dir, f"script{len(os.listdir(session.dir))}.js")
    with open(path, "w", encoding="utf-8") as f:
        f.write(KWIN_SCRIPT % body)

    def gdbus(path, method, *args):
        return subprocess.run(["gdbus", "call", "--session", "--dest", "org.kde.KWin", "--object-path", path,
                               "--method", method, *args], env=session.env, check=True, capture_output=True,
                              text=True).stdout
    number = re.search(r"\d+", gdbus("/Scripting", "org.kde.kwin.Scripting.loadScript", path, path))[0]
    # Plasma 5 names a loaded script's object /N, Plasma 6 /Scripting/ScriptN.
    for script in (f"/Scripting/Script{number}", f"/{number}"):
        try:
            gdbus(script, "org.kde.kwin.Script.run")
            return
        except subprocess.CalledProcessError:
            pass
    raise RuntimeError(f"{session.name}: KWin did not run the script {number}")


def kwin_virtual(program):
    """KWin on its virtual backend, natively: the window put full screen, back, and maximised by
    KWin's own scripting. KWin draws the title bar where its decoration plugin is installed, and
    else leaves it to Qt (Debian 13's kwin-wayland without Breeze); a full-screen fixed window it
    puts at the top-left; a fixed window it does not maximise. Nothing is typed: the virtual
    backend has no keyboard."""
    session = Session(program, "KWin", "kwin")
    try:
        xdg, wl, size = session.mapped(0)
        toplevel = dict(TOPLEVEL.findall(session.text()))[xdg]
        # The window's size out of full screen: with Qt's title bar where KWin draws none.
        modes = DECORATION.findall(session.text())
        framed = (size[0] + FRAME[0], size[1] + FRAME[1]) if modes and modes[-1] == "1" else size
        for what, body in (("full screen", "all[i].fullScreen = true;"),
                           ("full screen ended", "all[i].fullScreen = false;"),
                           ("maximised", "all[i].setMaximize(true, true);")):
            what = f"{what} (KWin)"
            since = len(session.text())
            kwin_script(session, body)
            if "full screen (" in what:
                session.wait(f"the configure of {what}", lambda t: any(
                    c[0] == toplevel for c in CONFIGURE.findall(t[since:])), seconds=5)
            kept_own(session, what, xdg, wl, since, (size, framed), size if "full screen (" in what else framed)
    finally:
        session.close()


def main():
    program = os.path.abspath(sys.argv[1])
    for case in (maximise_button, full_screen, tiled_then_full_screen, weston_keys, weston_xwayland,
                 sway_xwayland, mutter_nested, kwin_virtual):
        try:
            case(program)
        except RuntimeError as error:
            check(False, str(error))
    if failures:
        sys.exit(1)
    print("PASS: maximised, full screen and tiled, the program ran on at its size")


if __name__ == "__main__":
    main()
