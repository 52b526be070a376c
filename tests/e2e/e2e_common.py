#!/usr/bin/env python3
"""What the end-to-end tests of Cardolino! share: the X server (Xvfb, one
per run through -displayfd), xdotool's real mouse and keys, one start of the
program with its output in a log file, waits, and the settings file reader.
"""

import concurrent.futures
import ctypes
import ctypes.util
import os
import re
import select
import shutil
import subprocess
import threading
import time

SCREEN = "1920x1200x24"
WINDOW_TIMEOUT = 60.0  # seconds; the sanitizer build starts slowly under load
EXIT_TIMEOUT = 60.0
# The menu bar and the toolbar above the card table. Every aim lands well
# inside a card or a pile, so a few pixels either way do not matter.
TABLE_TOP = 48
SANITIZER_ERRORS = re.compile(r"ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: UndefinedBehaviorSanitizer")

HERE = os.path.dirname(os.path.abspath(__file__))


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


# ---------------------------------------------------------------------------
# The X server and the input tool


class Display:
    def __init__(self, workdir, screen=SCREEN):
        read_end, write_end = os.pipe()
        log = open(os.path.join(workdir, "xvfb.log"), "wb")
        # -displayfd picks a free display number itself, so parallel runs
        # never race for one.
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=log, stderr=log)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 30
        while not number.endswith(b"\n"):
            left = deadline - time.monotonic()
            ready, _, _ = select.select([read_end], [], [], max(0.0, left))
            if not ready:
                self.close()
                raise Failure("Xvfb did not start within 30 s")
            chunk = os.read(read_end, 64)
            if not chunk:
                self.close()
                raise Failure("Xvfb ended at start")
            number += chunk
        os.close(read_end)
        self.name = ":" + number.decode().strip()

    def close(self):
        stop(self.proc)


def stop(proc, timeout=10):
    """Ends a helper process (an X server, a window manager): SIGTERM, then
    SIGKILL when it has not ended within timeout seconds."""
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


class X:
    def __init__(self, display):
        self.display = display
        self.env = dict(os.environ, DISPLAY=display)

    def run(self, *args, check_rc=True):
        result = subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True, text=True, timeout=30)
        if check_rc and result.returncode != 0:
            raise Failure("xdotool %s failed: %s" % (" ".join(map(str, args)), result.stderr.strip()))
        return result.stdout

    def visible(self, pattern, field="--name"):
        out = self.run("search", "--onlyvisible", field, pattern, check_rc=False)
        return [int(w) for w in out.split()]

    def is_viewable(self, window):
        result = subprocess.run(["xwininfo", "-id", str(window)], env=self.env, capture_output=True, text=True,
                                timeout=30)
        return result.returncode == 0 and "IsViewable" in result.stdout

    def geometry(self, window):
        values = {}
        for line in self.run("getwindowgeometry", "--shell", window).splitlines():
            key, _, value = line.partition("=")
            values[key] = int(value)
        return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]

    def focus(self, window):
        self.run("windowfocus", "--sync", window)

    def keys(self, *names):
        self.run("key", "--clearmodifiers", "--delay", "30", *names)

    def click(self, x, y):
        self.run("mousemove", "--sync", x, y)
        self.run("click", 1)

    def resize(self, window, width, height):
        self.run("windowsize", "--sync", window, width, height)

    def drag(self, start, end, steps=12):
        self.run("mousemove", "--sync", *start)
        self.run("mousedown", 1)
        for i in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * i // steps
            y = start[1] + (end[1] - start[1]) * i // steps
            self.run("mousemove", x, y)
            time.sleep(0.02)
        self.run("mouseup", 1)


# ---------------------------------------------------------------------------
# What the X server shows: a window's pixels as it holds them (XGetImage
# through the X library that Xvfb and xdotool already bring), not a picture
# the program draws for the asking.


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class _XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


