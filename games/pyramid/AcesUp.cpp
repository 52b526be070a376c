/*
 * Plays mostly by clicks: the stock deals a card to each pile, and a pile's top card goes to the
 * discard pile when higherCardOfSuit finds a better one showing. Drags serve to fill empty piles;
 * tableauTest marks the target on dragView and canAcceptPile reads it back. The discard pile's
 * count is the score, and undo tries to take back a stock deal before it turns to the base class.
 */
#include "games/pyramid/AcesUp.h"

#include "games/pyramid/DiscardPileGames.h"
#include "games/shared/StockWaste.h"
#include "settings/SoundManager.h"
#include "views/CardPileView.h"

namespace {

// Aces rank high.
int rankOf(const Card& card) { return card.value() == CardValueAce ? CardValueKing + 1 : card.value(); }

}  // namespace

GameWindowController* AcesUp::initFrom(GameHost* host) {
  gameSelectWindow = host;
  gameName = QStringLiteral("Aces Up");
  winningScore = 48;
  COUNTS_FOR_CONFIRM = 5;
  return initWithWindowLayout(QStringLiteral("AcesUp"));
}

void AcesUp::allocateMemory() {
  GameWindowController::allocateMemory();
  if (discardPile) {
    // With the foundation type the discard pile fails the tableau tests in clickedCard and
    // draggedPile, so its cards can be neither clicked nor dragged back into play.
    discardPile->setPileType(CardPileTypeFoundation);
    discardPile->setOffsetX(0, 0);
    discardPile->setDrawOutline(true);
  }
  if (stockPile) stockPile->setShowRecycle(false);
  thinStockWhileDealing = true;
}

void AcesUp::didRestoreGame() {
  // The same offsets as in didDeal, so that a restored stock fans like a dealt one; change both
  // together.
  if (stockPile) stockPile->setOffsetX(0.5f, 0.25f);
}

void AcesUp::dealCards(bool animate) {
  for (CardPileView* view : tableau) {
    if (animate && stockPile) stockPile->update();
    dealCardTo(view, true, animate);
    if (animate) sounds()->playDealSound();
  }
}

void AcesUp::didDeal(bool newDeal) {
  (void)newDeal;
  if (stockPile) stockPile->setOffsetX(0.5f, 0.25f);
}

void AcesUp::setHintText() { stockwaste::showCount(*this); }

// ---------------------------------------------------------------------------
// Moves

int AcesUp::delegateCapabilities() const {
  return GameWindowController::delegateCapabilities() | CardPileDelegateClickedCard;
}

CardPileView* AcesUp::higherCardOfSuit(const CardPtr& card, const CardPileView* besides) const {
  if (!card) return nullptr;
  for (CardPileView* view : tableau) {
    if (view == besides) continue;
    CardPtr top = view->cardPile()->topCard();
    // An Ace counts as King + 1, so the Ace of hearts on another pile lets the King of hearts go.
    // An empty pile has no top card and is passed over.
    if (top && top->faceUp() && top->suit() == card->suit() && rankOf(*top) > rankOf(*card)) return view;
  }
  return nullptr;
}

void AcesUp::clickedCard(const CardPtr& card, CardPileView* in) {
  (void)card;
  if (!clickAllowed() || !in) return;
  BusyScope busy;
  if (in->pileType() == CardPileTypeStock) {
    // When no card was dealt the click ends here and costs no move.
    if (stockwaste::dealToPiles(*this, numT) == 0) return;
    countMove();
    sounds()->playStockSound();
    setHintText();
    checkForWin();
    return;
  }
  if (in->pileType() != CardPileTypeTableau || !discardPile) return;
  CardPtr pressed = in->clickedCard();
  // The pressed card comes from the view, and a covered card is refused even when it is face up.
  if (!pressed || !pressed->faceUp() || pressed != in->cardPile()->topCard()) return;
  if (pressed->value() == CardValueAce || !higherCardOfSuit(pressed, in)) return;
  sounds()->playCardDownSound();
  placeMovedCard(pressed, in, discardPile, false);
  checkForWin();
}

bool AcesUp::draggedPile(CardPile* pile, CardPileView* from) {
  if (!from || from->pileType() != CardPileTypeTableau) return false;
  return GameWindowController::draggedPile(pile, from);
}

void AcesUp::smartDrag(CardPile* pile) { offerDrag(pile, tableau, &GameWindowController::tableauTest); }

bool AcesUp::canAcceptPile(CardPile* pile, CardPileView* from, CardPileView* in) {
  (void)from;
  if (pile && in && in->pileType() == CardPileTypeTableau) tableauTest(pile, in);
  return dragView && dragView->targetView();
}

void AcesUp::tableauTest(CardPile* pile, CardPileView* dest) {
  if (!dragView || !pile || pile->cardCount() != 1 || !dest || dest == dragView) return;
  if (dest->cardPile()->cardCount() == 0) dragView->setTargetView(dest);
}

// ---------------------------------------------------------------------------
// Score, win, undo

int AcesUp::scoreCount() { return discardpilegames::discardCount(*this); }

std::vector<CardPileView*> AcesUp::winAnimationPiles() { return discardpilegames::discardPileAlone(*this); }

int AcesUp::undoSelectedMove() {
  // clickedCard counts a stock deal as one move however many cards it lays, so taking the deal
  // back returns 1 as well.
  return stockwaste::undoDealToPiles(*this) ? 1 : GameWindowController::undoSelectedMove();
}
