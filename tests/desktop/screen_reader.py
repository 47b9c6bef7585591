"""What a blind user hears: the program under the Orca screen reader.

Orca writes every utterance to its debug log ("SPEECH OUTPUT: '...'"),
whether or not a speech synthesizer is there to say it. The program is
worked with real keys, as such a user works it, and after each key the log
must show what Orca said:
- the window's name when it opens, and the focused box;
- Tab: the name of the control reached (a list by what it is for, not by
  the unit it shows);
- a page key: the page reached and its first control, and on the date
  page not its reference texts, which flat review reads;
- a press (Space, then Enter with the same result): the result;
- a message box: its title and its text, once; closed, the focused control
  again;
- F1: the About window's title and what it shows, the program's name and
  its version label.

Usage: screen_reader.py PROGRAM FOLDER. Needs DISPLAY and a session bus;
run by screen_reader.sh, which gives FOLDER for Orca's settings. No speech
synthesizer is needed: without one Orca still logs what it would say.
"""

import os
import re
import subprocess
import sys
import threading
import time
import tty

# "SPEECH OUTPUT: 'text'" and the voice; Orca indents the text's further
# lines by 18 blanks.
UTTERANCE = re.compile(r"SPEECH OUTPUT: '((?:.|\n {18})*?)' ?(?:[\[{]|$)", re.MULTILINE)
CONTINUED = re.compile(r"\r?\n {18}")

# Beginnings of the lines of the date page's reference texts: none may be
# said when the page is reached or the focus comes back to it (they are read
# when the user reviews the window).
REFERENCE_TEXTS = ("时间单位换算", "60秒 = 1分钟", "1平太阳日", "1恒星日", "1朔望月")


class Failure(Exception):
    pass


class Orca:
    """Orca with its own settings, and what it has said so far.

    Its debug log goes to a terminal of the test's own: Python writes a file
    that is a terminal line by line (any other file in blocks of 8 KiB), so
    each utterance can be read as it is made, whatever Orca's version."""

    def __init__(self, folder):
        prefs = os.path.join(folder, "orca")
        os.makedirs(prefs, exist_ok=True)
        master, slave = os.openpty()
        tty.setraw(slave)
        self.log = []
        self.lock = threading.Lock()
        threading.Thread(target=self._read, args=(master,), daemon=True).start()
        self.process = subprocess.Popen(["orca", "--user-prefs", prefs, "--debug-file", os.ttyname(slave)],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Kept open: with no end open a read on the other gives an error.
        self.terminal = slave
        self.heard = 0  # utterances already matched

    def _read(self, master):
        while True:
            try:
                chunk = os.read(master, 65536)
            except OSError:
                return
            if not chunk:
                return
            with self.lock:
                self.log.append(chunk)

    def utterances(self):
        with self.lock:
            text = b"".join(self.log).decode("utf-8", errors="replace")
        return [CONTINUED.sub("\n", m.group(1)) for m in UTTERANCE.finditer(text)]

    def expect(self, what, *parts, seconds=8.0, unsaid=()):
        """Waits until Orca has said each of `parts`, in this order, since the
        last expectation: each part is a text one utterance must contain.
        None of those utterances may contain a text of `unsaid`. Returns
        them."""
        deadline = time.monotonic() + seconds
        while True:
            if self.process.poll() is not None:
                # Orca starts only where no other Orca of the same user runs.
                raise Failure(f"Orca ended with status {self.process.returncode} (is another Orca running "
                              "as this user?)")
            said = self.utterances()
            position = self.heard
            for part in parts:
                position = next((i + 1 for i in range(position, len(said)) if part in said[i]), None)
                if position is None:
                    break
            if position is not None:
                heard = said[self.heard:position]
                print(f"{what}: " + " | ".join(u.replace("\n", " / ") for u in heard))
                self.heard = position
                wrong = [t for t in unsaid if any(t in u for u in heard)]
                if wrong:
                    raise Failure(f"{what}: Orca said {' and '.join(map(repr, wrong))}")
                return heard
            if time.monotonic() > deadline:
                raise Failure(f"{what}: Orca did not say {' then '.join(map(repr, parts))}; it said "
                              f"{said[self.heard:]}")
            time.sleep(0.05)

    def stop(self):
        stop(self.process)
        os.close(self.terminal)


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "50", *keys], check=True)


