"""What a blind user hears: the program under the Orca screen reader.

Orca writes every utterance to its debug log ("SPEECH OUTPUT: '...'"),
whether or not a speech synthesizer is there to say it. The program is
worked with real keys, as such a user works it, and after each key the log
must show what Orca said:
- the window's name when it opens, and the focused box;
- Tab: the name of the control reached (a list by what it is for, not by
  the unit it shows);
- a page key: the page reached and its first control;
- a press (Space, then Enter with the same result): the result.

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

# "SPEECH OUTPUT: 'text'" and the voice, or the text's first line.
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*?)(?:' ?[\[{]|$)", re.MULTILINE)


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
        return [m.group(1) for m in UTTERANCE.finditer(text)]

    def expect(self, what, *parts, seconds=8.0):
        """Waits until Orca has said each of `parts`, in this order, since the
        last expectation: each part is a text one utterance must contain."""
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
                print(f"{what}: " + " | ".join(said[self.heard:position]))
                self.heard = position
                return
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
        orca.expect("the window opens", "量衡通", "日期一 年", seconds=20)
        key("Tab")
        orca.expect("Tab", "日期一 月")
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
