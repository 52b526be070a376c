/*
 * Runs a Canfield game on top of the common window controller. The deal fills the reserve, turns
 * the base card that fixes baseValue, then starts the tableau. During a drag the two test methods
 * only mark a legal target on dragView; acceptPile then makes the move. After a drop or a double
 * click the order is the same: place the card, refill empty tableau piles from the reserve unless
 * superiorRules is on, and test for a win. stockHasBeenClicked and baseValue belong to the deal,
 * so they are saved with the game.
 */
#include "games/klondike/Canfield.h"

#include <QAbstractButton>
#include <QComboBox>
#include <algorithm>

#include "framework/SavedGameFile.h"
#include "games/shared/DrawStock.h"
#include "games/shared/PileLayout.h"
#include "games/shared/ReserveBlock.h"
#include "games/shared/StockWaste.h"
#include "settings/IniStore.h"
#include "settings/SoundManager.h"
#include "views/CardPileView.h"

namespace {

// The reserve holds 13 cards at the deal and never gains any.
constexpr int kReserveSize = 13;
constexpr int kTableauCards = 4;

// The cards of the reserve that fly in an animated deal: the 1st, 5th, 9th
// and 13th.
bool reserveCardFlies(int index) { return index % 4 == 0; }

// card goes one rank below top (ranks wrap: a King below an Ace) in the
// other colour.
bool fitsOnTableau(const Card& card, const Card& top) {
  // The true argument lets ranks wrap. A black 6 fits a red 7, and a black King fits a red Ace.
  return card.color() != top.color() && card.isOneSmallerThan(&top, true);
}

// card is the next of top's suit (an Ace after a King).
bool fitsOnFoundation(const Card& card, const Card& top) {
  return card.suit() == top.suit() && card.isOneLargerThan(&top, true);
}

}  // namespace

GameWindowController* Canfield::initFrom(GameHost* host) {
  gameSelectWindow = host;
  gameName = QStringLiteral("Canfield");
  winningScore = 52;
  COUNTS_FOR_CONFIRM = 5;
  return initWithWindowLayout(QStringLiteral("Canfield"));
}

// ---------------------------------------------------------------------------
// Window set-up and options

void Canfield::windowDidLoad() {
  reservePile = outlet<CardPileView>("reservePile");
  superiorButton = outlet<QAbstractButton>("superiorButton");
  drawButton = outlet<QComboBox>("drawButton");
  if (superiorButton) {
    // The handler flips superiorRules itself and does not read the box, so the member is the state
    // that counts and the box is made to follow it.
    connect(superiorButton, &QAbstractButton::clicked, this, guarded([this] { superiorClick(superiorButton); }));
  }
  drawstock::connectButton(*this, drawButton, [this] { setNumToDraw(drawButton); });
  GameWindowController::windowDidLoad();
}

void Canfield::allocateMemory() {
  GameWindowController::allocateMemory();
  thinStockWhileDealing = true;
  if (reservePile) {
    // The reserve only gives cards: as a plain pile it is never a drop target.
    reservePile->setPileType(CardPileTypePlain);
    reservePile->setDrawOutline(false);
  }
}

void Canfield::readOptions() {
  const QByteArray section = gameName.toUtf8();
  superiorRules = ReadBool(section.constData(), "Superior", false);
  if (superiorButton) superiorButton->setChecked(superiorRules);
  numDraw = drawstock::readDraw(*this, drawButton);
  // Comes after superiorRules has been read, because the fan depends on it.
  setReserveOffsets();
}

void Canfield::setReserveOffsets() {
  if (!reservePile) return;
  const bool large = largeCards();
  // With Superior on, the reserve's cards lie much further apart than in the narrow fan used
  // otherwise.
  if (superiorRules)
    reservePile->setOffsetX(0, large ? 30 : 20);
  else
    reservePile->setOffsetX(0, large ? 6 : 4);
}

void Canfield::didRestoreGame() {
  if (drawButton) drawButton->setEnabled(!stockHasBeenClicked);
  if (superiorButton) superiorButton->setEnabled(moveCount == 0);
  spreadStock(stockPile);
  if (discardPile) discardPile->setMaxVisibleCards(numDraw);
}

void Canfield::setNumToDraw(QObject* sender) {
  (void)sender;
  drawstock::chooseDraw(*this, drawButton, numDraw);
}

void Canfield::superiorClick(QObject* sender) {
  (void)sender;
  superiorRules = !superiorRules;
  // In Qt setChecked does not emit clicked, so this cannot call the handler again and flip the
  // option back.
  if (superiorButton) superiorButton->setChecked(superiorRules);
  writeOption("Superior", superiorRules);
  setReserveOffsets();
  if (reservePile) reservePile->display();
}

QString Canfield::variantSection() const {
  return numDraw == 1 ? QStringLiteral("CanfieldDrawOne") : QStringLiteral("CanfieldDrawThree");
}

// ---------------------------------------------------------------------------
// The deal