_xlib = None
_X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
# An X error (a window gone, say) must not end the test run: the call fails.
_ignore_x_errors = _X_ERROR_HANDLER(lambda display, event: 0)


def _x_library():
    global _xlib
    if _xlib is None:
        path = ctypes.util.find_library("X11")
        if not path:
            raise Failure("the X library (libX11) is missing")
        lib = ctypes.CDLL(path)
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        lib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(_XWindowAttributes)]
        lib.XGetImage.restype = ctypes.POINTER(_XImage)
        lib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        lib.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
        lib.XSetErrorHandler.argtypes = [_X_ERROR_HANDLER]
        lib.XSetErrorHandler.restype = ctypes.c_void_p
        lib.XSetErrorHandler(_ignore_x_errors)
        _xlib = lib
    return _xlib


class Pixels:
    """A window's pixels: width, height and rows of 0xRRGGBB values as bytes
    (blue, green, red and one unused byte per pixel)."""

    def __init__(self, width, height, rows):
        self.width, self.height, self.rows = width, height, rows

    def difference(self, other):
        """(pixels that differ, their bounding box (x, y, w, h) or None)."""
        if (self.width, self.height) != (other.width, other.height):
            return self.width * self.height, (0, 0, self.width, self.height)
        count = 0
        left = top = right = bottom = None
        for y, (a, b) in enumerate(zip(self.rows, other.rows)):
            if a == b:
                continue
            xs = [x for x in range(self.width) if a[4 * x:4 * x + 3] != b[4 * x:4 * x + 3]]
            if not xs:
                continue
            count += len(xs)
            left = min(xs) if left is None else min(left, min(xs))
            right = max(xs) if right is None else max(right, max(xs))
            top = y if top is None else top
            bottom = y
        box = None if not count else (left, top, right - left + 1, bottom - top + 1)
        return count, box


def window_pixels(display, window):
    """The window's pixels as the X server holds them (a 24-bit screen)."""
    lib = _x_library()
    connection = lib.XOpenDisplay(display.encode())
    if not connection:
        raise Failure("cannot open the X display %s" % display)
    try:
        attributes = _XWindowAttributes()
        if not lib.XGetWindowAttributes(connection, window, ctypes.byref(attributes)):
            raise Failure("no window %d on the X display" % window)
        image = lib.XGetImage(connection, window, 0, 0, attributes.width, attributes.height, 0xFFFFFFFF, 2)  # ZPixmap
        lib.XSync(connection, 0)
        if not image:
            raise Failure("the X server gave no image of window %d" % window)
        try:
            i = image.contents
            if i.bits_per_pixel != 32:
                raise Failure("a screen of %d bits per pixel, not 32" % i.bits_per_pixel)
            data = ctypes.string_at(i.data, i.bytes_per_line * i.height)
            rows = [data[y * i.bytes_per_line:y * i.bytes_per_line + 4 * i.width] for y in range(i.height)]
            return Pixels(i.width, i.height, rows)
        finally:
            lib.XDestroyImage(image)
    finally:
        lib.XCloseDisplay(connection)


# ---------------------------------------------------------------------------
# The program


# The sound servers' and ALSA's variables: the caller's would lead a test to
# the user's own sound server or card.
SOUND_VARIABLES = ("PULSE_", "JACK_", "PIPEWIRE_", "ALSA_")


def sound_environment(runtime):
    """What a test's program is given in their place: a PulseAudio server
    named in the test's own runtime folder, where none runs (named, so that
    PulseAudio neither looks elsewhere nor starts one), and a JACK server
    name no server has (JACK's servers are found outside the runtime
    folder). The Qt and GStreamer audio of the program find no device, as on
    a machine without sound."""
    return {
        "PULSE_SERVER": "unix:%s" % os.path.join(runtime, "pulse", "native"),
        "JACK_DEFAULT_SERVER": "cardolino-tests",
    }


