"""量衡通 worked as a person works it: the program as shipped, in its own
process, on a virtual X server with a window manager, driven by real
pointer clicks and keys, and read as a user or a screen reader gets it.

What it covers, one program start per group:
- every conversion panel and the number panel by mouse: a click in the
  input box and the value typed, both units chosen from the opened
  drop-down (a click on the list's arrow, then on the name where the
  drop-down shows it, scrolled there with the wheel when it lies below),
  a click on the button; the result read from the output box, and both
  lists still showing the chosen names;
- one panel per page by keys only: Tab to the controls, Alt+Down (once F4)
  to open a list, the arrow keys in it and Enter to pick, Space or Enter on
  the button, Ctrl+Tab and Ctrl+PgDn to the next page;
- every kind of message box (the date page's two, the number panel's
  untitled one and one of its digit checks, a unit panel's failed
  conversion), each answered once by a click on "确定" and once by Enter,
  and everything the user typed still there afterwards;
- every page tab by a click;
- the About window opened by a click on "关于..." and by F1, closed by a
  click on "确定", by Esc and by Enter; page keys pressed in it leave the
  main window's page alone.

Reading: AT-SPI (python3-pyatspi) gives what a screen reader gets, the
controls found by accessible name and role, their texts, states (focused,
selected, expanded, active) and their extents on the screen, which are the
places a click goes to; window titles are read from the X server (the
active window's name) and a message box's icon from the pixels as drawn
(xwd of its window). Input: xdotool sends every click and key through
XTEST, as the X server takes a real keyboard's and mouse's, each in a
process of its own and apart from the accessibility stack being read
(pyatspi's own generateMouseEvent goes through the AT-SPI registry daemon
instead). dogtail (Debian's python3-dogtail) is built on the same
pyatspi: it would give a search over the tree and input of its own, but
waits a fixed delay after each action by default, pulls GTK bindings,
pycairo and python3-apt onto the test machine, and what this test needs
of it, a node by name and role, is a few lines here.

Accessibility is turned on as a desktop turns it on: the test sets the
accessibility bus's org.a11y.Status IsEnabled property, the switch a
desktop's accessibility setting sets, before the program starts, and the
program's Qt reads it as it connects. Qt 6.4 reads it then only: set
while the program runs, it is not followed (the program stays off the
bus), so it is set first. QT_LINUX_ACCESSIBILITY_ALWAYS_ON, which no
desktop sets, stays out of the program's environment. Nothing in this
process makes the program work: it only reads the bus and sends input.

The unit panels are those the window's own table lists (PANEL_LIST, the
build's unit_panel_list, prints them): a panel without a case in
MOUSE_CASES fails the test.

Usage: user_level.py PROGRAM PANEL_LIST [GROUP...], GROUP one of the classes below
(all by default). Needs DISPLAY, a window manager on it, and a session
bus; run by user_level.sh.
"""

import contextlib
import os
import struct
import subprocess
import sys
import time
import unittest

import pyatspi
from gi.repository import Gio, GLib

from atspi_common import (BUTTON, LIST, TEXT, Failure, check_running, find_application, focused, index_by_name,
                          kind_of, listed_panels, showing, stop_process, text_of, wait_for)

PROGRAM = None
UNIT_PANELS = {}  # caption: button text, as the window's table lists them (main())

PAGES = ("日期时间", "数制转换", "常用单位", "物理相关", "其他单位")
# The box that takes the focus when a page is shown.
FIRST_BOX = {"日期时间": "日期一 年", "数制转换": "数制转换 输入值", "常用单位": "长度单位 输入值",
             "物理相关": "磁场强度 输入值", "其他单位": "光照度 输入值"}

# The drop-down arrow is drawn at a list's right end: a click this far in
# from the edge, in the middle of the height, lands on it.
ARROW_INSET = 6

