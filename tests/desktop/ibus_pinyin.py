"""Pinyin typed into the program's boxes through IBus, as Chinese users type it.

The program as shipped runs in its own process with QT_IM_MODULE=ibus, on a
virtual X server with a window manager; an IBus daemon of the test's own runs
on the same session bus with the libpinyin engine as its only engine. Every
key and click goes through XTEST (xdotool), so the keys reach the program as a
keyboard's do, and Qt's IBus input context hands them to the engine. The boxes
are found and read on the accessibility bus; a long text goes in by the
clipboard (xclip, Ctrl+V) and comes back the same way (Ctrl+A, Ctrl+C).

Cases: "nihao" and a space (the first candidate committed) in an empty box;
in a box holding text with the cursor in the middle, the commit lands at the
cursor, or over the selection; in a box holding 200,000 characters, at the
end, and the window still answers; the focus moved to another box while
composing keeps what the preedit showed; while composing, the preedit is
drawn in the box and Escape drops it, leaving the box as it was; a
conversion of a value typed with pinyin after its digits.

Usage: ibus_pinyin.py PROGRAM. Needs DISPLAY with a window manager, a session
bus and a private HOME; run by ibus_pinyin.sh.
"""

import os
import subprocess
import sys
import time
import unittest

import pyatspi
from gi.repository import Gio, GLib

from atspi_common import (Failure, check_running, find_application, focused, index_by_name, kind_of, showing,
                          stop_process, wait_for)

PROGRAM = None
NIHAO = "你好"
PAGE, BOX, OTHER_BOX = "其他单位", "光照度 输入值", "光亮度 输入值"
PANEL_BUTTON, PANEL_OUTPUT = "光照度 转换为", "光照度 转换结果"


def xdotool(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True, timeout=30)


def key(*names):
    xdotool("key", "--delay", 40, *names)


def type_keys(text):
    # Slow enough for the engine: each key goes to the daemon and back.
    xdotool("type", "--delay", 60, text)


def click(node, where=0.5):
    """A click on the node, WHERE of the way along its width."""
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if e.width <= 0 or e.height <= 0:
        raise Failure(f'"{node.name}" has no place on the screen to click')
    xdotool("mousemove", "--sync", e.x + max(1, min(e.width - 2, int(e.width * where))), e.y + e.height // 2)
    xdotool("click", "--delay", 0, 1)


def clipboard_set(text):
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text.encode(), check=True, timeout=10)


def clipboard_get():
    out = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True, timeout=10)
    return out.stdout.decode() if out.returncode == 0 else None


def window_pixels(window_id, x, y, w, h):
    """The raw bytes of an area of the window as drawn (xwd's ZPixmap)."""
    out = subprocess.run(["xwd", "-silent", "-id", window_id], capture_output=True, check=True, timeout=10).stdout
    header = int.from_bytes(out[0:4], "big")
    width, height = int.from_bytes(out[16:20], "big"), int.from_bytes(out[20:24], "big")
    bits = int.from_bytes(out[44:48], "big")
    line = int.from_bytes(out[48:52], "big")
    colours = int.from_bytes(out[76:80], "big")
    data = out[header + 12 * colours:]
    step = bits // 8
    rows = []
    for row in range(max(0, y), min(height, y + h)):
        start = row * line + max(0, x) * step
        rows.append(data[start:start + (min(width, x + w) - max(0, x)) * step])
    return b"".join(rows)


class IBus:
    """An IBus daemon of the test's own with only the libpinyin engine."""

    def __init__(self):
        # IBus's settings and the engine's in dconf, as on a desktop: under
        # the private home, the dconf service started on the private bus.
        env = self.env = dict(os.environ)
        self.log = open(os.path.join(os.environ["HOME"], "ibus-daemon.log"), "w+")
        # No panel and no emoji window (no candidate window is needed: the
        # space commits the first candidate); the configuration service
        # (ibus-dconf), which the engine waits for, is the daemon's own.
        self.process = subprocess.Popen(
            ["ibus-daemon", "--panel=disable", "--emoji-extension=disable", "--cache=none", "--verbose"],
            env=env, stdout=self.log, stderr=subprocess.STDOUT)
        try:
            wait_for("the IBus daemon on the bus", self._running, 15)
            # The daemon answers on its own bus once the engine's name is
            # known; the engine starts on the first use.
            wait_for("libpinyin as the global engine", self._engine_set, 30)
        except BaseException:
            self.stop()
            raise

    def _ibus(self, *args):
        return subprocess.run(["ibus", *args], env=self.env, capture_output=True, text=True, timeout=30)

    def _running(self):
        if self.process.poll() is not None:
            raise Failure(f"ibus-daemon ended with status {self.process.returncode}: {self.output()}")
        return self._ibus("address").stdout.startswith("unix:")

    def _engine_set(self):
        self._ibus("engine", "libpinyin")
        return self._ibus("engine").stdout.strip() == "libpinyin"

    def output(self):
        self.log.seek(0)
        return self.log.read()[-3000:]

    def stop(self):
        if self.process.poll() is None:
            self._ibus("exit")
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()


