#!/usr/bin/env python3
"""The Windows program as a person uses it, under Wine on a virtual X server
with a window manager: the portable zip unpacked and its program worked
with keys and clicks (XTEST, through xdotool), each result read back as a
person copies it (Ctrl+A, Ctrl+C, then the X clipboard that Wine shares),
a message box and the About window;
light or dark as Windows' app setting says, at start and when it switches;
the window's size at 100 %, 150 % and 200 % scaling; the icon and version
information in the program's file; and the setup installed, its program
run, and uninstalled, all silently. A Wine prefix of its own in a
temporary folder.

Usage: drive.py ZIP SETUP"""
import os
import re
import struct
import subprocess
import sys
import tempfile
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
PERSONALIZE = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize"
UNINSTALL = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\lianghengtong"
# The window's client area in device-independent pixels (forms/form1.cpp).
WIDTH, HEIGHT = 452, 284


class Failure(Exception):
    pass


def run(*args, **kw):
    return subprocess.run([str(a) for a in args], check=True, **kw)


def output(*args):
    return subprocess.run([str(a) for a in args], check=True, capture_output=True).stdout


def wait_for(what, get, seconds=10.0):
    end = time.monotonic() + seconds
    while True:
        value = get()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(0.1)


def wine(*args):
    run("wine", *args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def set_apps_dark(dark):
    wine("reg", "add", PERSONALIZE, "/v", "AppsUseLightTheme", "/t", "REG_DWORD", "/d", "0" if dark else "1", "/f")


def set_scaling(percent):
    wine("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
         "/d", str(96 * percent // 100), "/f")
    # Wine 10 reads the scaling once for its session: the next program
    # starts a new one, as after a Windows user signs in again.
    run("wineserver", "-w")


def key(*names):
    run("xdotool", "key", "--delay", 40, *names)


def type_keys(text):
    run("xdotool", "type", "--delay", 40, text)


def clipboard():
    got = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True)
    return got.stdout.decode("utf-8", "replace") if got.returncode == 0 else None


class Program:
    """The program in a process of its own, its window found by its title."""

    def __init__(self, exe):
        self.process = subprocess.Popen(["wine", exe], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.window = wait_for("the window 量衡通", self._find, 90)
        run("xdotool", "windowactivate", "--sync", self.window)
        time.sleep(0.5)

    def _find(self):
        if self.process.poll() is not None:
            raise Failure(f"the program ended ({self.process.returncode}) before its window showed")
        got = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^量衡通$"], capture_output=True,
                             text=True)
        return got.stdout.split()[0] if got.returncode == 0 and got.stdout.split() else None

    def size(self):
        info = output("xwininfo", "-id", self.window).decode()
        return tuple(int(re.search(rf"{k}: +(\d+)", info).group(1)) for k in ("Width", "Height"))

    def click(self, x, y):
        """A click at a point of the window's client area, in device-independent pixels."""
        run("xdotool", "mousemove", "--window", self.window, "--sync", x, y, "click", 1)

    def copy_equals(self, what, expected):
        """Ctrl+A, Ctrl+C in the focused box until the clipboard holds expected."""
        last = []

        def copied():
            key("ctrl+a", "ctrl+c")
            last[:] = [clipboard()]
            return last[0] == expected

        try:
            wait_for(what, copied, 5)
        except Failure:
            raise Failure(f"{what}: the clipboard holds {last[0]!r}, not {expected!r}") from None

    def pixels(self):
        data = output("xwd", "-id", self.window, "-silent")
        f = struct.unpack_from(">25I", data)
        header, width, height, order, bpp, line = f[0], f[4], f[5], f[7], f[11], f[12]
        masks, colours = f[14:17], f[19]
        start, size = header + 12 * colours, bpp // 8
        shifts = [(m & -m).bit_length() - 1 for m in masks]
        for row in range(0, height, 2):
            for col in range(0, width, 2):
                at = start + row * line + size * col
                p = int.from_bytes(data[at:at + size], "little" if order == 0 else "big")
                yield tuple((p & m) >> s for m, s in zip(masks, shifts))

    def shade(self):
        """"dark" or "light": what most of the window's pixels are."""
        lum = [0.299 * r + 0.587 * g + 0.114 * b for r, g, b in self.pixels()]
        dark = sum(1 for v in lum if v < 90) / len(lum)
        light = sum(1 for v in lum if v > 170) / len(lum)
        return "dark" if dark > 0.6 else "light" if light > 0.6 else f"neither ({dark:.0%} dark, {light:.0%} light)"

    def close(self):
        run("xdotool", "windowactivate", "--sync", self.window)
        key("alt+F4")
        try:
            self.process.wait(30)
        except subprocess.TimeoutExpired:
            raise Failure("Alt+F4 did not end the program") from None


def convert_on_every_page(p):
    # 日期时间, where the focus starts: the days between two dates.
    for text in ("2024", "1", "31", "2024", "3", "1"):
        type_keys(text)
        key("Tab")
    key("space")                    # 相隔天数, reached by Tab
    key("Tab")
    p.copy_equals("日期时间: 相隔天数 结果", "31 天！")
    # 数制转换, by a click on its tab: 377 from octal to hexadecimal.
    p.click(84, 9)
    type_keys("377")
    key("Tab", "alt+Down", "Down", "Down", "Down", "Return")   # 原数制: 八进制数
    key("Tab", "Tab", "F4", "Down", "Return")                  # 目标数制: 十六进制数
    key("shift+Tab", "Return")                                 # 转换
    key("Tab", "Tab")
    p.copy_equals("数制转换: 转换结果", "FF")
    # 常用单位 by Ctrl+Tab; 质量单位's box by a click: 1 担 in 斤, its button clicked.
    key("ctrl+Tab")
    p.click(56, 177)
    type_keys("1")
    key("Tab", "alt+Down", "Down", "Down", "Down", "Down", "Return")          # 担
    key("Tab", "Tab", "Tab", "alt+Down", *["Down"] * 5, "Return")            # 斤
    p.click(212, 176)                                                        # 转换
    p.click(292, 177)
    p.copy_equals("质量单位: 转换结果", "100")
    # 物理相关 by Ctrl+PgDown: 1 standard atmosphere in millimetres of mercury.
    key("ctrl+Next")
    key(*["Tab"] * 5)
    type_keys("1")
    key("Tab", "alt+Down", *["Down"] * 4, "Return")            # 标准大气压
    key("Tab", "Tab", "Tab", "alt+Down", *["Down"] * 6, "Return")  # 毫米汞柱
    key("shift+Tab", "shift+Tab", "Return")
    key("Tab")
    p.copy_equals("压强: 转换结果", "760.0021")
    # 其他单位 by Ctrl+Tab: 250 rem in sievert.
    key("ctrl+Tab")
    key(*["Tab"] * 15)
    type_keys("250")
    key("Tab", "alt+Down", "Down", "Return")                   # 雷姆
    key("Tab", "Tab", "Tab", "alt+Down", "Down", "Up", "Return")  # 希沃特
    key("shift+Tab", "shift+Tab", "space")
    key("Tab")
    p.copy_equals("剂量当量: 转换结果", "2.5")


def window_named(title):
    got = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"], capture_output=True, text=True)
    return got.stdout.split()[0] if got.returncode == 0 and got.stdout.split() else None


def message_box_and_about(p):
    # Back on 日期时间 (Ctrl+Tab from the last page), a year that is no
    # number: the message box, its text and its button read as Windows
    # users copy them (Ctrl+C in a message box), closed by Enter.
    key("ctrl+Tab")
    key(*["Tab"] * 9)
    type_keys("abc")
    key("Tab", "space")
    box = wait_for("the message box 万象盒", lambda: window_named("万象盒"), 5)
    run("xdotool", "windowactivate", "--sync", box)
    copied = []

    def says():
        key("ctrl+c")
        copied[:] = [clipboard() or ""]
        return "请输入正确的年份" in copied[0] and "确定" in copied[0]

    try:
        wait_for("the message box's text", says, 5)
    except Failure:
        raise Failure(f"the message box copies {copied[0]!r}, not its text and 确定") from None
    key("Return")
    wait_for("the message box closed by Enter", lambda: not window_named("万象盒"), 5)
    # The About window by F1, closed by Esc.
    run("xdotool", "windowactivate", "--sync", p.window)
    key("F1")
    about = wait_for("the About window by F1", lambda: window_named("关于量衡通"), 5)
    run("xdotool", "windowactivate", "--sync", about)
    key("Escape")
    wait_for("the About window closed by Esc", lambda: not window_named("关于量衡通"), 5)


def check_file_resources(exe, work):
    """The icon Windows shows for the program's file, and its version information."""
    icons = os.path.join(work, "icons")
    os.makedirs(icons, exist_ok=True)
    run("wrestool", "-x", "--type=group_icon", "-o", icons, exe)
    found = [os.path.join(icons, f) for f in os.listdir(icons)]
    if len(found) != 1:
        raise Failure(f"the program's file has {len(found)} icons, not one")
    sizes = sorted(set(int(w) for w in re.findall(rb"--width=(\d+)", output("icotool", "-l", found[0]))))
    if sizes != [16, 32, 48, 64, 128, 256]:
        raise Failure(f"the program's icon has the sizes {sizes}")
    with open(os.path.join(ROOT, "resources", "lianghengtong-256.png"), "rb") as f:
        if f.read() not in open(found[0], "rb").read():
            raise Failure("the program's icon at 256 pixels is not resources/lianghengtong-256.png")
    info = output("wrestool", "-x", "--raw", "--type=version", exe).decode("utf-16-le", "replace")
    version = re.search(r"project\(.*? VERSION ([0-9.]+)", open(os.path.join(ROOT, "CMakeLists.txt")).read()).group(1)
    for name, value in (("ProductName", "量衡通"), ("ProductVersion", version), ("FileVersion", version)):
        if not re.search(name + r"\W+" + re.escape(value) + r"\x00", info):
            raise Failure(f"the program's version information has no {name} {value}")
    if not re.search(r"FileDescription\W+量衡通：[^\x00]*单位换算", info):
        raise Failure("the program's version information has no Chinese description")


def main(zip_path, setup):
    work = tempfile.mkdtemp(prefix="lht-windows-")
    os.environ.update(WINEPREFIX=os.path.join(work, "wine"), WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
                      LC_ALL="zh_CN.UTF-8" if "zh_CN.utf8" in output("locale", "-a").decode() else "C.UTF-8")
    for name in [n for n in os.environ if n.startswith(("QT_", "WINEQT_"))]:
        del os.environ[name]
    os.environ.pop("WINEPATH", None)
    with open(os.path.join(work, "display"), "w+") as d:
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(d.fileno()), "-screen", "0", "1280x1024x24", "-nolisten",
                                 "tcp"], pass_fds=[d.fileno()], stderr=subprocess.DEVNULL)
        wait_for("the X server", lambda: os.path.getsize(d.name) > 0)
        os.environ["DISPLAY"] = ":" + open(d.name).read().strip()
    wm = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    failures = []

    def check(what, test):
        try:
            test()
            print(f"PASS: {what}")
        except (Failure, subprocess.CalledProcessError) as e:
            print(f"FAIL: {what}: {e}")
            failures.append(what)
            subprocess.run(["wineserver", "-k"], stderr=subprocess.DEVNULL)

    try:
        run("wineboot", "-i", stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        run("x86_64-w64-mingw32-gcc-posix", "-O2", "-o", os.path.join(work, "setting_change.exe"),
            os.path.join(HERE, "setting_change.c"))
        unpacked = os.path.join(work, "unpacked")
        with zipfile.ZipFile(zip_path) as z:
            z.extractall(unpacked)
        (folder,) = os.listdir(unpacked)
        exe = os.path.join(unpacked, folder, "lianghengtong.exe")

        def portable_light_then_dark():
            set_apps_dark(False)
            set_scaling(100)
            p = Program(exe)
            if p.size() != (WIDTH, HEIGHT):
                raise Failure(f"the window is {p.size()} at 100 %, not {(WIDTH, HEIGHT)}")
            if p.shade() != "light":
                raise Failure(f"with AppsUseLightTheme 1 the window is {p.shade()}")
            # A fixed dialog frame: the window manager offers no resize and no maximise.
            actions = output("xprop", "-id", p.window, "_NET_WM_ALLOWED_ACTIONS").decode()
            if "RESIZE" in actions or "MAXIMIZE" in actions:
                raise Failure(f"the window can be resized or maximised: {actions.strip()}")
            convert_on_every_page(p)
            message_box_and_about(p)
            set_apps_dark(True)
            run("wine", os.path.join(work, "setting_change.exe"))
            wait_for("the window turning dark after ImmersiveColorSet", lambda: p.shade() == "dark")
            p.close()

        def portable_dark_at_200():
            set_apps_dark(True)
            set_scaling(200)
            p = Program(exe)
            if p.size() != (2 * WIDTH, 2 * HEIGHT):
                raise Failure(f"the window is {p.size()} at 200 %, not {(2 * WIDTH, 2 * HEIGHT)}")
            if p.shade() != "dark":
                raise Failure(f"with AppsUseLightTheme 0 the window starts {p.shade()}")
            set_apps_dark(False)
            run("wine", os.path.join(work, "setting_change.exe"))
            wait_for("the window turning light after ImmersiveColorSet", lambda: p.shade() == "light")
            p.close()
            set_scaling(150)
            p = Program(exe)
            if p.size() != (WIDTH * 3 // 2, HEIGHT * 3 // 2):
                raise Failure(f"the window is {p.size()} at 150 %, not {(WIDTH * 3 // 2, HEIGHT * 3 // 2)}")
            p.close()
            set_scaling(100)

        def setup_install_run_uninstall():
            set_apps_dark(False)
            run("wine", setup, "/S")
            run("wineserver", "-w")
            drive_c = os.path.join(os.environ["WINEPREFIX"], "drive_c")
            installed = os.path.join(drive_c, "Program Files", "量衡通")
            shortcut = os.path.join(drive_c, "ProgramData", "Microsoft", "Windows", "Start Menu", "Programs",
                                    "量衡通.lnk")
            for path in (os.path.join(installed, "lianghengtong.exe"), os.path.join(installed, "uninstall.exe"),
                         shortcut):
                if not os.path.exists(path):
                    raise Failure(f"the setup left no {os.path.relpath(path, drive_c)}")
            entry = output("wine", "reg", "query", UNINSTALL).decode("utf-8", "replace")
            for name in ("DisplayName", "DisplayVersion", "UninstallString"):
                if name not in entry:
                    raise Failure(f"the Add/Remove Programs entry has no {name}")
            p = Program(os.path.join(installed, "lianghengtong.exe"))
            key("ctrl+Tab")
            type_keys("377")
            key("Tab", "alt+Down", "Down", "Down", "Down", "Return")   # 八进制数
            key("Tab", "Tab", "F4", "Down", "Return")                  # 十六进制数
            key("shift+Tab", "space", "Tab", "Tab")
            p.copy_equals("the installed program: 数制转换 转换结果", "FF")
            p.close()
            run("wine", os.path.join(installed, "uninstall.exe"), "/S")
            run("wineserver", "-w")
            wait_for("the uninstaller to remove the program's folder", lambda: not os.path.exists(installed), 30)
            if os.path.exists(shortcut):
                raise Failure("the uninstaller left the Start-menu entry")
            if subprocess.run(["wine", "reg", "query", UNINSTALL], capture_output=True).returncode == 0:
                raise Failure("the uninstaller left the Add/Remove Programs entry")

        check("the program file's icon and version information", lambda: check_file_resources(exe, work))
        check("the portable program, light: a conversion on each page, a message box, About; then dark",
              portable_light_then_dark)
        check("the portable program dark at start at 200 %, then light; 150 %", portable_dark_at_200)
        check("the setup installs, its program runs, and it uninstalls", setup_install_run_uninstall)
    finally:
        subprocess.run(["wineserver", "-k"], stderr=subprocess.DEVNULL)
        wm.terminate()
        xvfb.terminate()
        wm.wait()
        xvfb.wait()
        subprocess.run(["rm", "-rf", work])
    print(f"windows desktop: {4 - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
