#!/usr/bin/env python3
"""End-to-end test of Cardolino!: the real program in a real X server (Xvfb),
driven with real mouse and key input through xdotool.

Three starts share one fresh home folder:

1. First start: the game list and the tip of the day show; the tip is closed
   with Escape; Klondike is chosen in the list with the arrow keys and Return;
   the Draw pop-up is set to "Draw One" with the mouse and the keyboard; the
   program is ended with SIGTERM. The settings file then holds LastGame=16
   and Draw=1, and the saved game holds a fresh deal.
2. Second start: Klondike reopens by itself with that deal (the tip shows
   again and is closed). From the saved deal the test works out a legal move:
   it turns the stock with the space bar until the waste shows a card that
   plays (or plays from the tableau), drags that card with the mouse, and
   quits with Ctrl+Q. The saved game must show exactly that move.
3. Third start: Klondike reopens with the same table; SIGTERM; the saved game
   is byte for byte the one written at the second quit.
4. Fourth start: Klondike reopens; its window is closed with Ctrl+W, which
   saves it again and forgets LastGame; Ctrl+Q in the game list then quits,
   and LastGame stays absent, so the next start opens no game.

Usage: e2e_cardolino.py <path to cardolino> [--keep] [--tableau-first]
  --keep           keep the home folder and the program's output
  --tableau-first  prefer a move from a column to one from the waste
Exit status 0 on success, 1 on failure, 77 when Xvfb or xdotool is missing.
"""

import os
import shutil
import signal
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True  # no cache folder in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_common as common  # noqa: E402  (the X server, xdotool, one start, waits, settings)

KLONDIKE_ROW = 16
SCREEN = common.SCREEN
WINDOW_TIMEOUT = common.WINDOW_TIMEOUT
EXIT_TIMEOUT = common.EXIT_TIMEOUT
TABLE_TOP = common.TABLE_TOP
SANITIZER_ERRORS = common.SANITIZER_ERRORS


# The X server, xdotool, one start of the program, waits and the settings
# file come from the common module; the other end-to-end scripts reach them
# through this one too.
Failure = common.Failure
check = common.check
X = common.X
Program = common.Program
program_environment = common.program_environment
wait_for = common.wait_for
wait_window = common.wait_window
dismiss_tip = common.dismiss_tip
read_ini = common.read_ini


class Display(common.Display):
    """The X server on this module's SCREEN (a caller may set another)."""

    def __init__(self, workdir, screen=None):
        super().__init__(workdir, screen or SCREEN)


# ---------------------------------------------------------------------------
# Files the program writes


class SavedKlondike:
    """The table part of a Klondike saved game: header, stock, waste, seven
    columns and four foundations. Piles are lists of (card tag, face up),
    bottom card first."""

    def __init__(self, path):
        with open(path, "rb") as f:
            self.raw = f.read()
        numbers = [int(t) for t in self.raw.split()]
        self._numbers = numbers
        self._at = 0
        self.version, self.number, self.moves = self._take(3)
        self.stock = self._pile()
        self.waste = self._pile()
        self.tableau = self._group()
        self.foundations = self._group()

    def _take(self, n):
        check(self._at + n <= len(self._numbers), "the saved game ends early")
        values = self._numbers[self._at:self._at + n]
        self._at += n
        return values

    def _pile(self):
        _tag, count = self._take(2)
        check(0 <= count <= 52, "a pile of %d cards in the saved game" % count)
        cards = []
        for _ in range(count):
            tag, up, _pos = self._take(3)
            cards.append((tag, bool(up)))
        return cards

    def _group(self):
        (count,) = self._take(1)
        return [self._pile() for _ in range(count)]

    def piles(self):
        return [self.stock, self.waste] + self.tableau + self.foundations


def value(tag):
    return tag // 4 + 1  # Ace = 1 ... King = 13


def is_red(tag):
    return tag % 4 in (1, 2)  # clubs, diamonds, hearts, spades