# page, panel, value, source unit, target unit, result; the number panel
# names its lists 原数制 and 目标数制 and its button 转换.
MOUSE_CASES = [
    ("其他单位", "光照度", "3", "福透", "勒克斯", "30000"),
    ("其他单位", "光亮度", "2", "熙提", "坎/米2", "20000"),
    ("其他单位", "吸收剂量", "50", "拉德", "戈瑞", "0.5"),
    ("其他单位", "剂量当量", "250", "雷姆", "希沃特", "2.5"),
    ("物理相关", "磁场强度", "1", "奥斯特", "楞次", "79.57747163"),
    ("物理相关", "压强", "1", "标准大气压", "托", "759.962199"),
    ("物理相关", "线密度", "9", "特克斯", "坦尼尔", "80.999352009"),
    ("物理相关", "磁感应强度", "1", "高斯", "特斯拉", "0.0001"),
    ("常用单位", "长度单位", "1", "英里", "丈", "482.79"),
    ("常用单位", "面积单位", "1", "英亩", "市亩", "6.0702"),
    ("常用单位", "质量单位", "1", "盎司", "格令", "437.492"),
    ("常用单位", "体积（容积）单位", "1", "英加伦", "立方厘米(毫升)", "4546"),
    ("数制转换", "温度单位", "212", "华氏度", "开尔文", "373.149"),
    ("数制转换", "数制转换", "FF", "十六进制数", "八进制数", "377"),
]

ERROR, INFORMATION = "error", "information"

# page; what the user types first (box: text; an output box too, to see
# that it is kept); the names picked (list: name); the button; the box's
# title, icon and text; the boxes the press writes in spite of the message.
MESSAGE_CASES = [
    ("日期时间", {"日期一 年": "2024", "日期二 月": "3", "相隔天数 结果": "kept"}, {},
     "相隔天数", "万象盒", INFORMATION, "请输入正确的日期", {}),
    ("日期时间", {"阳历转换为农历 公元年份": "abc", "阳历转换为农历 结果": "kept"}, {},
     "转换为农历", "万象盒", INFORMATION, "请输入正确的年份", {}),
    ("数制转换", {"数制转换 输入值": "G", "数制转换 转换结果": "kept"}, {"数制转换 原数制": "十六进制数"},
     "数制转换 转换", "万象盒", ERROR, "输入的数值不符合十六进制格式", {"数制转换 转换结果": "0"}),
    ("数制转换", {"数制转换 输入值": "abc", "数制转换 转换结果": "kept"},
     {"数制转换 原数制": "十进制数", "数制转换 目标数制": "十六进制数"},
     "数制转换 转换", "量衡通", ERROR, "不是一个合法的数.", {}),
    ("其他单位", {"光照度 输入值": "1e308", "光照度 转换结果": "kept"}, {"光照度 原单位": "福透"},
     "光照度 转换为", "万象盒", ERROR, "数值超出范围", {}),
]


def panel_names(panel):
    """The accessible names of a panel's lists and button."""
    if panel == "数制转换":
        return "数制转换 原数制", "数制转换 目标数制", "数制转换 转换"
    return f"{panel} 原单位", f"{panel} 目标单位", f"{panel} {UNIT_PANELS[panel]}"


# ---- input through XTEST ------------------------------------------------------------------

# No timeouts on the tools' runs: Python waits for a run with a timeout by
# polling, some 50 ms a run; user_level.sh bounds the whole test instead.
def xdotool(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True)


def extents(node):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def pointer():
    out = subprocess.run(["xdotool", "getmouselocation", "--shell"], capture_output=True, text=True,
                         check=True).stdout
    where = dict(line.split("=", 1) for line in out.split())
    return int(where["X"]), int(where["Y"])


def click_at(x, y, button=1):
    # --sync waits for the pointer to arrive, and for ever where it is already.
    if pointer() != (x, y):
        xdotool("mousemove", "--sync", x, y)
    # --delay is the pause after the click (100 ms by default), not its length.
    xdotool("click", "--delay", 0, button)


