"""What the desktop tests share when they read the running program through AT-SPI.

The program's controls are found by accessible name and role, as a screen
reader finds them; texts and states are read as the accessibility bus gives
them.
"""

import subprocess
import time

import pyatspi

TEXT, LIST, BUTTON = "text box", "list", "button"


class Failure(AssertionError):
    pass


def wait_for(what, predicate, seconds=5.0):
    deadline = time.monotonic() + seconds
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(0.02)


def stop_process(process):
    """Ends a process the test started: asked to end, then killed after 5 s."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def check_running(process):
    if process.poll() is not None:
        raise Failure(f"the program ended with status {process.returncode}")


def find_application(program):
    """The program's application node on the bus, once it has windows."""
    def app():
        check_running(program)
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            a = desktop.getChildAtIndex(i)
            if a is not None and a.name == "lianghengtong" and a.childCount > 0:
                return a
        return None
    return wait_for("the program on the accessibility bus", app, 15)


def index_by_name(root):
    """Every named node under root, by name."""
    found = {}
    stack = [root]
    while stack:
        node = stack.pop()
        if node.name:
            found.setdefault(node.name, []).append(node)
        stack.extend(node.getChildAtIndex(i) for i in range(node.childCount))
    return found


def listed_panels(lister):
    """The window's unit panels as its own table lists them, (caption, button
    text) each: what LISTER (the build's unit_panel_list) prints."""
    out = subprocess.run([lister], check=True, capture_output=True, text=True).stdout
    return [tuple(line.split("\t")) for line in out.splitlines() if line]


def panels_on_bus(by_name):
    """The unit panels the program shows on the bus, (caption, button text)
    each: every text box named "CAPTION 转换结果" but the number panel's, and
    the button named "CAPTION TEXT" beside it."""
    panels = []
    for name, nodes in by_name.items():
        caption, _, rest = name.rpartition(" ")
        if rest != "转换结果" or caption == "数制转换" or not any(kind_of(n) == TEXT for n in nodes):
            continue
        buttons = [other[len(caption) + 1:] for other, found in by_name.items()
                   if other.startswith(caption + " ") and any(kind_of(n) == BUTTON for n in found)]
        panels.append((caption, buttons[0] if len(buttons) == 1 else f"({len(buttons)} buttons)"))
    return panels


def kind_of(node):
    """What a user takes the node for: a list's text field counts as the list."""
    role = node.getRole()
    if role == pyatspi.ROLE_PUSH_BUTTON:
        return BUTTON
    if role == pyatspi.ROLE_TEXT:
        parent = node.parent
        return LIST if parent is not None and parent.getRole() == pyatspi.ROLE_COMBO_BOX else TEXT
    return node.getRoleName()


def text_of(node):
    return node.queryText().getText(0, -1)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def focused(node):
    return node.getState().contains(pyatspi.STATE_FOCUSED)
