/*
 * Runs the game in two stages, divided by foundationSelected. The deal lays out the reserve and
 * the first tableau cards and then waits; a click on a tableau pile goes through chooseBase, which
 * sets baseValue and the flag and has finishDeal fill the empty piles. Until then stock clicks,
 * drags, double clicks and automatic moves are turned away. haveRecycled is shared by the stock
 * click, the recycle mark, Undo and the saved game, so it has to change together with the recycle
 * itself. Turning, recycling and undoing either are left to stockwaste, the reserve's saved cards
 * to reserveblock.
 */
#include "games/queenofitaly/QueenofItaly.h"

#include <algorithm>

#include "framework/SavedGameFile.h"
#include "games/shared/GameRules.h"
#include "games/shared/PileLayout.h"
#include "games/shared/ReserveBlock.h"
#include "games/shared/RestoreChecks.h"
#include "games/shared/StockWaste.h"
#include "settings/Preferences.h"
#include "settings/SoundManager.h"
#include "views/CardPileView.h"

namespace {

constexpr int kFirstTableauCards = 4;

}  // namespace

GameWindowController* QueenofItaly::initFrom(GameHost* host) {
  gameSelectWindow = host;
  gameName = QStringLiteral("Queen of Italy");
  winningScore = 104;
  COUNTS_FOR_CONFIRM = 8;
  return initWithWindowLayout(QStringLiteral("QueenofItaly"));
}

// ---------------------------------------------------------------------------
// Window set-up and the deal

void QueenofItaly::windowDidLoad() {
  // Looked up before the base class's set-up, so that an overridden step called from there already
  // finds the reserve.
  reservePile = outlet<CardPileView>("reservePile");
  GameWindowController::windowDidLoad();
}

void QueenofItaly::allocateMemory() {
  GameWindowController::allocateMemory();
  const float step = sidewaysFanStep();
  for (CardPileView* view : foundation) view->setShowGlyph(false);
  if (reservePile) {
    // The reserve only gives: as a plain pile it is never a drop target.
    reservePile->setPileType(CardPileTypePlain);
    reservePile->setOffsetX(step, 0);
    reservePile->setDrawOutline(false);
  }
  if (stockPile) stockPile->setOffsetX(0.25f, 0.1f);
  if (discardPile) discardPile->setOffsetX(step, 0);
}

void QueenofItaly::addDecks(CardPile& pile) {
  pile.addDeck();
  pile.addDeck();
}

void QueenofItaly::deal(bool newDeal, bool firstDeal) {
  BusyScope busy;
  // The marks of the last deal's base rank go off before new cards are laid out; they come back
  // when finishDeal runs.
  for (CardPileView* view : foundation) {
    view->setShowGlyph(false);
    view->update();
  }
  GameWindowController::deal(newDeal, firstDeal);
}

// From 104 cards, 11 go to the reserve and 4 to the tableau, which leaves 89. Once the base is
// chosen, finishDeal fills the pile that gave it and the five that got no card here, 6 in all,
// leaving 83.
void QueenofItaly::dealCards(bool animate) {
  if (!stockPile || !reservePile) return;
  CardPile* stock = stockPile->cardPile();
  for (int i = 0; i < kReserveSize; ++i) {
    CardPtr card = stock->dealTopCard();
    if (!card) return;
    card->setFaceUp(true);
    reservePile->cardPile()->addCard(card);
    // Only the eleventh card flies.
    if (animate && i == kReserveSize - 1) {
      animateDealtCard(card, stockPile, reservePile);
      reservePile->display();
      sounds()->playDealSound();
      stockPile->display();
    }
  }
  for (int i = 0; i < kFirstTableauCards && i < numT; ++i) {
    dealCardTo(tableau[static_cast<std::size_t>(i)], true, animate);
    if (animate) {
      sounds()->playDealSound();
      stockPile->display();
    }
  }
}

void QueenofItaly::didDeal(bool newDeal) {
  (void)newDeal;
  // baseValue keeps the last deal's rank. While foundationSelected is false, the foundation drop
  // test, the double click and autoplay stop before they use it.
  haveRecycled = false;
  foundationSelected = false;
}

void QueenofItaly::showFoundationMarks() {
  for (CardPileView* view : foundation) {
    view->setShowGlyph(foundationSelected);
    view->setGlyph(baseValue);
    view->display();
  }
}

void QueenofItaly::finishDeal() {
  // baseValue and foundationSelected must be set before this, since the marks are drawn from both.
  showFoundationMarks();
  const bool animate = prefs()->getDoAnimation();
  for (CardPileView* view : tableau) {
    // The pile that gave the base card is empty by now and is refilled too; piles that still hold
    // their dealt card are passed over.
    if (view->cardPile()->cardCount() != 0 || !stockPile) continue;
    CardPtr card = stockPile->cardPile()->dealTopCard();
    if (!card) break;
    card->setFaceUp(true);
    view->cardPile()->addCard(card);
    if (animate) {
      stockPile->display();
      animateDealtCard(card, stockPile, view);
      sounds()->playDealSound();
      view->display();
    }
  }
  setHintText();
  for (CardPileView* view : tableau) view->display();
}