def run(program, orca):
    orca.expect("Orca started", "Screen reader on")
    # The program does not ask for accessibility itself: it follows Orca.
    env = {k: v for k, v in os.environ.items() if k != "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"}
    env["QT_QPA_PLATFORM"] = "xcb"
    app = subprocess.Popen([program], env=env)
    try:
        subprocess.run(["xdotool", "search", "--sync", "--class", "lianghengtong"], check=True,
                       stdout=subprocess.DEVNULL, timeout=20)
        orca.expect("the window opens", "量衡通", "日期一 年", seconds=20, unsaid=REFERENCE_TEXTS)
        key("Tab")
        orca.expect("Tab", "日期一 月")
        # The reference texts, above the focused box, side by side, are read
        # in flat review: its previous line (keypad 7) up to them.
        for _ in range(3):
            key("KP_Home")
        line = orca.expect("flat review up", "时间单位换算")[-1]
        if "1恒星日" not in line:
            raise Failure(f"flat review: the line of the reference texts lacks the second one: {line!r}")
        # A message box on the date page (a press with no date), closed by
        # Enter: Orca is back in the page, and says the focused button only.
        key("Tab", "Tab", "Tab", "Tab", "Tab")
        orca.expect("Tab to the day count", "相隔天数")
        key("space")
        heard = orca.expect("a message box", "万象盒", "请输入正确的日期", "确定")
        if sum(u.count("请输入正确的日期") for u in heard) != 1:
            raise Failure("a message box: Orca said its text more than once")
        key("Return")
        orca.expect("Enter in the message box", "量衡通", "相隔天数", unsaid=REFERENCE_TEXTS)
        # The About window says what it shows: the program's name and its
        # version label, beside its title.
        key("F1")
        heard = orca.expect("F1", "关于量衡通", "确定")
        if not any("量衡通 版本" in u for u in heard):
            raise Failure("F1: Orca said the About window's title only, not its name and version")
        key("Escape")
        orca.expect("Esc in the About window", "量衡通", "相隔天数", unsaid=REFERENCE_TEXTS)
        key("ctrl+Next")
        # The page (its first panel is called as the page is: Orca 43 says
        # both, Orca 48 one of them), then its first box.
        orca.expect("Ctrl+PgDn", "数制转换", "数制转换 输入值")
        subprocess.run(["xdotool", "type", "--delay", "50", "255"], check=True)
        key("Tab")
        orca.expect("Tab to a list", "数制转换 原数制")
        key("Down")
        orca.expect("Down in the list", "十六进制数")
        key("Tab")
        orca.expect("Tab to the button", "数制转换 转换")
        key("space")
        orca.expect("Space on the button", "数制转换 转换结果 597")
        key("Return")
        orca.expect("Enter on the button", "数制转换 转换结果 597")
        key("Tab")
        orca.expect("Tab to the other list", "数制转换 目标数制")
        key("ctrl+Next")
        orca.expect("Ctrl+PgDn", "常用单位", "长度单位 输入值")
        key("ctrl+Prior")
        orca.expect("Ctrl+PgUp", "数制转换", "数制转换 输入值")
        key("ctrl+Prior")
        orca.expect("Ctrl+PgUp to the date page", "日期时间", "日期一 年", unsaid=REFERENCE_TEXTS)
        if app.poll() is not None:
            raise Failure(f"the program ended with status {app.returncode}")
    finally:
        stop(app)


def main():
    program, folder = sys.argv[1], sys.argv[2]
    wm = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    orca = Orca(folder)
    try:
        run(program, orca)
    except (Failure, subprocess.SubprocessError) as e:
        print(f"FAIL: {e}", file=sys.stderr)
        return 1
    finally:
        orca.stop()
        stop(wm)
    return 0


if __name__ == "__main__":
    sys.exit(main())
