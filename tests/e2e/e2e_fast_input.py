#!/usr/bin/env python3
"""End-to-end run of a player who does not wait: the real program in a real X
server (Xvfb), xdotool's real mouse and keys, the default settings (one-click
moves, smart dragging, animation on).

1. Bursts: in Spider, Double Scorpion (two decks), Golf and FreeCell, two
   bursts of fast input about 30 ms apart, never waiting for the cards to
   land (clicks on the columns' cards, whose one-click moves fly, double
   clicks on the stock, the space bar, Ctrl+Z), each followed by SIGTERM at
   once. The program ends with status 0 (it used to hang, or to save a card
   twice); the saved game holds every card of the decks exactly once; the
   next start reopens it (not refused for a new deal) and saves it again
   unchanged.
2. Alerts from a press: Spider with an empty column and Queen of Italy on a
   fresh deal, a click on the stock, the alert ("Deal Not Allowed", "Select
   Foundation Value") dismissed with Return, then SIGTERM, and once more
   with Ctrl+Q: the program ends with status 0 and the saved game holds the
   table as it was.
3. A drag held with the button down in FreeCell, then SIGTERM: the card goes
   back to its column, the program ends with status 0 and saves that table.
4. Commands during a held drag: in Klondike, Spider, Double Yukon, Scorpion
   and Sea Towers, a card held with the button down (one the move just made
   brought) while Ctrl+Z undoes that move, then the move again and Ctrl+R,
   then Ctrl+N; each time the button is let go over the bare table, then
   SIGTERM. The saved game holds every card once and is the deal again
   (Undo, Restart) or a new deal (New Game); the next start shows the very
   pixels the window showed before the quit, and saves it unchanged.

The time from SIGTERM or Ctrl+Q to the end is printed for each run; the test
bounds it only loosely (a loaded machine is slow, a hang never ends).

Usage: e2e_fast_input.py <path to cardolino> [--jobs N] [--keep]
Exit status 0 on success, 1 on failure, 77 when Xvfb or xdotool is missing.
"""

import os
import random
import re
import shutil
import signal
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no cache folder in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_common as common  # noqa: E402
import e2e_all_games as games  # noqa: E402

check = common.check
Failure = common.Failure

# Seconds within which the program must end after SIGTERM or Ctrl+Q: far
# above the second or so it takes, far below forever.
QUIT_BOUND = 30.0
BURST_GAMES = ["Spider", "Double Scorpion", "Golf", "FreeCell"]
# Each burst: a few random inputs, then the ending (see burst), then
# SIGTERM; a short burst ends while its flights still run.
BURST_LENGTH = 3
BURST_ROUNDS = 2
BURST_GAP = 0.03
# The games whose drag is held through Undo, Restart and New Game.
HELD_COMMAND_GAMES = ["Klondike", "Spider", "Double Yukon", "Scorpion", "Sea Towers"]
# The keys, each after a move of its own but New Game's.
HELD_COMMANDS = (("ctrl+z", "Ctrl+Z"), ("ctrl+r", "Ctrl+R"), ("ctrl+n", "Ctrl+N"))


def game_entry(name):
    for row, (game, layout_name, planner, deck_size) in enumerate(games.GAMES):
        if game == name:
            return row, layout_name, planner, deck_size
    raise Failure("no game %s in the list" % name)


