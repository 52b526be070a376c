#pragma once
// The fixture of the Spider tests: quiet settings, a host that records what
// the game tells it, Spider windows opened and let go, tables laid out in the
// short card notation, real mouse events on the real pile views (offscreen),
// the modal panels answered from inside their own event loop, and a bridge
// from the game's table to the solver's.
#include <gtest/gtest.h>

#include <QPointF>
#include <functional>
#include <string>
#include <vector>

#include "games/spider/Spider.h"
#include "tests/spider/SpiderSolver.h"
#include "tests/support/GameTestSupport.h"

class CardPileView;
class QWidget;

namespace spidertest {

// Spider with its flights recorded.
using RecordingSpider = gametest::FlightRecording<Spider>;

class SpiderTest : public gametest::GameTest {
 protected:
  void SetUp() override;

 public:
  RecordingSpider* openGame() { return open<RecordingSpider>(); }

  // The options the next new deal reads.
  void setOptions(int difficulty, int dealCount, bool sameSuit = true);

  // Lays the table out (gametest::arrange) and keeps the cards not named.
  void arrange(Spider* game, const gametest::Layout& layout) { gametest::arrange(game, layout, spare, true); }
  // The topmost card of that code ("7H", face up or down) on the view.
  static CardPtr cardOn(CardPileView* view, const std::string& code);
  // The table by card identity, with the move count.
  static std::vector<std::string> state(Spider* game);

  // ---- Real mouse events on the pile views ----
  QPointF pointOnCard(CardPileView* view, const CardPtr& card);
  // Presses the card, moves the pointer over `dest` and lets go there.
  void dragRun(CardPileView* from, const CardPtr& card, CardPileView* dest);
  void dragRun(CardPileView* from, const std::string& code, CardPileView* dest) { dragRun(from, cardOn(from, code), dest); }
  // Presses the card, moves the pointer off every pile and lets go.
  void dragToNowhere(CardPileView* from, const CardPtr& card);
  void clickCard(CardPileView* view, const CardPtr& card);
  void doubleClickCard(CardPileView* view, const CardPtr& card);
  void clickStock(Spider* game);
  // Plays one solver move with the mouse.
  void playMove(Spider* game, const SMove& move);

  // ---- Modal panels ----
  // Runs `answer` with the modal widget as soon as one is open (it must
  // close it); the panel opens after this call.
  static void whenModal(std::function<void(QWidget*)> answer);

  // ---- Deals ----
  // New Game, dealt with the C library's generator seeded with `seed`.
  static void newGameWithSeed(Spider* game, unsigned seed);
  static SState stateOf(const Spider* game);

  std::vector<CardPtr> spare;
  gametest::TableMouse mouse;
};

}  // namespace spidertest