def fits_on(card, target):
    return value(card) == value(target) - 1 and is_red(card) != is_red(target)


def check_fresh_deal(saved):
    check(saved.version == 1, "save version %d" % saved.version)
    check(saved.moves == 0, "a fresh deal with %d moves" % saved.moves)
    check(len(saved.stock) == 24 and not any(up for _, up in saved.stock), "the stock is not 24 face-down cards")
    check(saved.waste == [], "the waste of a fresh deal is not empty")
    check(len(saved.tableau) == 7 and len(saved.foundations) == 4, "Klondike has not 7 columns and 4 foundations")
    for i, column in enumerate(saved.tableau):
        check(len(column) == i + 1, "column %d holds %d cards" % (i + 1, len(column)))
        check([up for _, up in column] == [False] * i + [True], "column %d is not face down with its top up" % (i + 1))
    check(all(f == [] for f in saved.foundations), "a foundation of a fresh deal holds cards")
    tags = sorted(tag for pile in saved.piles() for tag, _ in pile)
    check(tags == list(range(52)), "the saved deal is not one whole deck")


def plan_move(saved, tableau_first=False):
    """A legal move of the saved deal and the stock turns (Draw One) before
    it: (clicks, source, source index, target, target index), with source and
    target "waste", "tableau" or "foundation". The first card the turning
    stock offers that plays, else a move from a column's top card (first when
    tableau_first); None when the deal offers neither."""
    tops = [column[-1][0] for column in saved.tableau]

    def from_waste():
        for clicks in range(1, len(saved.stock) + 1):
            card = saved.stock[-clicks][0]
            if value(card) == 1:
                return clicks, "waste", 0, "foundation", 0
            for i, top in enumerate(tops):
                if fits_on(card, top):
                    return clicks, "waste", 0, "tableau", i
        return None

    def from_tableau():
        for i, card in enumerate(tops):
            if value(card) == 1:
                return 1, "tableau", i, "foundation", 0
            for j, top in enumerate(tops):
                if i != j and fits_on(card, top):
                    return 1, "tableau", i, "tableau", j
        return None

    first, second = (from_tableau, from_waste) if tableau_first else (from_waste, from_tableau)
    return first() or second()


def expected_after(saved, clicks, move):
    """The table after `clicks` stock turns and the planned move."""
    stock = list(saved.stock)
    waste = []
    for _ in range(clicks):
        tag, _ = stock.pop()
        waste.append((tag, True))
    tableau = [list(c) for c in saved.tableau]
    foundations = [list(f) for f in saved.foundations]
    moves = saved.moves + clicks
    if move:
        _, source, si, target, ti = move
        pile = waste if source == "waste" else tableau[si]
        card = pile.pop()
        if pile and not pile[-1][1]:
            pile[-1] = (pile[-1][0], True)  # a face-down card laid bare turns up
        (foundations if target == "foundation" else tableau)[ti].append(card)
        moves += 1
    return moves, stock, waste, tableau, foundations


# ---------------------------------------------------------------------------
# The Klondike window's layout


class Layout:
    """Pile rectangles of the Klondike window in screen pixels, read from the
    window layout the program loaded (normal or large cards: the one whose
    size is the window's)."""

    def __init__(self, bundle, window_rect):
        wx, wy, ww, wh = window_rect
        for name in ("LargeKlondike.ui", "Klondike.ui"):
            path = os.path.join(bundle, name)
            if not os.path.exists(path):
                continue
            root = ET.parse(path).getroot()
            main = root.find("widget")
            size = self._rect(main)
            if size and size[2:] == (ww, wh):
                break
        else:
            raise Failure("no Klondike layout of the window's size %dx%d" % (ww, wh))
        self.rects = {}
        for widget in main.iter("widget"):
            rect = self._rect(widget)
            if rect:
                x, y, w, h = rect
                self.rects[widget.get("name")] = (wx + x, wy + TABLE_TOP + y, w, h)
        card = self.rects["foundPile1"]
        self.card_w, self.card_h = card[2], card[3]

    @staticmethod
    def _rect(widget):
        for prop in widget.findall("property"):
            if prop.get("name") == "geometry":
                r = prop.find("rect")
                return tuple(int(r.find(k).text) for k in ("x", "y", "width", "height"))
        return None

    def centre(self, name):
        x, y, w, h = self.rects[name]
        return x + w // 2, y + h // 2

    def top_card_grip(self, pile, face_down=0):
        """A point on the top card: waste and foundations hold it at their
        top-left; a column's top card lies below its face-down cards."""
        x, y, _, _ = self.rects[pile]
        down = face_down * self.card_h * 12 // 188
        return x + self.card_w // 2, y + down + self.card_h * 2 // 3