def click(node):
    x, y, w, h = extents(node)
    if w <= 0 or h <= 0:
        raise Failure(f'"{node.name}" has no place on the screen to click')
    click_at(x + w // 2, y + h // 2)


def key(*names):
    xdotool("key", "--delay", 30, *names)


def type_keys(text):
    xdotool("type", "--delay", 20, text)


def active_window_name():
    return subprocess.run(["xdotool", "getactivewindow", "getwindowname"], capture_output=True,
                          text=True).stdout.rstrip("\n")


# ---- what is shown ------------------------------------------------------------------------

def wait_equal(what, get, expected, seconds=3.0):
    """Waits until get() gives expected; fails saying what it gave last."""
    deadline = time.monotonic() + seconds
    while True:
        value = get()
        if value == expected:
            return
        if time.monotonic() > deadline:
            raise Failure(f'{what}: "{value}", expected "{expected}"')
        time.sleep(0.02)


def one(found, what):
    if len(found) != 1:
        raise Failure(f"expected one {what}, found {len(found)}")
    return found[0]


def has_state(node, state):
    return node.getState().contains(state)


def active_window():
    return subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True, check=True).stdout.strip()


def window_pixels(window, x, y, w, h):
    """The (r, g, b) of every pixel of a rectangle of the screen, as a window
    has drawn it (xwd of the window itself: on Xvfb, an image of the root
    window shows the windows Qt maps after the first as black)."""
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True, check=True).stdout
    at = dict(line.strip().split(":", 1) for line in info.splitlines() if line.strip().startswith("Absolute"))
    left, top = int(at["Absolute upper-left X"]), int(at["Absolute upper-left Y"])
    data = subprocess.run(["xwd", "-id", window, "-silent"], capture_output=True, check=True).stdout
    f = struct.unpack_from(">25I", data)
    header_size, width, height, byte_order, bpp, bytes_per_line = f[0], f[4], f[5], f[7], f[11], f[12]
    masks, colours = f[14:17], f[19]
    if bpp not in (24, 32):
        raise Failure(f"the window has {bpp} bits per pixel, neither 24 nor 32")
    start = header_size + 12 * colours
    size = bpp // 8
    order = "little" if byte_order == 0 else "big"

    def channel(pixel, mask):
        shift = (mask & -mask).bit_length() - 1
        return (pixel & mask) >> shift

    pixels = []
    for row in range(max(y - top, 0), min(y - top + h, height)):
        for col in range(max(x - left, 0), min(x - left + w, width)):
            at = start + row * bytes_per_line + size * col
            p = int.from_bytes(data[at:at + size], order)
            pixels.append(tuple(channel(p, m) for m in masks))
    return pixels


def icon_kind(pixels):
    """Which icon the pixels show: the error icon is red, the information icon blue."""
    red = sum(1 for r, g, b in pixels if r > 140 and r > g + 70 and r > b + 70)
    blue = sum(1 for r, g, b in pixels if b > 140 and b > r + 70)
    if red > 40 and red > 2 * blue:
        return ERROR
    if blue > 40 and blue > 2 * red:
        return INFORMATION
    return f"neither ({red} red, {blue} blue pixels)"


# ---- the program --------------------------------------------------------------------------

def enable_accessibility():
    """Turns accessibility on for the session as a desktop's switch does."""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, 5000, None)


