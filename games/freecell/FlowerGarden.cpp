/*
 * Runs a one-deck game in which sixteen cards wait in a bouquet beside the beds and any one of
 * them can be dragged out. The state to protect is each bouquet card's pos, which equals its
 * index. Deal and restore set it, and drops, click moves and undo all end by calling resetPos. The
 * inherited code makes the moves; undoSelectedMove later relies on the pos a card had when it
 * left.
 */
#include "games/freecell/FlowerGarden.h"

#include <algorithm>

#include "framework/SavedGameFile.h"
#include "settings/Preferences.h"
#include "settings/SoundManager.h"
#include "views/CardPileView.h"

namespace {

// Six rows over six beds use 36 of the 52 cards, which leaves exactly the 16 that kBouquetSize
// asks for.
constexpr int kDealtRows = 6;

}  // namespace

GameWindowController* FlowerGarden::initFrom(GameHost* host) {
  gameSelectWindow = host;
  gameName = QStringLiteral("Flower Garden");
  winningScore = 52;
  COUNTS_FOR_CONFIRM = 5;
  // FortyThieves::allocateMemory hides the stock when this is 1, so it must be set before the
  // piles are set up.
  numDecks = 1;
  return initWithWindowLayout(QStringLiteral("FlowerGarden"));
}

void FlowerGarden::windowDidLoad() {
  reservePileView = outlet<CardPileView>("reservePileView");
  FortyThieves::windowDidLoad();
}

void FlowerGarden::allocateMemory() {
  FortyThieves::allocateMemory();
  if (reservePileView) {
    // draggedPile accepts only this type and the tableau type, so without it no bouquet card could
    // be picked up.
    reservePileView->setPileType(CardPileTypeBouquet);
    reservePileView->setOffsetX(0, prefs()->getCardSpacing());
  }
}

void FlowerGarden::dealCards(bool animate) {
  if (!stockPile) return;
  for (int row = 0; row < kDealtRows; ++row) {
    for (CardPileView* view : tableau) dealCardTo(view, true, animate);
    if (animate) sounds()->playDealSound();
  }
  if (!reservePileView) return;
  CardPtr last;
  for (int pos = 0; pos < kBouquetSize; ++pos) {
    CardPtr card = stockPile->cardPile()->dealTopCard();
    if (!card) break;
    card->flip();
    reservePileView->cardPile()->addCard(card);
    card->setPos(pos);
    last = card;
  }
  if (animate && last) {
    animateDealtCard(last, stockPile, reservePileView);
    reservePileView->display();
    sounds()->playDealSound();
  }
}

void FlowerGarden::emptyAllPiles() {
  if (reservePileView) {
    reservePileView->cardPile()->empty();
    reservePileView->display();
  }
  FortyThieves::emptyAllPiles();
}

// Closes the gap a played card leaves: with the card at index 4 gone, the others carry 0 to 3 and
// 5 to 15, and become 0 to 14. The card that left is not touched here, so undo can still read its
// 4.
void FlowerGarden::resetPos() {
  if (!reservePileView) return;
  const std::vector<CardPtr>& cards = reservePileView->cardPile()->cards();
  for (std::size_t i = 0; i < cards.size(); ++i) cards[i]->setPos(static_cast<int>(i));
}

// ---------------------------------------------------------------------------
// Saved game

void FlowerGarden::customSaveGame(SaveWriter& file, int tag) {
  if (!reservePileView) return;
  reservePileView->setTag(tag);
  file.field(tag);
  file.line(reservePileView->cardPile()->cardCount());
  for (const CardPtr& card : reservePileView->cardPile()->cards()) {
    file.field(card->tag());
    file.field(card->faceUp() ? 1 : 0);
    file.line(card->pos());
  }
}

bool FlowerGarden::customRestoreGame(SaveReader& file) {
  // The save writes nothing without a bouquet, so nothing may be read here either.
  if (!reservePileView) return true;
  int tag = 0;
  int count = 0;
  if (!file.readPileTag(tag)) return false;
  reservePileView->setTag(tag);
  if (!file.readInt(count, 0, std::min(kBouquetSize, file.unplacedCards()))) return false;
  CardPile* bouquet = reservePileView->cardPile();
  for (int i = 0; i < count; ++i) {
    int cardTag = 0;
    bool faceUp = false;
    int pos = 0;
    // placeCard refuses a card that is not in the deck or lies on a pile
    // already (a repeated tag included).
    if (!file.readInt(cardTag) || !file.placeCard(cardTag) || !file.readFlag(faceUp) || !file.readInt(pos, 0, count - 1))
      return false;
    CardPtr card = redealPile->cardWithTag(cardTag);
    if (!card) return false;
    card->setFaceUp(faceUp);
    bouquet->addCard(card);
  }
  // Every place is the card's index again before any undo inserts by it.
  resetPos();
  reservePileView->display();
  return true;
}

CardPileView* FlowerGarden::viewWithTag(int tag) {
  if (reservePileView && reservePileView->tag() == tag) return reservePileView;
  return FortyThieves::viewWithTag(tag);
}

// ---------------------------------------------------------------------------
// Moves

bool FlowerGarden::draggedPile(CardPile* pile, CardPileView* from) {
  if (isWon || !pile || !from) return false;
  CardPtr card = from->clickedCard();
  if (!card || !card->faceUp()) return false;
  if (from->pileType() == CardPileTypeTableau) {
    if (card != from->cardPile()->topCard()) return false;
  } else if (from->pileType() != CardPileTypeBouquet || from != reservePileView) {
    return false;
  }
  if (from->cardPile()->indexOfCard(card) < 0) return false;
  pile->addCard(card);
  dragView = from;
  startDrag(pile);
  return true;
}

void FlowerGarden::tableauTest(CardPile* pile, CardPileView* dest) { markDownAnySuit(pile, dest, true); }

void FlowerGarden::acceptPile(CardPile* pile, CardPileView* in) {
  CardPileView* target = dragView ? dragView->targetView() : nullptr;
  if (!target || !pile) return;
  BusyScope busy;
  FortyThieves::acceptPile(pile, in);
  // Renumbering must wait for the inherited drop: only then has the card left the bouquet.
  resetPos();
}

// A bouquet card below the top can be played too, so the card the view recorded as pressed goes
// before the one passed in, and either must still lie in the bouquet.
CardPtr FlowerGarden::cardForDoubleClick(const CardPtr& card, CardPileView* in) {
  if (in && in == reservePileView) {
    CardPtr pressed = in->clickedCard() ? in->clickedCard() : card;
    return pressed && in->cardPile()->indexOfCard(pressed) >= 0 ? pressed : nullptr;
  }
  return FortyThieves::cardForDoubleClick(card, in);
}

// ---------------------------------------------------------------------------
// Undo

void FlowerGarden::afterUndo() {
  FortyThieves::afterUndo();
  // A card put back at index 4 meets another that was renumbered to 4, so those from there up need
  // new places.
  resetPos();
}

int FlowerGarden::undoSelectedMove() {
  if (!reservePileView || undoList->sourceView() != reservePileView) return FortyThieves::undoSelectedMove();
  // A place the bouquet does not have (only a damaged saved game can give
  // one) puts the card on top rather than outside the pile.
  if (CardPile* cards = undoList->undoPile()) {
    // count itself is a valid place, just above the top: with 12 cards in the bouquet 0 to 12
    // pass, and 15 becomes 12.
    const int count = reservePileView->cardPile()->cardCount();
    for (const CardPtr& card : cards->cards())
      if (card->pos() < 0 || card->pos() > count) card->setPos(count);
  }
  undoPlainEntry();
  return 1;
}
