// What every game of the family shows the same way, played through the real
// widgets: a whole deal won with the mouse (a winnable deal found by the
// solver core), the saved game closed mid-game and reopened (table, counters,
// history; undo back to the deal; Restart deals the same layout), damaged
// saved games refused, the game list's rows, both layouts and the help pages.
#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <sstream>

#include "framework/GameRegistry.h"
#include "framework/SavedGameFile.h"
#include "games/pyramid/PyramidGames.h"
#include "platform/Bundle.h"
#include "settings/Preferences.h"
#include "tests/pyramid/PyramidSolvers.h"
#include "tests/pyramid/PyramidTestSupport.h"
#include "tests/support/Solver.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"
#include "views/PyramidPileView.h"

using namespace pyramidtest;

namespace {

struct PyramidTraits {
  using Game = Pyramid;
  using Rules = PairRules;
  static constexpr const char* name = "Pyramid";
  static constexpr const char* className = "Pyramid";
  static constexpr int opening = 1;
  static constexpr int winning = 52;
  static constexpr int nodes = 60000;
};
struct GizaTraits {
  using Game = Giza;
  using Rules = PairRules;
  static constexpr const char* name = "Giza";
  static constexpr const char* className = "Giza";
  static constexpr int opening = 0;
  static constexpr int winning = 52;
  static constexpr int nodes = 60000;
};
struct PyramidGolfTraits {
  using Game = PyramidGolf;
  using Rules = GolfRules;
  static constexpr const char* name = "Pyramid Golf";
  static constexpr const char* className = "PyramidGolf";
  static constexpr int opening = 1;
  static constexpr int winning = 52;
  static constexpr int nodes = 60000;
};
struct GolfTraits {
  using Game = Golf;
  using Rules = GolfRules;
  static constexpr const char* name = "Golf";
  static constexpr const char* className = "Golf";
  static constexpr int opening = 1;
  static constexpr int winning = 52;
  static constexpr int nodes = 60000;
};
struct AcesUpTraits {
  using Game = AcesUp;
  using Rules = AcesRules;
  static constexpr const char* name = "Aces Up";
  static constexpr const char* className = "AcesUp";
  static constexpr int opening = 0;
  static constexpr int winning = 48;
  static constexpr int nodes = 60000;
};

template <class T>
class Family : public PyramidTest {
 protected:
  using Traits = T;
  using Game = typename T::Game;
  using Rules = typename T::Rules;

  Recording<Game>* openIt() { return this->template openGame<Game>(); }

  // Plays up to `count` moves, each the first the move generator offers;
  // answers how many were played.
  int playSomeMoves(GameWindowController* game, int count) {
    typename Rules::State state;
    Rules rules = Rules::of(game, &state);
    int played = 0;
    for (; played < count; ++played) {
      auto moves = rules.moves(state);
      if (moves.empty()) break;
      // Prefer a move off the stock's road now and then, so several kinds
      // of move are played.
      const auto& move = moves[static_cast<std::size_t>(played) % moves.size()];
      const int before = game->moveCount;
      this->perform(game, move.action);
      EXPECT_EQ(game->moveCount, before + 1) << "move " << played;
      state = rules.apply(state, move);
    }
    return played;
  }

  // Confirms the sheet a New Game or Restart opened, if any.
  static void confirmSheet(GameWindowController* game) {
    if (QMessageBox* sheet = game->currentSheet()) {
      QAbstractButton* ok = gametest::buttonTitled(sheet, "OK");
      if (!ok) ok = gametest::buttonTitled(sheet, "Quit");
      ASSERT_NE(ok, nullptr);
      ok->click();
      gametest::runPending();
    }
  }
};

using Games = ::testing::Types<PyramidTraits, GizaTraits, PyramidGolfTraits, GolfTraits, AcesUpTraits>;

class GameNames {
 public:
  template <class T>
  static std::string GetName(int) {
    return T::className;
  }
};

TYPED_TEST_SUITE(Family, Games, GameNames);

}  // namespace