def pile_name(kind, index):
    return {"waste": "discardPile", "foundation": "foundPile%d" % (index + 1),
            "tableau": "tableauPile%d" % (index + 1)}[kind]


# ---------------------------------------------------------------------------
# The test


def run(binary, workdir, tableau_first):
    home = os.path.join(workdir, "home")
    runtime = os.path.join(workdir, "runtime")
    os.makedirs(home)
    os.makedirs(runtime, mode=0o700)
    display = Display(workdir)
    program = None
    try:
        env = program_environment(home, runtime, display.name, workdir)
        x = X(display.name)
        settings = os.path.join(home, ".config", "com.vantorel.cardolino.ini")
        saved_path = os.path.join(home, ".local", "share", "Cardolino", "Klondike")
        bundle = os.path.join(os.path.dirname(os.path.abspath(binary)), "resources")

        # ---- First start: list, tip, Klondike from the list, Draw One, SIGTERM
        program = Program(binary, env, workdir, 1)
        game_list = wait_window(x, program, r"^Cardolino!$", "the game list window")
        dismiss_tip(x, program)
        check(not x.visible(r"^Klondike"), "a game opened at the first start")
        x.focus(game_list)
        x.keys("Home", *["Down"] * KLONDIKE_ROW, "Return")
        klondike = wait_window(x, program, r"^Klondike", "the Klondike window")
        layout = Layout(bundle, x.geometry(klondike))
        x.focus(klondike)
        windows = set(x.visible(r"^cardolino$", "--classname"))
        x.click(*layout.centre("drawButton"))
        # The pop-up list (a window of its own) opens over the button with
        # "Draw Three" current.
        wait_for(lambda: set(x.visible(r"^cardolino$", "--classname")) - windows, "the Draw pop-up list", program)
        x.keys("Up", "Return")
        wait_for(lambda: read_ini(settings).get("Klondike", {}).get("Draw") == "1",
                 "Draw=1 in the settings file", program)
        program.proc.send_signal(signal.SIGTERM)
        program.wait_exit("SIGTERM at the first start")

        ini = read_ini(settings)
        check(ini.get("Preferences", {}).get("LastGame") == str(KLONDIKE_ROW),
              "LastGame is %r, not %d" % (ini.get("Preferences", {}).get("LastGame"), KLONDIKE_ROW))
        check(ini.get("Klondike", {}).get("Draw") == "1", "the Draw option was not kept")
        check(os.path.exists(saved_path), "no saved game at %s" % saved_path)
        first = SavedKlondike(saved_path)
        check_fresh_deal(first)

        # ---- Second start: Klondike reopens; stock turns, a drag, Ctrl+Q
        program = Program(binary, env, workdir, 2)
        klondike = wait_window(x, program, r"^Klondike", "Klondike to reopen")
        wait_window(x, program, r"^Cardolino!$", "the game list window")
        dismiss_tip(x, program)
        layout = Layout(bundle, x.geometry(klondike))
        move = plan_move(first, tableau_first)
        clicks = move[0] if move else 1
        x.focus(klondike)
        x.keys(*["space"] * clicks)  # the space bar turns the stock
        if move:
            _, source, si, target, ti = move
            # Column i of the saved deal holds i face-down cards.
            start = layout.top_card_grip(pile_name(source, si), si if source == "tableau" else 0)
            end = layout.top_card_grip(pile_name(target, ti), ti if target == "tableau" else 0)
            end = (end[0], end[1] + (layout.card_h // 5 if target == "tableau" else 0))
        else:
            # No legal move in this deal: the drag still happens and the card
            # goes back to the waste.
            start = layout.top_card_grip("discardPile")
            end = layout.top_card_grip("tableauPile1")
        x.drag(start, end)
        x.keys("ctrl+q")
        program.wait_exit("Ctrl+Q at the second start")

        second = SavedKlondike(saved_path)
        moves, stock, waste, tableau, foundations = expected_after(first, clicks, move)
        what = "the move %r after %d stock turns" % (move, clicks)
        check(second.number == first.number, "the second start played another deal")
        check(second.stock == stock, "the stock after %s differs" % what)
        check(second.waste == waste, "the waste after %s differs" % what)
        check(second.tableau == tableau, "the columns after %s differ" % what)
        check(second.foundations == foundations, "the foundations after %s differ" % what)
        check(second.moves == moves, "move count %d, not %d, after %s" % (second.moves, moves, what))
        ini = read_ini(settings)
        check(ini.get("Preferences", {}).get("LastGame") == str(KLONDIKE_ROW), "LastGame lost at the second quit")

        # ---- Third start: the same table back; SIGTERM
        program = Program(binary, env, workdir, 3)
        klondike = wait_window(x, program, r"^Klondike", "Klondike to reopen a second time")
        dismiss_tip(x, program)
        # The help window's title as the window system shows it names the
        # program once.
        x.focus(klondike)
        x.keys("F1")
        help_window = wait_window(x, program, r"Help", "the help window")
        title = x.run("getwindowname", help_window).strip()
        check(title == "Klondike \u2013 Help \u2014 Cardolino!", "the help window's title is %r" % title)
        program.proc.send_signal(signal.SIGTERM)
        program.wait_exit("SIGTERM at the third start")
        with open(saved_path, "rb") as f:
            third = f.read()
        check(third == second.raw, "the game saved at the third quit differs from the one it reopened")
        check(read_ini(settings).get("Preferences", {}).get("LastGame") == str(KLONDIKE_ROW),
              "LastGame lost at the third quit")

        # ---- Fourth start: the game closed on its own, then Quit
        program = Program(binary, env, workdir, 4)
        klondike = wait_window(x, program, r"^Klondike", "Klondike to reopen a third time")
        game_list = wait_window(x, program, r"^Cardolino!$", "the game list window")
        dismiss_tip(x, program)
        x.focus(klondike)
        x.keys("ctrl+w")
        wait_for(lambda: not x.is_viewable(klondike), "the Klondike window to close", program)
        wait_for(lambda: "LastGame" not in read_ini(settings).get("Preferences", {}),
                 "LastGame to go when the game closes", program)
        x.focus(game_list)
        x.keys("ctrl+q")
        program.wait_exit("Ctrl+Q in the game list")
        check("LastGame" not in read_ini(settings).get("Preferences", {}), "LastGame came back at the quit")
        with open(saved_path, "rb") as f:
            check(f.read() == second.raw, "the game saved at its close differs from the one it reopened")
        print("ok: deal #%d, %s" % (first.number, what))
    except Failure:
        if program:
            program.kill()
            sys.stderr.write("---- program output ----\n%s\n" % program.output())
        raise
    finally:
        if program:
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
    keep = "--keep" in argv
    tableau_first = "--tableau-first" in argv
    workdir = tempfile.mkdtemp(prefix="cardolino-e2e-")
    try:
        run(binary, workdir, tableau_first)
    except Failure as failure:
        sys.stderr.write("FAIL: %s\n(files kept in %s)\n" % (failure, workdir))
        return 1
    if keep:
        print("files kept in %s" % workdir)
    else:
        shutil.rmtree(workdir, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
