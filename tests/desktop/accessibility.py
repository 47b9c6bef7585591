"""The running program as a screen reader sees it, through the AT-SPI bus.

Opens each page once, finds every panel's input box, lists, button and output box by accessible
name and role, then works two panels as a screen-reader user would: the page
tab's "Press" action, or a click on it (the tabs take no keyboard focus), keys typed into the focused
box, a unit picked with the arrow key, the button pressed (once through its
accessible action, once with the space bar) and the result read back. A
drop-down closed with Escape says that its item lost the focus. A press the
strict reading refuses ("12abc" from 米 to 米) shows its message and
announces no result once the message closes. Last, "关于..." is pressed as
the link it is announced as, and the About window opens.

The unit panels are those the window's own table lists (PANEL_LIST, the
build's unit_panel_list, prints them); the panels on the bus must be just
those. Without PANEL_LIST (the installed program, without a build) they are
the panels found on the bus.

Usage: accessibility.py PROGRAM [PANEL_LIST]. Needs DISPLAY and a session
bus; run by accessibility.sh.
"""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

from atspi_common import (BUTTON, LIST, TEXT, Failure, find_application, focused, index_by_name, kind_of,
                          listed_panels, panels_on_bus, showing, text_of, wait_for)

UNIT_PANELS = []  # caption, button caption: set by run()

PAGE_TABS = ("日期时间", "数制转换", "常用单位", "物理相关", "其他单位")


def expected_controls():
    """(accessible name, kind) of every control a user works with."""
    controls = []
    for caption, button in UNIT_PANELS:
        controls += [(f"{caption} 输入值", TEXT), (f"{caption} 原单位", LIST),
                     (f"{caption} {button}", BUTTON), (f"{caption} 转换结果", TEXT),
                     (f"{caption} 目标单位", LIST)]
    controls += [("数制转换 输入值", TEXT), ("数制转换 原数制", LIST), ("数制转换 转换", BUTTON),
                 ("数制转换 目标数制", LIST), ("数制转换 转换结果", TEXT)]
    for day in ("日期一", "日期二"):
        controls += [(f"{day} {part}", TEXT) for part in ("年", "月", "日")]
    controls += [("相隔天数", BUTTON), ("相隔天数 结果", TEXT), ("取当前时间", BUTTON),
                 ("阳历转换为农历 公元年份", TEXT), ("转换为农历", BUTTON), ("阳历转换为农历 结果", TEXT)]
    return controls


class Events:
    """The focus, showing and name events of the program, as a screen reader
    hears them: (event type, detail1, source name, source role) each. The
    bus hands them over while the main loop runs (pump)."""

    KINDS = ("object:state-changed:focused", "object:state-changed:showing", "object:property-change:accessible-name")

    def __init__(self):
        self.heard = []
        for kind in self.KINDS:
            pyatspi.Registry.registerEventListener(self._hear, kind)

    def _hear(self, event):
        try:
            source = event.source
            self.heard.append((event.type, event.detail1, source.name or "", source.getRole()))
        except Exception:  # a source gone before it was read
            pass

    def pump(self, seconds=0.0):
        deadline = time.monotonic() + seconds
        context = GLib.MainContext.default()
        while True:
            while context.iteration(False):
                pass
            if time.monotonic() >= deadline:
                return
            time.sleep(0.02)

    def clear(self):
        self.pump()
        self.heard.clear()

    def wait_for(self, what, predicate, seconds=5.0):
        return wait_for(what, lambda: self.pump() or predicate(self.heard), seconds)


def announced(heard, prefix):
    """The notifications shown, or renamed, whose text starts with prefix."""
    return [name for kind, _, name, role in heard
            if role == pyatspi.ROLE_NOTIFICATION and name.startswith(prefix)
            and (kind.endswith("accessible-name") or kind.endswith("showing"))]


