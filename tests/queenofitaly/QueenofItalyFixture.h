#pragma once
// The fixture of the Queen of Italy family's tests: quiet settings, tables
// laid out in the short card notation (the standard piles plus the games'
// own: "reserve" of Queen of Italy, "p1".."p4" of Nestor), real mouse events
// on the real pile views, the deck of a game number as the deal shuffles it,
// and a closer for the alert panels a game may open.
#include <gtest/gtest.h>

#include <QPointF>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/GameTestSupport.h"

class CardPileView;
class QAction;
class GameWindowController;

namespace queenofitalytest {

// The decks of a game number in the order the deal takes them from (the
// last card is dealt first), face up in the notation: `decks` decks, seeded
// and shuffled as every deal of these games shuffles them.
std::vector<std::string> shuffledDeck(int number, int decks);

// The gestures of the family's move tables.
enum class Gesture { Drag, Click, DoubleClick, CommandClick, OptionClick, RightClick };

class FamilyTest : public gametest::GameTest {
 protected:
  // A clean slate: no settings file, no saved games of these four games.
  void SetUp() override;
  void TearDown() override;

  // A standard pile by its support name, or an extra pile of the game.
  static CardPileView* pile(GameWindowController* game, const std::string& name);
  // Every pile name of the game, the extra piles included.
  static std::vector<std::string> names(GameWindowController* game);
  // The whole table, pile by pile, in the notation.
  static gametest::Layout table(GameWindowController* game);
  // Every card of the game on exactly one pile (the spare ones counted).
  int cardsOnTable(GameWindowController* game) const;

  // Lays the table out (cards not named are kept aside in spare).
  void arrange(GameWindowController* game, const gametest::Layout& layout);

  // The card of that code on the view ("7H"), or nullptr.
  static CardPtr card(CardPileView* view, const std::string& code);

  // ---- Real mouse events ----
  void layOut(GameWindowController* game);
  // A point on the card's visible corner, in the table's coordinates.
  QPointF at(CardPileView* view, const CardPtr& card);
  void click(CardPileView* view, const CardPtr& card);
  void click(CardPileView* view, const std::string& code) { click(view, card(view, code)); }
  // A click on an empty pile (or the stock).
  void clickPile(CardPileView* view);
  void doubleClick(CardPileView* view, const CardPtr& card);
  void rightClick(CardPileView* view, const CardPtr& card);
  void altClick(CardPileView* view, const CardPtr& card);
  void drag(CardPileView* from, const CardPtr& card, CardPileView* to);
  void drag(CardPileView* from, const std::string& code, CardPileView* to) { drag(from, card(from, code), to); }
  // One gesture of a move table on a card of `from` (`to` for a drag).
  void perform(Gesture gesture, CardPileView* from, const CardPtr& card, CardPileView* to);
  // The table `before` with the named piles as `changes` give them.
  static gametest::Layout changed(gametest::Layout before, const gametest::Layout& changes);
  // Undo by the toolbar until nothing is left; answers the steps taken.
  int undoAll(GameWindowController* game);

  // The next alert panels opened (while `run` runs) are answered at once;
  // answers how many there were.
  static int answeringAlerts(const std::function<void()>& run);


  // Deals that number again, as Restart deals a kept deck.
  void dealNumber(GameWindowController* game, int number);

  // ---- The saved game as its numbers ----
  static std::vector<std::string> savedNumbers(const char* gameName);
  static void writeSavedNumbers(const char* gameName, const std::vector<std::string>& numbers);
  // Where the game's own block starts: after the header, the stock and waste
  // blocks the game has, and its pile groups (each a count and its blocks).
  static std::size_t customBlockStart(const std::vector<std::string>& numbers, bool stock, bool waste, int groups);

  // The menu item of that title in the game window's menus.
  static QAction* menuItem(GameWindowController* game, const char* title);

  std::vector<CardPtr> spare;
  gametest::TableMouse mouse;
};

}  // namespace queenofitalytest
