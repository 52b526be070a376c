// The stock turned onto the waste, in the games that turn it through the
// shared stock mechanics: the card that flies lands on the very place where
// the waste draws it once it lies there, whatever the waste's fan (the last
// of Klondike's three cards, Queen of Italy's waste fanned to the right,
// Golf's and Australian Patience's); and the turn that ends a quiet deal
// neither flies nor sounds.
#include <QComboBox>
#include <string>

#include "games/klondike/AustralianPatience.h"
#include "games/klondike/Klondike.h"
#include "games/pyramid/Golf.h"
#include "games/pyramid/PyramidGolf.h"
#include "games/queenofitaly/QueenofItaly.h"
#include "settings/Preferences.h"
#include "settings/SoundManager.h"
#include "tests/support/GameTestSupport.h"
#include "views/CardPileView.h"

namespace {

using gametest::FlightRecording;

std::string where(const QPointF& point) {
  return "(" + std::to_string(point.x()) + ", " + std::to_string(point.y()) + ")";
}

// Where the waste draws its top card, in the table's coordinates.
std::string topCardPlace(CardPileView* waste) {
  gametest::layOut(waste);
  const CardPtr top = waste->cardPile()->topCard();
  if (!top) return "no card";
  const QRectF frame = waste->frame();
  return where(QPointF(frame.x() + top->left(), frame.y() + top->top()));
}

class StockTurns : public gametest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    gametest::forgetSavedState(host->iniPath, {"Klondike", "Queen of Italy", "Golf", "Pyramid Golf",
                                               "Australian Patience"});
  }

  // The table laid out, every card drawn once (as on the screen), the stock
  // clicked: the last flight ends where the waste now draws its top card.
  template <class G>
  void expectTurnLandsOnItsPlace(FlightRecording<G>* game, const gametest::Layout& table, const char* what) {
    SCOPED_TRACE(what);
    std::vector<CardPtr> spare;
    gametest::arrange(game, table, spare);
    gametest::layOut(game->stockPile);
    gametest::layOut(game->discardPile);
    game->flights.clear();
    mouse.clickPile(game->stockPile);
    ASSERT_FALSE(game->flights.empty()) << "nothing flew";
    EXPECT_EQ(where(game->flights.back().end), topCardPlace(game->discardPile));
  }

  gametest::TableMouse mouse;
};

TEST_F(StockTurns, TheTurnedCardLandsWhereTheWasteDrawsIt) {
  const gametest::Layout waste{{"stock", "9d 8d 7d 6d"}, {"waste", "2C 3C 4C 5C"}};

  auto* klondike = open<FlightRecording<Klondike>>();
  ASSERT_NE(klondike, nullptr);
  gametest::choosePopUpItem(klondike->drawButton, 1);
  ASSERT_EQ(klondike->numDraw, 3);
  expectTurnLandsOnItsPlace(klondike, waste, "Klondike, draw three");

  auto* queen = open<FlightRecording<QueenofItaly>>();
  ASSERT_NE(queen, nullptr);
  queen->foundationSelected = true;
  expectTurnLandsOnItsPlace(queen, waste, "Queen of Italy");

  auto* golf = open<FlightRecording<Golf>>();
  ASSERT_NE(golf, nullptr);
  expectTurnLandsOnItsPlace(golf, waste, "Golf");

  auto* australian = open<FlightRecording<AustralianPatience>>();
  ASSERT_NE(australian, nullptr);
  expectTurnLandsOnItsPlace(australian, waste, "Australian Patience");
}

// Golf's and Pyramid Golf's deal ends with a stock turn, a counted move:
// quiet with the quiet deal the window opens with (no flight, no stock
// sound), flown onto the waste and sounded with any other.
TEST_F(StockTurns, TheTurnThatEndsAQuietDealNeitherFliesNorSounds) {
  prefs->setDoSound(true);
  SoundManager* sounds = SoundManager::sharedManager();
  auto check = [&](auto* game, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->moveCount, 1);
    EXPECT_EQ(game->discardPile->cardPile()->cardCount(), 1);
    EXPECT_TRUE(game->flights.empty());
    EXPECT_EQ(sounds->playLogForTesting().count("Flip"), 0);
    game->newGameButton->trigger();
    EXPECT_EQ(game->moveCount, 1);
    EXPECT_EQ(sounds->playLogForTesting().count("Flip"), 1);
    ASSERT_FALSE(game->flights.empty());
    EXPECT_EQ(where(game->flights.back().end), topCardPlace(game->discardPile));
  };
  sounds->clearPlayLogForTesting();
  check(open<FlightRecording<Golf>>(), "Golf");
  sounds->clearPlayLogForTesting();
  check(open<FlightRecording<PyramidGolf>>(), "Pyramid Golf");
  prefs->setDoSound(false);
}

}  // namespace
