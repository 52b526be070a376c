#include "games/freecell/EightOff.h"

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

std::vector<CardPileView*> EightOff::dealPlan() {
  std::vector<CardPileView*> plan = columnPasses(kDealPasses);
  if (numFC < 4) return plan;
  for (int cell : kDealtCells) plan.push_back(freecell[static_cast<std::size_t>(cell)]);
  // No deal sound after the three cells; one after the last card, which
  // stays where the deck waited.
  plan.insert(plan.end(), {freecell[0], nullptr});
  return plan;
}
