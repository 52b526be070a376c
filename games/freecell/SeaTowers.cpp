/*
 * Turns FreeCell into Sea Towers through the inherited rule fields, its own deal holder and a
 * longer deal plan.
 */
#include "games/freecell/SeaTowers.h"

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
  freeCellShuffleLimit = kAlways64BitGenerator;
  return initWithWindowLayout(QStringLiteral("SeaTowers"));
}

CardPileView* SeaTowers::dealHolder() { return foundation.empty() ? nullptr : foundation.front(); }

std::vector<CardPileView*> SeaTowers::dealPlan() {
  std::vector<CardPileView*> plan = columnPasses(kDealPasses);
  // The columns have taken 50 cards; the last two go to indexes 1 and 2, which need three free
  // cells.
  if (numFC < 3) return plan;
  plan.insert(plan.end(), {freecell[1], freecell[2], nullptr});
  return plan;
}
