/*
 * Rank and suit tests without wrap-around, and the drop-test steps built on them. The pair tests
 * share one signature, so a game can pass the one it builds by as `fits` to isRun or
 * markIfFitsOrKing; a legal drop ends in markIfLegal, which sets the target on the dragged view.
 */
#include "games/shared/GameRules.h"

#include "framework/GameWindowController.h"
#include "views/CardPileView.h"

namespace rules {

bool downAlternate(const Card& card, const Card& top) {
  // A red 5 fits a black 6, but a King never fits an Ace.
  return card.color() != top.color() && card.value() + 1 == top.value();
}

bool downInSuit(const Card& card, const Card& top) { return card.suit() == top.suit() && card.value() + 1 == top.value(); }

bool downAnySuit(const Card& card, const Card& top) { return card.value() + 1 == top.value(); }

bool upInSuit(const Card& card, const Card& top) { return card.suit() == top.suit() && card.value() == top.value() + 1; }

bool isRun(const CardPile& pile, int from, Fits fits) {
  const int count = pile.cardCount();
  if (from < 0 || from >= count) return false;
  // The card below `from` is not looked at: with 5 cards and from 3, only card 4 is tested,
  // against card 3.
  for (int i = from + 1; i < count; ++i)
    if (!fits(*pile.cardAtIndex(i), *pile.cardAtIndex(i - 1))) return false;
  return true;
}

}  // namespace rules

void markIfLegal(GameWindowController& game, CardPileView* dest, bool legal) {
  if (legal && dest && game.dragView && dest != game.dragView) game.dragView->setTargetView(dest);
}

void markIfFitsOrKing(GameWindowController& game, const CardPile* pile, CardPileView* dest, rules::Fits fits) {
  if (!pile || !dest || pile->cardCount() == 0) return;
  const Card& moving = *pile->bottomCard();
  const CardPtr top = dest->cardPile()->topCard();
  // Only the card that leads the group is tested; the order within the group is not looked at
  // here.
  markIfLegal(game, dest, top ? fits(moving, *top) : moving.value() == CardValueKing);
}
