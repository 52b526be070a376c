#pragma once
// Shared pieces of the Canfield tests: a host, a Canfield that records its
// card flights, a fixture with no waits, cards named as "7H" or "10S",
// tables laid out by hand, real mouse events on the game's pile views, and a
// small solver that finds a winnable deal.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <map>
#include <string>
#include <vector>

#include "games/klondike/Canfield.h"
#include "settings/Preferences.h"
#include "tests/support/GameTestSupport.h"
#include "views/CardPileView.h"

class QWidget;

// Canfield with its flights counted.
class RecordingCanfield : public Canfield {
  Q_OBJECT
 public:
  void flyImage(const QImage& image, const QRectF& start, const QPointF& destination, double duration) override;
  int flights = 0;
};

namespace canfield {

// "AC" .. "KS", "10H": value then suit letter (C, D, H, S).
CardPtr findCard(const std::vector<CardPtr>& cards, const QString& name);
QString nameOf(const Card& card);
// The cards of a pile, bottom first, as "7H 6S" (face-down cards as "[7H]").
QString describe(const CardPileView* view);

// One move of a solution.
struct SolverMove {
  enum Kind { Stock, ToFoundation, ToTableau } kind = Stock;
  // Source pile: 'R' reserve, 'W' waste, 'T' tableau (with index), 'S' stock.
  char from = 'S';
  int fromIndex = 0;
  int cardIndex = -1;  // index of the lowest moved card in the source pile
  int toIndex = 0;     // destination tableau pile
};

// The table of a fresh deal: cards as numbers suit * 13 + value.
struct SolverDeal {
  int base = 0;
  std::vector<int> reserve;                // bottom first
  std::vector<std::vector<int>> tableau;   // four piles, bottom first
  std::vector<int> foundationCards;        // the base card
  std::vector<int> stock;                  // bottom first (the top is dealt next)
};

// A depth-first search with draw one, Superior off and no autoplay: the moves
// that win the deal, or an empty list when none was found within nodeLimit
// positions.
std::vector<SolverMove> solve(const SolverDeal& deal, int nodeLimit, bool* solved);

}  // namespace canfield

class CanfieldTest : public gametest::GameTest {
 protected:
  // A Canfield window on screen (nullptr when it cannot open).
  RecordingCanfield* openGame() { return open<RecordingCanfield>(); }
  // Closes the window as its close button does and lets it go.
  void closeGame(Canfield* game);

  // Replaces the table: every card named for a pile lies face up on it
  // (bottom first); the other cards go face down into the stock. The base
  // rank is set, the history cleared, no moves made, the controls unlocked.
  // Keys: "R" reserve, "W" waste, "S" stock (its cards face down, bottom
  // first, before the rest), "T1".."T4", "F1".."F4".
  void arrange(Canfield* game, const std::map<std::string, QString>& piles, int base);
  CardPileView* pileNamed(Canfield* game, const std::string& key) const;
  std::vector<CardPtr> allCards(Canfield* game) const;
  // Every pile as "key: cards", in a fixed order.
  QStringList describeTable(Canfield* game) const;

  // Deals deal number `number` again (as Restart would for that number).
  void dealNumber(Canfield* game, int number);
  canfield::SolverDeal solverDealOf(Canfield* game) const;

  // ---- Mouse events on the real widgets ----
  // Draws every pile view once, so each card has its drawn place.
  void layOut(Canfield* game);
  // The centre of the card's visible part, in the table's coordinates.
  QPointF pointOnCard(CardPileView* view, const CardPtr& card);
  void pressAt(CardPileView* view, QPointF tablePoint, Qt::KeyboardModifiers mods = {}, quint64 gapMs = 1000);
  void moveTo(CardPileView* view, QPointF tablePoint);
  void releaseAt(CardPileView* view, QPointF tablePoint);
  void clickPile(Canfield* game, CardPileView* view);
  void doubleClickCard(Canfield* game, CardPileView* view, const CardPtr& card);
  // Presses the card, drags it over the centre of `to` and lets go.
  void dragCard(Canfield* game, CardPileView* from, const CardPtr& card, CardPileView* to);

  std::string readOption(const char* key) const { return GameTest::readOption("Canfield", key); }
  void writeOption(const char* key, const char* value) const { GameTest::writeOption("Canfield", key, value); }

  static void runPending() { gametest::runPending(10); }

  gametest::TableMouse mouse;
};
