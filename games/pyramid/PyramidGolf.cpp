/*
 * Adds a pyramid to the golf rules of the base class by forwarding its deal, clearing and saved
 * record to the shared pyramid functions. The base class asks fitsOnWaste and liftable for the two
 * rules that differ here.
 */
#include "games/pyramid/PyramidGolf.h"

#include "games/pyramid/PyramidBlock.h"
#include "views/CardPileView.h"
#include "views/PyramidPileView.h"

GameWindowController* PyramidGolf::initFrom(GameHost* host) {
  // The class name must be known before initWithWindowLayout loads a layout that uses it.
  pyramid::registerLayoutClass();
  gameSelectWindow = host;
  gameName = QStringLiteral("Pyramid Golf");
  winningScore = 52;
  COUNTS_FOR_CONFIRM = 5;
  return initWithWindowLayout(QStringLiteral("PyramidGolf"));
}

void PyramidGolf::windowDidLoad() {
  pyramidPile = outlet<PyramidPileView>("pyramidPile");
  GolfGame::windowDidLoad();
}

void PyramidGolf::allocateMemory() {
  pyramid::setUp(pyramidPile);
  GolfGame::allocateMemory();
}

void PyramidGolf::dealCards(bool animate) { pyramid::deal(*this, pyramidPile, animate); }

void PyramidGolf::emptyAllPiles() {
  pyramid::empty(pyramidPile);
  GolfGame::emptyAllPiles();
}

bool PyramidGolf::fitsOnWaste(const Card& card, const Card& top) const {
  // Ranks wrap: a King and an Ace are neighbours.
  return card.isOneLargerThan(&top, true) || card.isOneSmallerThan(&top, true);
}

bool PyramidGolf::liftable(const CardPtr& card, CardPileView* from) const {
  // slotOf answers -1 for a null pile, so the covered test is reached only with a real pyramid and
  // a card lying in it.
  return from == pyramidPile && pyramid::slotOf(pyramidPile, card) >= 0 && !pyramidPile->isCardCovered(card, false);
}

double PyramidGolf::flightDuration() const { return moveDuration(true); }

void PyramidGolf::customSaveGame(SaveWriter& file, int tag) { pyramid::write(file, pyramidPile, tag); }

bool PyramidGolf::customRestoreGame(SaveReader& file) { return pyramid::read(file, pyramidPile, *redealPile); }

CardPileView* PyramidGolf::viewWithTag(int tag) {
  // The pyramid's tag is tried first; other tags are left to the base class.
  if (pyramidPile && pyramidPile->tag() == tag) return pyramidPile;
  return GolfGame::viewWithTag(tag);
}
