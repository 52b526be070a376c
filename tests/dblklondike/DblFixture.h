#pragma once
// The fixture of the Double Klondike and Australian Patience tests: no waits,
// no sounds, single-letter keys on, a desktop-sized offscreen screen, a host
// that records what the games tell it, tables laid out card by card, real
// mouse events on the real pile views, and a bridge from a game's table to
// the test solver's model.
//
// Card notation: rank "A23456789TJQK" then suit "CDHS" ("KH", "TD"); a card
// whose suit letter is in lower case lies face down ("kh", "7h"). A pile is its cards bottom first,
// separated by spaces. Piles are named "stock", "waste", "t1"..., "f1"....
#include <gtest/gtest.h>

#include <QByteArray>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/Statistics.h"
#include "games/klondike/Klondike.h"
#include "tests/dblklondike/Solver.h"

class CardPileView;
class Preferences;

namespace dbltest {

class RecordingHost : public GameHost {
 public:
  RecordingHost();
  const char* iniFile() const override { return iniPath.constData(); }
  QString browserHelpPath() const override { return QStringLiteral("/nonexistent/help/"); }
  void showStatsFromGameWindow(const QString& section) override { statsSections << section; }
  void currentGameClosed() override { ++closed; }
  void terminate(QObject* sender) override { (void)sender; }

  QByteArray iniPath;
  QStringList statsSections;
  int closed = 0;
};

using Layout = std::map<std::string, std::string>;

// "KH", or "kh" face down.
std::string code(const CardPtr& card);
CardPileView* view(Klondike* game, const std::string& name);
std::vector<std::string> pileNames(const Klondike* game);
// A view's cards in the notation, bottom first.
std::string describe(const CardPileView* view);
// Every card of the table by identity ("tag:up"), pile by pile.
std::vector<std::string> snapshot(Klondike* game);
// The game's table as the solver's model sees it.
solver::State stateOf(Klondike* game);
// The topmost card of that code on the view (face up or not).
CardPtr cardOn(const CardPileView* view, const std::string& code);

class DblTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  template <class G>
  G* open() {
    auto* game = new G();
    if (!game->initFrom(host.get())) {
      delete game;
      return nullptr;
    }
    opened.push_back(game);
    return game;
  }
  // Closes the window as its close button does and lets the controller go.
  void closeGame(GameWindowController* game);
  static void runPending();
  // A key typed into the game window.
  static void press(GameWindowController* game, const QString& text);
  // Clicks the button of that title on the game's open sheet.
  static void answerSheet(GameWindowController* game, const QString& button);

  // Lays the table out as given (the game's own card objects; with two
  // decks the first free card of a code is taken); every pile not named is
  // emptied, the cards not named go to `spare`. No history, no moves.
  void arrange(Klondike* game, const Layout& layout);

  // ---- Real mouse events on the pile views ----
  void dragCard(CardPileView* from, const CardPtr& card, CardPileView* dest);
  void dragCard(CardPileView* from, const std::string& card, CardPileView* dest) { dragCard(from, cardOn(from, card), dest); }
  // A press and release on the view: on its top card, or its middle when
  // empty.
  void clickView(CardPileView* view);
  void doubleClickCard(CardPileView* view, const CardPtr& card);
  void doubleClickCard(CardPileView* view, const std::string& card) { doubleClickCard(view, cardOn(view, card)); }
  // Plays one move of the model with the mouse: a stock click, a drag for a
  // move between columns, a double click or a drag (as `dragHome` says) for
  // a move to a foundation.
  void playMove(Klondike* game, const solver::Move& move, bool dragHome);

  // ---- Deals ----
  // New Game, its number drawn from the C library's generator seeded with
  // `seed`.
  static void newGameWithSeed(Klondike* game, unsigned seed);
  // The deals of seeds 1, 2, ... until the solver wins one within its budget;
  // that deal is left on the table and its moves answered (empty when none
  // of `tries` deals was won).
  static std::vector<solver::Move> findWinnableDeal(Klondike* game, const solver::Options& options, int tries,
                                                    long budget);

  StatsRecord stats(const char* section) const { return Statistics(host->iniFile()).read(section); }
  // Whether the settings file has that section at all.
  bool hasSection(const char* section) const;
  std::string readOption(const char* section, const char* key) const;
  void writeOption(const char* section, const char* key, const char* value) const;

  Preferences* prefs = nullptr;
  std::unique_ptr<RecordingHost> host;
  std::vector<QPointer<GameWindowController>> opened;
  std::vector<CardPtr> spare;

 private:
  void send(CardPileView* target, int type, QPointF tablePoint, Qt::MouseButton button, Qt::MouseButtons buttons);
  static QPointF pointOnCard(CardPileView* view, const CardPtr& card);
  static QPointF pointOver(CardPileView* view);
  quint64 now_ = 1000000;
};

}  // namespace dbltest
