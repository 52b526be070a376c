#!/usr/bin/env python3
"""Cardolino! on a player's desktop: the real program in a real X server
(Xvfb), once with no window manager and once under a reparenting one
(openbox, which puts a title bar and borders around every window) with a
panel along the bottom of the screen that keeps its strip free, driven with
xdotool's real keys.

For Klondike, Spider and FreeCell, with small cards on a 1366x768 screen and
with large cards on a 1920x1080 screen, each in a fresh home folder and an X
server of its own:

1. The game opens by itself (LastGame); the window is moved, through the
   window manager as a player drags it, near the bottom right corner of the
   free area of the screen.
2. Ctrl+Q and a new start, five times: each time the window comes back
   within 2 pixels of that place, its frame whole inside the free area.
3. Under the window manager: the window dragged partly onto the panel and
   quit comes back moved up just inside the free area; asked for 300x300 it
   keeps its whole table, every pile, control and label of its window layout
   below the menus and the toolbar.

And in Klondike, once in each of the two: the Help window (F1) closes on
Escape and on Ctrl+W, and Ctrl+Q in it quits the program, which saves the
open game and keeps LastGame.

Every wait waits for a condition (a window shown, moved or closed, the
program idle, the window manager running), with generous bounds.

Usage: e2e_window_manager.py <path to cardolino> [--jobs N] [--keep] [--only bare|openbox]
Exit status 0 on success, 1 on failure, 77 when Xvfb, xdotool, xprop,
xwininfo or openbox is missing.
"""

import ctypes
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True  # no cache folder in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_common as common  # noqa: E402

check = common.check
Failure = common.Failure

# name, window layout, row of the list (the LastGame value)
GAMES = [("Klondike", "Klondike", 16), ("Spider", "Spider", 28), ("FreeCell", "FreeCell", 12)]
# card size, screen
SIZES = [(0, "1366x768x24"), (1, "1920x1080x24")]
PANEL = 32  # the panel's height under the window manager
REOPENS = 5
TOLERANCE = 2  # pixels
LIST_TITLE = r"^Cardolino!$"
HELP_TITLE = r"Help$"


title_pattern = common.title_pattern


# ---------------------------------------------------------------------------
# The window manager and the panel


def root_property(display, name):
    result = subprocess.run(["xprop", "-display", display, "-root", name], capture_output=True, text=True,
                            timeout=30)
    return result.stdout if result.returncode == 0 else ""


def cardinals(text):
    """The numbers of an xprop line "NAME(CARDINAL) = 1, 2, 3"; [] when unset."""
    _, sep, values = text.partition("=")
    if not sep:
        return []
    try:
        return [int(v) for v in values.split(",")]
    except ValueError:
        return []


class Watched:
    """A process that common.wait_for can watch."""

    def __init__(self, proc):
        self.proc = proc

    def alive(self):
        return self.proc.poll() is None


class WindowManager:
    """openbox on the display, with the configuration its Debian package
    installs (/etc/xdg/openbox) and a home of its own."""

    def __init__(self, display, workdir):
        home = os.path.join(workdir, "wm-home")
        os.makedirs(home)
        env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "DBUS_", "DESKTOP_", "SESSION_"))}
        env.update({"DISPLAY": display, "HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
                    "XDG_CONFIG_DIRS": "/etc/xdg", "XDG_CACHE_HOME": os.path.join(home, ".cache"),
                    "XDG_DATA_HOME": os.path.join(home, ".local", "share")})
        self.log = open(os.path.join(workdir, "openbox.log"), "wb")
        self.proc = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=self.log, stderr=subprocess.STDOUT,
                                     stdin=subprocess.DEVNULL)
        common.wait_for(lambda: "window id" in root_property(display, "_NET_SUPPORTING_WM_CHECK"),
                        "openbox to manage the screen", Watched(self.proc))

    def close(self):
        common.stop(self.proc)
        self.log.close()


