/*
 * Keeps the table as 52 cells in reading order, each holding one card or none, and works out moves
 * and score by comparing a cell with its left neighbour. A click is routed by whether the cell is
 * occupied: a card looks for a gap, a gap looks for its card, and both end in the same
 * cell-to-cell move. The Aces sit in the hidden stock pile between deals and reshuffles, so the
 * tableau has exactly four gaps during play. A reshuffle borrows that stock pile to gather,
 * shuffle and deal again, then puts the Aces back and drops the undo history.
 */
#include "games/queenofitaly/Montana.h"

#include <algorithm>

#include "framework/SavedGameFile.h"
#include "games/shared/RestoreChecks.h"
#include "settings/Preferences.h"
#include "settings/SoundManager.h"
#include "views/CardPileView.h"

namespace {

// Card values run one below the printed rank: a Two is 1, a Three is 2.
constexpr int kTwo = 1;

bool isTwo(const CardPtr& card) { return card && card->value() == kTwo; }

// `card` continues `left` in a row: same suit, one rank higher.
bool follows(const CardPtr& card, const CardPtr& left) {
  return card && left && card->suit() == left->suit() && card->value() == left->value() + 1;
}

}  // namespace

GameWindowController* Montana::initFrom(GameHost* host) {
  gameSelectWindow = host;
  gameName = QStringLiteral("Montana");
  // Four rows of twelve cards, Two to King; the thirteenth cell of a finished row stays empty.
  winningScore = 48;
  COUNTS_FOR_CONFIRM = 5;
  return initWithWindowLayout(QStringLiteral("Montana"));
}

// Cells are numbered along the rows, so row 2, column 5 is 2 * 13 + 5 = 31. The column needs its
// own range check: column 13 of row 0 would otherwise give index 13, the first cell of row 1. The
// result is also nullptr when the layout supplied too few views.
CardPileView* Montana::cell(int r, int c) const {
  const int index = r * kColumns + c;
  if (r < 0 || r >= kRows || c < 0 || c >= kColumns || index >= numT) return nullptr;
  return tableau[static_cast<std::size_t>(index)];
}

int Montana::indexOf(const CardPileView* view) const {
  auto it = std::find(tableau.begin(), tableau.end(), view);
  return it == tableau.end() ? -1 : static_cast<int>(it - tableau.begin());
}

// Looking at top cards is enough because a cell never holds more than one.
CardPileView* Montana::cellHolding(int suit, int value) const {
  for (CardPileView* view : tableau) {
    CardPtr card = view->cardPile()->topCard();
    if (card && card->suit() == suit && card->value() == value) return view;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Window set-up and the deal

void Montana::windowDidLoad() {
  reshuffles.attach(*this);
  GameWindowController::windowDidLoad();
}

void Montana::allocateMemory() {
  GameWindowController::allocateMemory();
  for (CardPileView* view : tableau) {
    view->setPileType(CardPileTypeGridCell);
    view->setDrawOutline(false);
    view->setShowSpace(true);
    view->setOffsetX(0, 0);
  }
  if (stockPile) {
    // The Aces wait here, never drawn and never touched.
    stockPile->setPileType(CardPileTypePlain);
    stockPile->setMaxVisibleCards(0);
    stockPile->hide();
  }
}

// Restoring reads only the count of used reshuffles; the button and the menu item are brought into
// line with it here.
void Montana::didRestoreGame() { reshuffles.showState(*this); }

void Montana::deal(bool newDeal, bool firstDeal) {
  BusyScope busy;
  beginDeal(newDeal, firstDeal);
  // Every card of this game lies face up, the kept deal included.
  if (stockPile) {
    for (const CardPtr& card : stockPile->cardPile()->cards()) card->setFaceUp(true);
  }
  if (redealPile) {
    for (const CardPtr& card : redealPile->cards()) card->setFaceUp(true);
  }
  // Only a new deal that replaces an earlier one is animated; the first deal and a restart are
  // laid out at once.
  dealCards(newDeal && !firstDeal && prefs()->getDoAnimation());
  didDeal(newDeal);
  endDeal();
}

void Montana::dealCards(bool animate) {
  if (!stockPile || numT < kRows * kColumns) return;
  for (int c = 0; c < kColumns; ++c) {
    // The cards go down column by column, four at a time, and all 52 cells are filled before any
    // Ace is taken out.
    for (int r = 0; r < kRows; ++r) dealCardTo(cell(r, c), false, animate);
    if (animate) sounds()->playDealSound();
  }
  // The Aces go back under the stock, leaving the deal's four gaps.
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      CardPileView* view = cell(r, c);
      CardPtr card = view->cardPile()->topCard();
      if (!card || card->value() != CardValueAce) continue;
      view->cardPile()->dealTopCard();
      view->update();
      stockPile->cardPile()->insertCard(card, 0);
    }
  }
}