def program_environment(home, runtime, display, workdir, caller=None):
    """The environment of a start of the program: the caller's (os.environ
    unless given) without its XDG, Qt, D-Bus, sanitizer, GStreamer and sound
    variables; the test's own home and folders; the X server; the sanitizer
    options; no sound server (sound_environment()); and the GStreamer plugins
    of the packages tools/setup-deps.sh names, no others (see
    fixed_plugins.py), with a registry of the run's own in workdir. The Qt
    plugins are fixed by the test build's qt.conf beside the program."""
    import fixed_plugins  # noqa: E402  (it uses this module's checks)
    caller = os.environ if caller is None else caller
    env = {k: v for k, v in caller.items()
           if not k.startswith(("XDG_", "QT_", "DBUS_", "ASAN_", "LSAN_", "UBSAN_", "GST_") + SOUND_VARIABLES)}
    env.update({
        "HOME": home,
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
        "XDG_CACHE_HOME": os.path.join(home, ".cache"),
        "XDG_STATE_HOME": os.path.join(home, ".local", "state"),
        "XDG_RUNTIME_DIR": runtime,
        "DISPLAY": display,
        "QT_QPA_PLATFORM": "xcb",
        # Leaks inside the system's libraries (D-Bus, fontconfig, Qt's own
        # caches) are not ours; every other sanitizer check stays on. No
        # strict_string_checks: xkbcommon's X11 keymap reader hands strndup
        # a buffer without a terminating NUL, which that option reports as an
        # overflow.
        "ASAN_OPTIONS": "detect_leaks=1:abort_on_error=0",
        "LSAN_OPTIONS": "suppressions=%s:print_suppressions=0" % os.path.join(HERE, "lsan.supp"),
        "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1",
    })
    env.update(sound_environment(runtime))
    env.update(fixed_plugins.environment(workdir))
    return env


