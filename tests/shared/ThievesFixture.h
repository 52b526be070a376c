#pragma once
// The fixture of the tests of the games of one class, ThievesGame (Forty
// Thieves, Beleaguered Castle, Baker's Dozen and Flower Garden in
// tests/freecell, Indian Patience in tests/spider): quiet settings, tables
// laid out in the short card notation (with Flower Garden's bouquet as the
// pile "bouquet"), real mouse events on the real pile views, move-case tables
// played and undone, a deal of a chosen game number, deals pinned card for
// card and a near-won table.
#include <gtest/gtest.h>

#include <QPointF>
#include <map>
#include <string>
#include <vector>

#include "games/freecell/BakersDozen.h"
#include "games/freecell/BeleagueredCastle.h"
#include "games/freecell/FlowerGarden.h"
#include "games/freecell/FortyThieves.h"
#include "games/spider/IndianPatience.h"
#include "settings/Preferences.h"
#include "tests/support/GameTestSupport.h"

class CardPileView;

namespace thievestest {

// The games with their card flights recorded.
template <class G>
using Recording = gametest::FlightRecording<G>;

// One move made by the mouse on a laid-out table.
struct MoveCase {
  enum Kind { Drag, DoubleClick, StockClick, Nowhere };
  const char* what;
  gametest::Layout table;  // the piles before (others empty), "bouquet" included
  Kind kind;
  const char* from;        // pile name
  const char* card;        // the card pressed ("7H"), nullptr for the top card
  const char* to;          // the pile let go over (drags)
  gametest::Layout expect; // piles after the move; empty: refused, nothing changes
  int moves;               // the move count afterwards
};

class ThievesTest : public gametest::GameTest {
 protected:
  void SetUp() override;

  void useCardSize(int size);
  // Every pile view holds a whole card, lies inside the table and overlaps no
  // other pile view.
  static void expectSoundLayout(GameWindowController* game);

  // ---- Tables ----
  static CardPileView* viewOf(GameWindowController* game, const std::string& name);
  static std::vector<std::string> names(GameWindowController* game);
  static gametest::Layout table(GameWindowController* game);
  // Lays out the named piles (the bouquet with its places 0, 1 ...), the
  // others empty; Indian Patience's protection is then derived. No history.
  void arrange(GameWindowController* game, const gametest::Layout& layout);
  // The card of that code on the view, the first from the top.
  static CardPtr cardNamed(CardPileView* view, const std::string& code);
  // Every card of the table by identity, each once ("tag:up"), sorted.
  static std::vector<std::string> cardsOnTable(GameWindowController* game);

  // Deals the game number again as a Restart would (no flights).
  static void dealNumber(GameWindowController* game, int number);

  // ---- The mouse ----
  QPointF pointOnCard(CardPileView* view, const CardPtr& card);
  void drag(CardPileView* from, const CardPtr& card, CardPileView* to);
  void dragToNowhere(CardPileView* from, const CardPtr& card);
  void clickStock(GameWindowController* game);
  void doubleClick(CardPileView* view, const CardPtr& card);

  // Plays each case on a freshly laid table, checks it, undoes it back to the
  // start with the Undo item and checks the table again.
  void runCases(GameWindowController* game, const std::vector<MoveCase>& cases);
  // Undo until nothing is left (bounded); answers the number of undos.
  static int undoAll(GameWindowController* game);

  std::vector<CardPtr> spare;
  gametest::TableMouse mouse;
};

// ---- Deals pinned card for card ----

// The expected piles by name, each card as "tag:up" / "tag:down", bottom
// first.
using Expected = std::map<std::string, std::vector<std::string>>;
std::string line(const CardPtr& card, bool up);
// The decks in deck order, shuffled as a deal of that number shuffles them.
std::vector<CardPtr> shuffledDecks(int decks, int number);
// Each card of a pile as "tag:up" / "tag:down", bottom first.
std::vector<std::string> lines(const CardPileView* view);
std::string pileName(char group, int index);
// The deck dealt from its top (the last card) in rows over `piles` piles.
void dealRows(std::vector<CardPtr>& deck, Expected& out, int rows, int piles, bool firstRowUp = true);
void stockRest(const std::vector<CardPtr>& deck, Expected& out);
void expectTable(GameWindowController* game, const Expected& expected);

// The game number of the first deal comes from the C library's generator:
// seeded here, every run deals the same number.
class Deals : public ThievesTest {
 protected:
  void SetUp() override;
};

// ---- Deals played out ----

class NearWins : public ThievesTest {
 protected:
  // Every foundation built from the Ace to the Queen of its suit (two of
  // each suit), the eight Kings laid where the layout says.
  static gametest::Layout nearlyDone(const gametest::Layout& kings);
};

// What a win leaves: the score, no saved game, no history, Restart off, the
// win animation, and the moves it took.
void expectWon(GameWindowController* game, const char* name, int moves);

}  // namespace thievestest