void Montana::didDeal(bool newDeal) {
  (void)newDeal;
  // A restart counts like a new deal here: both give back the two reshuffles.
  reshuffles.reset(*this);
}

// ---------------------------------------------------------------------------
// Score

int Montana::scoreCount() {
  // Each row counts from its left edge up to the first break. Two, Three, Four, Six of one suit
  // scores 3, and a row whose first cell is empty or holds anything but a Two scores 0, however
  // well its later cards follow.
  int count = 0;
  for (int r = 0; r < kRows; ++r) {
    CardPtr previous = cell(r, 0) ? cell(r, 0)->cardPile()->topCard() : nullptr;
    if (!isTwo(previous)) continue;
    count += 1;
    // Column 12 never counts: a run from a Two ends with the King in 11.
    for (int j = 1; j < kColumns - 1; ++j) {
      CardPtr card = cell(r, j)->cardPile()->topCard();
      if (!follows(card, previous)) break;
      count += 1;
      previous = card;
    }
  }
  return count;
}

// ---------------------------------------------------------------------------
// Moves

int Montana::delegateCapabilities() const {
  return GameWindowController::delegateCapabilities() | CardPileDelegateClickedCard;
}

void Montana::clickedCard(const CardPtr& card, CardPileView* in) {
  if (!clickAllowed()) return;
  if (!in || in->pileType() != CardPileTypeGridCell || indexOf(in) < 0) return;
  BusyScope busy;
  CardPtr top = in->cardPile()->topCard();
  // The clicked card must still be the one in the cell; if another card lies there now, nothing
  // moves.
  if (card && card == top)
    checkForMove(card, in);
  else if (!top)
    fillEmptySpace(in);
  checkForWin();
}

void Montana::moveBetweenCells(const CardPtr& card, CardPileView* from, CardPileView* to) {
  placeMovedCard(card, from, to, false);
  sounds()->playCardDownSound();
}

void Montana::checkForMove(const CardPtr& card, CardPileView* in) {
  if (!card || !in || in->cardPile()->topCard() != card) return;
  CardPileView* target = nullptr;
  // A Two fits any empty cell of the first column, so the topmost one is taken.
  if (card->value() == kTwo) {
    for (int r = 0; r < kRows && !target; ++r) {
      if (cell(r, 0)->cardPile()->cardCount() == 0) target = cell(r, 0);
    }
  } else {
    for (int r = 0; r < kRows && !target; ++r) {
      for (int j = 1; j < kColumns && !target; ++j) {
        if (cell(r, j)->cardPile()->cardCount() != 0) continue;
        // An empty left neighbour gives a null card, which follows() rejects, so a gap behind a
        // gap takes nothing. At most one gap can match, since only one card is a rank lower in the
        // same suit.
        CardPtr left = cell(r, j - 1)->cardPile()->topCard();
        if (follows(card, left)) target = cell(r, j);
      }
    }
  }
  if (target) moveBetweenCells(card, in, target);
}

void Montana::fillEmptySpace(CardPileView* in) {
  const int index = indexOf(in);
  if (index < 0 || in->cardPile()->cardCount() != 0) return;
  CardPileView* source = nullptr;
  // The first column has no left neighbour to decide which Two belongs here, so the right one is
  // consulted: beside a Three of spades, the Two of spades is fetched and the row at once has a
  // run of two.
  if (index % kColumns == 0) {
    CardPtr right = tableau[static_cast<std::size_t>(index + 1)]->cardPile()->topCard();
    if (right && right->value() == kTwo + 1) {
      source = cellHolding(right->suit(), kTwo);
    } else {
      // The first Two in reading order that is not in the first column yet.
      for (int i = 0; i < numT && !source; ++i) {
        if (i % kColumns == 0) continue;
        if (isTwo(tableau[static_cast<std::size_t>(i)]->cardPile()->topCard())) source = tableau[static_cast<std::size_t>(i)];
      }
    }
  } else {
    CardPtr left = tableau[static_cast<std::size_t>(index - 1)]->cardPile()->topCard();
    // With a Six (value 5) on the left, the card of value 6 in its suit, the Seven, is fetched. A
    // King or a gap on the left leaves the source null and nothing moves.
    if (left && left->value() != CardValueKing) source = cellHolding(left->suit(), left->value() + 1);
  }
  if (source && source != in) moveBetweenCells(source->cardPile()->topCard(), source, in);
}