class Session:
    """One fresh home and X server, and the starts of the program in it."""

    def __init__(self, binary, name, workdir):
        self.binary = binary
        self.name = name
        self.workdir = workdir
        self.row, self.layout_name, self.planner, self.deck_size = game_entry(name)
        home = os.path.join(workdir, "home")
        runtime = os.path.join(workdir, "runtime")
        os.makedirs(home)
        os.makedirs(runtime, mode=0o700)
        self.display = common.Display(workdir)
        self.env = common.program_environment(home, runtime, self.display.name, workdir)
        self.x = common.X(self.display.name)
        self.saved_path = os.path.join(home, ".local", "share", "Cardolino", name)
        self.bundle = os.path.join(os.path.dirname(binary), "resources")
        self.starts = 0
        self.program = None
        self.times = []

    def start(self):
        self.starts += 1
        self.program = common.Program(self.binary, self.env, self.workdir, self.starts)
        return self.program

    def open_from_list(self):
        """First start: the game picked in the list; answers its window."""
        program = self.start()
        game_list = common.wait_window(self.x, program, games.LIST_TITLE, "the game list window")
        common.dismiss_tip(self.x, program)
        self.x.focus(game_list)
        self.x.keys(*(["Home"] + ["Down"] * self.row if self.row else ["Home", "Down", "Up"]), "Return")
        return self.wait_game()

    def deal(self):
        """The first start, ended by SIGTERM: the window's layout and the
        deal as saved."""
        layout = self.layout(self.open_from_list())
        self.end("SIGTERM", "the deal")
        return layout, self.saved(layout)

    def reopen(self):
        """A later start: the game comes back by itself."""
        program = self.start()
        window = self.wait_game()
        common.wait_window(self.x, program, games.LIST_TITLE, "the game list window")
        common.dismiss_tip(self.x, program)
        return window

    def wait_game(self):
        window = common.wait_window(self.x, self.program, games.title_pattern(self.name), "the %s window" % self.name)
        # The deal's flights and first redraws end first.
        self.program.wait_idle()
        self.x.focus(window)
        return window

    def layout(self, window):
        return games.Layout(self.bundle, self.layout_name, self.x.geometry(window))

    def saved(self, layout):
        return games.Saved(self.saved_path, layout.shape(), self.deck_size, games.OWN_PILES.get(self.name))

    def screen(self, window):
        """The window's pixels once the program is idle, the window raised
        above the others."""
        self.x.run("windowraise", window)
        return games.settled_pixels(self.x, self.program, window)

    def check_cards_once(self, saved, what):
        on_table = sorted(t for cards in list(saved.piles.values()) + list(saved.own.values()) for t, _ in cards)
        check(on_table == list(range(self.deck_size)), "the saved game after %s holds %d cards, not each of the %d "
              "once" % (what, len(on_table), self.deck_size))

    def read_saved(self):
        with open(self.saved_path, "rb") as f:
            return f.read()

    def end(self, how, what):
        """Ends the program by SIGTERM or Ctrl+Q and waits for it."""
        started = time.monotonic()
        if how == "SIGTERM":
            self.program.proc.send_signal(signal.SIGTERM)
        else:
            self.x.keys("ctrl+q")
        self.program.wait_exit("%s (%s)" % (how, what), QUIT_BOUND)
        self.times.append("%s after %s: %.2f s" % (how, what, time.monotonic() - started))

    def close(self):
        if self.program:
            self.program.kill()
        self.display.close()


# ---------------------------------------------------------------------------
# Bursts of fast input


def card_points(layout, saved):
    """Points on the face-up cards of the columns: (top cards, covered ones)
    (a top card's middle, a covered card's visible strip)."""
    tops, covered = [], []
    for key in sorted(saved.piles):
        if key[0] != "tableau":
            continue
        cards = saved.pile(*key)
        name = games.view_name(key, layout)
        for index, (_tag, up) in enumerate(cards):
            if up:
                point = layout.grip(name, cards, index, (0, layout.spacing))
                (tops if index == len(cards) - 1 else covered).append(point)
    return tops, covered