class Program:
    """The program started once, its controls found on the accessibility bus."""

    def __init__(self):
        env = {k: v for k, v in os.environ.items() if k != "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"}
        env["QT_QPA_PLATFORM"] = "xcb"
        self.process = subprocess.Popen([PROGRAM], env=env)
        try:
            self.app = find_application(self.process)
            subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^量衡通$"], check=True,
                           stdout=subprocess.DEVNULL, timeout=15)
            # Every page's controls are on the bus once accessibility is on.
            self.nodes = wait_for("every page's controls on the bus", self._complete_index, 10)
            self.window = one(self.windows(role=pyatspi.ROLE_FRAME), "the main window")
            self.controls = [n for nodes in self.nodes.values() for n in nodes
                             if kind_of(n) in (TEXT, LIST, BUTTON)]
            wait_for("the main window active", lambda: has_state(self.window, pyatspi.STATE_ACTIVE))
        except BaseException:
            self.stop()
            raise

    def _complete_index(self):
        nodes = index_by_name(self.app)
        return nodes if all(FIRST_BOX[p] in nodes for p in PAGES) else None

    def stop(self):
        stop_process(self.process)

    def alive(self):
        check_running(self.process)

    # Controls by accessible name and what a user takes them for.
    def control(self, name, kind):
        return one([n for n in self.nodes.get(name, []) if kind_of(n) == kind], f'{kind} "{name}"')

    def box(self, name):
        return self.control(name, TEXT)

    def field(self, name):
        """A list's text field: what the list shows."""
        return self.control(name, LIST)

    def button(self, name):
        return self.control(name, BUTTON)

    def tab(self, name):
        return self.control(name, "page tab")

    def page(self, name):
        return one([n for n in self.nodes.get(name, []) if n.getRole() == pyatspi.ROLE_PANEL
                    and n.parent == self.window], f'page "{name}"')

    def windows(self, role=None, name=None):
        """The program's windows, of a role or name."""
        found = []
        for i in range(self.app.childCount):
            try:
                w = self.app.getChildAtIndex(i)
                if w is not None and role in (None, w.getRole()) and name in (None, w.name):
                    found.append(w)
            except GLib.GError:  # a window that closed while it was asked
                pass
        return found

    def focused_control(self):
        return next((n for n in self.controls if focused(n)), None)

    # What a user does.
    def show_page(self, name):
        """A click on the page's tab, unless the page is shown."""
        if not showing(self.page(name)):
            click(self.tab(name))
            wait_for(f"the page {name} shown", lambda: showing(self.page(name)))

    def set_box(self, name, text):
        """A click in the box, its text selected with Ctrl+A and typed over."""
        box = self.box(name)
        click(box)
        wait_for(f"the focus in {name}", lambda: focused(box))
        key("ctrl+a")
        if text:
            type_keys(text)
        else:
            key("BackSpace")
        wait_equal(f"{name} after typing", lambda: text_of(box), text)

    def open_by_mouse(self, list_name):
        """A click on the list's arrow; the opened drop-down."""
        combo = self.field(list_name).parent
        x, y, w, h = extents(combo)
        click_at(x + w - ARROW_INSET, y + h // 2)
        wait_for(f"the drop-down of {list_name} open", lambda: has_state(combo, pyatspi.STATE_EXPANDED))
        return one([c for c in combo if c.getRole() == pyatspi.ROLE_LIST], f"drop-down of {list_name}")

    def pick_by_mouse(self, list_name, name):
        """Opens the list by its arrow and clicks the name where the drop-down
        shows it, after turning the wheel over the drop-down until it shows."""
        field = self.field(list_name)
        combo = field.parent
        popup = self.open_by_mouse(list_name)
        item = one([i for i in popup if i.name == name], f'"{name}" in the drop-down of {list_name}')
        px, py, pw, ph = extents(popup)
        for _ in range(20):
            _, y, _, h = extents(item)
            if y >= py and y + h <= py + ph:
                break
            click_at(px + pw // 2, py + ph // 2, 5 if y + h > py + ph else 4)
            wait_for(f'"{name}" moving in the drop-down of {list_name}', lambda: extents(item)[1] != y, 2)
        else:
            raise Failure(f'the drop-down of {list_name} never shows "{name}"')
        click(item)
        wait_for(f"the drop-down of {list_name} closed", lambda: not has_state(combo, pyatspi.STATE_EXPANDED))
        wait_equal(f'{list_name} after "{name}" is clicked in its drop-down', lambda: text_of(field), name)

    def tab_to(self, node, backwards=False, presses=30):
        """Tab (or Shift+Tab) pressed until the focus is on node."""
        for _ in range(presses):
            now = wait_for("a control with the focus", self.focused_control)
            if now is node:
                return
            key("shift+Tab" if backwards else "Tab")
            wait_for(f"the focus leaving {now.name}", lambda: not focused(now))
        raise Failure(f"{presses} presses of {'Shift+' if backwards else ''}Tab never reach {node.name}")

    def pick_by_keys(self, list_name, opener, moves, name):
        """With the focus in the list: opener opens it, the arrow keys move in
        the drop-down, Enter picks."""
        field = self.field(list_name)
        combo = field.parent
        if not focused(field):
            raise Failure(f"the focus is not in {list_name}")
        key(opener)
        wait_for(f"the drop-down of {list_name} opened by {opener}", lambda: has_state(combo, pyatspi.STATE_EXPANDED))
        key(*moves, "Return")
        wait_for(f"the drop-down of {list_name} closed by Enter", lambda: not has_state(combo, pyatspi.STATE_EXPANDED))
        wait_equal(f"{list_name} after {opener}, {', '.join(moves)}, Enter", lambda: text_of(field), name)
        wait_for(f"the focus back in {list_name}", lambda: focused(field))

    def expect_text(self, name, expected, seconds=3.0):
        """What a box or a list shows."""
        node = one([n for n in self.nodes.get(name, []) if kind_of(n) in (TEXT, LIST)],
                   f'box or list "{name}"')
        wait_equal(name, lambda: text_of(node), expected, seconds)

    def selected_tabs(self):
        return [p for p in PAGES if has_state(self.tab(p), pyatspi.STATE_SELECTED)]

    def about_window(self):
        found = self.windows(name="关于量衡通")
        return found[0] if len(found) == 1 else None

    def message_boxes(self):
        return self.windows(role=pyatspi.ROLE_ALERT)


class Group(unittest.TestCase):
    """A group of cases on one start of the program."""

    @classmethod
    def setUpClass(cls):
        cls.p = Program()

    @classmethod
    def tearDownClass(cls):
        cls.p.stop()

    def tearDown(self):
        self.p.alive()


class ConversionsByMouse(Group):
    def test_every_panel(self):
        cased = {case[1] for case in MOUSE_CASES}
        self.assertEqual([p for p in UNIT_PANELS if p not in cased], [],
                         "unit panels of the window without a case in MOUSE_CASES (user_level.py)")
        self.assertEqual([p for p in cased if p not in UNIT_PANELS and p != "数制转换"], [],
                         "cases in MOUSE_CASES (user_level.py) for panels the window does not have")
        for page, panel, value, source, target, result in MOUSE_CASES:
            with self.subTest(panel=panel):
                p = self.p
                from_list, to_list, button = panel_names(panel)
                p.show_page(page)
                p.set_box(f"{panel} 输入值", value)
                p.pick_by_mouse(from_list, source)
                p.pick_by_mouse(to_list, target)
                click(p.button(button))
                p.expect_text(f"{panel} 转换结果", result)
                p.expect_text(from_list, source)
                p.expect_text(to_list, target)
                p.expect_text(f"{panel} 输入值", value)


class ConversionsByKeys(Group):
    def type_into(self, name, text):
        box = self.p.box(name)
        self.p.tab_to(box)
        type_keys(text)
        wait_equal(f"{name} after typing", lambda: text_of(box), text)

    def next_page(self, keys, page):
        key(keys)
        wait_for(f"{keys}: the page {page}", lambda: showing(self.p.page(page)))
        self.assertEqual(self.p.selected_tabs(), [page])
        wait_for(f"{keys}: the focus in {FIRST_BOX[page]}", lambda: focused(self.p.box(FIRST_BOX[page])))

    def convert(self, panel, value, source, target, result, press):
        """source and target: (opening key, moves, name)."""
        p = self.p
        from_list, to_list, button = panel_names(panel)
        self.type_into(f"{panel} 输入值", value)
        p.tab_to(p.field(from_list))
        p.pick_by_keys(from_list, *source)
        p.tab_to(p.field(to_list))
        p.pick_by_keys(to_list, *target)
        p.tab_to(p.button(button), backwards=True)
        key(press)
        p.expect_text(f"{panel} 转换结果", result)
        p.expect_text(from_list, source[2])
        p.expect_text(to_list, target[2])

    def test_one_panel_per_page(self):
        p = self.p
        with self.subTest(page="日期时间"):
            wait_for("the focus in 日期一 年", lambda: focused(p.box("日期一 年")))
            for name, text in (("日期一 年", "2024"), ("日期一 月", "1"), ("日期一 日", "31"),
                               ("日期二 年", "2024"), ("日期二 月", "3"), ("日期二 日", "1")):
                self.type_into(name, text)
            p.tab_to(p.button("相隔天数"))
            key("space")
            p.expect_text("相隔天数 结果", "31 天！")
        with self.subTest(page="数制转换"):
            self.next_page("ctrl+Next", "数制转换")
            self.convert("数制转换", "377", ("alt+Down", ["Down"] * 3, "八进制数"), ("F4", ["Down"], "十六进制数"),
                         "FF", "Return")
        with self.subTest(page="常用单位"):
            self.next_page("ctrl+Tab", "常用单位")
            self.convert("质量单位", "1", ("alt+Down", ["Down"] * 4, "担"), ("alt+Down", ["Down"] * 5, "斤"),
                         "100", "space")
        with self.subTest(page="物理相关"):
            self.next_page("ctrl+Next", "物理相关")
            self.convert("压强", "1", ("alt+Down", ["Down"] * 4, "标准大气压"), ("alt+Down", ["Down"] * 6, "毫米汞柱"),
                         "760.0021", "Return")
        with self.subTest(page="其他单位"):
            self.next_page("ctrl+Tab", "其他单位")
            self.convert("剂量当量", "250", ("alt+Down", ["Down"], "雷姆"), ("alt+Down", ["Down", "Up"], "希沃特"),
                         "2.5", "space")


class MessageBoxes(Group):
    def answer(self, how, box):
        if how == "click":
            click(one([n for n in index_by_name(box).get("确定", [])
                       if n.getRole() == pyatspi.ROLE_PUSH_BUTTON], "确定 button in the message box"))
        else:
            key("Return")

    @contextlib.contextmanager
    def closing_boxes(self):
        """A case that fails leaves no message box open for the next."""
        try:
            yield
        finally:
            for _ in range(3):
                if not self.p.message_boxes():
                    break
                key("Escape")
                time.sleep(0.2)

    def test_every_kind(self):
        p = self.p
        for page, typed, picked, button, title, icon, text, written in MESSAGE_CASES:
            with self.subTest(message=text), self.closing_boxes():
                p.show_page(page)
                for name, value in typed.items():
                    p.set_box(name, value)
                for name, unit in picked.items():
                    if text_of(p.field(name)) != unit:
                        p.pick_by_mouse(name, unit)
                for how in ("click", "Enter"):
                    click(p.button(button))
                    box = wait_for(f"a message box after {button}", lambda: p.message_boxes(), 3)
                    self.assertEqual(len(box), 1)
                    box = box[0]
                    wait_for("the message box active", lambda: has_state(box, pyatspi.STATE_ACTIVE))
                    self.assertEqual(box.name, title)
                    # The window manager makes the box active a moment after Qt says so.
                    wait_equal("the title the window manager shows", active_window_name, title)
                    # The text is offered as a paragraph, and said as the box's description.
                    texts = [c.name for c in box if c.getRole() in (pyatspi.ROLE_LABEL, pyatspi.ROLE_PARAGRAPH)]
                    self.assertEqual(texts, [text])
                    self.assertEqual(box.description, text)
                    images = [c for c in box if c.getRole() == pyatspi.ROLE_IMAGE]
                    self.assertEqual(len(images), 1, "one icon in the message box")
                    self.assertEqual(icon_kind(window_pixels(active_window(), *extents(images[0]))), icon)
                    self.answer(how, box)
                    wait_for(f"the message box closed by {how}", lambda: not p.message_boxes())
                    wait_for("the main window active again", lambda: has_state(p.window, pyatspi.STATE_ACTIVE))
                    for name, value in {**typed, **written}.items():
                        p.expect_text(name, value)
                    for name, unit in picked.items():
                        p.expect_text(name, unit)


class PageTabs(Group):
    def test_every_tab_by_click(self):
        p = self.p
        p.set_box("日期一 年", "2024")
        for page in PAGES[1:] + PAGES[:1]:
            with self.subTest(tab=page):
                click(p.tab(page))
                wait_for(f"the page {page} shown", lambda: showing(p.page(page)))
                self.assertEqual(p.selected_tabs(), [page])
                self.assertEqual([q for q in PAGES if showing(p.page(q))], [page])
                wait_for(f"the focus in {FIRST_BOX[page]}", lambda: focused(p.box(FIRST_BOX[page])))
        with self.subTest(tab="日期时间 again"):
            # The tab of the page shown: nothing changes, the focus stays.
            p.set_box("日期二 日", "5")
            click(p.tab("日期时间"))
            click(p.tab("日期时间"))
            # What is typed next lands where the focus is, after the clicks.
            type_keys("6")
            p.expect_text("日期二 日", "56")
            self.assertEqual(p.selected_tabs(), ["日期时间"])
            p.expect_text("日期一 年", "2024")


class AboutWindow(Group):
    def opened(self, how):
        about = wait_for(f"the About window opened by {how}", self.p.about_window)
        wait_for("the About window active", lambda: has_state(about, pyatspi.STATE_ACTIVE))
        wait_equal("the title the window manager shows", active_window_name, "关于量衡通")
        return about

    def closed(self, how):
        wait_for(f"the About window closed by {how}", lambda: self.p.about_window() is None)
        wait_for("the main window active again", lambda: has_state(self.p.window, pyatspi.STATE_ACTIVE))

    def test_open_and_close(self):
        p = self.p
        with self.subTest(opened="关于...", closed="确定"):
            click(p.control("关于...", "link"))
            about = self.opened("a click on 关于...")
            click(one([n for n in about if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "确定"],
                      "确定 in the About window"))
            self.closed("a click on 确定")
        with self.subTest(opened="F1", closed="Esc"):
            key("F1")
            self.opened("F1")
            key("Escape")
            self.closed("Esc")
        with self.subTest(opened="关于...", closed="Enter", keys="page keys in the About window"):
            shown = p.selected_tabs()
            click(p.control("关于...", "link"))
            self.opened("a click on 关于...")
            key("ctrl+Tab", "ctrl+Next", "ctrl+shift+Tab", "ctrl+Prior", "ctrl+Tab")
            # Enter comes after the page keys: once the window has closed,
            # they have been handled.
            key("Return")
            self.closed("Enter")
            self.assertEqual(p.selected_tabs(), shown, "the main window's page after page keys in the About window")


def main():
    global PROGRAM
    PROGRAM = sys.argv[1]
    UNIT_PANELS.update(listed_panels(sys.argv[2]))
    enable_accessibility()
    groups = (ConversionsByMouse, ConversionsByKeys, MessageBoxes, PageTabs, AboutWindow)
    wanted = sys.argv[3:] or [g.__name__ for g in groups]
    suite = unittest.TestSuite(unittest.defaultTestLoader.loadTestsFromTestCase(g) for g in groups
                               if g.__name__ in wanted)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