class Program:
    """One start of the program, its output kept in a log file."""

    def __init__(self, binary, env, workdir, start_number):
        self.log_path = os.path.join(workdir, "run%d.log" % start_number)
        self.log = open(self.log_path, "wb")
        self.proc = subprocess.Popen([binary], env=env, stdout=self.log, stderr=subprocess.STDOUT,
                                     stdin=subprocess.DEVNULL)

    def output(self):
        if not self.log.closed:
            self.log.flush()
        with open(self.log_path, "r", errors="replace") as f:
            return f.read()

    def alive(self):
        return self.proc.poll() is None

    def wait_exit(self, what, timeout=EXIT_TIMEOUT):
        try:
            rc = self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            raise Failure("the program did not end within %d s after %s" % (timeout, what))
        self.log.close()
        check(rc == 0, "the program ended with status %d after %s" % (rc, what))
        check(not SANITIZER_ERRORS.search(self.output()), "the sanitizers reported errors")

    def kill(self):
        if self.alive():
            self.proc.kill()
            self.proc.wait()

    def cpu_seconds(self):
        """User and system time used so far (Linux), or None."""
        try:
            with open("/proc/%d/stat" % self.proc.pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
        except (OSError, IndexError, ValueError):
            return None

    def runnable(self):
        """Whether a thread of the program is running or waiting for a
        processor (or for the disk): it has work to do. On a busy machine a
        program may wait its turn for longer than a quiet spell lasts."""
        task = "/proc/%d/task" % self.proc.pid
        try:
            threads = os.listdir(task)
        except OSError:
            return False
        for thread in threads:
            try:
                with open(os.path.join(task, thread, "stat")) as f:
                    state = f.read().rsplit(")", 1)[1].split()[0]
            except (OSError, IndexError):
                continue
            if state in ("R", "D"):
                return True
        return False

    def wait_idle(self, quiet=0.6, timeout=20.0):
        """Waits until the program has used no processor time for quiet
        seconds and none of its threads had work waiting (its flights and
        redraws are over), at most timeout. True when it went idle."""
        deadline = time.monotonic() + timeout
        last = self.cpu_seconds()
        since = time.monotonic()
        while time.monotonic() < deadline and self.alive():
            time.sleep(0.1)
            now = self.cpu_seconds()
            if now is None:
                return False
            if now != last or self.runnable():
                last, since = now, time.monotonic()
            elif time.monotonic() - since >= quiet:
                return True
        return False


def wait_for(condition, what, program, timeout=WINDOW_TIMEOUT):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if not program.alive():
            raise Failure("the program ended (status %s) while waiting for %s" % (program.proc.returncode, what))
        if time.monotonic() > deadline:
            raise Failure("timed out after %d s waiting for %s" % (timeout, what))
        time.sleep(0.02)


def wait_window(x, program, pattern, what):
    return wait_for(lambda: (x.visible(pattern) or [None])[0], what, program)


def dismiss_tip(x, program):
    tip = wait_window(x, program, r"^Tip of the Day", "the tip of the day")
    x.focus(tip)
    x.keys("Escape")
    wait_for(lambda: not x.is_viewable(tip), "the tip of the day to close", program)


# ---------------------------------------------------------------------------
# Files the program writes


def set_ini_value(path, section, key, value):
    """Sets one key of the settings file (before a start of the program),
    adding the section or the key where they are missing."""
    lines = []
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
    header = "[%s]" % section
    if header not in (line.strip() for line in lines):
        lines += [header]
    at = [line.strip() for line in lines].index(header) + 1
    end = at
    while end < len(lines) and not lines[end].strip().startswith("["):
        end += 1
    for i in range(at, end):
        if lines[i].partition("=")[0].strip().lower() == key.lower():
            lines[i] = "%s=%s" % (key, value)
            break
    else:
        lines.insert(end, "%s=%s" % (key, value))
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def read_ini(path):
    sections = {}
    current = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line.startswith("[") and line.endswith("]"):
                current = sections.setdefault(line[1:-1], {})
            elif "=" in line and current is not None:
                key, _, value = line.partition("=")
                current[key.strip()] = value.strip()
    return sections


def finish_runs(top, failed, keep):
    """The end of a run of several games in one folder: the folder goes unless
    something failed or the caller keeps it; the exit status."""
    if failed or keep:
        print("files kept in %s" % top)
    else:
        shutil.rmtree(top, ignore_errors=True)
    return 1 if failed else 0


def title_pattern(name):
    """A game window's title: the game's name, alone or before more words."""
    return "^" + re.escape(name) + "($| )"


class Log:
    """The lines of one run among several side by side: whole lines, each
    with the seconds since the run began."""
    lock = threading.Lock()

    def __init__(self, name):
        self.name = name
        self.started = time.monotonic()

    def say(self, text):
        with Log.lock:
            print("[%6.1fs] %s: %s" % (time.monotonic() - self.started, self.name, text), flush=True)


def run_all(top, runs, jobs, keep):
    """Runs side by side, `jobs` at once: each (label, folder, run), where
    run(workdir, log) answers what it did or raises Failure, in its own folder
    below top. Each run's end, the failures and a summary are printed; the
    exit status (finish_runs)."""

    def one(label, folder, run):
        workdir = os.path.join(top, folder)
        os.makedirs(workdir)
        log = Log(label)
        try:
            log.say("ok: %s" % run(workdir, log))
            return label, None
        except Failure as failure:
            log.say("FAIL: %s (files in %s)" % (failure, workdir))
            return label, str(failure)
        except Exception as error:  # a fault of the test itself: report, go on
            log.say("ERROR: %r (files in %s)" % (error, workdir))
            return label, repr(error)

    started = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        results = list(pool.map(lambda r: one(*r), runs))
    failed = [(label, failure) for label, failure in results if failure]
    print("%d runs in %.0f s, %d at once" % (len(results), time.monotonic() - started, jobs))
    for label, failure in failed:
        print("  failed: %s: %s" % (label, failure))
    print("e2e: %d passed, %d failed" % (len(results) - len(failed), len(failed)))
    return finish_runs(top, failed, keep)
