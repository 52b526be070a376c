#include "games/freecell/EightOff.h"

#include "settings/SoundManager.h"
#include "views/CardPileView.h"

namespace {
constexpr int kDealPasses = 6;
// The free cells dealt one card each after the columns, in this order.
constexpr int kDealtCells[] = {3, 2, 1};
}  // namespace

GameWindowController* EightOff::initFrom(GameHost* host) {
  gameSelectWindow = host;
  gameName = QStringLiteral("Eight Off");
  winningScore = 52;
  buildInSuit = true;
  emptyColumnsLengthenRuns = false;
  kingsOnlyToEmptyColumns = true;
  freeCellShuffleLimit = 32000;
  return initWithWindowLayout(QStringLiteral("EightOff"));
}

void EightOff::dealCards(bool animate) {
  for (int pass = 0; pass < kDealPasses; ++pass) dealPass(numT, animate);
  if (numFC < 4) return;
  for (int cell : kDealtCells) dealCardTo(freecell[static_cast<std::size_t>(cell)], true, animate);
  CardPileView* holder = dealHolder();
  CardPtr last = holder->cardPile()->topCard();
  if (!last) return;
  last->flip();
  if (animate) {
    // Shown landing where it lies.
    animateDealtCard(last, holder, holder);
    holder->display();
    SoundManager::sharedManager()->playDealSound();
  }
}
