/*
 * Deals a one-deck game on top of FortyThieves and sets its move rules. dealCards draws on the
 * deck lying in stockPile. smartDrag then offers a pile its targets, with tableauTest and
 * foundationTest deciding what each one accepts.
 */
#include "games/freecell/BakersDozen.h"

#include "settings/SoundManager.h"
#include "views/CardPileView.h"

namespace {

constexpr int kDealtRows = 4;

}  // namespace

GameWindowController* BakersDozen::initFrom(GameHost* host) {
  gameSelectWindow = host;
  gameName = QStringLiteral("Baker's Dozen");
  winningScore = 52;
  COUNTS_FOR_CONFIRM = 5;
  numDecks = 1;
  return initWithWindowLayout(QStringLiteral("BakersDozen"));
}

void BakersDozen::allocateMemory() {
  FortyThieves::allocateMemory();
  // An emptied pile is out of play and shows nothing.
  for (CardPileView* view : tableau) view->setShowSpace(false);
}

void BakersDozen::dealCards(bool animate) {
  if (!stockPile) return;
  for (int row = 0; row < kDealtRows; ++row) {
    for (CardPileView* view : tableau) {
      CardPtr card = stockPile->cardPile()->dealTopCard();
      if (!card) return;
      card->flip();
      // No pile takes a King, as nothing ranks above it and empty piles refuse cards, so one dealt
      // on top would block the cards below. With two Kings in a pile, the later one goes under the
      // earlier.
      if (card->value() == CardValueKing)
        view->cardPile()->insertCard(card, 0);
      else
        view->cardPile()->addCard(card);
      if (animate) {
        animateDealtCard(card, stockPile, view);
        view->display();
      }
    }
    if (animate) {
      sounds()->playDealSound();
      stockPile->display();
    }
  }
}

void BakersDozen::tableauTest(CardPile* pile, CardPileView* dest) { markDownAnySuit(pile, dest, false); }

void BakersDozen::smartDrag(CardPile* pile) {
  CardPtr card = pile->bottomCard();
  if (!card) return;
  auto otherSuit = [&card](const CardPileView* view) {
    CardPtr top = view->cardPile()->topCard();
    return !top || top->suit() != card->suit();
  };
  // Aces try the foundations first, since a two in the tableau would take them as well. Other
  // cards try the foundations last, after piles topped by another suit and then any pile.
  if (pile->cardCount() == 1 && card->value() == CardValueAce &&
      offerDrag(pile, foundation, &GameWindowController::foundationTest))
    return;
  if (offerDrag(pile, tableau, &GameWindowController::tableauTest, otherSuit)) return;
  if (offerDrag(pile, tableau, &GameWindowController::tableauTest)) return;
  offerDrag(pile, foundation, &GameWindowController::foundationTest);
}