void Canfield::deal(bool newDeal, bool firstDeal) {
  BusyScope busy;
  // Only a new deal clears the flag and unlocks the two controls. A restart of the same deal
  // leaves them as they are.
  if (newDeal) {
    stockHasBeenClicked = false;
    if (drawButton) drawButton->setEnabled(true);
    if (superiorButton) superiorButton->setEnabled(true);
  }
  GameWindowController::deal(newDeal, firstDeal);
}

CardPtr Canfield::dealFromStock(CardPileView* to, bool animate) {
  if (!stockPile || !to) return nullptr;
  // An empty stock gives a null card, which is passed on to the caller; dealCards then leaves
  // baseValue unchanged.
  CardPtr card = stockPile->cardPile()->dealTopCard();
  if (!card) return nullptr;
  card->flip();
  to->cardPile()->addCard(card);
  if (animate) {
    stockPile->update();
    animateDealtCard(card, stockPile, to);
    to->display();
    sounds()->playDealSound();
  }
  return card;
}

void Canfield::dealCards(bool animate) {
  if (!stockPile || !reservePile || foundation.empty()) return;
  // The reserve takes 13 cards, the base card one and the tableau four, so 18 cards leave the
  // stock and 34 of the 52 stay in it. The order matters: it decides which card sets the base
  // rank.
  for (int i = 0; i < kReserveSize; ++i) dealFromStock(reservePile, animate && reserveCardFlies(i));
  if (CardPtr base = dealFromStock(foundation[0], animate)) baseValue = base->value();
  // Must follow the base card, since the labels show baseValue.
  setFoundationLabels(quietDeal);
  for (int i = 0; i < kTableauCards && i < numT; ++i) dealFromStock(tableau[static_cast<std::size_t>(i)], animate);
}

void Canfield::didDeal(bool newDeal) {
  (void)newDeal;
  spreadStock(stockPile);
  if (stockPile) stockPile->setShowRecycle(true);
  if (discardPile) discardPile->setMaxVisibleCards(numDraw);
}

void Canfield::setFoundationLabels(bool quiet) {
  for (CardPileView* view : foundation) {
    view->setShowGlyph(true);
    view->setGlyph(baseValue);
    if (!quiet) view->display();
  }
}

void Canfield::setHintText() { drawstock::showHint(*this); }

void Canfield::emptyAllPiles() {
  auto clear = [](CardPileView* view) {
    if (!view) return;
    view->cardPile()->empty();
    view->display();
  };
  for (CardPileView* view : tableau) clear(view);
  for (CardPileView* view : foundation) clear(view);
  clear(discardPile);
  clear(reservePile);
  // Switched off before the stock is cleared and redrawn, so that the empty stock is drawn without
  // the recycle mark.
  if (stockPile) stockPile->setShowRecycle(false);
  clear(stockPile);
  deleteSavedGame();
}

// ---------------------------------------------------------------------------
// Saved game

void Canfield::customSaveGame(SaveWriter& file, int tag) {
  // customRestoreGame reads in this same order: flag, base rank, reserve. A change to one needs
  // the same change to the other.
  file.line(stockHasBeenClicked ? 1 : 0);
  file.line(baseValue);
  if (reservePile) reserveblock::write(file, reservePile, tag);
}

bool Canfield::customRestoreGame(SaveReader& file) {
  if (!file.readFlag(stockHasBeenClicked) || !file.readInt(baseValue, CardValueAce, CardValueKing)) return false;
  setFoundationLabels(false);
  if (!reservePile) return true;
  // The reserve's cards are taken from redealPile, and a count above 13 is outside the limit
  // passed here.
  if (!reserveblock::read(file, reservePile, *redealPile, kReserveSize)) return false;
  reservePile->display();
  return true;
}

CardPileView* Canfield::viewWithTag(int tag) {
  // The reserve is a member of this class, so its tag is matched here before the base's lookup.
  if (reservePile && reservePile->tag() == tag) return reservePile;
  return GameWindowController::viewWithTag(tag);
}

// ---------------------------------------------------------------------------
// Moves

int Canfield::delegateCapabilities() const {
  return GameWindowController::delegateCapabilities() | CardPileDelegateClickedCard | CardPileDelegateDoubleClickedCard;
}

void Canfield::clickedCard(const CardPtr& card, CardPileView* in) {
  (void)card;
  auto lock = [this] {
    stockHasBeenClicked = true;
    // The lock closes both controls, because the draw count and the rules hold for the rest of the
    // deal.
    if (drawButton) drawButton->setEnabled(false);
    if (superiorButton) superiorButton->setEnabled(false);
  };
  // Any number of passes: the waste turned over becomes the stock.
  drawstock::click(*this, in, numDraw, lock);
}