class Program:
    """The program started once with Qt's IBus input context."""

    def __init__(self):
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                      GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
                      None, Gio.DBusCallFlags.NONE, 5000, None)
        env = {k: v for k, v in os.environ.items() if k not in ("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "GTK_IM_MODULE")}
        env.update(QT_QPA_PLATFORM="xcb", QT_IM_MODULE="ibus", LC_ALL="C.UTF-8")
        self.process = subprocess.Popen([PROGRAM], env=env)
        try:
            self.app = find_application(self.process)
            self.window_id = subprocess.run(
                ["xdotool", "search", "--sync", "--onlyvisible", "--name", "^量衡通$"], check=True,
                capture_output=True, text=True, timeout=15).stdout.split()[0]
            self.nodes = wait_for("the boxes on the bus", lambda: (lambda n: n if BOX in n else None)(
                index_by_name(self.app)), 10)
        except BaseException:
            self.stop()
            raise

    def stop(self):
        stop_process(self.process)

    def alive(self):
        check_running(self.process)

    def control(self, name, kind="text box"):
        found = [n for n in self.nodes.get(name, []) if kind_of(n) == kind]
        if len(found) != 1:
            kinds = [kind_of(n) for n in self.nodes.get(name, [])]
            raise Failure(f'{len(found)} controls {kind} "{name}" on the bus (found: {kinds})')
        return found[0]

    def show_page(self, name):
        page = next(n for n in self.nodes[name] if n.getRole() == pyatspi.ROLE_PANEL)
        if not showing(page):
            click(self.control(name, "page tab"))
            wait_for(f"the page {name} shown", lambda: showing(page))
        # The page's controls, as they are now on the bus.
        self.nodes = index_by_name(self.app)

    def focus(self, name, where=0.5):
        box = self.control(name)
        click(box, where)
        wait_for(f"the focus in {name}", lambda: focused(box))
        return box

    def clear(self, name):
        box = self.focus(name)
        key("ctrl+a", "BackSpace")
        return box


def copied_text(seconds=3.0):
    """The focused box's text by Ctrl+A, Ctrl+C, as a user copies it; the
    selection then given up with End. An empty box copies nothing: no copy
    within SECONDS reads as empty."""
    clipboard_set("\x01")
    key("ctrl+a", "ctrl+c")
    deadline = time.monotonic() + seconds
    text = clipboard_get()
    while text in (None, "\x01") and time.monotonic() < deadline:
        time.sleep(0.05)
        text = clipboard_get()
    key("End")
    return "" if text in (None, "\x01") else text


def wait_text(what, expected, seconds=10.0):
    """Waits until the focused box, copied, holds EXPECTED (a text, or a tuple of the texts
    it may hold)."""
    allowed = expected if isinstance(expected, tuple) else (expected,)
    deadline = time.monotonic() + seconds
    while True:
        shown = copied_text(seconds / 2)
        if shown in allowed:
            return
        if time.monotonic() > deadline:
            raise Failure(f"{what}: the box holds {shown[:60]!r}{'...' if len(shown) > 60 else ''} "
                          f"({len(shown)} characters), not {' or '.join(repr(a[:60]) for a in allowed)}")
        time.sleep(0.1)


class PinyinTyping(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.ibus = IBus()
        try:
            cls.p = Program()
            cls.p.show_page(PAGE)
        except BaseException:
            cls.ibus.stop()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.p.stop()
        cls.ibus.stop()

    def tearDown(self):
        self.p.alive()

    def test_empty_box(self):
        self.p.clear(BOX)
        type_keys("nihao")
        key("space")
        wait_text("nihao and a space in an empty box", NIHAO)
        # Composing goes on after a commit: a second word behind the first.
        type_keys("zaijian")
        key("space")
        wait_text("zaijian after 你好", NIHAO + "再见")

    def test_commit_at_the_cursor(self):
        self.p.clear(BOX)
        type_keys("12")
        key("space")
        type_keys("34")
        wait_text("the text typed", "12 34")
        # The cursor between the blank and 3, by keys (the copy left it at
        # the end).
        key("Left", "Left")
        type_keys("nihao")
        key("space")
        # The cursor stays behind the commit: the next key lands there (a
        # digit: letters would compose).
        type_keys("5")
        wait_text("the commit at the cursor", "12 你好534")

    def test_commit_replaces_the_selection(self):
        self.p.clear(BOX)
        type_keys("123")
        key("shift+Left", "shift+Left")
        type_keys("nihao")
        key("space")
        wait_text("the commit over the selection", "1" + NIHAO)

    def test_focus_moved_while_composing(self):
        # A click in another box ends the composition as the engine asks:
        # what the preedit showed is committed to the box left (libpinyin
        # on Debian 12) or dropped (IBus 1.5.32 and libpinyin 1.15.8 on
        # Debian 13); never the pinyin itself. The other box takes keys, and
        # the box left takes the next pinyin from scratch.
        self.p.clear(BOX)
        type_keys("12nihao")
        self.p.clear(OTHER_BOX)
        type_keys("7")
        wait_text("a key in the other box", "7")
        self.p.focus(BOX)
        wait_text("the composition ended in the box left", ("12" + NIHAO, "12"))
        kept = copied_text()
        type_keys("nihao")
        key("space")
        wait_text("pinyin typed again in the box left", kept + NIHAO)
        self.p.clear(OTHER_BOX)

    def test_preedit_shown_and_escape_cancels(self):
        box = self.p.clear(BOX)
        type_keys("12")
        wait_text("the text typed", "12")
        e = box.queryComponent().getExtents(pyatspi.WINDOW_COORDS)

        def pixels():
            return window_pixels(self.p.window_id, e.x, e.y, e.width, e.height)
        # The cursor blinks: the box as drawn with and without it.
        before = set()
        deadline = time.monotonic() + 1.5
        while time.monotonic() < deadline:
            before.add(pixels())
            time.sleep(0.05)
        type_keys("nihao")
        # The pinyin being composed is drawn in the box, not yet its text.
        wait_for("the preedit drawn in the box", lambda: pixels() not in before)
        key("Escape")
        wait_for("the preedit gone after Escape", lambda: pixels() in before)
        wait_text("the box after Escape", "12")
        # The next letters compose afresh: nothing of the cancelled pinyin.
        type_keys("nihao")
        key("space")
        wait_text("a commit after the cancel", "12" + NIHAO)

    def test_long_text(self):
        long_text = "量衡通1234567" * 20000  # 200,000 characters
        self.p.clear(OTHER_BOX)
        clipboard_set(long_text)
        key("ctrl+v")
        wait_text("the long text pasted", long_text, 30)
        # The copy left the cursor at the end.
        started = time.monotonic()
        type_keys("nihao")
        key("space")
        wait_text("the commit at the end of the long text", long_text + NIHAO, 30)
        self.assertLess(time.monotonic() - started, 20, "typing into the long box took too long")
        # The window still answers: another box takes the focus and a key.
        self.p.clear(BOX)
        type_keys("7")
        wait_text("a key in another box", "7")
        self.p.clear(OTHER_BOX)

    def test_conversion_of_typed_text(self):
        p = self.p
        button, output = p.control(PANEL_BUTTON, "button"), PANEL_OUTPUT

        def converted(typed, keys, shown):
            p.clear(BOX)
            for k in keys:
                (key if k == "space" else type_keys)(k)
            wait_text(f"{typed} typed", typed)
            p.clear(output)
            click(button)
            p.focus(output)
            wait_text(f"{typed} converted", shown)
        # Pinyin after the digits: the leading number is read, the rest left.
        p.clear(BOX)
        type_keys("3")
        p.clear(output)
        click(button)
        p.focus(output)
        result = copied_text()
        self.assertNotEqual(result, "", "3 converted to nothing")
        converted("3" + NIHAO, ["3", "nihao", "space"], result)
        # A Chinese numeral is no number: it reads as 0.
        converted("一", ["yi", "space"], "0")


def main():
    global PROGRAM
    PROGRAM = sys.argv[1]
    sys.argv[1:] = []
    unittest.main(verbosity=2)


if __name__ == "__main__":
    main()
