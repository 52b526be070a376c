#!/usr/bin/env python3
"""End-to-end run over every game of the list: the real program in a real X
server (Xvfb), driven with xdotool's real keys and mouse.

For each of the thirty games, in a fresh home folder and an X server of its
own (several games at once):

1. First start: the game's row is picked in the list with the arrow keys and
   Return; its window shows, whole on the screen; SIGTERM. The settings file names the game as
   LastGame and the saved game holds a dealt table: no move made (Golf,
   Pyramid Golf and Pyramid count their first stock turn), every card of the
   decks on one pile at most, the game's piles as its window layout has them.
2. Second start: the game reopens by itself. From the saved table the test
   works out one legal move by the game's rules (a stock click, a card to a
   free cell, a card or a run built on a column, a card to a foundation, a
   pair removed, a gap filled) and makes it with the real mouse at the pile
   positions of the window layout, the cards placed as the pile views fan
   them; SIGTERM. The saved game shows exactly that move: the move count one
   up, the cards on their new piles, one more undo step naming them, the
   game's own block as the move leaves it.
3. Third start: the same table comes back; SIGTERM leaves the saved game byte
   for byte as it was.
4. Fourth start, with animation off: the reopened table, Undo of the move,
   then a click on the bare table, Restart, New Game and (Montana, La Belle
   Lucie) a reshuffle; after each, once the program is idle, the window as
   the X server holds its pixels equals the same window after a forced full
   repaint (a resize and back).
   Montana and La Belle Lucie start a fifth time, with animation on, for New
   Game and a reshuffle checked the same way.

Every other game runs with small cards (set in the settings file before the
first start), the others with the card size the screen gives.

Usage: e2e_all_games.py <path to cardolino> [--jobs N] [--cards C] [--keep] [GAME ...]
  --jobs N   games run at once (default: up to 8, by the processors)
  --cards C  small (every game with small cards), default (the card size
             the screen gives, large on this 1920x1200 screen) or mixed
             (the default: small cards for every other row of the list)
  --keep     keep every game's home folder and the program's output
  GAME      run only these games (names as in the list, e.g. "Aces Up")
Exit status 0 on success, 1 on failure, 77 when Xvfb or xdotool is missing.
"""

import os
import re
import shutil
import signal
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True  # no cache folder in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_common as common  # noqa: E402

check = common.check
Failure = common.Failure

# ---------------------------------------------------------------------------
# The games of the list, in its order (the row is the LastGame value):
# name (window title, saved game, settings section), window layout, move
# planner, cards in the decks.

GAMES = [
    ("Aces Up", "AcesUp", "aces_up", 52),
    ("Australian Patience", "AustralianPatience", "stock_to_waste_1", 52),
    ("Baker's Dozen", "BakersDozen", "bakers_dozen", 52),
    ("Baker's Game", "BakersGame", "free_cell", 52),
    ("Beleaguered Castle", "BeleagueredCastle", "beleaguered_castle", 52),
    ("Canfield", "Canfield", "klondike_stock", 52),
    ("Double Klondike", "DoubleKlondike", "klondike_stock", 104),
    ("Double Scorpion", "DoubleScorpion", "double_scorpion", 104),
    ("Double Yukon", "DoubleYukon", "yukon", 104),
    ("Eight Off", "EightOff", "free_cell", 52),
    ("Flower Garden", "FlowerGarden", "flower_garden", 52),
    ("Forty Thieves", "FortyThieves", "stock_to_waste_1", 104),
    ("FreeCell", "FreeCell", "free_cell", 52),
    ("Giza", "Giza", "giza", 52),
    ("Golf", "Golf", "stock_to_waste_1", 52),
    ("Indian Patience", "IndianPatience", "stock_to_waste_1", 104),
    ("Klondike", "Klondike", "klondike_stock", 52),
    ("La Belle Lucie", "LaBelleLucie", "la_belle_lucie", 52),
    ("Montana", "Montana", "montana", 52),
    ("Nestor", "Nestor", "nestor", 52),
    ("Pyramid", "Pyramid", "pyramid", 52),
    ("Pyramid Golf", "PyramidGolf", "stock_to_waste_1", 52),
    ("Queen of Italy", "QueenofItaly", "queen_of_italy", 104),
    ("Russian Solitaire", "RussianSolitaire", "russian", 52),
    ("Scorpion", "Scorpion", "scorpion", 52),
    ("Scorpion II", "Scorpion", "scorpion", 52),
    ("Sea Towers", "SeaTowers", "free_cell", 52),
    ("Simple Simon", "DoubleScorpion", "simple_simon", 52),
    ("Spider", "Spider", "spider", 104),
    ("Yukon", "Yukon", "yukon", 52),
]

# Games whose deal already counts (and records) the first stock turn.
FIRST_TURN_COUNTED = {"Golf", "Pyramid Golf", "Pyramid"}

LIST_TITLE = r"^Cardolino!$"
# Piles a game keeps beyond the standard ones (reserve, pyramid, play pile...).
MAX_OWN_PILES = 8
# Seconds for the program to take the input of a move and start its
# flights; then the test waits until the program is idle.
FLIGHTS_START = 1.0
# The same for a key or a button of the screen checks (their flights, when
# animated, start at once).
COMMAND_START = 0.4


# ---------------------------------------------------------------------------
# Cards: a tag is the card's index in the decks it was built in, each deck
# Ace to King, clubs, diamonds, hearts, spades within a rank.


def rank(tag):
    return (tag % 52) // 4 + 1  # Ace = 1 ... King = 13


def suit(tag):
    return tag % 4


def is_red(tag):
    return suit(tag) in (1, 2)


def down_alternate(card, onto):
    return rank(card) == rank(onto) - 1 and is_red(card) != is_red(onto)


def down_in_suit(card, onto):
    return rank(card) == rank(onto) - 1 and suit(card) == suit(onto)


def down_any_suit(card, onto):
    return rank(card) == rank(onto) - 1


