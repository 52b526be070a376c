/*
 * Deals a one-deck game whose rows fan sideways, reusing FortyThieves for the rest. dealCards
 * moves the Aces from the stock to the foundations before it fills the rows, and animateCard hands
 * click moves to a flight made for sideways fans.
 */
#include "games/freecell/BeleagueredCastle.h"

#include "games/shared/Flights.h"
#include "games/shared/PileLayout.h"
#include "settings/SoundManager.h"
#include "views/CardPileView.h"

namespace {

constexpr int kDealtRows = 6;

}  // namespace

GameWindowController* BeleagueredCastle::initFrom(GameHost* host) {
  gameSelectWindow = host;
  gameName = QStringLiteral("Beleaguered Castle");
  winningScore = 52;
  COUNTS_FOR_CONFIRM = 5;
  numDecks = 1;
  return initWithWindowLayout(QStringLiteral("BeleagueredCastle"));
}

void BeleagueredCastle::allocateMemory() {
  FortyThieves::allocateMemory();
  for (CardPileView* view : tableau) view->setOffsetX(sidewaysFanStep(), 0);
}

void BeleagueredCastle::dealCards(bool animate) {
  if (!stockPile) return;
  CardPile* deck = stockPile->cardPile();
  for (CardPileView* home : foundation) {
    // Each foundation takes the lowest Ace left in the deck, so the shuffle decides which suit
    // lands where. The break keeps it to one Ace and ends the scan once removeCard has shifted the
    // indexes.
    for (int i = 0; i < deck->cardCount(); ++i) {
      CardPtr card = deck->cardAtIndex(i);
      if (card->value() != CardValueAce) continue;
      card->setFaceUp(true);
      deck->removeCard(card);
      home->cardPile()->addCard(card);
      break;
    }
  }
  if (animate) {
    for (CardPileView* home : foundation) home->display();
    sounds()->playDealSound();
  }
  // With the four Aces gone, 48 cards remain: six passes over eight rows use them up.
  for (int row = 0; row < kDealtRows; ++row) {
    for (CardPileView* view : tableau) dealCardTo(view, true, animate);
    if (animate) sounds()->playDealSound();
  }
}

void BeleagueredCastle::animateCard(const CardPtr& card, CardPileView* from, CardPileView* to, bool autoPlay) {
  flyOntoSidewaysFan(*this, card, from, to, autoPlay);
}

void BeleagueredCastle::tableauTest(CardPile* pile, CardPileView* dest) { markDownAnySuit(pile, dest, true); }
