#include "games/freecell/SeaTowers.h"

#include "settings/SoundManager.h"
#include "views/CardPileView.h"

namespace {
constexpr int kDealPasses = 5;
}  // namespace

GameWindowController* SeaTowers::initFrom(GameHost* host) {
  gameSelectWindow = host;
  gameName = QStringLiteral("Sea Towers");
  winningScore = 52;
  buildInSuit = true;
  emptyColumnsLengthenRuns = false;
  kingsOnlyToEmptyColumns = true;
  freeCellShuffleLimit = 0;
  return initWithWindowLayout(QStringLiteral("SeaTowers"));
}

CardPileView* SeaTowers::dealHolder() { return foundation.empty() ? nullptr : foundation.front(); }

void SeaTowers::dealCards(bool animate) {
  for (int pass = 0; pass < kDealPasses; ++pass) dealPass(numT, animate);
  if (numFC < 3) return;
  dealCardTo(freecell[1], true, animate);
  dealCardTo(freecell[2], true, animate);
  if (animate) SoundManager::sharedManager()->playDealSound();
}