def hold_panel(display, width, height, thickness):
    """A panel along the bottom of the screen, as a desktop has: a dock
    window that asks the window manager to keep its strip free
    (_NET_WM_STRUT_PARTIAL), held until standard input closes. Runs in a
    process of its own (the X library's connections are not shared between
    the threads of the runs)."""
    lib = common._x_library()
    lib.XDefaultRootWindow.restype = ctypes.c_ulong
    lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    lib.XCreateSimpleWindow.restype = ctypes.c_ulong
    lib.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                        ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
    lib.XInternAtom.restype = ctypes.c_ulong
    lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    lib.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                    ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    lib.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    c = lib.XOpenDisplay(display.encode())
    check(c, "cannot open the X display %s for the panel" % display)
    window = lib.XCreateSimpleWindow(c, lib.XDefaultRootWindow(c), 0, height - thickness, width, thickness, 0, 0,
                                     0x404040)

    def atom(name):
        return lib.XInternAtom(c, name.encode(), 0)

    def put(name, kind, values):
        data = (ctypes.c_long * len(values))(*values)
        lib.XChangeProperty(c, window, atom(name), atom(kind), 32, 0, data, len(values))  # PropModeReplace

    put("_NET_WM_WINDOW_TYPE", "ATOM", [atom("_NET_WM_WINDOW_TYPE_DOCK")])
    put("_NET_WM_STRUT", "CARDINAL", [0, 0, 0, thickness])
    put("_NET_WM_STRUT_PARTIAL", "CARDINAL", [0, 0, 0, thickness, 0, 0, 0, 0, 0, 0, 0, width - 1])
    lib.XMapWindow(c, window)
    lib.XSync(c, 0)
    sys.stdin.read()
    lib.XCloseDisplay(c)


class Panel:
    """hold_panel() in a process of its own."""

    def __init__(self, display, width, height, thickness):
        self.proc = subprocess.Popen([sys.executable, os.path.abspath(__file__), "--panel", display, str(width),
                                      str(height), str(thickness)], stdin=subprocess.PIPE)

    def close(self):
        # Its standard input closed, it lets go of the panel and ends.
        self.proc.stdin.close()
        common.stop(self.proc)


# ---------------------------------------------------------------------------
# Where a window is


def client_rect(x, window):
    """The window's own area on the screen: (x, y, width, height)."""
    result = subprocess.run(["xwininfo", "-id", str(window)], env=x.env, capture_output=True, text=True, timeout=30)
    check(result.returncode == 0, "xwininfo found no window %d" % window)
    values = {}
    for line in result.stdout.splitlines():
        key, sep, value = line.strip().partition(":")
        if sep:
            values[key] = value.strip()
    return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]), int(values["Width"]),
            int(values["Height"]))


def frame_extents(x, window):
    """The frame the window manager drew around the window: left, right, top,
    bottom (all 0 with no window manager)."""
    result = subprocess.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"], env=x.env, capture_output=True,
                            text=True, timeout=30)
    values = cardinals(result.stdout) if result.returncode == 0 else []
    return tuple(values) if len(values) == 4 else (0, 0, 0, 0)


def static_gravity(x, window):
    """Whether a place asked for the window is that of its own area (static
    gravity) rather than of its frame (the default, north-west)."""
    result = subprocess.run(["xprop", "-id", str(window), "WM_NORMAL_HINTS"], env=x.env, capture_output=True,
                            text=True, timeout=30)
    return re.search(r"window gravity: *Static", result.stdout) is not None


def move_to(x, window, place, extents):
    """Asks the window manager to put the window's own area at place."""
    if not static_gravity(x, window):
        # The window manager takes the asked place as that of the frame.
        place = (place[0] - extents[0], place[1] - extents[2])
    x.run("windowmove", window, *place)


def frame_rect(client, extents):
    left, right, top, bottom = extents
    return (client[0] - left, client[1] - top, client[2] + left + right, client[3] + top + bottom)


def inside(rect, area):
    return (rect[0] >= area[0] and rect[1] >= area[1] and rect[0] + rect[2] <= area[0] + area[2] and
            rect[1] + rect[3] <= area[1] + area[3])


def free_area(x, screen):
    """The part of the screen a window may take: the window manager's work
    area (the screen less the panel), or the whole screen."""
    values = cardinals(root_property(x.display, "_NET_WORKAREA"))
    return tuple(values[:4]) if len(values) >= 4 else screen


def table_extent(bundle, layout):
    """The right and bottom edges of everything on the table of a window
    layout (pile views, labels, controls), in the table's own pixels."""
    root = ET.parse(os.path.join(bundle, layout + ".ui")).getroot()
    table = root.find(".//widget[@name='backgroundView']")
    check(table is not None, "the layout %s has no table" % layout)
    right = bottom = 0
    for child in table.findall("widget"):
        if child.get("name") == "dragImageView":
            continue
        rect = child.find("property[@name='geometry']/rect")
        if rect is None:
            continue
        v = {e.tag: int(e.text) for e in rect}
        right = max(right, v["x"] + v["width"])
        bottom = max(bottom, v["y"] + v["height"])
    return right, bottom


# ---------------------------------------------------------------------------
# The runs