bool Canfield::canDragRun(CardPileView* from, int index) {
  if (from->pileType() != CardPileTypeTableau || from == reservePile) return false;
  CardPile* source = from->cardPile();
  // Starts one above the pressed card and compares each card with the one beneath it. Red 9, black
  // 8, red 7 pass from the 9; red 9, black 7 fail. For the top card the loop does not run, so it
  // can be dragged alone.
  for (int i = index + 1; i < source->cardCount(); ++i) {
    CardPtr card = source->cardAtIndex(i);
    if (!card->faceUp() || !fitsOnTableau(*card, *source->cardAtIndex(i - 1))) return false;
  }
  return true;
}

void Canfield::tableauTest(CardPile* pile, CardPileView* dest) {
  if (!dragView || !pile || !dest || dest == dragView || pile->cardCount() == 0) return;
  CardPtr top = dest->cardPile()->topCard();
  bool legal;
  // Only the bottom card of the dragged run touches the destination, so it alone is compared.
  if (top)
    legal = fitsOnTableau(*pile->bottomCard(), *top);
  else
    legal = superiorRules || !reservePile || reservePile->cardPile()->cardCount() == 0;
  // Marking the target is the whole result: acceptPile does nothing when no target has been set.
  if (legal) dragView->setTargetView(dest);
}

void Canfield::foundationTest(CardPile* pile, CardPileView* dest) {
  if (!dragView || !pile || !dest || dest == dragView || pile->cardCount() != 1) return;
  CardPtr card = pile->bottomCard();
  CardPtr top = dest->cardPile()->topCard();
  // With a base rank of 7, an empty foundation takes any 7. That pile then goes on in its suit
  // through the King and the Ace, and ends with the 6.
  const bool legal = top ? fitsOnFoundation(*card, *top) : card->value() == baseValue;
  if (legal) dragView->setTargetView(dest);
}

void Canfield::acceptPile(CardPile* pile, CardPileView* in) {
  (void)in;
  CardPileView* target = dragView ? dragView->targetView() : nullptr;
  if (!target || !pile) return;
  BusyScope busy;
  placeDroppedPile(pile, target);
  if (superiorButton) superiorButton->setEnabled(false);
  autoFlip(dragView);
  // The refill waits until the cards have left their pile, since only then can that pile count as
  // empty. It can set off autoplay, so the win test comes last.
  if (!superiorRules) checkForEmptyTableauSpaces();
  checkForWin();
}

CardPileView* Canfield::foundationFor(const CardPtr& card) const {
  if (!card) return nullptr;
  for (CardPileView* view : foundation) {
    const CardPile* home = view->cardPile();
    // A base card goes to an empty foundation only. Without this branch the wrapping rule would
    // also let it follow the last card of a full pile, such as a 7 after the 6 when the base is 7.
    if (card->value() == baseValue) {
      if (home->cardCount() == 0) return view;
    } else if (home->cardCount() > 0 && home->cardCount() < 13 && fitsOnFoundation(*card, *home->topCard())) {
      return view;
    }
  }
  return nullptr;
}

void Canfield::doubleClickedCard(const CardPtr& card, CardPileView* in) {
  if (isWon || !card || !in || in == stockPile || in->pileType() == CardPileTypeStock) return;
  // Only the top card may leave a pile by a double click.
  if (card != in->cardPile()->topCard()) return;
  BusyScope busy;
  if (superiorButton) superiorButton->setEnabled(false);
  if (CardPileView* home = foundationFor(card)) {
    placeMovedCard(card, in, home, true);
    // The waste is left out: its top card needs no turning.
    if (in != discardPile) autoFlip(in);
  }
  if (!superiorRules) checkForEmptyTableauSpaces();
  setHintText();
  checkForWin();
}

void Canfield::checkForEmptyTableauSpaces() {
  if (!reservePile) return;
  for (CardPileView* view : tableau) {
    // The reserve is counted again for each pile, because a refill or the autoplay after it may
    // have used its last card. With two empty piles and one reserve card, the first pile is filled
    // and the second stays empty.
    if (view->cardPile()->cardCount() != 0 || reservePile->cardPile()->cardCount() == 0) continue;
    CardPtr card = reservePile->cardPile()->dealTopCard();
    view->cardPile()->addCard(card);
    // Recorded as a move from reserve to pile, so that undo can send the card back.
    undoList->addUndoCard(reservePile, view, card);
    reservePile->display();
    view->display();
    sounds()->playDealSound();
    autoplay();
  }
}

std::vector<CardPileView*> Canfield::autoplayPiles() const {
  std::vector<CardPileView*> piles{reservePile, discardPile};
  piles.insert(piles.end(), tableau.begin(), tableau.end());
  return piles;
}

bool Canfield::autoplayAfterWinTest() { return !isFoundation(dragView); }

int Canfield::undoSelectedMove() {
  // Draws and recycles are handled first; None means the entry is another kind and belongs to the
  // base. Passes are unlimited, so an undone recycle needs no count adjusted.
  if (stockwaste::undoEntry(*this) != stockwaste::Undone::None) return 1;
  return GameWindowController::undoSelectedMove();
}