void QueenofItaly::setHintText() {
  if (!stockPile) return;
  stockwaste::showCount(*this);
  // The mark tells that the recycle is still to be had, so it shows even while the stock holds
  // cards, and goes off once the recycle is used or the game is won.
  stockPile->setShowRecycle(!haveRecycled && !isWon);
  stockPile->update();
}

void QueenofItaly::emptyAllPiles() {
  // The reserve is this class's own pile, so it is cleared here beside the base class's piles.
  if (reservePile) {
    reservePile->cardPile()->empty();
    reservePile->display();
  }
  if (stockPile) stockPile->setShowRecycle(false);
  GameWindowController::emptyAllPiles();
}

// ---------------------------------------------------------------------------
// Score and win

void QueenofItaly::checkForWin() {
  BusyScope busy;
  // Taken before the base class's test, so that the mark is cleared only on the step from not won
  // to won.
  const bool wasWon = isWon;
  GameWindowController::checkForWin();
  if (isWon && !wasWon && stockPile) {
    stockPile->setShowRecycle(false);
    stockPile->display();
  }
}

// ---------------------------------------------------------------------------
// Moves

int QueenofItaly::delegateCapabilities() const {
  return GameWindowController::delegateCapabilities() | CardPileDelegateClickedCard | CardPileDelegateDoubleClickedCard;
}

void QueenofItaly::clickedCard(const CardPtr& card, CardPileView* in) {
  (void)card;
  if (!clickAllowed() || !in) return;
  BusyScope busy;
  if (in->pileType() == CardPileTypeTableau) {
    if (!foundationSelected && in->cardPile()->cardCount() > 0) chooseBase(in);
  } else if (in == stockPile) {
    clickStock();
  }
}

// The base card is moved directly: neither this method nor finishDeal adds an undo entry or counts
// a move.
void QueenofItaly::chooseBase(CardPileView* view) {
  if (foundation.empty()) return;
  CardPtr card = view->cardPile()->topCard();
  if (!card) return;
  CardPileView* first = foundation.front();
  first->cardPile()->addCard(card);
  view->cardPile()->removeCard(card);
  animateDealtCard(card, view, first);
  view->display();
  first->display();
  baseValue = card->value();
  foundationSelected = true;
  finishDeal();
}

void QueenofItaly::clickStock() {
  if (!stockPile || !discardPile) return;
  if (!foundationSelected) {
    alertPanel("Select Foundation Value", "Please first select the foundation base card value from the tableau.");
    return;
  }
  CardPile* stock = stockPile->cardPile();
  CardPile* waste = discardPile->cardPile();
  // A recycle leaves the waste empty, so the same click goes on to turn a card below. Such a click
  // makes two undo entries but counts one move.
  if (stock->cardCount() == 0 && !haveRecycled) {
    // The one recycle: the waste turned over becomes the stock (not a move).
    // With nothing on the waste the recycle is only used up: there is
    // nothing for Undo to give back.
    if (waste->cardCount() > 0) stockwaste::recycle(*this);
    haveRecycled = true;
  }
  // Example: with the recycle used and 3 cards on the waste, a click turns nothing and counts no
  // move; once those three are played away, the next click turns one card.
  if ((!haveRecycled || waste->cardCount() == 0) && stockwaste::turnCards(*this, 1) > 0) countMove();
  setHintText();
  autoplay();
}

bool QueenofItaly::fitsFoundation(const Card& card, const CardPile& home) const {
  CardPtr top = home.topCard();
  if (!top) return card.value() == baseValue;
  // The size limit keeps the circle of ranks from closing. With a Queen as base, a pile runs
  // Queen, King, Ace and on to the Jack, its thirteenth card; without the limit the suit's other
  // Queen would fit on that Jack.
  return home.cardCount() < kFoundationSize && card.suit() == top->suit() && card.isOneLargerThan(top.get(), true);
}

CardPileView* QueenofItaly::foundationFor(const CardPtr& card) const {
  if (!card) return nullptr;
  for (CardPileView* view : foundation) {
    const CardPile* home = view->cardPile();
    // A base card asks for an empty pile, any other card for a started one. The && binds tighter
    // than the conditional, so both tests after the colon belong to the second case.
    if (card->value() == baseValue ? home->cardCount() == 0 : home->cardCount() > 0 && fitsFoundation(*card, *home))
      return view;
  }
  return nullptr;
}