class Desktop:
    """An X server of the screen's size, with openbox and the panel or with
    nothing, and the program's home; several starts of the program."""

    def __init__(self, binary, workdir, screen, managed):
        self.binary, self.workdir, self.managed = binary, workdir, managed
        self.home = os.path.join(workdir, "home")
        runtime = os.path.join(workdir, "runtime")
        os.makedirs(self.home)
        os.makedirs(runtime, mode=0o700)
        self.wm = self.panel = None
        self.display = common.Display(workdir, screen)
        width, height = (int(v) for v in screen.split("x")[:2])
        self.screen = (0, 0, width, height)
        self.x = common.X(self.display.name)
        self.env = common.program_environment(self.home, runtime, self.display.name, workdir)
        self.settings = os.path.join(self.home, ".config", "com.vantorel.cardolino.ini")
        self.starts = 0
        if managed:
            self.wm = WindowManager(self.display.name, workdir)
            self.panel = Panel(self.display.name, width, height, PANEL)
            wanted = (0, 0, width, height - PANEL)
            common.wait_for(lambda: free_area(self.x, self.screen) == wanted, "the panel's strip to be kept free",
                            Watched(self.wm.proc))

    def preferences(self, **values):
        os.makedirs(os.path.dirname(self.settings), exist_ok=True)
        for key, value in values.items():
            common.set_ini_value(self.settings, "Preferences", key, value)

    def start(self):
        self.starts += 1
        return common.Program(self.binary, self.env, self.workdir, self.starts)

    def shown(self, program, pattern, what):
        """The window, once it is shown, framed (under the window manager) and
        the program idle."""
        window = common.wait_window(self.x, program, pattern, what)
        if self.managed:
            common.wait_for(lambda: any(frame_extents(self.x, window)), "the frame of %s" % what, program)
        program.wait_idle()
        return window

    def quit(self, program, window, what):
        self.x.focus(window)
        self.x.keys("ctrl+q")
        program.wait_exit("Ctrl+Q in %s" % what)

    def close(self):
        for part in (self.panel, self.wm):
            if part:
                part.close()
        self.display.close()


def reopen_run(binary, workdir, name, layout, row, size, screen, managed, log):
    desk = Desktop(binary, workdir, screen, managed)
    program = None
    try:
        desk.preferences(LastGame=row, CardSize=size, ShowTips=0)
        x = desk.x
        program = desk.start()
        window = desk.shown(program, title_pattern(name), "the %s window" % name)
        opened = client_rect(x, window)
        extents = frame_extents(x, window)
        area = free_area(x, desk.screen)
        # Centred as the window opens, before the window manager has said how
        # large a frame it draws: on the screen, not always clear of the panel.
        check(inside(frame_rect(opened, extents), desk.screen),
              "the window opened at %r with frame %r, not on the screen %r" % (opened, extents, desk.screen))

        # Moved near the bottom right corner of the free area, as a player
        # drags it there; the window manager puts the window's own area
        # where it is asked to.
        left, right, top, bottom = extents
        target = (max(area[0] + left, area[0] + area[2] - opened[2] - right - 24),
                  max(area[1] + top, area[1] + area[3] - opened[3] - bottom - 8))
        if target != opened[:2]:
            move_to(x, window, target, extents)
            common.wait_for(lambda: client_rect(x, window)[:2] != opened[:2], "the %s window to move" % name,
                            program)
            program.wait_idle()
        place = client_rect(x, window)
        check(inside(frame_rect(place, frame_extents(x, window)), area),
              "the moved window at %r is not inside %r" % (place, area))
        desk.quit(program, window, "the %s window" % name)

        # Every fault is told at the end, so that one run shows them all.
        problems = []
        seen = [place[:2]]
        for reopen in range(1, REOPENS + 1):
            program = desk.start()
            window = desk.shown(program, title_pattern(name), "%s reopened (%d)" % (name, reopen))
            now = client_rect(x, window)
            seen.append(now[:2])
            frame = frame_rect(now, frame_extents(x, window))
            if abs(now[0] - place[0]) > TOLERANCE or abs(now[1] - place[1]) > TOLERANCE:
                problems.append("reopen %d: the window is at %r, not within %d pixels of %r" %
                                (reopen, now[:2], TOLERANCE, place[:2]))
            if now[2:] != place[2:]:
                problems.append("reopen %d: the window is %dx%d, not %dx%d" % ((reopen,) + now[2:] + place[2:]))
            if not inside(frame, area):
                problems.append("reopen %d: the frame %r is not whole inside %r" % (reopen, frame, area))
            if reopen < REOPENS:
                desk.quit(program, window, "the %s window" % name)

        if managed:
            # Dragged partly onto the panel and quit: it comes back moved up
            # just inside the free area.
            extents = frame_extents(x, window)
            low = (now[0], area[1] + area[3] - now[3] - extents[3] + 40)
            move_to(x, window, low, extents)
            common.wait_for(lambda: client_rect(x, window)[:2] == low, "the %s window to move onto the panel" % name,
                            program)
            program.wait_idle()
            desk.quit(program, window, "the %s window" % name)
            program = desk.start()
            window = desk.shown(program, title_pattern(name), "%s reopened after the panel" % name)
            now = client_rect(x, window)
            frame = frame_rect(now, frame_extents(x, window))
            if not inside(frame, area) or frame[1] + frame[3] != area[1] + area[3] or abs(now[0] - low[0]) > TOLERANCE:
                problems.append("left partly on the panel at %r, the window came back at %r (frame %r), not just "
                                "inside %r" % (low, now[:2], frame, area))

            # The window asked for 300x300 keeps its whole table.
            # The window manager takes requests in turn: once the move asked
            # for after it is done, so is the resize.
            x.run("windowsize", window, 300, 300)
            move_to(x, window, (now[0] + 1, now[1]), frame_extents(x, window))
            common.wait_for(lambda: client_rect(x, window)[0] == now[0] + 1,
                            "the %s window to take the requests" % name, program)
            program.wait_idle()
            small = client_rect(x, window)
            bundle = os.path.join(os.path.dirname(binary), "resources")
            right, bottom = table_extent(bundle, ("Large" if size else "") + layout)
            if small[2] < right or small[3] < bottom + common.TABLE_TOP:
                problems.append("asked for 300x300 the window became %dx%d, cutting its table of %dx%d under the "
                                "menus and the toolbar" % (small[2], small[3], right, bottom))
        desk.quit(program, window, "the %s window" % name)
        check(not problems, "; ".join(problems) + " (places: %s)" % seen)
        return "came back at %s" % seen
    finally:
        if program:
            program.kill()
        desk.close()