bool Montana::draggedPile(CardPile* pile, CardPileView* from) {
  // The press may have moved the card away already (the click came first):
  // the base lifts nothing from a cell that no longer holds it.
  return from && from->pileType() == CardPileTypeGridCell && GameWindowController::draggedPile(pile, from);
}

void Montana::startDrag(CardPile* pile) {
  (void)pile;
  sounds()->playCardUpSound();
}

bool Montana::canAcceptPile(CardPile* pile, CardPileView* from, CardPileView* in) {
  (void)pile;
  (void)from;
  (void)in;
  return dragView && dragView->targetView();
}

// ---------------------------------------------------------------------------
// The reshuffle

void Montana::shuffleRemaining(QObject* sender) {
  (void)sender;
  if (!reshuffles.allowed(*this) || !stockPile || numT < kRows * kColumns) return;
  BusyScope busy;
  CardPile* stock = stockPile->cardPile();
  const bool animate = prefs()->getDoAnimation();

  // Gather what lies after each row's run; a row with a run keeps the cell
  // right after it as its gap.
  int refillStart[kRows];
  // The stock still holds the four Aces, so they are shuffled in with the gathered cards.
  for (int r = 0; r < kRows; ++r) {
    int j = 0;
    CardPtr previous = cell(r, 0)->cardPile()->topCard();
    if (isTwo(previous)) {
      j = 1;
      while (j < kColumns) {
        CardPtr card = cell(r, j)->cardPile()->topCard();
        if (!follows(card, previous)) break;
        previous = card;
        ++j;
      }
    }
    // A run from Two to Five fills columns 0 to 3, so j is 4 and refilling starts at 5. A complete
    // run gives 13 and the row gets no cards. Gathering below still starts at j, because the cell
    // that becomes the gap may hold a card.
    refillStart[r] = j == 0 ? 0 : j + 1;
    for (int c = j; c < kColumns; ++c) {
      CardPile* pile = cell(r, c)->cardPile();
      while (CardPtr card = pile->dealTopCard()) stock->addCard(card);
    }
  }
  displayWindow();

  sounds()->playShuffleSound();
  // The generator goes on from the deal's sequence: no new seed.
  stock->shuffle();

  for (int r = 0; r < kRows; ++r) {
    for (int c = refillStart[r]; c < kColumns; ++c) {
      CardPtr card = stock->dealTopCard();
      if (!card) break;
      card->setFaceUp(true);
      cell(r, c)->cardPile()->addCard(card);
      if (animate) cell(r, c)->display();
    }
    if (animate) sounds()->syncPlayDealSound();
  }

  // The Aces come out again; the stock's last cards take their places until
  // it runs dry.
  CardPile aces;
  // Each row with a run left one cell unfilled, so that many cards remain in the stock. With runs
  // of 3 and 5, 44 cards were gathered for 42 cells and two are left to replace Aces; the two run
  // gaps and two Ace places then make four gaps.
  for (int r = 0; r < kRows; ++r) {
    for (int c = refillStart[r]; c < kColumns; ++c) {
      CardPileView* view = cell(r, c);
      CardPile* pile = view->cardPile();
      // A replacement can itself be an Ace, so the cell is tested again until it holds another
      // card or is empty.
      while (pile->topCard() && pile->topCard()->value() == CardValueAce) {
        aces.addCard(pile->dealTopCard());
        if (CardPtr card = stock->dealTopCard()) {
          card->setFaceUp(true);
          pile->addCard(card);
        }
        view->update();
      }
    }
  }
  displayWindow();
  // The recorded moves refer to cells whose cards have just changed, so they can't be replayed; a
  // reshuffle can't be undone.
  undoList->clearUndo();
  // With the Aces back, the stock again holds all four for the next reshuffle.
  stock->addPile(aces);
  reshuffles.used(*this);
}

// ---------------------------------------------------------------------------
// Saved game

void Montana::customSaveGame(SaveWriter& file, int tag) {
  (void)tag;
  reshuffles.save(file);
}

bool Montana::customRestoreGame(SaveReader& file) {
  if (!reshuffles.restore(file)) return false;
  // A cell holds one card at most, and every card lies face up.
  return savedtable::noneHoldsMore(tableau, 1) && savedtable::allCards(tableau, true) &&
         savedtable::allCards({stockPile}, true);
}