def burst(session, layout, saved, rnd):
    """Fast input, never waiting for a flight, ending as the issue's players
    did: a click on a top card (a one-click move flies it), a click on a
    covered card (a drag that lifts nothing flies back) and a double click
    on the stock."""
    x = session.x
    stock = layout.centre("stockPile") if "stockPile" in layout.rects else None
    tops, covered = card_points(layout, saved)
    done = []

    def click(point, what, twice=False):
        if twice:
            x.run("mousemove", *point, "click", "--repeat", 2, "--delay", 40, 1)
        else:
            x.run("mousemove", *point, "click", 1)
        done.append(what)
        time.sleep(BURST_GAP)

    for _ in range(BURST_LENGTH):
        roll = rnd.random()
        if stock and roll < 0.25:
            click(stock, "double click on the stock", twice=True)
        elif roll < 0.8 and tops + covered:
            point = rnd.choice(tops + covered)
            click(point, "click at %d,%d" % point)
        else:
            key = "ctrl+z" if roll < 0.9 else "space"
            x.run("key", key)
            done.append(key)
            time.sleep(BURST_GAP)
    if tops:
        click(rnd.choice(tops), "click on a top card")
    if covered:
        click(rnd.choice(covered), "click on a covered card")
    if stock:
        click(stock, "double click on the stock", twice=True)
    return done


def run_burst(binary, name, workdir, seed):
    session = Session(binary, name, workdir)
    rnd = random.Random(seed)
    try:
        layout, saved = session.deal()
        dealt = saved
        for round_ in range(BURST_ROUNDS):
            window = session.reopen()
            done = burst(session, session.layout(window), saved, rnd)
            what = "burst %d (%s)" % (round_ + 1, "; ".join(done))
            session.end("SIGTERM", what)
            saved = session.saved(layout)
            session.check_cards_once(saved, what)
            check(saved.number == dealt.number, "the saved game after %s is another deal" % what)
        raw = session.read_saved()
        session.reopen()
        session.end("SIGTERM", "the reopened game")
        check(session.read_saved() == raw, "the game saved after the bursts did not reopen as it was")
        return session.times
    finally:
        session.close()


def run_held_drag(binary, name, workdir):
    """A card dragged and held, the button still down, then SIGTERM: the
    card goes back to its column and the program saves and ends."""
    session = Session(binary, name, workdir)
    try:
        _layout, dealt = session.deal()
        window = session.reopen()
        layout = session.layout(window)
        column = next(k for k in sorted(dealt.piles) if k[0] == "tableau" and dealt.pile(*k))
        cards = dealt.pile(*column)
        start = layout.grip(games.view_name(column, layout), cards, len(cards) - 1, (0, layout.spacing))
        x = session.x
        x.run("mousemove", "--sync", *start)
        x.run("mousedown", 1)
        for step in range(1, 6):
            x.run("mousemove", start[0] + 40 * step, start[1] + 30 * step)
            time.sleep(0.03)
        session.end("SIGTERM", "a drag held with the button down")
        x.run("mouseup", 1)
        after = session.saved(layout)
        check(after.piles == dealt.piles and after.moves == dealt.moves,
              "the saved table after SIGTERM during a held drag is not the table the drag started from")
        return session.times
    finally:
        session.close()


# ---------------------------------------------------------------------------
# Commands while a drag is held


class Table:
    """A saved table with a move's changes laid over it: the table on the
    screen once the move has been made."""

    def __init__(self, saved, move=None):
        self.piles = dict(saved.piles)
        if move:
            self.piles.update(move.changes)

    def pile(self, group, index=0):
        return self.piles.get((group, index), [])


def held_point(session, layout, table, keys):
    """A point on the face-up top card of the first of the piles (not the
    stock) that has one: the card the drag holds."""
    for key in keys:
        cards = table.pile(*key)
        if key[0] != "stock" and cards and cards[-1][1]:
            return games.aim(layout, session.planner, table, key, len(cards) - 1)
    raise Failure("no face-up card to hold among %s" % (keys,))