def click(node):
    """A left click in the middle of the node, through the X server."""
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(e.x + e.width // 2, e.y + e.height // 2, pyatspi.MOUSE_B1C)


def press_key(keysym):
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


def focus(node):
    node.queryComponent().grabFocus()
    wait_for(f"focus on {node.name}", lambda: focused(node))


def type_text(node, text):
    focus(node)
    for ch in text:
        press_key(ord(ch))
    wait_for(f'"{text}" in {node.name}', lambda: text_of(node) == text)


def press_action(node, action_name):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == action_name:
            action.doAction(i)
            return
    raise Failure(f"{node.name} has no action {action_name}")


def show_page(controls, tab, a_control, by_action):
    node = controls[tab][0]
    if by_action:
        press_action(node, "Press")
    else:
        click(node)
    wait_for(f"page {tab}", lambda: showing(a_control))
    if not node.getState().contains(pyatspi.STATE_SELECTED):
        raise Failure(f"the tab {tab} is not reported as selected")


def open_every_page(app):
    """Selects each page tab through its "Press" action, ending on the first.

    A page gets its panels when it is first shown, as a user looking round
    the window would see them."""
    tabs = index_by_name(app)
    for tab in PAGE_TABS[1:] + PAGE_TABS[:1]:
        nodes = [n for n in tabs.get(tab, []) if kind_of(n) == "page tab"]
        if len(nodes) != 1:
            raise Failure(f'"{tab}": expected one page tab, found {len(nodes)}')
        press_action(nodes[0], "Press")
        wait_for(f"the tab {tab} selected", lambda: nodes[0].getState().contains(pyatspi.STATE_SELECTED))


def run(program, lister):
    app = find_application(program)
    open_every_page(app)
    by_name = index_by_name(app)

    on_bus = panels_on_bus(by_name)
    listed = listed_panels(lister) if lister else on_bus
    if sorted(on_bus) != sorted(listed) or not listed:
        raise Failure(f"the unit panels on the bus, {sorted(on_bus)}, are not those the window's table lists, "
                      f"{sorted(listed)}")
    UNIT_PANELS[:] = listed
    print(f"{len(listed)} unit panels on the bus, as the window's table lists them" if lister
          else f"{len(listed)} unit panels on the bus")

    problems = []
    controls = {}
    for name, kind in expected_controls() + [(t, "page tab") for t in PAGE_TABS]:
        matches = [n for n in by_name.get(name, []) if kind_of(n) == kind]
        if len(matches) != 1:
            roles = [kind_of(n) for n in by_name.get(name, [])]
            problems.append(f'"{name}": expected one {kind}, found {len(matches)} (with this name: {roles})')
        else:
            controls[name] = matches
    for name, kind in expected_controls():
        if kind == LIST and name in controls:
            entries = [c for c in controls[name][0].parent if c.getRole() == pyatspi.ROLE_LIST]
            if not entries or entries[0].childCount < 2:
                problems.append(f'"{name}": the list offers no unit names')
    if problems:
        raise Failure("controls missing on the accessibility bus:\n  " + "\n  ".join(problems))
    print(f"found all {len(expected_controls())} controls by name and role")
    check_window_and_lists(app, by_name)

    c = {name: nodes[0] for name, nodes in controls.items()}
    events = Events()

    # 数制转换, reached by a click on its tab: 100 摄氏度 in 华氏度, the button
    # pressed with the space bar.
    show_page(controls, "数制转换", c["温度单位 输入值"], by_action=False)
    type_text(c["温度单位 输入值"], "100")
    focus(c["温度单位 目标单位"])
    press_key(0xFF54)
    wait_for("华氏度 as target unit", lambda: text_of(c["温度单位 目标单位"]) == "华氏度")
    focus(c["温度单位 转换为"])
    press_key(0x20)
    result = wait_for("the temperature result", lambda: text_of(c["温度单位 转换结果"]) or None, 3)
    if result != "212":
        raise Failure(f'100 摄氏度 in 华氏度 reads "{result}", expected "212"')
    print(f"温度单位: 100 摄氏度 = {result} 华氏度")
    check_closed_popup(app, c, events)

    # 其他单位, reached through its tab's "Press" action: 3 福透 in 勒克斯,
    # the button pressed through its action.
    show_page(controls, "其他单位", c["光照度 输入值"], by_action=True)
    type_text(c["光照度 输入值"], "3")
    focus(c["光照度 原单位"])
    press_key(0xFF54)  # Down: the next unit
    wait_for("福透 as source unit", lambda: text_of(c["光照度 原单位"]) == "福透")
    if text_of(c["光照度 目标单位"]) != "勒克斯":
        raise Failure(f'target unit is "{text_of(c["光照度 目标单位"])}", not 勒克斯')
    press_action(c["光照度 转换为"], "Press")
    result = wait_for("the illuminance result",
                      lambda: text_of(c["光照度 转换结果"]) or None, 3)
    if result != "30000":
        raise Failure(f'3 福透 in 勒克斯 reads "{result}", expected "30000"')
    print(f"光照度: 3 福透 = {result} 勒克斯")

    if showing(c["温度单位 输入值"]):
        raise Failure("the 数制转换 page is still shown")

    check_refused_press(app, controls, c, events)
    check_about_link(app, by_name)


def check_window_and_lists(app, by_name):
    """The window is a frame (screen readers follow the focus inside frames),
    each page a panel named after its tab, and each list is called by what it
    is for, as its text field is, not by the name it shows."""
    windows = [app.getChildAtIndex(i) for i in range(app.childCount)]
    main = [w for w in windows if w is not None and w.name == "量衡通"]
    if len(main) != 1 or main[0].getRole() != pyatspi.ROLE_FRAME:
        raise Failure(f"the window is {[w.getRoleName() for w in main]}, not one frame named 量衡通")
    for tab in PAGE_TABS:
        pages = [n for n in by_name.get(tab, []) if n.getRole() == pyatspi.ROLE_PANEL and n.parent == main[0]]
        if len(pages) != 1:
            raise Failure(f'expected one page named "{tab}" in the window, found {len(pages)}')
    lists = [name for name, kind in expected_controls() if kind == LIST]
    for name in lists:
        boxes = [n for n in by_name.get(name, []) if n.getRole() == pyatspi.ROLE_COMBO_BOX]
        if len(boxes) != 1:
            raise Failure(f'"{name}": expected one combo box of that name, found {len(boxes)}')
    print(f"the window is a frame, {len(PAGE_TABS)} pages are named, {len(lists)} lists are named")


def list_items_focused(combo):
    """The names of the items of a list's drop-down that report the focus."""
    entries = [c for c in combo if c.getRole() == pyatspi.ROLE_LIST]
    return [item.name for item in entries[0] if focused(item)] if entries else []


def check_closed_popup(app, c, events):
    """Once a list's drop-down closes, none of its items keeps the focus, and
    the item that had it says so: a screen reader keeps the states an item
    last reported. (Qt's AT-SPI bridge passes an item's change of focus on
    from Qt 6.5; Qt 6.4's drops it, so there it is not listened for.)"""
    node = c["温度单位 目标单位"]
    combo = node.parent
    focus(node)
    press_action(combo, "Press")
    wait_for("the drop-down open", lambda: combo.getState().contains(pyatspi.STATE_EXPANDED))
    events.pump(0.3)  # what the opening reports, its item's focus moving to the list among it
    events.clear()
    press_key(0xFF1B)  # Escape
    wait_for("the drop-down closed", lambda: not combo.getState().contains(pyatspi.STATE_EXPANDED))
    wait_for("the focus back in the list", lambda: focused(node))
    if list_items_focused(combo):
        raise Failure(f"closed drop-down of 温度单位 目标单位: {list_items_focused(combo)} still focused")
    qt = tuple(int(n) for n in app.get_toolkit_version().split(".")[:2])
    if qt >= (6, 5):
        events.wait_for("the closed drop-down's item reporting it lost the focus",
                        lambda heard: [name for kind, detail, name, role in heard
                                       if kind == "object:state-changed:focused" and detail == 0
                                       and role == pyatspi.ROLE_LIST_ITEM and name == "华氏度"], 3)
        print("a closed drop-down leaves none of its items focused, and its item says it lost the focus")
    else:
        print(f"a closed drop-down leaves none of its items focused (Qt {app.get_toolkit_version()}: "
              "its bridge passes no item's change of focus on)")


def check_refused_press(app, controls, c, events):
    """A press the strict reading refuses shows its message and leaves the
    result as it was; once the message closes, no result is announced (the
    old one would be heard as the answer)."""
    show_page(controls, "常用单位", c["长度单位 输入值"], by_action=True)
    for name in ("长度单位 原单位", "长度单位 目标单位"):
        focus(c[name])
        press_key(0xFF54)  # Down: 千米 to 米
        wait_for(f"米 in {name}", lambda: text_of(c[name]) == "米")
    box, button, result = c["长度单位 输入值"], c["长度单位 转换"], c["长度单位 转换结果"]
    type_text(box, "12")
    events.clear()
    press_action(button, "Press")
    events.wait_for("12 米 announced", lambda heard: announced(heard, "长度单位 转换结果 12"))
    focus(box)
    for ch in "abc":
        press_key(ord(ch))
    wait_for('"12abc" typed', lambda: text_of(box) == "12abc")
    events.clear()
    press_action(button, "Press")

    def ok_button():
        found = index_by_name(app).get("确定", [])
        return [n for n in found if kind_of(n) == BUTTON and showing(n)]
    ok = wait_for("the message box", ok_button)[0]
    box = ok.parent
    while box is not None and box.getRole() not in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG):
        box = box.parent
    message = box.description if box is not None else None
    if message != "不是一个合法的数.":
        raise Failure(f'"12abc" from 米 to 米 shows "{message}", not "不是一个合法的数."')
    press_action(ok, "Press")

    def closed():
        try:
            return not showing(ok)
        except GLib.Error:  # the box and its button are gone
            return True
    wait_for("the message box closed", closed)
    events.pump(1.0)
    stale = announced(events.heard, "长度单位 转换结果")
    if stale:
        raise Failure(f"the refused press announced {stale} after its message closed")
    if text_of(result) != "12":
        raise Failure(f'the refused press changed the result to "{text_of(result)}"')
    print('长度单位: "12abc" from 米 to 米 refused, the result kept and not announced')