void QueenofItaly::doubleClickedCard(const CardPtr& card, CardPileView* in) {
  if (isWon || !card || !in || in->pileType() == CardPileTypeStock || in == stockPile || !foundationSelected) return;
  // A double click on a buried card does nothing at all, not even the win test.
  if (card != in->cardPile()->topCard()) return;
  // The click-move frame: flown at the autoplay speed, sounded, counted,
  // recorded, then the win test (every card here lies face up).
  if (CardPileView* home = foundationFor(card))
    moveCard(card, in, home, true);
  else
    checkForWin();
}

bool QueenofItaly::draggedPile(CardPile* pile, CardPileView* from) {
  if (!foundationSelected || !from) return false;
  // Cards leave only the tableau, the waste and the reserve by dragging; a card on a foundation
  // stays there.
  if (from->pileType() != CardPileTypeTableau && from != discardPile && from != reservePile) return false;
  return GameWindowController::draggedPile(pile, from);
}

void QueenofItaly::tableauTest(CardPile* pile, CardPileView* dest) {
  if (!dragView || !pile || pile->cardCount() != 1 || !dest || dest->pileType() != CardPileTypeTableau) return;
  if (dragView == reservePile) {
    // A pile the window does not have counts as empty.
    const bool bare = (!stockPile || stockPile->cardPile()->cardCount() == 0) &&
                      (!discardPile || discardPile->cardPile()->cardCount() == 0);
    if (!bare) return;
  }
  CardPtr card = pile->bottomCard();
  CardPtr top = dest->cardPile()->topCard();
  // The true argument lets the ranks wrap: a red King goes on a black Ace just as a red 6 goes on
  // a black 7.
  const bool legal = !top || (card->color() != top->color() && card->isOneSmallerThan(top.get(), true));
  markIfLegal(*this, dest, legal);
}

void QueenofItaly::foundationTest(CardPile* pile, CardPileView* dest) {
  if (!dragView || !pile || pile->cardCount() != 1 || !dest || !foundationSelected) return;
  markIfLegal(*this, dest, fitsFoundation(*pile->bottomCard(), *dest->cardPile()));
}

void QueenofItaly::autoplay() {
  if (!foundationSelected || isWon) return;
  GameWindowController::autoplay();
}

std::vector<CardPileView*> QueenofItaly::autoplayPiles() const {
  std::vector<CardPileView*> piles{reservePile};
  piles.insert(piles.end(), tableau.begin(), tableau.end());
  piles.push_back(discardPile);
  return piles;
}

int QueenofItaly::undoSelectedMove() {
  // On None the entry is untouched, so the base class can take it back as an ordinary move. A
  // click that recycled and turned needs two calls: the first answers 1, the second 0 and makes
  // the recycle available again.
  switch (stockwaste::undoEntry(*this)) {
    case stockwaste::Undone::Turn:
      return 1;
    case stockwaste::Undone::Recycle:
      // The recycle was never counted as a move, so its undo counts nothing.
      haveRecycled = false;
      return 0;
    case stockwaste::Undone::None:
      break;
  }
  return GameWindowController::undoSelectedMove();
}

// ---------------------------------------------------------------------------
// Saved game

void QueenofItaly::customSaveGame(SaveWriter& file, int tag) {
  // customRestoreGame reads these lines in the same order, so the two must change together.
  // Without a reserve pile both end after the third value.
  file.line(baseValue);
  file.line(haveRecycled ? 1 : 0);
  file.line(foundationSelected ? 1 : 0);
  if (reservePile) reserveblock::write(file, reservePile, tag);
}

bool QueenofItaly::customRestoreGame(SaveReader& file) {
  if (!file.readInt(baseValue, CardValueAce, CardValueKing) || !file.readFlag(haveRecycled) ||
      !file.readFlag(foundationSelected))
    return false;
  if (!reservePile) return true;
  if (!reserveblock::read(file, reservePile, *redealPile, kReserveSize)) return false;
  // The stock's cards lie face down, every other card face up; before the
  // base is chosen the foundations are empty; none holds more than 13.
  if (!savedtable::allCards({stockPile}, false) || !savedtable::allCards(tableau, true) ||
      !savedtable::allCards(foundation, true) || !savedtable::allCards({reservePile, discardPile}, true))
    return false;
  for (CardPileView* view : foundation) {
    const int n = view->cardPile()->cardCount();
    if (n > kFoundationSize || (!foundationSelected && n > 0)) return false;
  }
  // The marks wait until the base rank and the choice have been read and the table accepted.
  showFoundationMarks();
  reservePile->display();
  return true;
}

CardPileView* QueenofItaly::viewWithTag(int tag) {
  // The reserve took its tag when it was saved; undo entries that name this tag find the pile
  // here.
  if (reservePile && reservePile->tag() == tag) return reservePile;
  return GameWindowController::viewWithTag(tag);
}