def takes_on_foundation(foundation, card):
    if not foundation:
        return rank(card) == 1
    top = foundation[-1][0]
    return suit(top) == suit(card) and rank(card) == rank(top) + 1


def show(cards):
    """Cards (or pyramid slots) as text: "5H 9c" (lower case face down), "-"
    for an empty slot."""
    return " ".join("-" if c is None else card_name(c[0]) if c[1] else card_name(c[0]).lower()
                    for c in cards or []) or "(empty)"


def card_name(tag):
    return "A23456789TJQK"[rank(tag) - 1] + "CDHS"[suit(tag)]


# ---------------------------------------------------------------------------
# The window layout: the game's piles and where they lie


def round_half_away(v):
    return float(int(v + 0.5)) if v >= 0 else -float(int(-v + 0.5))


class Layout:
    """Pile rectangles of a game window in screen pixels, from the layout
    file whose size is the window's (normal or large cards)."""

    def __init__(self, bundle, layout_name, window_rect=None, large=None):
        candidates = []
        for name, is_large in (("Large" + layout_name + ".ui", True), (layout_name + ".ui", False)):
            path = os.path.join(bundle, name)
            if os.path.exists(path):
                main = ET.parse(path).getroot().find("widget")
                candidates.append((main, is_large))
        check(candidates, "no layout %s in the bundle" % layout_name)
        chosen = None
        if window_rect is not None:
            for main, is_large in candidates:
                size = self._rect(main)
                if size and size[2:] == tuple(window_rect[2:]):
                    chosen = (main, is_large)
            if chosen is None:
                # A window cut to the screen: the layout nearest its size.
                def distance(c):
                    size = self._rect(c[0])
                    return abs(size[2] - window_rect[2]) + abs(size[3] - window_rect[3])
                chosen = min(candidates, key=distance)
        else:
            chosen = next((c for c in candidates if c[1] == bool(large)), candidates[0])
        main, self.large = chosen
        wx, wy = (window_rect[0], window_rect[1]) if window_rect else (0, 0)
        self.rects = {}
        for widget in main.iter("widget"):
            rect = self._rect(widget)
            if rect and widget is not main:
                x, y, w, h = rect
                self.rects[widget.get("name")] = (wx + x, wy + common.TABLE_TOP + y, w, h)
        self.card_w, self.card_h = (120, 188) if self.large else (80, 125)
        self.spacing = 46 if self.large else 31
        self.down_step = 12 if self.large else 8

    @staticmethod
    def _rect(widget):
        for prop in widget.findall("property"):
            if prop.get("name") == "geometry":
                r = prop.find("rect")
                return tuple(int(r.find(k).text) for k in ("x", "y", "width", "height"))
        return None

    def count(self, stem):
        n = 0
        while "%s%d" % (stem, n + 1) in self.rects:
            n += 1
        return n

    def shape(self):
        return {"stock": "stockPile" in self.rects, "discard": "discardPile" in self.rects,
                "tableau": self.count("tableauPile"), "foundation": self.count("foundPile"),
                "freecell": self.count("freePile")}

    def centre(self, name):
        x, y, w, h = self.rects[name]
        return x + w // 2, y + h // 2

    def drop_point(self, name):
        """A point over the pile where its first card lies (the view takes
        a drop anywhere on it)."""
        x, y, w, h = self.rects[name]
        return x + min(w, self.card_w) // 2, y + min(h, self.card_h) // 2

    def card_places(self, name, cards, offsets):
        """Top-left corners (screen pixels) of the cards of a pile, bottom
        first, as the pile view draws them: face-down cards step by a fixed
        amount, face-up ones by the pile's offsets, squeezed so that a long
        fan fits the view."""
        vx, vy, vw, vh = self.rects[name]
        xoff, yoff = offsets
        s = self.down_step
        dx = s if xoff > 0 else 0
        dy = s if yoff > 0 else 0
        cx, cy = xoff, yoff
        n = len(cards)
        if n >= 2:
            up = sum(1 for _, face in cards if face)
            down = n - up
            w, h = float(self.card_w), float(self.card_h)
            if up > 0:
                w += (up - 1) * xoff
                h += (up - 1) * yoff
            ex = ey = 0
            if down > 0:
                ex, ey = (down - 1) * dx, (down - 1) * dy
                w += ex
                h += ey

            def squeeze(room, nominal, minimum):
                if room <= 0 or up <= 1:
                    return nominal
                step = float(int(room / (up - 1)))
                return min(max(step, minimum), nominal)

            if w > vw:
                cx = squeeze(vw - self.card_w - ex, xoff, dx)
            if h > vh:
                cy = squeeze(vh - self.card_h / 2 - ey, yoff, dy)
        places = []
        x = y = 0.0
        for _, face in cards:
            places.append((vx + x, vy + y))
            if face:
                x += cx
                y += cy
            else:
                y += s
        return places, (cx, cy)

    def slot_centre(self, name, slot, offsets=(8, -15)):
        """The middle of a pyramid slot's card (the pyramid games' view: rows
        half a card apart less 15 pixels, cards 8 pixels apart)."""
        vx, vy, vw, _ = self.rects[name]
        xoff, yoff = offsets
        r, c = PYRAMID_ROWS[slot]
        row_step = round_half_away(self.card_h / 2 + yoff)
        x0 = round_half_away(vw / 2 - self.card_w / 2) - r * round_half_away(self.card_w / 2 + xoff / 2)
        left = x0 + c * (self.card_w + xoff)
        top = r * row_step
        return int(vx + left + self.card_w // 2), int(vy + top + self.card_h // 2)

    def grip(self, name, cards, index, offsets):
        """A point on the card at index that no card above it covers."""
        places, (cx, cy) = self.card_places(name, cards, offsets)
        left, top = places[index]
        if index == len(cards) - 1:
            return int(left + self.card_w // 2), int(top + self.card_h * 2 // 3)
        # A card under others shows a strip along its top (vertical fans) or
        # its left side (horizontal ones).
        if cy > 0:
            return int(left + self.card_w // 2), int(top + max(2, min(cy, self.card_h) // 2))
        return int(left + max(2, min(cx, self.card_w) // 2)), int(top + self.card_h // 2)


# ---------------------------------------------------------------------------
# The saved game


class Saved:
    """A saved game: the header, the standard piles as the layout has them,
    then the game's own block and the undo history (split where the undo
    history, read from its start to the end of the file, fits)."""

    def __init__(self, path, shape, deck_size, own_reader=None):
        self.own_reader = own_reader
        with open(path, "rb") as f:
            self.raw = f.read()
        try:
            self.numbers = [int(t) for t in self.raw.split()]
        except ValueError:
            raise Failure("the saved game holds something other than numbers")
        self._at = 0
        self.deck_size = deck_size
        self.version, self.number, self.moves = self._take(3)
        self.piles = {}
        self.tags = {}
        tag = 0
        if shape["stock"]:
            self.piles[("stock", 0)] = self._pile()
            self.tags[("stock", 0)] = tag
            tag += 1
        if shape["discard"]:
            self.piles[("discard", 0)] = self._pile()
            self.tags[("discard", 0)] = tag
            tag += 1
        for group in ("tableau", "foundation", "freecell"):
            if shape[group]:
                (count,) = self._take(1)
                check(count == shape[group], "the saved game has %d %s piles, the layout %d"
                      % (count, group, shape[group]))
                for i in range(count):
                    self.piles[(group, i)] = self._pile()
                    self.tags[(group, i)] = tag
                    tag += 1
        self.pile_count = tag
        self.rest = self.numbers[self._at:]
        # Where the game's own block ends and the undo history begins is
        # settled by what the caller expects (choose_split).
        self.splits = [(start,) + undo for start, undo in
                       ((start, self._read_undo(self.rest[start:])) for start in range(len(self.rest) - 1))
                       if undo is not None]
        check(self.splits, "no undo history at the end of the saved game")
        whole = [split for split in self.splits if self.fits_own(split)]
        check(whole, "the game's own piles are not whole in the saved game")
        self.splits = whole
        self.choose_split(self.splits[-1])
        placed = [t for cards in self.piles.values() for t, _ in cards]
        check(len(placed) == len(set(placed)), "a card lies on two piles of the saved game")

    def choose_split(self, split):
        start, self.undo_index, self.undo = split
        self.custom = self.rest[:start]
        self.own = {}
        self.own_rest = self.custom
        if self.own_reader:
            read = self.own_reader(self.custom, self.deck_size)
            if read:
                self.own, used = read
                self.own_rest = self.custom[used:]

    def fits_own(self, split):
        """Whether the game's own block, as this split leaves it, holds the
        game's own piles whole."""
        if not self.own_reader:
            return True
        read = self.own_reader(self.rest[:split[0]], self.deck_size)
        return read is not None and read[1] == split[0]

    def _take(self, n):
        check(self._at + n <= len(self.numbers), "the saved game ends early")
        values = self.numbers[self._at:self._at + n]
        self._at += n
        return values

    def _pile(self):
        _tag, count = self._take(2)
        check(0 <= count <= self.deck_size, "a pile of %d cards in the saved game" % count)
        cards = []
        for _ in range(count):
            tag, up, _pos = self._take(3)
            check(0 <= tag < self.deck_size and up in (0, 1), "a bad card line %d %d" % (tag, up))
            cards.append((tag, bool(up)))
        return cards

    def _read_undo(self, numbers):
        """(index, entries) when numbers are exactly one undo history, else
        None. An entry is (source tag, target tag, card tags)."""
        if len(numbers) < 2:
            return None
        index, count = numbers[0], numbers[1]
        if count < 0 or not 0 <= index <= count:
            return None
        at = 2
        entries = []
        for _ in range(count):
            if at + 3 > len(numbers):
                return None
            source, target, n = numbers[at:at + 3]
            at += 3
            # Pile tags name the standard piles and the game's few own ones.
            if n < 0 or at + n > len(numbers) or not 0 <= source < self.pile_count + MAX_OWN_PILES or \
                    not 0 <= target < self.pile_count + MAX_OWN_PILES:
                return None
            cards = numbers[at:at + n]
            if any(not 0 <= c < self.deck_size for c in cards):
                return None
            entries.append((source, target, cards))
            at += n
        return (index, entries) if at == len(numbers) else None

    def pile(self, group, index=0):
        if group in ("play", "pyramid", "waste"):
            return self.own.get((group, index), [])
        return self.piles.get((group, index), [])

    def group(self, name):
        return [self.piles[k] for k in sorted(k for k in self.piles if k[0] == name)]


def nestor_own_piles(numbers, deck_size):
    """Nestor's own block: the count of play piles, then each as a pile
    block. (piles by key, numbers read), or None when it does not fit."""
    if not numbers or numbers[0] != 4:
        return None
    at = 1
    piles = {}
    for i in range(4):
        if at + 2 > len(numbers):
            return None
        count = numbers[at + 1]
        at += 2
        if count < 0 or at + 3 * count > len(numbers):
            return None
        cards = []
        for _ in range(count):
            tag, up, _pos = numbers[at:at + 3]
            at += 3
            if not 0 <= tag < deck_size or up not in (0, 1):
                return None
            cards.append((tag, bool(up)))
        piles[("play", i)] = cards
    return piles, at


def read_slots(numbers, at, deck_size):
    """A pyramid's record at numbers[at:]: its tag, 28, then per slot -1 or a
    card line. (slots, next index): a slot is None or (tag, face up)."""
    if at + 2 > len(numbers) or numbers[at + 1] != 28:
        return None
    at += 2
    slots = []
    for _ in range(28):
        if at >= len(numbers):
            return None
        if numbers[at] == -1:
            slots.append(None)
            at += 1
            continue
        if at + 3 > len(numbers):
            return None
        tag, up, _pos = numbers[at:at + 3]
        if not 0 <= tag < deck_size or up not in (0, 1):
            return None
        slots.append((tag, bool(up)))
        at += 3
    return slots, at


def read_pile_block(numbers, at, deck_size):
    if at + 2 > len(numbers):
        return None
    count = numbers[at + 1]
    at += 2
    if count < 0 or at + 3 * count > len(numbers):
        return None
    cards = []
    for _ in range(count):
        tag, up, _pos = numbers[at:at + 3]
        at += 3
        if not 0 <= tag < deck_size or up not in (0, 1):
            return None
        cards.append((tag, bool(up)))
    return cards, at


def giza_own_piles(numbers, deck_size):
    read = read_slots(numbers, 0, deck_size)
    return ({("pyramid", 0): read[0]}, read[1]) if read else None


def pyramid_own_piles(numbers, deck_size):
    # The pass count, the pyramid, the play card and the waste.
    if not numbers:
        return None
    read = read_slots(numbers, 1, deck_size)
    if not read:
        return None
    slots, at = read
    play = read_pile_block(numbers, at, deck_size)
    if not play:
        return None
    waste = read_pile_block(numbers, play[1], deck_size)
    if not waste:
        return None
    return {("pyramid", 0): slots, ("play", 0): play[0], ("waste", 0): waste[0]}, waste[1]


# The games whose own block holds piles the test plays with: a reader of the
# block's piles (they come first in the block).
OWN_PILES = {"Nestor": nestor_own_piles, "Giza": giza_own_piles, "Pyramid": pyramid_own_piles}


# ---------------------------------------------------------------------------
# Moves


class Move:
    """One move: a click on a pile or a drag from one pile to another, and
    what it does to the saved table."""

    def __init__(self, what, kind, source, index=None, target=None):
        self.what = what
        self.kind = kind  # "click" or "drag"
        self.source = source  # (group, i)
        self.index = index  # the card gripped, in the source pile
        self.target = target
        self.changes = {}  # pile key -> its expected cards
        self.moved = []  # card tags that the new undo step(s) name
        self.custom_changes = False
        self.entry = None  # (source key, target key, card tags) of the undo step the move records
        self.discarded = None  # cards that go onto the discard pile, in any order
        self.target_index = None  # the partner's slot, for a drop onto a pyramid card
        self.before = []  # (pile key, card index) clicked first, no move of their own

    def set_pile(self, key, cards):
        self.changes[key] = list(cards)


def view_name(key, layout=None):
    group, i = key
    if group == "play" and layout is not None and "playPile" in layout.rects:
        return "playPile"
    return {"stock": "stockPile", "discard": "discardPile", "tableau": "tableauPile%d" % (i + 1),
            "foundation": "foundPile%d" % (i + 1), "freecell": "freePile%d" % (i + 1),
            "play": "playPile%d" % (i + 1), "pyramid": "pyramidPile", "waste": "wastePile"}[group]


def moved_run(saved, source, index, target, what):
    """A drag of the cards from index up out of source onto target; a
    face-down card laid bare turns up."""
    cards = list(saved.pile(*source))
    run = cards[index:]
    rest = cards[:index]
    if rest and not rest[-1][1]:
        rest[-1] = (rest[-1][0], True)
    move = Move(what, "drag", source, index, target)
    move.set_pile(source, rest)
    move.set_pile(target, list(saved.pile(*target)) + run)
    move.moved = [t for t, _ in run]
    move.entry = (source, target, move.moved)
    return move


def pile_label(key):
    group, i = key
    return {"tableau": "column", "play": "play pile", "freecell": "free cell"}.get(group, group) + " %d" % (i + 1)


def keys(saved, group):
    return [k for k in sorted(list(saved.piles) + list(saved.own)) if k[0] == group]


def foundation_move(saved, sources):
    """A top card that goes onto a foundation."""
    for source in sources:
        cards = saved.pile(*source)
        if not cards or not cards[-1][1]:
            continue
        for target in keys(saved, "foundation"):
            if takes_on_foundation(saved.pile(*target), cards[-1][0]):
                return moved_run(saved, source, len(cards) - 1, target,
                                 "%s to a foundation" % card_name(cards[-1][0]))
    return None


def build_move(saved, fits, runs=False, empty_ok=None, sources=None):
    """A card (or, with runs, any face-up card with the cards above it,
    where runs says the cards may go together) built onto another column's
    top card; empty_ok tells which cards an empty column takes."""
    columns = keys(saved, "tableau")
    for source in sources or columns:
        cards = saved.pile(*source)
        if not cards:
            continue
        first = len(cards) - 1
        if runs:
            while first > 0 and cards[first - 1][1] and runs(cards[first - 1:]):
                first -= 1
            indices = range(first, len(cards))
        else:
            indices = [first]
        for index in indices:
            if not cards[index][1]:
                continue
            card = cards[index][0]
            for target in columns:
                if target == source:
                    continue
                onto = saved.pile(*target)
                if (onto and onto[-1][1] and fits(card, onto[-1][0])) or \
                        (not onto and empty_ok and empty_ok(card) and index > 0):
                    return moved_run(saved, source, index, target,
                                     "%s from column %d onto column %d" % (card_name(card), source[1] + 1,
                                                                           target[1] + 1))
    return None


def any_face_up(cards):
    return all(face for _, face in cards)


def run_of(fits):
    return lambda cards: all(face for _, face in cards) and all(
        fits(cards[i + 1][0], cards[i][0]) for i in range(len(cards) - 1))


def stock_to_waste(saved, n):
    stock = list(saved.pile("stock"))
    if not stock:
        return None
    waste = list(saved.pile("discard"))
    turned = []
    for _ in range(min(n, len(stock))):
        tag, _ = stock.pop()
        waste.append((tag, True))
        turned.append(tag)
    move = Move("the stock turned (%s)" % " ".join(map(card_name, turned)), "click", ("stock", 0))
    move.set_pile(("stock", 0), stock)
    move.set_pile(("discard", 0), waste)
    move.moved = turned
    return move


def klondike_stock(saved):
    # Draw Three; the game's own block says the stock has been clicked.
    move = stock_to_waste(saved, 3)
    if move:
        move.custom_changes = True
    return move


def stock_dealt(saved, columns):
    """A stock click dealing one card face up onto each of the columns."""
    stock = list(saved.pile("stock"))
    if not stock:
        return None
    move = Move("the stock dealt onto %d columns" % len(columns), "click", ("stock", 0))
    for i in columns:
        if not stock:
            break
        tag, _ = stock.pop()
        move.set_pile(("tableau", i), list(saved.pile("tableau", i)) + [(tag, True)])
        move.moved.append(tag)
    move.set_pile(("stock", 0), stock)
    return move


def plan_free_cell(saved):
    cells = [k for k in keys(saved, "freecell") if not saved.pile(*k)]
    for source in keys(saved, "tableau"):
        cards = saved.pile(*source)
        if cards and cells:
            move = moved_run(saved, source, len(cards) - 1, cells[0],
                             "%s from column %d to a free cell" % (card_name(cards[-1][0]), source[1] + 1))
            return move
    return None


def plan_yukon(saved, fits=down_alternate):
    return (foundation_move(saved, keys(saved, "tableau")) or
            build_move(saved, fits, runs=any_face_up, empty_ok=lambda c: rank(c) == 13))


def plan_aces_up(saved):
    return stock_dealt(saved, range(4))


def plan_spider(saved):
    if any(not saved.pile(*k) for k in keys(saved, "tableau")):
        return None
    return stock_dealt(saved, range(len(keys(saved, "tableau"))))


def plan_scorpion(saved):
    if saved.pile("stock"):
        return stock_dealt(saved, range(3))
    return plan_double_scorpion(saved)


def plan_double_scorpion(saved):
    return (foundation_move(saved, keys(saved, "tableau")) or
            build_move(saved, down_in_suit, runs=any_face_up, empty_ok=lambda c: rank(c) == 13))


def plan_simple_simon(saved):
    return (foundation_move(saved, keys(saved, "tableau")) or
            build_move(saved, down_any_suit, runs=run_of(down_in_suit), empty_ok=lambda c: True))


def plan_any_suit_builds(saved):
    return foundation_move(saved, keys(saved, "tableau")) or build_move(saved, down_any_suit)


def plan_la_belle_lucie(saved):
    return foundation_move(saved, keys(saved, "tableau")) or build_move(saved, down_in_suit)


def pair_move(saved, sources, pairs, what):
    """The top card of one pile dragged onto the top card of another that
    it pairs with: both go to the discard pile."""
    for a in sources:
        ca = saved.pile(*a)
        if not ca:
            continue
        for b in sources:
            cb = saved.pile(*b)
            if a == b or not cb or not pairs(ca[-1][0], cb[-1][0]):
                continue
            move = Move("%s %s (%s) onto %s (%s)" % (what, card_name(ca[-1][0]), pile_label(a), card_name(cb[-1][0]),
                                                     pile_label(b)), "drag", a, len(ca) - 1, b)
            move.set_pile(a, ca[:-1])
            move.set_pile(b, cb[:-1])
            move.moved = [ca[-1][0], cb[-1][0]]
            move.discarded = set(move.moved)
            return move
    return None


def plan_nestor(saved):
    # The play piles first: their cards lie in the game's own block.
    return pair_move(saved, keys(saved, "play") + keys(saved, "tableau"), lambda a, b: rank(a) == rank(b),
                     "the pair")


PYRAMID_ROWS = [(r, c) for r in range(7) for c in range(r + 1)]


def uncovered(slots):
    """The slots of the pyramid whose card no card of the row below covers."""
    free = []
    for k, card in enumerate(slots):
        if card is None:
            continue
        r, c = PYRAMID_ROWS[k]
        if r == 6 or (slots[k + r + 1] is None and slots[k + r + 2] is None):
            free.append(k)
    return free


def plan_giza(saved):
    """A King removed by a click, else a pair adding up to thirteen dragged
    together; available are the uncovered pyramid cards and the top card of
    each reserve pile."""
    slots = saved.pile("pyramid")
    # (key, index in pile or slot, card); the pyramid first.
    available = [(("pyramid", 0), k, slots[k][0]) for k in uncovered(slots)]
    for key in keys(saved, "tableau"):
        cards = saved.pile(*key)
        if cards:
            available.append((key, len(cards) - 1, cards[-1][0]))

    def without(move, key, index):
        if key[0] == "pyramid":
            new = list(move.changes.get(key, slots))
            new[index] = None
            move.set_pile(key, new)
        else:
            move.set_pile(key, saved.pile(*key)[:index])

    def label(key, index):
        return "pyramid slot %d" % index if key[0] == "pyramid" else pile_label(key)

    for key, index, card in available:
        if rank(card) == 13:
            move = Move("the King %s (%s) removed" % (card_name(card), label(key, index)), "click", key, index)
            without(move, key, index)
            move.moved = [card]
            move.discarded = {card}
            return move
    for a, ia, ca in available:
        for b, ib, cb in available:
            if (a, ia) != (b, ib) and rank(ca) + rank(cb) == 13:
                move = Move("the pair %s (%s) onto %s (%s)" % (card_name(ca), label(a, ia), card_name(cb),
                                                                label(b, ib)), "drag", a, ia, b)
                move.target_index = ib
                without(move, a, ia)
                without(move, b, ib)
                move.moved = [ca, cb]
                move.discarded = {ca, cb}
                return move
    return None


def plan_pyramid(saved):
    """The stock click: the play card goes to the waste and the stock's top
    card becomes the play card."""
    stock = list(saved.pile("stock"))
    if not stock:
        return None
    tag, _ = stock.pop()
    move = Move("the stock turned (%s to the play card)" % card_name(tag), "click", ("stock", 0))
    move.set_pile(("stock", 0), stock)
    move.set_pile(("waste", 0), saved.pile("waste") + [(t, True) for t, _ in saved.pile("play")])
    move.set_pile(("play", 0), [(tag, True)])
    move.moved = [tag]
    return move


def plan_montana(saved):
    cells = [saved.pile("tableau", i) for i in range(52)]
    for gap in range(52):
        if cells[gap]:
            continue
        column = gap % 13
        if column == 0:
            wanted = lambda c: rank(c) == 2  # noqa: E731
        else:
            left = cells[gap - 1]
            if not left or rank(left[0][0]) == 13:
                continue
            wanted = lambda c, l=left[0][0]: suit(c) == suit(l) and rank(c) == rank(l) + 1  # noqa: E731
        for i, cell in enumerate(cells):
            if cell and wanted(cell[0][0]):
                move = Move("%s into the gap at row %d, column %d" % (card_name(cell[0][0]), gap // 13 + 1,
                                                                   column + 1), "click", ("tableau", i), 0)
                move.target = ("tableau", gap)
                move.set_pile(("tableau", i), [])
                move.set_pile(("tableau", gap), list(cell))
                move.moved = [cell[0][0]]
                move.entry = (("tableau", i), ("tableau", gap), move.moved)
                return move
    return None


def plan_queen_of_italy(saved):
    # A click on a column's top card chooses the foundations' base (the card
    # starts the first foundation; every empty column takes a stock card),
    # which is no move; the stock click after it is.
    if any(saved.group("foundation")):
        return None
    for source in keys(saved, "tableau"):
        cards = saved.pile(*source)
        if not cards:
            continue
        base = cards[-1][0]
        stock = list(saved.pile("stock"))
        columns = {k: list(saved.pile(*k)) for k in keys(saved, "tableau")}
        columns[source] = cards[:-1]
        for key in sorted(columns):
            if not columns[key] and stock:
                columns[key] = [(stock.pop()[0], True)]
        if not stock:
            return None
        turned = stock.pop()[0]
        move = Move("%s chosen as the base, then the stock turned (%s)" % (card_name(base), card_name(turned)),
                    "click", ("stock", 0))
        move.before = [(source, len(cards) - 1)]
        for key, column in columns.items():
            move.set_pile(key, column)
        move.set_pile(("foundation", 0), [(base, True)])
        move.set_pile(("stock", 0), stock)
        move.set_pile(("discard", 0), list(saved.pile("discard")) + [(turned, True)])
        move.moved = [turned]
        move.custom_changes = True  # the base chosen
        return move
    return None


PLANNERS = {
    "free_cell": plan_free_cell,
    "yukon": plan_yukon,
    "russian": lambda s: plan_yukon(s, down_in_suit),
    "aces_up": plan_aces_up,
    "spider": plan_spider,
    "scorpion": plan_scorpion,
    "double_scorpion": plan_double_scorpion,
    "simple_simon": plan_simple_simon,
    "stock_to_waste_1": lambda s: stock_to_waste(s, 1),
    "stock_to_waste_3": lambda s: stock_to_waste(s, 3),
    "klondike_stock": klondike_stock,
    "bakers_dozen": plan_any_suit_builds,
    "beleaguered_castle": plan_any_suit_builds,
    "flower_garden": plan_any_suit_builds,
    "la_belle_lucie": plan_la_belle_lucie,
    "nestor": plan_nestor,
    "giza": plan_giza,
    "pyramid": plan_pyramid,
    "montana": plan_montana,
    "queen_of_italy": plan_queen_of_italy,
}


def fan_offsets(layout, planner, key):
    """The offsets the game gives a pile view (nominal, before squeezing)."""
    group = key[0]
    if group != "tableau":
        return (0, 0)
    if planner in ("beleaguered_castle", "la_belle_lucie"):
        return (18 if layout.large else 12, 0)
    if planner == "montana":
        return (0, 0)
    return (0, layout.spacing)


# ---------------------------------------------------------------------------
# One game


Log = common.Log
title_pattern = common.title_pattern


def check_dealt(saved, name, deck_size):
    check(saved.version == 1, "save version %d" % saved.version)
    expected_moves = 1 if name in FIRST_TURN_COUNTED else 0
    check(saved.moves == expected_moves, "a fresh deal with %d moves" % saved.moves)
    fitting = [split for split in saved.splits if split[1] == len(split[2]) == expected_moves]
    check(fitting, "a fresh deal whose undo history does not hold %d steps" % expected_moves)
    saved.choose_split(fitting[-1])
    on_table = sum(len(cards) for cards in saved.piles.values())
    check(on_table > 0, "the saved deal has no card on its piles")
    check(on_table <= deck_size, "%d cards on the piles of a %d-card game" % (on_table, deck_size))


def check_move(before, after, move):
    what = move.what
    check(after.number == before.number, "the second start played another deal")
    check(after.moves == before.moves + 1, "move count %d, not %d, after %s" % (after.moves, before.moves + 1, what))
    for key in sorted(before.piles):
        expected = move.changes.get(key, before.piles[key])
        if move.discarded is not None and key == ("discard", 0):
            got = after.piles[key]
            check(got[:len(before.piles[key])] == before.piles[key] and
                  set(t for t, _ in got[len(before.piles[key]):]) == move.discarded,
                  "the discard pile after %s holds %s" % (what, show(got)))
            continue
        got = after.piles[key]
        check(got == expected, "%s %d after %s: %s, not %s" % (key[0], key[1] + 1, what, show(got), show(expected)))
    kept = before.undo[:before.undo_index]

    def fits(split):
        _start, index, entries = split
        named = set(t for entry in entries[len(kept):] for t in entry[2])
        return index == len(entries) > len(kept) and entries[:len(kept)] == kept and set(move.moved) <= named

    fitting = [split for split in after.splits if fits(split)]
    check(fitting, "no new undo step naming the cards of %s (undo history %s)" % (what, after.splits[:1]))
    same_block = [split for split in fitting if after.rest[:split[0]] == before.custom]
    own_moved = any(key in before.own for key in move.changes)
    if not move.custom_changes and not own_moved:
        check(same_block, "the game's own block changed after %s" % what)
    # The history that leaves the game's own block nearest to its old size.
    chosen = (same_block or sorted(fitting, key=lambda split: abs(split[0] - len(before.custom))))[0]
    after.choose_split(chosen)
    if move.entry and move.entry[0] in after.tags and move.entry[1] in after.tags:
        source, target, cards = move.entry
        step = (after.tags[source], after.tags[target], cards)
        check(step in after.undo[len(kept):], "the undo history after %s holds %s, not the step %s" % (
            what, after.undo[len(kept):], step))
    for key in sorted(before.own):
        expected = move.changes.get(key, before.own[key])
        got = after.own.get(key)
        check(got == expected, "%s %d after %s: %s, not %s" % (key[0], key[1] + 1, what, show(got), show(expected)))
    if own_moved and not move.custom_changes:
        check(after.own_rest == before.own_rest, "the rest of the game's own block changed after %s" % what)


def play(binary, name, layout_name, planner, deck_size, row, workdir, log, small_cards=False):
    home = os.path.join(workdir, "home")
    runtime = os.path.join(workdir, "runtime")
    os.makedirs(home)
    os.makedirs(runtime, mode=0o700)
    display = common.Display(workdir)
    program = None
    starts = [0]

    def start():
        starts[0] += 1
        return common.Program(binary, env, workdir, starts[0])

    try:
        env = common.program_environment(home, runtime, display.name, workdir)
        x = common.X(display.name)
        settings = os.path.join(home, ".config", "com.vantorel.cardolino.ini")
        saved_path = os.path.join(home, ".local", "share", "Cardolino", name)
        bundle = os.path.join(os.path.dirname(binary), "resources")

        # ---- First start: the row picked in the list, the window, SIGTERM
        if small_cards:
            # The card size the options dialog sets, chosen ahead: half the
            # games run with small cards, half with the screen's default.
            os.makedirs(os.path.dirname(settings))
            with open(settings, "w", encoding="utf-8") as f:
                f.write("[Preferences]\nCardSize=0\n")
        program = start()
        game_list = common.wait_window(x, program, LIST_TITLE, "the game list window")
        common.dismiss_tip(x, program)
        x.focus(game_list)
        # Home alone does not select the first row of a list with no
        # selection; Down and Up do.
        x.keys(*(["Home"] + ["Down"] * row if row else ["Home", "Down", "Up"]), "Return")
        window = common.wait_window(x, program, title_pattern(name), "the %s window" % name)
        rect = x.geometry(window)
        screen_w, screen_h = (int(v) for v in common.SCREEN.split("x")[:2])
        check(rect[0] >= 0 and rect[1] >= 0 and rect[0] + rect[2] <= screen_w and rect[1] + rect[3] <= screen_h,
              "the window %r does not lie on the %dx%d screen" % (rect, screen_w, screen_h))
        program.proc.send_signal(signal.SIGTERM)
        program.wait_exit("SIGTERM at the first start")
        keep_copy(saved_path, workdir, 1)
        ini = common.read_ini(settings)
        check(ini.get("Preferences", {}).get("LastGame") == str(row),
              "LastGame is %r, not %d" % (ini.get("Preferences", {}).get("LastGame"), row))
        check(os.path.exists(saved_path), "no saved game at %s" % saved_path)
        layout = Layout(bundle, layout_name, rect)
        if small_cards:
            check(not layout.large, "the window is %dx%d, not the small-card layout's size" % rect[2:])
        shape = layout.shape()
        first = Saved(saved_path, shape, deck_size, OWN_PILES.get(name))
        check_dealt(first, name, deck_size)
        move = PLANNERS[planner](first)
        log.say("deal #%d, %s cards, %s" % (first.number, "large" if layout.large else "small",
                                             move.what if move else "no move found"))

        # ---- Second start: the game reopens; the move with the real mouse
        program = start()
        window = common.wait_window(x, program, title_pattern(name), "%s to reopen" % name)
        common.wait_window(x, program, LIST_TITLE, "the game list window")
        common.dismiss_tip(x, program)
        layout = Layout(bundle, layout_name, x.geometry(window))
        if move:
            x.focus(window)
            if not make_move(x, program, layout, planner, first, move):
                log.say("the program did not go idle within %.0f s after the move" % IDLE_TIMEOUT)
        program.proc.send_signal(signal.SIGTERM)
        program.wait_exit("SIGTERM at the second start")
        keep_copy(saved_path, workdir, 2)
        second = Saved(saved_path, shape, deck_size, OWN_PILES.get(name))
        if move:
            check_move(first, second, move)
        else:
            check(second.raw == first.raw, "the table changed with no move made")

        # ---- Third start: the same table back
        program = start()
        common.wait_window(x, program, title_pattern(name), "%s to reopen a second time" % name)
        common.dismiss_tip(x, program)
        program.proc.send_signal(signal.SIGTERM)
        program.wait_exit("SIGTERM at the third start")
        with open(saved_path, "rb") as f:
            check(f.read() == second.raw, "the game saved at the third quit differs from the one it reopened")
        check(common.read_ini(settings).get("Preferences", {}).get("LastGame") == str(row),
              "LastGame lost at the third quit")

        # ---- Fourth start (a fifth with animation for the reshuffles): the
        # screen after each command that lays out a new table
        for animation in (False, True) if "shuffleButton" in layout.rects else (False,):
            common.set_ini_value(settings, "Preferences", "DoAnimation", "1" if animation else "0")
            program = start()
            checked = check_screen(x, program, name, layout_name, bundle, animation)
            program.proc.send_signal(signal.SIGTERM)
            program.wait_exit("SIGTERM after the screen checks")
            log.say("the screen right after %s" % ", ".join(checked))
        return move.what if move else "no legal move in the deal"
    except Failure:
        if program:
            program.kill()
            log.say("---- output of start %d ----\n%s" % (starts[0], program.output()))
        raise
    finally:
        if program:
            program.kill()
        display.close()


# ---------------------------------------------------------------------------
# What the screen shows


def bare_table_point(layout, rect):
    """A point of the table (screen pixels) that no pile, label or button of
    the layout covers, or None."""
    left, top, width, height = rect
    for fy in (0.98, 0.9, 0.75, 0.5):
        for fx in (0.98, 0.02, 0.5):
            x, y = left + int(width * fx), top + max(common.TABLE_TOP + 2, int(height * fy))
            if not any(rx <= x < rx + rw and ry <= y < ry + rh for rx, ry, rw, rh in layout.rects.values()):
                return x, y
    return None


def settled_pixels(x, program, window):
    """The window's pixels once the program is idle and two reads in a row
    agree (a repaint that a busy machine holds back is not read half done)."""
    last = common.window_pixels(x.display, window)
    for _ in range(20):
        program.wait_idle(quiet=0.3)
        now = common.window_pixels(x.display, window)
        if now.rows == last.rows:
            break
        last = now
    return last


def screen_is_whole(x, program, window, what):
    """Once the program is idle after `what`: the window's pixels as the X
    server holds them equal the window after a full repaint, which a resize
    and back forces on every view."""
    time.sleep(COMMAND_START)
    program.wait_idle()
    shown = settled_pixels(x, program, window)
    _, _, width, height = x.geometry(window)
    x.resize(window, width + 8, height + 8)
    program.wait_idle(quiet=0.3)
    x.resize(window, width, height)
    count, box = settled_pixels(x, program, window).difference(shown)
    check(count == 0, "after %s the window on the screen differs from the same window redrawn whole in %d pixels "
                      "(within %s)" % (what, count, box))


def check_screen(x, program, name, layout_name, bundle, animation):
    """The screen checks of one start: with animation off the reopened
    table, Undo, Restart, New Game and a reshuffle where the game has one;
    with it on New Game and the reshuffle. Answers what was checked."""
    window = common.wait_window(x, program, title_pattern(name), "%s to reopen for the screen checks" % name)
    common.dismiss_tip(x, program)
    rect = x.geometry(window)
    layout = Layout(bundle, layout_name, rect)
    x.focus(window)

    def restart():
        # As a player does: a click on the table first.
        spot = bare_table_point(layout, rect)
        if spot:
            x.click(*spot)
        x.keys("ctrl+r")

    manner = "with animation" if animation else "without animation"
    steps = [] if animation else [("the reopening", lambda: None), ("Undo", lambda: x.keys("ctrl+z")),
                                  ("Restart", restart)]
    steps.append(("New Game " + manner, lambda: x.keys("ctrl+n")))
    if "shuffleButton" in layout.rects:
        steps.append(("a reshuffle " + manner, lambda: x.click(*layout.centre("shuffleButton"))))
    for what, act in steps:
        act()
        screen_is_whole(x, program, window, what)
    return [what for what, _ in steps]


def keep_copy(saved_path, workdir, start):
    if os.path.exists(saved_path):
        shutil.copyfile(saved_path, os.path.join(workdir, "saved-after-start%d" % start))


IDLE_TIMEOUT = 20.0


def make_move(x, program, layout, planner, saved, move):
    """Makes the move with the real mouse (the clicks it needs first, then
    its click or drag) and waits until its flights have ended. False when
    the program did not go idle in time."""
    for key, index in move.before:
        x.click(*aim(layout, planner, saved, key, index))
        # The pile views take no click while cards fly.
        time.sleep(FLIGHTS_START)
        program.wait_idle()
    if move.kind == "click" and move.index is None:
        x.click(*layout.centre(view_name(move.source, layout)))
    elif move.kind == "click":
        x.click(*aim(layout, planner, saved, move.source, move.index))
    else:
        x.drag(aim(layout, planner, saved, move.source, move.index), target_point(layout, planner, saved, move))
    # The move is saved at the quit: its flights (a stock click may deal ten
    # cards) end first.
    time.sleep(FLIGHTS_START)
    return program.wait_idle(timeout=IDLE_TIMEOUT)


def aim(layout, planner, saved, key, index):
    """A point on the card at index of the pile (a slot of a pyramid)."""
    if key[0] == "pyramid":
        return layout.slot_centre("pyramidPile", index)
    return layout.grip(view_name(key, layout), saved.pile(*key), index, fan_offsets(layout, planner, key))


def target_point(layout, planner, saved, move):
    key = move.target
    cards = saved.pile(*key)
    if key[0] == "pyramid":
        return layout.slot_centre("pyramidPile", move.target_index)
    if key[0] == "tableau" and cards and planner != "montana":
        # Over the target's top card.
        return aim(layout, planner, saved, key, len(cards) - 1)
    return layout.drop_point(view_name(key, layout))


def main(argv):
    args = argv[1:]
    if not args:
        sys.stderr.write(__doc__)
        return 2
    for tool in ("Xvfb", "xdotool", "xwininfo"):
        if not shutil.which(tool):
            sys.stderr.write("%s is missing (tools/setup-deps.sh installs it)\n" % tool)
            return 77
    binary = os.path.abspath(args.pop(0))
    keep = False
    cards = "mixed"
    jobs = min(8, max(2, (os.cpu_count() or 2) // 2))
    only = []
    while args:
        arg = args.pop(0)
        if arg == "--keep":
            keep = True
        elif arg == "--jobs":
            jobs = max(1, int(args.pop(0)))
        elif arg == "--cards":
            cards = args.pop(0)
            if cards not in ("small", "default", "mixed"):
                sys.stderr.write("--cards takes small, default or mixed\n")
                return 2
        else:
            only.append(arg)
    games = [(row, g) for row, g in enumerate(GAMES) if not only or g[0] in only]
    if len(games) < len(only):
        sys.stderr.write("unknown game among %s\n" % only)
        return 2
    top = tempfile.mkdtemp(prefix="cardolino-e2e-all-")

    def run(row, game):
        name, layout_name, planner, deck_size = game
        small = cards == "small" or (cards == "mixed" and row % 2 == 1)
        return name, re.sub(r"[^A-Za-z0-9]", "", name), lambda workdir, log: play(
            binary, name, layout_name, planner, deck_size, row, workdir, log, small_cards=small)

    return common.run_all(top, [run(row, game) for row, game in games], jobs, keep)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