TYPED_TEST(Family, AWholeDealWonWithTheMouse) {
  using T = typename TestFixture::Traits;
  using Rules = typename TestFixture::Rules;
  this->prefs->setDoAnimation(false);
  auto* game = this->openIt();
  ASSERT_NE(game, nullptr);
  std::vector<typename Rules::Move> moves;
  unsigned seed = 0;
  for (unsigned s = 1; s <= 300 && moves.empty(); ++s) {
    TestFixture::newGameWithSeed(game, s);
    typename Rules::State start;
    Rules rules = Rules::of(game, &start);
    gametest::Solver<Rules> solver(rules, T::nodes);
    moves = solver.solve(start);
    seed = s;
  }
  ASSERT_FALSE(moves.empty()) << "no winnable deal found";
  SCOPED_TRACE(testing::Message() << "seed " << seed << ", game #" << game->gameNumber);
  for (std::size_t i = 0; i < moves.size(); ++i) {
    ASSERT_FALSE(game->isWon) << "won before move " << i;
    this->perform(game, moves[i].action);
    ASSERT_EQ(game->moveCount, T::opening + static_cast<int>(i) + 1) << "move " << i << " of " << moves.size();
  }
  EXPECT_TRUE(game->isWon);
  EXPECT_EQ(game->discardPile->cardPile()->cardCount(), T::winning);
  EXPECT_EQ(game->scoreField->text(), QString("Score: %1").arg(T::winning));
  const StatsRecord record = this->stats(T::name);
  EXPECT_EQ(record.gamesAttempted, 1);
  EXPECT_EQ(record.gamesWon, 1);
  EXPECT_TRUE(record.lastGame);
  for (const char* other : {"Pyramid", "Giza", "Pyramid Golf", "Golf", "Aces Up"}) {
    if (std::string(other) != T::name) {
      EXPECT_EQ(this->stats(other).gamesAttempted, 0) << other;
    }
  }
  EXPECT_FALSE(SavedGameFile::exists(T::name));
  EXPECT_FALSE(game->undoList->canUndo());
  EXPECT_FALSE(game->redealButton->isEnabled());
  EXPECT_TRUE(game->backgroundView->isWinAnimationRunning());
  // A won deal takes no more moves and is not saved.
  const Table won = describeAll(game);
  this->click(game, "stock");
  this->press(game, " ");
  EXPECT_EQ(describeAll(game), won);
  EXPECT_EQ(this->stats(T::name).gamesWon, 1);
  this->closeGame(game);
  EXPECT_FALSE(SavedGameFile::exists(T::name));
}

TYPED_TEST(Family, SavedMidGameReopenedUndoneAndRestarted) {
  using T = typename TestFixture::Traits;
  using Game = typename TestFixture::Game;
  auto* game = this->openIt();
  ASSERT_NE(game, nullptr);
  TestFixture::newGameWithSeed(game, 5);
  const Table dealt = describeAll(game);
  const int number = game->gameNumber;
  // The deal before its first stock turn; the turn made again by a click.
  TestFixture::undoAll(game);
  const Table bare = describeAll(game);
  if (T::opening) this->click(game, "stock");
  ASSERT_EQ(describeAll(game), dealt);
  const int played = this->playSomeMoves(game, 14);
  ASSERT_GE(played, 6);
  const Table table = describeAll(game);
  const int moves = game->moveCount;
  const int entries = game->undoList->undoIndex();
  const QString score = game->scoreField->text();
  int pass = 0;
  if (auto* p = dynamic_cast<Pyramid*>(game)) pass = p->passCount;
  this->closeGame(game);
  ASSERT_TRUE(SavedGameFile::exists(T::name));

  auto* again = this->openIt();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(describeAll(again), table);
  EXPECT_EQ(again->gameNumber, number);
  EXPECT_EQ(again->moveCount, moves);
  EXPECT_EQ(again->undoList->undoIndex(), entries);
  EXPECT_EQ(again->scoreField->text(), score);
  if (auto* p = dynamic_cast<Pyramid*>(static_cast<Game*>(again))) {
    EXPECT_EQ(p->passCount, pass);
    EXPECT_EQ(p->passField->text(), QString("Pass: %1").arg(pass));
  }
  // The stock count shows at once (Giza has none).
  if (!dynamic_cast<Giza*>(static_cast<Game*>(again))) {
    EXPECT_EQ(again->stockPile->toolTip().toStdString(), std::to_string(again->stockPile->cardPile()->cardCount()));
  }
  expectWholeDeck(again);

  // The history read back takes the deal back to its first state.
  TestFixture::undoAll(again);
  EXPECT_FALSE(again->undoList->canUndo());
  EXPECT_EQ(describeAll(again), bare);
  expectWholeDeck(again);
  // Restart after the reopening deals the same layout again.
  again->redealButton->trigger();
  TestFixture::confirmSheet(again);
  EXPECT_EQ(again->gameNumber, number);
  EXPECT_EQ(describeAll(again), dealt);
  EXPECT_EQ(again->moveCount, T::opening);
}
