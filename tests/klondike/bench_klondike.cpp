// Klondike's two heaviest operations, with every wait and flight scaled to
// nothing: a full animated new deal (28 card flights), and the automatic
// moves that carry a finished table (52 face-up cards in four columns) home,
// win included.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cards/Card.h"
#include "games/klondike/Klondike.h"
#include "platform/Wait.h"
#include "tests/support/BenchSupport.h"
#include "settings/Preferences.h"
#include "settings/SupportFolder.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"

namespace {

using benchsupport::BenchHost;
benchsupport::PrivateHome privateHome;

Klondike* openGame(BenchHost& host) {
  platform::setTimeScale(0);
  Preferences* prefs = Preferences::sharedPreferences();
  prefs->setDoSound(false);
  prefs->setDoAnimation(true);
  SupportFolder::sharedController()->createSupportFolder();
  // The faces ready, as the program has them once a game has opened.
  Card::drawCardImages(prefs->getAged(), prefs->get3D(), Card::getCardSize());
  auto* game = new Klondike();
  if (!game->initFrom(&host)) {
    delete game;
    return nullptr;
  }
  return game;
}

void BM_FullDeal(benchmark::State& state) {
  BenchHost host;
  Klondike* game = openGame(host);
  if (!game) {
    state.SkipWithError("the Klondike layout does not load");
    return;
  }
  for (auto _ : state) {
    game->emptyAllPiles();
    game->deal(true, false);
    benchmark::DoNotOptimize(game->stockPile->cardPile()->cardCount());
  }
  delete game;
}
BENCHMARK(BM_FullDeal)->Unit(benchmark::kMillisecond);

// Four legal columns, King at the bottom, alternating colours, Aces on top.
void layFinishedTable(Klondike* game) {
  std::vector<CardPtr> cards;
  for (CardPileView* view : {game->stockPile, game->discardPile}) {
    for (const CardPtr& card : view->cardPile()->cards()) cards.push_back(card);
    view->cardPile()->empty();
  }
  for (const auto* group : {&game->tableau, &game->foundation}) {
    for (CardPileView* view : *group) {
      for (const CardPtr& card : view->cardPile()->cards()) cards.push_back(card);
      view->cardPile()->empty();
    }
  }
  auto find = [&cards](int suit, int value) {
    return *std::find_if(cards.begin(), cards.end(),
                         [&](const CardPtr& c) { return c->suit() == suit && c->value() == value; });
  };
  // Each column alternates between a black and a red suit.
  const int pairs[4][2] = {{CardSuitSpades, CardSuitHearts},
                           {CardSuitHearts, CardSuitSpades},
                           {CardSuitClubs, CardSuitDiamonds},
                           {CardSuitDiamonds, CardSuitClubs}};
  for (int column = 0; column < 4; ++column) {
    for (int value = CardValueKing; value >= CardValueAce; --value) {
      CardPtr card = find(pairs[column][(CardValueKing - value) % 2], value);
      card->setFaceUp(true);
      game->tableau[static_cast<std::size_t>(column)]->cardPile()->addCard(card);
    }
  }
  game->undoList->clearUndo();
  game->isWon = false;
  game->moveCount = 0;
}

void BM_AutoplayFinishedTable(benchmark::State& state) {
  BenchHost host;
  Klondike* game = openGame(host);
  if (!game) {
    state.SkipWithError("the Klondike layout does not load");
    return;
  }
  game->autoPlay = true;
  for (auto _ : state) {
    state.PauseTiming();
    game->backgroundView->stopAnimation();
    layFinishedTable(game);
    state.ResumeTiming();
    game->autoplay();
    state.PauseTiming();
    if (!game->isWon) state.SkipWithError("autoplay did not finish the table");
    state.ResumeTiming();
  }
  game->backgroundView->stopAnimation();
  delete game;
}
BENCHMARK(BM_AutoplayFinishedTable)->Unit(benchmark::kMillisecond);

}  // namespace
