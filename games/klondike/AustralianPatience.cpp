#include "games/klondike/AustralianPatience.h"

#include "cards/Card.h"
#include "games/shared/GameRules.h"
#include "games/shared/StockWaste.h"
#include "settings/Preferences.h"
#include "settings/SoundManager.h"
#include "views/CardPileView.h"

GameWindowController* AustralianPatience::initFrom(GameHost* host) {
  gameSelectWindow = host;
  gameName = QStringLiteral("Australian Patience");
  winningScore = 52;
  return initWithWindowLayout(QStringLiteral("AustralianPatience"));
}

QString AustralianPatience::variantSection() const { return QString(); }

// ---------------------------------------------------------------------------
// Window set-up and the deal

void AustralianPatience::windowDidLoad() {
  COUNTS_FOR_CONFIRM = 5;
  Klondike::windowDidLoad();
}

void AustralianPatience::readOptions() { numDraw = 1; }

void AustralianPatience::allocateMemory() {
  Klondike::allocateMemory();
  if (stockPile) stockPile->setShowRecycle(false);
}

void AustralianPatience::setStockOffsets() {
  if (!stockPile) return;
  if (largeCards())
    stockPile->setOffsetX(1.5f, 0.5f);
  else
    stockPile->setOffsetX(1.0f, 0.25f);
}

void AustralianPatience::dealCards(bool animate) {
  for (int row = 0; row < 4; ++row) {
    for (CardPileView* pile : tableau) dealCardTo(pile, true, animate);
    if (animate) {
      SoundManager::sharedManager()->playDealSound();
      if (stockPile) stockPile->display();
    }
  }
}

void AustralianPatience::didDeal(bool newDeal) {
  (void)newDeal;
  setStockOffsets();
  if (discardPile) discardPile->setMaxVisibleCards(1);
}

void AustralianPatience::setHintText() {
  if (stockPile) showStockCount();
}

// ---------------------------------------------------------------------------
// Moves

void AustralianPatience::clickedCard(const CardPtr& card, CardPileView* in) {
  (void)card;
  if (!clickAllowed()) return;
  if (!in || in->pileType() != CardPileTypeStock || !stockPile || !discardPile) return;
  BusyScope busy(this);
  if (stockwaste::turnCards(*this, 1) == 0) return;
  countMove();
  setHintText();
  autoplay();
}

bool AustralianPatience::draggedPile(CardPile* pile, CardPileView* from) {
  if (isWon || !pile || !from || from->pileType() == CardPileTypeStock) return false;
  CardPtr pressed = from->clickedCard();
  CardPile* source = from->cardPile();
  const int index = pressed ? source->indexOfCard(pressed) : -1;
  if (index < 0) return false;
  if (from->pileType() == CardPileTypeTableau) {
    // The pressed card and every card above it, whatever their order.
    for (int i = index; i < source->cardCount(); ++i) pile->addCard(source->cardAtIndex(i));
  } else {
    if (index != source->cardCount() - 1) return false;
    pile->addCard(pressed);
  }
  dragView = from;
  startDrag(pile);
  return true;
}

void AustralianPatience::tableauTest(CardPile* pile, CardPileView* dest) {
  if (!dragView || !pile || !dest || dest == dragView || pile->cardCount() == 0) return;
  CardPtr bottom = pile->bottomCard();
  CardPtr top = dest->cardPile()->topCard();
  const bool legal = top ? (bottom->suit() == top->suit() && bottom->value() == top->value() - 1)
                         : bottom->value() == CardValueKing;
  if (legal) dragView->setTargetView(dest);
}
