#!/usr/bin/env python3
"""End-to-end test of Cardolino! started as an unlucky user would: on a
screen smaller than a game window, with files far too large to read, twice at
once. The real program runs under Xvfb (480x360, no window manager) and is
watched with xdotool.

1. SIGTERM under the start-up alert: Klondike reopens at start (LastGame), its
   window does not fit, and "Screen is too small" shows before the main loop
   runs. SIGTERM then ends the program with status 0, the game saved (a whole
   fresh deal) and LastGame kept.
2. The alert dismissed with Return: the clamped Klondike window keeps its
   origin inside the screen; SIGTERM saves the same game byte for byte.
3. A sparse saved game of 4 GB, under an address-space limit (RLIMIT_AS for a
   plain build; the sanitizers' allocation limit for a sanitized one): the
   program starts, deals a new game, saves it at SIGTERM, and the settings
   file is as it was.
4. A sparse settings file of 4 GB, under the same limit: the program starts,
   says on stderr that it cannot read the file, ends with status 0 on
   SIGTERM, and the file is as it was (size and first bytes).
5. A second start while one runs says so (an alert, a stderr line) and ends
   with status 1, SIGTERM closing its alert; the first goes on and ends with
   status 0.
6. SIGTERM under a modal dialog of the main loop (a game's Options, the
   Preferences dialog): status 0, the game saved, LastGame kept.

Usage: e2e_robust_start.py <path to cardolino> [--keep]
Exit status 0 on success, 1 on failure, 77 when Xvfb or xdotool is missing.
"""

import os
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_cardolino as e2e  # noqa: E402  (the X server, xdotool, waits, saved games)

SMALL_SCREEN = "480x360x24"
KLONDIKE_ROW = 16
HUGE = 4 * 1024 * 1024 * 1024
# The address space a plain build may use: less than the huge files, plenty
# for the program itself.
ADDRESS_SPACE_LIMIT = 3 * 1024 * 1024 * 1024
ALERT = r"^Screen is too small"
check = e2e.check
Failure = e2e.Failure


class Start:
    """One start of the program; stdout and stderr in one log file."""

    def __init__(self, binary, env, workdir, name, limit_memory=False):
        self.log_path = os.path.join(workdir, name + ".log")
        self.log = open(self.log_path, "wb")
        env = dict(env)
        preexec = None
        if limit_memory:
            if is_sanitized(binary):
                # The sanitizers reserve far more address space than any
                # limit allows; their allocator takes a limit of its own.
                env["ASAN_OPTIONS"] += ":allocator_may_return_null=1:max_allocation_size_mb=1024"
            else:
                def preexec():
                    resource.setrlimit(resource.RLIMIT_AS, (ADDRESS_SPACE_LIMIT, ADDRESS_SPACE_LIMIT))
        self.proc = subprocess.Popen([binary], env=env, stdout=self.log, stderr=subprocess.STDOUT,
                                     stdin=subprocess.DEVNULL, preexec_fn=preexec)

    def output(self):
        if not self.log.closed:
            self.log.flush()
        with open(self.log_path, "r", errors="replace") as f:
            return f.read()

    def alive(self):
        return self.proc.poll() is None

    def wait_exit(self, what, status=0):
        try:
            rc = self.proc.wait(e2e.EXIT_TIMEOUT)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            raise Failure("the program did not end within %d s after %s" % (e2e.EXIT_TIMEOUT, what))
        self.log.close()
        check(rc == status, "the program ended with status %d, not %d, after %s" % (rc, status, what))
        check(not e2e.SANITIZER_ERRORS.search(self.output()), "the sanitizers reported errors after %s" % what)

    def kill(self):
        if self.alive():
            self.proc.kill()
            self.proc.wait()


_sanitized = {}


def is_sanitized(binary):
    if binary not in _sanitized:
        with open(binary, "rb") as f:
            _sanitized[binary] = b"__asan_init" in f.read()
    return _sanitized[binary]


def sparse(path, head, size):
    with open(path, "wb") as f:
        f.write(head)
        f.truncate(size)


def head_of(path, n):
    with open(path, "rb") as f:
        return f.read(n)


def dismiss_alert(x, program):
    alert = e2e.wait_window(x, program, ALERT, "the \"Screen is too small\" alert")
    x.focus(alert)
    x.keys("Return")
    e2e.wait_for(lambda: not x.is_viewable(alert), "the alert to close", program)