def check_about_link(app, by_name):
    """"关于..." is a link (not a page tab) whose "Press" action opens the About window."""
    nodes = by_name.get("关于...", [])
    if len(nodes) != 1:
        raise Failure(f'"关于...": expected one node, found {len(nodes)}')
    about = nodes[0]
    if about.getRole() not in (pyatspi.ROLE_LINK, pyatspi.ROLE_PUSH_BUTTON):
        raise Failure(f'"关于..." is announced as {about.getRoleName()}, not as a link or button')
    if not about.description:
        raise Failure('"关于..." does not say what it opens')
    press_action(about, "Press")

    def about_window():
        return any(app.getChildAtIndex(i) is not None and app.getChildAtIndex(i).name == "关于量衡通"
                   for i in range(app.childCount))
    wait_for("the About window", about_window)
    print(f'关于...: a {about.getRoleName()} ("{about.description}") that opens 关于量衡通')


def main():
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    program = subprocess.Popen([sys.argv[1]], env=env)
    try:
        run(program, sys.argv[2] if len(sys.argv) > 2 else None)
    except Failure as e:
        print(f"FAIL: {e}", file=sys.stderr)
        return 1
    finally:
        if program.poll() is None:
            program.terminate()
            try:
                program.wait(5)
            except subprocess.TimeoutExpired:
                program.kill()
    return 0


if __name__ == "__main__":
    sys.exit(main())
