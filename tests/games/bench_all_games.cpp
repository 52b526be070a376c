// Each game of the registry, with every wait and flight scaled to nothing:
// a full animated new deal, and for the games with the Autoplay option the
// automatic moves that carry a finished table home (every foundation one card
// short of its King, the Kings on the table), win included.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cards/Card.h"
#include "framework/GameRegistry.h"
#include "framework/GameWindowController.h"
#include "games/AllGames.h"
#include "platform/Wait.h"
#include "tests/support/BenchSupport.h"
#include "settings/Preferences.h"
#include "settings/SupportFolder.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"

namespace {

using benchsupport::BenchHost;
benchsupport::PrivateHome privateHome;

// A screen of desktop size, so that no window is too large for it (the
// offscreen platform's own screen is 800 x 600).
struct DesktopScreen {
  DesktopScreen() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::string(platform) == "offscreen")
      setenv("QT_QPA_PLATFORM", "offscreen:configfile=" CARDOLINO_DESKTOP_SCREEN, 1);
  }
};
DesktopScreen desktopScreen;

GameWindowController* openGame(BenchHost& host, int row) {
  platform::setTimeScale(0);
  Preferences* prefs = Preferences::sharedPreferences();
  prefs->setDoSound(false);
  prefs->setDoAnimation(true);
  SupportFolder::sharedController()->createSupportFolder();
  // The faces ready, as the program has them once a game has opened.
  Card::drawCardImages(prefs->getAged(), prefs->get3D(), Card::getCardSize());
  return GameRegistry::makeGame(row, &host);
}

void closeGame(GameWindowController* game) {
  if (game->backgroundView) game->backgroundView->stopAnimation();
  delete game;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void fullDeal(benchmark::State& state, int row) {
  BenchHost host;
  GameWindowController* game = openGame(host, row);
  if (!game) {
    state.SkipWithError("the game does not open");
    return;
  }
  for (auto _ : state) {
    game->emptyAllPiles();
    game->deal(true, false);
    benchmark::DoNotOptimize(game->moveCount);
  }
  closeGame(game);
}

// Every foundation holds its suit from the Ace to the Queen, each King lies
// face up on a pile of its own; no history, no moves. False when the game has
// no place for that table.
bool layFinishedTable(GameWindowController* game) {
  std::vector<CardPtr> cards;
  const QList<CardPileView*> views = game->window()->findChildren<CardPileView*>();
  for (CardPileView* view : views) {
    for (const CardPtr& card : view->cardPile()->cards()) cards.push_back(card);
    view->cardPile()->empty();
  }
  std::vector<CardPileView*> homes = game->tableau;
  homes.insert(homes.end(), game->freecell.begin(), game->freecell.end());
  const std::size_t kings = static_cast<std::size_t>(game->numF);
  if (game->foundation.empty() || homes.size() < kings || cards.size() != 13 * kings) return false;
  std::sort(cards.begin(), cards.end(), [](const CardPtr& a, const CardPtr& b) {
    return a->suit() != b->suit() ? a->suit() < b->suit() : a->value() < b->value();
  });
  // The cards of each suit, in rank order, deck after deck.
  std::map<int, std::vector<CardPtr>> bySuit;
  for (const CardPtr& card : cards) bySuit[card->suit()].push_back(card);
  for (std::size_t f = 0; f < kings; ++f) {
    std::vector<CardPtr>& suit = bySuit[static_cast<int>(f % 4)];
    const std::size_t deck = f / 4;
    for (int value = CardValueAce; value <= CardValueKing; ++value) {
      // Two decks hold each card twice, next to each other in rank order.
      const std::size_t decks = suit.size() / 13;
      CardPtr card = suit[static_cast<std::size_t>(value) * decks + deck];
      card->setFaceUp(true);
      (value == CardValueKing ? homes[f] : game->foundation[f])->cardPile()->addCard(card);
    }
  }
  game->undoList->clearUndo();
  game->isWon = false;
  game->moveCount = 0;
  return true;
}

void autoplayFinishedTable(benchmark::State& state, int row) {
  BenchHost host;
  GameWindowController* game = openGame(host, row);
  if (!game) {
    state.SkipWithError("the game does not open");
    return;
  }
  if (!game->hasAutoplay()) {
    state.SkipWithError("the game has no Autoplay option");
    closeGame(game);
    return;
  }
  game->autoPlay = true;
  for (auto _ : state) {
    state.PauseTiming();
    game->backgroundView->stopAnimation();
    if (!layFinishedTable(game)) {
      state.SkipWithError("no finished table of this shape for this game");
      break;
    }
    state.ResumeTiming();
    game->autoplay();
    if (!game->isWon) {
      state.SkipWithError("autoplay did not finish the table");
      break;
    }
  }
  closeGame(game);
}

// One benchmark of each kind per game, named by its class.
const bool registered = [] {
  registerAllGames();
  for (int row = 0; row < GameRegistry::kRowCount; ++row) {
    if (!GameRegistry::isAvailable(row)) continue;
    const std::string name = GameRegistry::row(row)->className;
    benchmark::RegisterBenchmark(("FullDeal/" + name).c_str(), fullDeal, row)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("AutoplayFinishedTable/" + name).c_str(), autoplayFinishedTable, row)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