def run(binary, workdir, started):
    home = os.path.join(workdir, "home")
    runtime = os.path.join(workdir, "runtime")
    config = os.path.join(home, ".config")
    os.makedirs(config)
    os.makedirs(runtime, mode=0o700)
    e2e.SCREEN = SMALL_SCREEN
    display = e2e.Display(workdir)
    try:
        env = e2e.program_environment(home, runtime, display.name, workdir)
        x = e2e.X(display.name)
        settings = os.path.join(config, "com.vantorel.cardolino.ini")
        saved_path = os.path.join(home, ".local", "share", "Cardolino", "Klondike")
        settings_text = b"[Preferences]\nShowTips=0\nLastGame=%d\n" % KLONDIKE_ROW
        with open(settings, "wb") as f:
            f.write(settings_text)

        def start(name, **kw):
            program = Start(binary, env, workdir, name, **kw)
            started.append(program)
            return program

        # ---- 1. SIGTERM while the start-up alert is shown
        program = start("1-sigterm-under-alert")
        e2e.wait_window(x, program, ALERT, "the \"Screen is too small\" alert")
        time.sleep(0.5)  # the alert's own loop runs; nothing else happens
        check(program.alive(), "the program ended under the alert")
        program.proc.send_signal(signal.SIGTERM)
        program.wait_exit("SIGTERM under the start-up alert")
        check(os.path.exists(saved_path), "no saved game after SIGTERM under the alert")
        first = e2e.SavedKlondike(saved_path)
        e2e.check_fresh_deal(first)
        check(e2e.read_ini(settings).get("Preferences", {}).get("LastGame") == str(KLONDIKE_ROW),
              "LastGame lost at SIGTERM under the alert")

        # ---- 2. The alert dismissed: the window's origin lies on the screen
        program = start("2-window-origin")
        dismiss_alert(x, program)
        klondike = e2e.wait_window(x, program, r"^Klondike", "the Klondike window")
        wx, wy, ww, wh = x.geometry(klondike)
        check(wx >= 0 and wy >= 0, "the %dx%d Klondike window sits at (%d, %d), off the screen" % (ww, wh, wx, wy))
        program.proc.send_signal(signal.SIGTERM)
        program.wait_exit("SIGTERM in the clamped window")
        with open(saved_path, "rb") as f:
            check(f.read() == first.raw, "the game saved again differs from the one reopened")

        # ---- 3. A sparse saved game of 4 GB, memory limited
        sparse(saved_path, b"1\n11\n0\n", HUGE)
        with open(settings, "rb") as f:
            settings_before = f.read()
        program = start("3-huge-saved-game", limit_memory=True)
        dismiss_alert(x, program)
        e2e.wait_window(x, program, r"^Klondike", "the Klondike window over a huge saved game")
        program.proc.send_signal(signal.SIGTERM)
        program.wait_exit("SIGTERM after a huge saved game")
        check(os.path.getsize(saved_path) < 4096, "the huge saved game was not replaced by a new deal")
        third = e2e.SavedKlondike(saved_path)
        e2e.check_fresh_deal(third)
        with open(settings, "rb") as f:
            check(f.read() == settings_before, "the settings file changed after a huge saved game")
        check("it is not read" in program.output(), "nothing said about the huge saved game")

        # ---- 4. A sparse settings file of 4 GB, memory limited
        huge_head = settings_text + b"[Klondike]\nDraw=1\n"
        sparse(settings, huge_head, HUGE)
        program = start("4-huge-settings", limit_memory=True)
        e2e.wait_window(x, program, r"^Cardolino!$", "the game list window over a huge settings file")
        program.proc.send_signal(signal.SIGTERM)
        program.wait_exit("SIGTERM after a huge settings file")
        check(os.path.getsize(settings) == HUGE, "the huge settings file was rewritten")
        check(head_of(settings, len(huge_head)) == huge_head, "the huge settings file's first bytes changed")
        check("could not read the settings file" in program.output(), "nothing said about the huge settings file")

        # ---- 5. Two starts on one home
        with open(settings, "wb") as f:
            f.write(b"[Preferences]\nShowTips=0\n")
        program = start("5-first")
        e2e.wait_window(x, program, r"^Cardolino!$", "the first start's game list window")
        second = start("5-second")
        e2e.wait_for(lambda: "already running" in second.output(), "the second start's stderr line", second)
        e2e.wait_for(lambda: x.run("search", "--onlyvisible", "--pid", second.proc.pid, check_rc=False).split(),
                     "the second start's alert", second)
        second.proc.send_signal(signal.SIGTERM)
        second.wait_exit("SIGTERM under the second start's alert", status=1)
        check(program.alive(), "the first start ended with the second")
        program.proc.send_signal(signal.SIGTERM)
        program.wait_exit("SIGTERM of the first start")
        # ---- 6. SIGTERM under a modal dialog inside the main loop
        with open(settings, "wb") as f:
            f.write(settings_text)
        program = start("6-sigterm-under-preferences")
        dismiss_alert(x, program)
        klondike = e2e.wait_window(x, program, r"^Klondike", "the Klondike window")
        x.focus(klondike)
        x.keys("ctrl+comma")
        e2e.wait_window(x, program, r"^Preferences", "the Preferences dialog")
        program.proc.send_signal(signal.SIGTERM)
        program.wait_exit("SIGTERM under the Preferences dialog")
        e2e.check_fresh_deal(e2e.SavedKlondike(saved_path))
        check(e2e.read_ini(settings).get("Preferences", {}).get("LastGame") == str(KLONDIKE_ROW),
              "LastGame lost at SIGTERM under the Preferences dialog")
        print("ok: deal #%d saved under the alert, huge files refused, one program per user" % first.number)
    except Failure:
        for program in started:
            sys.stderr.write("---- %s ----\n%s\n" % (os.path.basename(program.log_path), program.output()))
        raise
    finally:
        for program in started:
            program.kill()
        display.close()


def main(argv):
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    for tool in ("Xvfb", "xdotool", "xwininfo"):
        if not shutil.which(tool):
            sys.stderr.write("%s is missing (tools/setup-deps.sh installs it)\n" % tool)
            return 77
    binary = os.path.abspath(argv[1])
    workdir = tempfile.mkdtemp(prefix="cardolino-e2e-robust-")
    try:
        run(binary, workdir, [])
    except Failure as failure:
        sys.stderr.write("FAIL: %s\n(files kept in %s)\n" % (failure, workdir))
        return 1
    if "--keep" in argv:
        print("files kept in %s" % workdir)
    else:
        shutil.rmtree(workdir, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