def hold_and_type(session, window, start, key):
    """A drag from start held with the button down, the key typed while it
    is held, more motion, and the release over the bare table."""
    x = session.x
    rect = x.geometry(window)
    end = games.bare_table_point(session.layout(window), rect)
    check(end, "no bare table in the window")
    x.run("mousemove", "--sync", *start)
    before = games.settled_pixels(x, session.program, window)
    x.run("mousedown", 1)
    for step in range(1, 4):
        x.run("mousemove", start[0] + (end[0] - start[0]) * step // 8, start[1] + (end[1] - start[1]) * step // 8)
        time.sleep(0.03)
    session.program.wait_idle(quiet=0.3, timeout=10)
    # The card is in the hand: otherwise this would try a plain command.
    lifted, _box = games.settled_pixels(x, session.program, window).difference(before)
    check(lifted > 0, "no card was lifted by the press at %s" % (start,))
    # Without --clearmodifiers, which would let the mouse button go first.
    x.run("key", key)
    time.sleep(0.1)
    for step in range(4, 9):
        x.run("mousemove", start[0] + (end[0] - start[0]) * step // 8, start[1] + (end[1] - start[1]) * step // 8)
        time.sleep(0.03)
    x.run("mouseup", 1)
    time.sleep(games.FLIGHTS_START)
    session.program.wait_idle()


def run_held_commands(binary, name, workdir, commands=HELD_COMMANDS):
    """A drag held with the button down through Ctrl+Z (after a move), Ctrl+R
    (after the move again) and Ctrl+N, the button let go, SIGTERM: each saved
    game holds every card once and is the command's table (the deal back
    after Undo and Restart, a new deal after New Game), the window showed
    what the next start reopens, and that start reopens it."""
    session = Session(binary, name, workdir)
    try:
        layout, dealt = session.deal()
        move = games.PLANNERS[session.planner](dealt)
        check(move, "no move found in the deal")
        shown = None
        for key, what in commands:
            window = session.reopen()
            layout = session.layout(window)
            if shown:
                count, box = session.screen(window).difference(shown)
                check(count == 0, "the game reopened after %s differs from the one on the screen before the quit "
                      "in %d pixels (within %s)" % (previous, count, box))
            if key == "ctrl+n":
                table = Table(dealt)
                keys = sorted(k for k in dealt.piles if k[0] == "tableau")
            else:
                check(games.make_move(session.x, session.program, layout, session.planner, dealt, move),
                      "the program did not go idle after %s" % move.what)
                table = Table(dealt, move)
                # A card the move brought or laid bare, on a column first.
                order = {"tableau": 0, "freecell": 1, "discard": 2}
                keys = sorted(set(move.changes) | ({move.target} if move.target else set()),
                              key=lambda k: (order.get(k[0], 3), k))
            previous = "a drag held through %s after %s" % (what, move.what if key != "ctrl+n" else "the deal")
            hold_and_type(session, window, held_point(session, layout, table, keys), key)
            shown = session.screen(window)
            session.end("SIGTERM", previous)
            after = session.saved(layout)
            session.check_cards_once(after, previous)
            if key == "ctrl+n":
                check(after.number != dealt.number and after.moves == 0 and after.undo_index == 0,
                      "the saved game after %s is not a new deal" % previous)
            else:
                # The undo history kept past its index can also be read as a
                # longer own block and a shorter history (a card's tag that
                # reads as a count): these games' own blocks keep their
                # length, so the history starts where the deal's did.
                same = [split for split in after.splits if split[0] == len(dealt.custom)]
                check(same, "the saved game after %s has no undo history where the deal's begins" % previous)
                after.choose_split(same[-1])
                check(after.number == dealt.number and after.piles == dealt.piles and after.moves == dealt.moves and
                      after.undo_index == dealt.undo_index,
                      "the saved game after %s is not the deal" % previous)
        raw = session.read_saved()
        window = session.reopen()
        count, box = session.screen(window).difference(shown)
        check(count == 0, "the game reopened after %s differs from the one on the screen before the quit in %d "
              "pixels (within %s)" % (previous, count, box))
        session.end("SIGTERM", "the reopened game")
        check(session.read_saved() == raw, "the game saved after %s did not reopen as it was" % previous)
        return session.times
    finally:
        session.close()


# ---------------------------------------------------------------------------
# Alerts opened by a press on the stock


def spider_with_an_empty_column(session, layout):
    """Rewrites the saved Spider deal with its first column's cards put on
    the stock, face down: a table with an empty column."""
    numbers = session.read_saved().split()
    # The stock's block: its tag, its count, three numbers per card.
    stock_at = 3
    stock_count = int(numbers[stock_at + 1])
    stock_end = stock_at + 2 + 3 * stock_count
    check(int(numbers[stock_end]) == layout.shape()["tableau"], "no tableau group after Spider's stock")
    column_at = stock_end + 1
    column_count = int(numbers[column_at + 1])
    cards = numbers[column_at + 2:column_at + 2 + 3 * column_count]
    for i in range(column_count):
        cards[3 * i + 1] = b"0"
    numbers = (numbers[:stock_at + 1] + [str(stock_count + column_count).encode()] + numbers[stock_at + 2:stock_end] +
               cards + numbers[stock_end:column_at + 1] + [b"0"] + numbers[column_at + 2 + 3 * column_count:])
    with open(session.saved_path, "wb") as f:
        f.write(b"\n".join(numbers) + b"\n")


def run_alert(binary, name, workdir):
    session = Session(binary, name, workdir)
    alert_title = {"Spider": r"^Deal Not Allowed", "Queen of Italy": r"^Select Foundation Value"}[name]
    try:
        layout, _dealt = session.deal()
        if name == "Spider":
            spider_with_an_empty_column(session, layout)
        table = session.saved(layout)
        for how in ("SIGTERM", "Ctrl+Q"):
            window = session.reopen()
            layout = session.layout(window)
            check(session.saved(layout).piles == table.piles, "the table did not reopen as saved")
            session.x.click(*layout.centre("stockPile"))
            alert = common.wait_window(session.x, session.program, alert_title, "the alert")
            session.x.focus(alert)
            session.x.keys("Return")
            common.wait_for(lambda: not session.x.is_viewable(alert), "the alert to close", session.program)
            session.x.focus(window)
            session.end(how, "the alert of a stock click")
            after = session.saved(layout)
            check(after.piles == table.piles and after.moves == table.moves,
                  "the saved table after the alert and %s is not the table the alert refused to change" % how)
        return session.times
    finally:
        session.close()


def main(argv):
    args = argv[1:]
    if not args:
        sys.stderr.write(__doc__)
        return 2
    missing = [tool for tool in ("Xvfb", "xdotool", "xwininfo") if not shutil.which(tool)]
    if missing:
        sys.stderr.write("%s missing (tools/setup-deps.sh installs them)\n" % ", ".join(missing))
        return 77
    binary = os.path.abspath(args.pop(0))
    keep = "--keep" in args
    jobs = max(1, int(args[args.index("--jobs") + 1])) if "--jobs" in args else 4
    top = tempfile.mkdtemp(prefix="cardolino-e2e-fast-")
    kinds = {"burst": ("burst", run_burst), "alert": ("alert from a stock click", run_alert),
             "held drag": ("SIGTERM during a held drag", run_held_drag),
             "held commands": ("Ctrl+Z, Ctrl+R and Ctrl+N during a held drag", run_held_commands)}

    def run(kind, name, *seed):
        label, fn = kinds[kind]
        # What the run did: how long each end took.
        return ("%s: %s" % (name, label), re.sub(r"[^A-Za-z0-9]", "", kind + name),
                lambda workdir, _log: "".join("\n  " + t for t in fn(binary, name, workdir, *seed)))

    runs = [run("burst", name, i) for i, name in enumerate(BURST_GAMES)] + \
           [run("alert", name) for name in ("Spider", "Queen of Italy")] + [run("held drag", "FreeCell")] + \
           [run("held commands", name) for name in HELD_COMMAND_GAMES]
    return common.run_all(top, runs, jobs, keep)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
