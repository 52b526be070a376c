#pragma once
// Shared pieces of the Klondike tests: a host that records what the game asks
// of it, a fixture with no waits and no sounds, a short notation for laying
// out and reading a table, and real mouse events (QTest) on the game's pile
// views.
//
// Card notation: rank "A23456789TJQK" then suit "CDHS" ("KH", "TD"); a card in
// lower case lies face down ("kh"). A pile is its cards bottom first,
// separated by spaces. Piles are named "stock", "waste", "t1".."t7",
// "f1".."f4".
#include <gtest/gtest.h>

#include <QPointer>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/Statistics.h"
#include "games/klondike/Klondike.h"

class CardPileView;

class KlondikeHost : public GameHost {
 public:
  KlondikeHost();
  const char* iniFile() const override { return iniPath.constData(); }
  QString browserHelpPath() const override { return QStringLiteral("/nonexistent/help/"); }
  void showStatsFromGameWindow(const QString& section) override { statsSections << section; }
  void currentGameClosed() override { ++closed; }
  void terminate(QObject* sender) override { (void)sender; }

  QByteArray iniPath;
  QStringList statsSections;
  int closed = 0;
};

namespace klondiketest {

using Layout = std::map<std::string, std::string>;

// "KH", or "kh" for a face-down card.
std::string code(const CardPtr& card);
// The pile view of that name, or nullptr.
CardPileView* view(Klondike* game, const std::string& name);
// The names of every pile, stock and waste first.
std::vector<std::string> pileNames(const Klondike* game);
// The cards of a view in the notation, bottom first.
std::string describe(const CardPileView* view);
// Every pile of the table.
Layout describeTable(Klondike* game);
// The table by card identity: "tag:up" / "tag:down" per card, pile by pile.
std::vector<std::string> snapshot(Klondike* game);

// Lays the table out as given: the named piles receive exactly those cards
// (the game's own card objects), every other pile is left empty; the cards
// not named are put aside in `spare`. No history, no moves.
void arrange(Klondike* game, const Layout& layout, std::vector<CardPtr>& spare);

// Draws a view once, so every card has its drawn place.
void layOut(CardPileView* view);
// A point of the view (Qt coordinates) on the visible part of the card.
QPoint pointOnCard(CardPileView* view, const CardPtr& card);
// A point of the view (Qt coordinates) inside it, near its top.
QPoint pointInView(CardPileView* view);
// The same point in another widget's coordinates.
QPoint mapBetween(QWidget* from, QWidget* to, QPoint point);

// Real mouse events on the game's views.
// Presses `card` on `from`, drags it over `to` and lets go there.
void dragCard(CardPileView* from, const CardPtr& card, CardPileView* to);
// Presses a card and lets go over a point of the table outside every pile.
void dragCardToNowhere(Klondike* game, CardPileView* from, const CardPtr& card);
void clickView(CardPileView* view, QPoint point);
void clickStock(Klondike* game);
void doubleClickCard(CardPileView* view, const CardPtr& card);

// The first foundation view that takes that card, or nullptr.
CardPileView* foundationFor(Klondike* game, const CardPtr& card);
// Chooses an item of the Draw pop-up as the player does.
void chooseDraw(Klondike* game, int item);
// The deal of game number `number` laid out anew (a restart of that deck).
void dealNumber(Klondike* game, int number);

}  // namespace klondiketest

class KlondikeTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new game window (Klondike or a test subclass), dealt or restored.
  template <class G = Klondike>
  G* openGame() {
    auto* game = new G();
    if (!game->initFrom(host.get())) {
      delete game;
      return nullptr;
    }
    opened.push_back(game);
    return game;
  }
  // Closes the window as its close button does and lets the controller go.
  void closeGame(Klondike* game);
  static void runPending();

  StatsRecord stats(const char* section) const { return Statistics(host->iniFile()).read(section); }
  std::string readOption(const char* key) const;
  void writeOption(const char* key, const char* value) const;

  std::unique_ptr<KlondikeHost> host;
  std::vector<QPointer<GameWindowController>> opened;
  std::vector<CardPtr> spare;
};