def help_run(binary, workdir, managed, log):
    desk = Desktop(binary, workdir, "1366x768x24", managed)
    program = None
    try:
        name, _, row = GAMES[0]
        desk.preferences(LastGame=row, CardSize=0, ShowTips=0)
        x = desk.x
        program = desk.start()
        game = desk.shown(program, title_pattern(name), "the %s window" % name)
        saved = os.path.join(desk.home, ".local", "share", "Cardolino", name)

        def open_help():
            x.focus(game)
            x.keys("F1")
            helper = desk.shown(program, HELP_TITLE, "the Help window")
            x.focus(helper)
            return helper

        for keys in ("Escape", "ctrl+w"):
            helper = open_help()
            x.keys(keys)
            common.wait_for(lambda: not x.is_viewable(helper), "%s to close the Help window" % keys, program)
            check(program.alive(), "the program ended on %s in the Help window" % keys)
            check(x.is_viewable(game), "the %s window closed with the Help window" % name)

        helper = open_help()
        if os.path.exists(saved):
            os.remove(saved)
        x.keys("ctrl+q")
        program.wait_exit("Ctrl+Q in the Help window")
        check(os.path.exists(saved), "Ctrl+Q in the Help window did not save the open game")
        last = common.read_ini(desk.settings).get("Preferences", {}).get("LastGame")
        check(last == str(row), "LastGame is %r after Ctrl+Q in the Help window, not %d" % (last, row))
        return "Escape and Ctrl+W closed it, Ctrl+Q quit and saved"
    finally:
        if program:
            program.kill()
        desk.close()


def main(argv):
    args = argv[1:]
    if not args:
        sys.stderr.write(__doc__)
        return 2
    if args[0] == "--panel":
        hold_panel(args[1], *(int(v) for v in args[2:5]))
        return 0
    for tool in ("Xvfb", "xdotool", "xwininfo", "xprop", "openbox"):
        if not shutil.which(tool):
            sys.stderr.write("%s is missing (tools/setup-deps.sh installs it)\n" % tool)
            return 77
    binary = os.path.abspath(args.pop(0))
    keep = False
    jobs = 4
    modes = [False, True]
    while args:
        arg = args.pop(0)
        if arg == "--keep":
            keep = True
        elif arg == "--jobs":
            jobs = max(1, int(args.pop(0)))
        elif arg == "--only":
            modes = [args.pop(0) == "openbox"]
        else:
            sys.stderr.write(__doc__)
            return 2
    top = tempfile.mkdtemp(prefix="cardolino-e2e-wm-")
    runs = []
    for managed in modes:
        mode = "openbox" if managed else "bare"
        for name, layout, row in GAMES:
            for size, screen in SIZES:
                what = "%s, %s cards, %s" % (name, "large" if size else "small", mode)
                runs.append((what, lambda w, l, a=(name, layout, row, size, screen, managed):
                             reopen_run(binary, w, *a, l)))
        runs.append(("Help window, %s" % mode, lambda w, l, m=managed: help_run(binary, w, m, l)))

    return common.run_all(top, [(what, "run%02d" % i, run) for i, (what, run) in enumerate(runs)], jobs, keep)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
