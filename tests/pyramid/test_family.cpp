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
#include <type_traits>

#include "framework/GameRegistry.h"
#include "framework/SavedGameFile.h"
#include "games/pyramid/PyramidGames.h"
#include "platform/Bundle.h"
#include "settings/Preferences.h"
#include "tests/pyramid/PyramidSolvers.h"
#include "tests/pyramid/PyramidFixture.h"
#include "tests/support/Solver.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"
#include "views/PyramidPileView.h"

using namespace pyramidtest;

namespace {

// What the shared tests need to know about a game: its class and its solver rules, the name its
// records and saved games go by, the move count right after a deal (opening), the cards on the
// discard pile of a won game (winning) and the limit handed to the solver (nodes).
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
  // Giza has no stock to turn, so a new deal starts at move 0.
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
  // The four cards of the deal do not count as a move.
  static constexpr int opening = 0;
  // The four Aces stay on the table, so a won game has 52 - 4 cards discarded.
  static constexpr int winning = 48;
  static constexpr int nodes = 60000;
};

// Runs one set of tests for several games. The traits pick the window class to open and the rules
// that model its table, so a test body names neither.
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
    // The model is read from the table once and then kept in step by apply(), while the same move
    // is played with the mouse. If the game refused a move, the two would drift apart, so the move
    // count is checked after each one.
    typename Rules::State state;
    Rules rules = Rules::of(game, &state);
    int played = 0;
    for (; played < count; ++played) {
      // The index of the move taken is the number played so far, modulo the moves on offer: with 5
      // played and 3 offered it is index 2. The choice is the same in each run, so a seed leads to
      // the same table.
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
    // Without a sheet there is nothing to confirm and the call does nothing. The confirming button
    // is OK on some sheets and Quit on others, so both titles are tried.
    if (QMessageBox* sheet = game->currentSheet()) {
      QAbstractButton* ok = gametest::buttonTitled(sheet, "OK");
      if (!ok) ok = gametest::buttonTitled(sheet, "Quit");
      ASSERT_NE(ok, nullptr);
      ok->click();
      // Lets the events caused by the click run before the caller looks at the table.
      gametest::runPending();
    }
  }
};

using Games = ::testing::Types<PyramidTraits, GizaTraits, PyramidGolfTraits, GolfTraits, AcesUpTraits>;

// GoogleTest asks this class for the suffix of each typed suite. It uses the class name because a
// test name may not contain a space, as "Pyramid Golf" does.
class GameNames {
 public:
  template <class T>
  static std::string GetName(int) {
    return T::className;
  }
};

TYPED_TEST_SUITE(Family, Games, GameNames);

}  // namespace

// Finds a deal the solver can win, plays its solution with the mouse and checks what the win
// leaves behind: counters, record, buttons and saved game.
TYPED_TEST(Family, AWholeDealWonWithTheMouse) {
  using T = typename TestFixture::Traits;
  using Rules = typename TestFixture::Rules;
  this->prefs->setDoAnimation(false);
  auto* game = this->openIt();
  ASSERT_NE(game, nullptr);
  std::vector<typename Rules::Move> moves;
  unsigned seed = 0;
  // Tries seeds until the solver answers with moves. The loop ends on that very seed, so the
  // window still shows the table the solution starts from.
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
    // The win must come with the last move and not before.
    ASSERT_FALSE(game->isWon) << "won before move " << i;
    this->perform(game, moves[i].action);
    // A new deal stands at opening, so the first move (i = 0) brings Pyramid to 2 and Giza to 1.
    ASSERT_EQ(game->moveCount, T::opening + static_cast<int>(i) + 1) << "move " << i << " of " << moves.size();
  }
  EXPECT_TRUE(game->isWon);
  EXPECT_EQ(game->discardPile->cardPile()->cardCount(), T::winning);
  EXPECT_EQ(game->scoreField->text(), QString("Score: %1").arg(T::winning));
  const StatsRecord record = this->stats(T::name);
  // Only the won deal may count as attempted, however many seeds were dealt and left untouched
  // before it.
  EXPECT_EQ(record.gamesAttempted, 1);
  EXPECT_EQ(record.gamesWon, 1);
  EXPECT_TRUE(record.lastGame);
  // The win must go to this game's record alone.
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
  // The click and the key after the win must not count it a second time.
  EXPECT_EQ(this->stats(T::name).gamesWon, 1);
  this->closeGame(game);
  EXPECT_FALSE(SavedGameFile::exists(T::name));
}

// Takes one deal through closing, reopening, undoing to the start and Restart. It compares four
// moments: the bare deal, the deal after its opening turn, the table when closed and the table
// when reopened.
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
  // Where the deal includes a first stock turn, that turn is in the history too, so undoing
  // everything leads to this table and not to the one called dealt.
  const Table bare = describeAll(game);
  // Games without an opening turn are already back at their deal and need no click.
  if (T::opening) this->click(game, "stock");
  ASSERT_EQ(describeAll(game), dealt);
  const int played = this->playSomeMoves(game, 14);
  // Makes sure the saved history is long enough to mean something; a game may run out of moves
  // before the fourteenth.
  ASSERT_GE(played, 6);
  const Table table = describeAll(game);
  const int moves = game->moveCount;
  const int entries = game->undoList->undoIndex();
  const QString score = game->scoreField->text();
  int pass = 0;
  // Only Pyramid counts passes; for the other games the 0 is not compared.
  if (auto* p = dynamic_cast<Pyramid*>(game)) pass = p->passCount;
  this->closeGame(game);
  ASSERT_TRUE(SavedGameFile::exists(T::name));

  auto* again = this->openIt();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(describeAll(again), table);
  EXPECT_EQ(again->gameNumber, number);
  EXPECT_EQ(again->moveCount, moves);
  // The place in the history must come back as well as the table, or the undo below would stop too
  // early or too late.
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

// ---------------------------------------------------------------------------
// The game list, both layouts, the help pages

TYPED_TEST(Family, ItsRowOfTheGameListOpensIt) {
  using T = typename TestFixture::Traits;
  // Fills the registry first, as the look-ups below depend on the rows being there.
  registerPyramidGames();
  const int row = GameRegistry::rowOfClass(T::className);
  ASSERT_GE(row, 0);
  EXPECT_TRUE(GameRegistry::isAvailable(row));
  EXPECT_EQ(GameRegistry::rowOfName(T::name), row);
  GameWindowController* game = GameRegistry::makeGame(row, this->host.get());
  ASSERT_NE(game, nullptr);
  // The game came from the registry and not through openGame, so the test puts it on the fixture's
  // list itself.
  this->opened.push_back(game);
  // Shows that the row makes the right class and not just a window with the right title.
  EXPECT_NE(dynamic_cast<typename TestFixture::Game*>(game), nullptr);
  EXPECT_EQ(game->gameName, T::name);
  EXPECT_EQ(game->window()->windowTitle(), T::name);
  expectWholeDeck(game);
  // Its help page is the row's and lies in the help book.
  const QString page = game->helpPage();
  EXPECT_EQ(page, QString::fromLatin1(GameRegistry::row(row)->helpPage));
  EXPECT_FALSE(platform::pathForResource(page, "", "Cardolino! Help").isEmpty()) << page.toStdString();
}

TYPED_TEST(Family, BothLayoutsOpenAndFitTheirScreens) {
  using T = typename TestFixture::Traits;
  for (int size : {CardSizeSmall, CardSizeLarge}) {
    SCOPED_TRACE(size);
    this->prefs->setCardSize(size);
    // The card images are drawn for one size at a time, so they are drawn again to agree with the
    // preference before the window opens.
    Card::drawCardImages(this->prefs->getAged(), this->prefs->get3D(), size);
    // Each layout with a deal of its own, not the game the other one saved.
    SavedGameFile::remove(T::name);
    auto* game = this->openIt();
    ASSERT_NE(game, nullptr);
    // The small layout has to fit 1366 by 720 and the large one 1920 by 1040, frame included.
    const QSize limit = size == CardSizeSmall ? QSize(1366, 720) : QSize(1920, 1040);
    EXPECT_LE(game->window()->minimumWidth(), limit.width());
    EXPECT_LE(game->window()->minimumHeight(), limit.height());
    EXPECT_LE(game->window()->frameGeometry().width(), limit.width());
    EXPECT_LE(game->window()->frameGeometry().height(), limit.height());
    const QList<CardPileView*> found = game->window()->template findChildren<CardPileView*>();
    const std::vector<CardPileView*> views(found.begin(), found.end());
    for (const CardPileView* view : views)
      EXPECT_EQ(view->cardSize().width(), size == CardSizeSmall ? 80 : 120) << view->objectName().toStdString();
    gametest::expectPileViewsFit(game, views);
    if (PyramidPileView* pyramid = pyramidOf(game)) {
      // The pyramid's rows fit the view the layout gave it.
      const double cw = size == CardSizeSmall ? 80 : 120, ch = size == CardSizeSmall ? 125 : 188;
      // Seven cards side by side with six gaps of 8: 80 x 7 + 48 = 608 for small cards and 120 x 7
      // + 48 = 888 for large ones.
      EXPECT_DOUBLE_EQ(pyramid->frame().width(), cw * 7 + 8 * 6);
      // One full card, six more rows showing half a card less 15 each, and 10 to spare: 125 + 375
      // - 90 + 10 = 420 for small cards and 672 for large ones. The tolerance of 1 leaves room for
      // rounding.
      EXPECT_NEAR(pyramid->frame().height(), ch + ch / 2 * 6 - 15 * 6 + 10, 1);
    }
    // The waste of the golf games fans by the card size of the layout.
    if (dynamic_cast<GolfGame*>(static_cast<GameWindowController*>(game))) {
      EXPECT_EQ(game->discardPile->getXOffset(), size == CardSizeSmall ? 10 : 15);
    }
    // Giza and Aces Up are left out here by their opening of 0.
    if (game->stockPile && T::opening) {
      EXPECT_EQ(game->stockPile->getXOffset(), size == CardSizeSmall ? 0.5f : 1.0f);
    }
    this->closeGame(game);
  }
  // The card images belong to no single window, so the small size is put back for the tests that
  // follow.
  this->prefs->setCardSize(CardSizeSmall);
  Card::drawCardImages(this->prefs->getAged(), this->prefs->get3D(), CardSizeSmall);
}

// ---------------------------------------------------------------------------
// Damaged saved games

namespace {

// The numbers of a saved game, and where its parts begin.
struct SavedNumbers {
  // Kept as text, so a damage can put in any value and the other numbers are written back
  // unchanged.
  std::vector<std::string> tokens;
  std::size_t custom = 0;  // the first number of the game's own block
};

// Splits a saved game into its numbers and walks over the common part to find where the game's own
// block starts. A pile is a tag, a card count and three numbers a card, so two cards take 2 + 3 x
// 2 = 8 numbers. With stock and discard both empty and no tableau the block starts at 3 + 2 + 2 =
// 7.
SavedNumbers readSaved(const char* name, int tableauPiles) {
  SavedNumbers saved;
  QByteArray text;
  EXPECT_TRUE(SavedGameFile::load(name, &text));
  std::istringstream in(text.toStdString());
  std::string token;
  while (in >> token) saved.tokens.push_back(token);
  std::size_t i = 3;  // the header
  auto pile = [&saved, &i] {
    const int count = std::stoi(saved.tokens[i + 1]);
    i += 2 + 3 * static_cast<std::size_t>(count);
  };
  pile();  // stock
  pile();  // discard
  if (tableauPiles > 0) {
    // Steps over the single number that stands before the tableau piles.
    i += 1;
    for (int p = 0; p < tableauPiles; ++p) pile();
  }
  saved.custom = i;
  return saved;
}

// Writes one number a line. readSaved splits at any white space, so the layout does not matter to
// it; the control case below shows that rewriting a file this way does not spoil it.
void writeSaved(const char* name, const std::vector<std::string>& tokens) {
  std::string text;
  for (const std::string& t : tokens) text += t + "\n";
  ASSERT_TRUE(SavedGameFile::save(name, text));
}

// The index of the first number of the pyramid record's n-th full slot.
std::size_t fullSlot(const std::vector<std::string>& tokens, std::size_t record, int n) {
  // Skips the record's tag and slot count. After them an empty slot is a lone -1, and a full one
  // is three numbers: card tag, face flag and pos.
  std::size_t i = record + 2;
  for (int slot = 0; slot < 28; ++slot) {
    if (tokens[i] == "-1") {
      i += 1;
      continue;
    }
    // n counts down over full slots only, so 0 finds the first of them. The index returned is that
    // of the card tag; the flag and the pos follow at + 1 and + 2.
    if (n-- == 0) return i;
    i += 3;
  }
  ADD_FAILURE() << "no full slot " << n;
  return record;
}

// The index just past the pyramid record.
std::size_t recordEnd(const std::vector<std::string>& tokens, std::size_t record) {
  // Slots differ in length, so the end has to be found by walking: a pyramid with all 28 cards
  // ends at record + 2 + 84.
  std::size_t i = record + 2;
  for (int slot = 0; slot < 28; ++slot) i += tokens[i] == "-1" ? 1 : 3;
  return i;
}

// The index of Pyramid's waste block (after its pass, pyramid and play pile).
std::size_t wasteBlock(const std::vector<std::string>& tokens, std::size_t custom) {
  // The pass takes one number, so the pyramid record starts at custom + 1. With one card in play
  // the waste block begins five numbers after the play pile's tag.
  const std::size_t play = recordEnd(tokens, custom + 1);
  return play + 2 + 3 * static_cast<std::size_t>(std::stoi(tokens[play + 1]));
}

using Damage = void (*)(std::vector<std::string>& tokens, std::size_t record);

// The damages are plain function pointers, which lets a test tell the control case from the others
// by comparing them.
struct DamageCase {
  const char* name;
  Damage damage;
};

const std::vector<DamageCase>& pyramidDamages() {
  // The control must stay first, as the test below looks for it at index 0. Each other case
  // changes one thing and leaves the rest of the file readable, so a refusal can be traced to that
  // change.
  static const std::vector<DamageCase> cases = {
      {"nothing damaged (the control)", [](std::vector<std::string>&, std::size_t) {}},
      {"another pile tag", [](std::vector<std::string>& t, std::size_t r) { t[r] = std::to_string(std::stoi(t[r]) + 1); }},
      {"27 slots", [](std::vector<std::string>& t, std::size_t r) { t[r + 1] = "27"; }},
      {"29 slots", [](std::vector<std::string>& t, std::size_t r) { t[r + 1] = "29"; }},
      {"a pos outside the slots", [](std::vector<std::string>& t, std::size_t r) { t[fullSlot(t, r, 0) + 2] = "28"; }},
      {"a negative pos", [](std::vector<std::string>& t, std::size_t r) { t[fullSlot(t, r, 0) + 2] = "-1"; }},
      {"a card in another slot's place",
       [](std::vector<std::string>& t, std::size_t r) { t[fullSlot(t, r, 1) + 2] = t[fullSlot(t, r, 0) + 2]; }},
      {"a slot filled with a card named twice",
       [](std::vector<std::string>& t, std::size_t r) { t[fullSlot(t, r, 1)] = t[fullSlot(t, r, 0)]; }},
      {"an unknown card tag", [](std::vector<std::string>& t, std::size_t r) { t[fullSlot(t, r, 0)] = "52"; }},
      {"a face-down pyramid card", [](std::vector<std::string>& t, std::size_t r) { t[fullSlot(t, r, 0) + 1] = "0"; }},
      {"a face flag out of range", [](std::vector<std::string>& t, std::size_t r) { t[fullSlot(t, r, 0) + 1] = "2"; }},
      {"the record cut short", [](std::vector<std::string>& t, std::size_t r) { t.resize(r + 10); }},
  };
  return cases;
}

}  // namespace

// The games whose saved game holds a pyramid record.
template <class T>
class PyramidRecord : public Family<T> {};
using PyramidRecordGames = ::testing::Types<PyramidTraits, GizaTraits, PyramidGolfTraits>;
TYPED_TEST_SUITE(PyramidRecord, PyramidRecordGames, GameNames);

// Saves a game after a few moves, damages its pyramid record and opens it again. The control must
// come back as it was; the damaged ones must give way to a new deal with a whole deck.
TYPED_TEST(PyramidRecord, DamagedRecordsAreRefused) {
  using T = typename TestFixture::Traits;
  const bool pyramid = std::string(T::name) == "Pyramid";
  for (const DamageCase& c : pyramidDamages()) {
    SCOPED_TRACE(c.name);
    auto* game = this->openIt();
    ASSERT_NE(game, nullptr);
    TestFixture::newGameWithSeed(game, 9);
    // Some moves are needed so that the saved table differs from any new deal; otherwise the
    // comparison below could not tell a refusal from a restore.
    ASSERT_GE(this->playSomeMoves(game, 6), 4);
    const Table table = describeAll(game);
    const int moves = game->moveCount;
    this->closeGame(game);
    // Giza's eight reserve piles are saved as tableau piles ahead of its own block, so they have
    // to be walked over; the other two games have none.
    SavedNumbers saved = readSaved(T::name, static_cast<int>(std::string(T::name) == "Giza" ? 8 : 0));
    // Pyramid writes its pass first.
    const std::size_t record = saved.custom + (pyramid ? 1 : 0);
    c.damage(saved.tokens, record);
    writeSaved(T::name, saved.tokens);
    auto* again = this->openIt();
    ASSERT_NE(again, nullptr);
    // This is the control case, where nothing was changed and the saved game must be accepted.
    if (c.damage == pyramidDamages()[0].damage) {
      EXPECT_EQ(describeAll(again), table);
      EXPECT_EQ(again->moveCount, moves);
    } else {
      // A new deal in place of the damaged one.
      EXPECT_EQ(again->moveCount, T::opening);
      EXPECT_NE(describeAll(again), table);
    }
    expectWholeDeck(again);
    this->closeGame(again);
  }
}

TEST_F(PyramidTest, PyramidsDamagedCountersAndPilesAreRefused) {
  using Tokens = std::vector<std::string>;
  // Here c is the start of Pyramid's block, where the pass stands. The play pile's tag is at
  // recordEnd(t, c + 1), followed by its count at + 1 and its first card's tag and face flag at +
  // 2 and + 3; the waste block is laid out the same way.
  const std::vector<std::pair<const char*, void (*)(Tokens&, std::size_t)>> cases = {
      {"pass 0", [](Tokens& t, std::size_t c) { t[c] = "0"; }},
      {"pass 4", [](Tokens& t, std::size_t c) { t[c] = "4"; }},
      {"a negative pass", [](Tokens& t, std::size_t c) { t[c] = "-2"; }},
      {"the play pile's tag", [](Tokens& t, std::size_t c) { t[recordEnd(t, c + 1)] = "7"; }},
      {"a face-down play card", [](Tokens& t, std::size_t c) { t[recordEnd(t, c + 1) + 3] = "0"; }},
      {"a play pile of more cards than the deck has left",
       [](Tokens& t, std::size_t c) { t[recordEnd(t, c + 1) + 1] = "40"; }},
      {"the waste's tag", [](Tokens& t, std::size_t c) { t[wasteBlock(t, c)] = "3"; }},
      {"a face-down waste card", [](Tokens& t, std::size_t c) { t[wasteBlock(t, c) + 3] = "0"; }},
      {"a waste card named twice",
       [](Tokens& t, std::size_t c) { t[wasteBlock(t, c) + 2] = t[recordEnd(t, c + 1) + 2]; }},
  };
  for (const auto& [name, damage] : cases) {
    SCOPED_TRACE(name);
    auto* game = openGame<Pyramid>();
    ASSERT_NE(game, nullptr);
    newGameWithSeed(game, 9);
    // The opening turn has put one card in play; these two clicks leave one in play and two on the
    // waste, so the damages to both piles have a card to hit.
    click(game, "stock");
    click(game, "stock");
    const Table table = describeAll(game);
    closeGame(game);
    SavedNumbers saved = readSaved("Pyramid", 0);
    damage(saved.tokens, saved.custom);
    writeSaved("Pyramid", saved.tokens);
    auto* again = openGame<Pyramid>();
    ASSERT_NE(again, nullptr);
    // One move and pass 1 are what a new deal shows, while the game that was saved had three
    // moves.
    EXPECT_EQ(again->moveCount, 1);
    EXPECT_EQ(again->passCount, 1);
    EXPECT_NE(describeAll(again), table);
    expectWholeDeck(again);
    closeGame(again);
  }
}

TYPED_TEST(PyramidRecord, TheRecordNamesThePyramidByItsTagAndKeepsEmptySlots) {
  using T = typename TestFixture::Traits;
  const std::string name = T::name;
  auto* game = this->openIt();
  ASSERT_NE(game, nullptr);
  TestFixture::newGameWithSeed(game, 9);
  this->playSomeMoves(game, 8);
  const std::string pyramid = describe(game, "pyramid");
  // Without an empty slot the test would say nothing about how one is saved, so it stops here.
  ASSERT_NE(pyramid.find("--"), std::string::npos) << "some slot was emptied";
  this->closeGame(game);
  SavedNumbers saved = readSaved(T::name, name == "Giza" ? 8 : 0);
  const std::size_t record = saved.custom + (name == "Pyramid" ? 1 : 0);
  // Pyramid: stock 0, discard 1, then the pyramid; Giza after its eight
  // reserve piles.
  EXPECT_EQ(saved.tokens[record], name == "Giza" ? "10" : "2");
  EXPECT_EQ(saved.tokens[record + 1], "28");
  // Reads the record slot by slot and builds a picture of it: -- for an empty slot, ** for a full
  // one. A full slot must be face up and carry its own number as pos.
  std::size_t i = record + 2;
  std::string slotsRead;
  for (int slot = 0; slot < 28; ++slot) {
    if (!slotsRead.empty()) slotsRead += ' ';
    if (saved.tokens[i] == "-1") {
      slotsRead += "--";
      i += 1;
    } else {
      EXPECT_EQ(saved.tokens[i + 1], "1") << "face up, slot " << slot;
      EXPECT_EQ(saved.tokens[i + 2], std::to_string(slot)) << "pos of slot " << slot;
      slotsRead += "**";
      i += 3;
    }
  }
  std::string shape;
  // Brings the table's description to the same picture. Each slot takes two characters and a
  // space, hence the step of 3; the card codes become ** because the record holds tags instead.
  for (std::size_t k = 0; k < pyramid.size(); k += 3) shape += std::string(k ? " " : "") + (pyramid.substr(k, 2) == "--" ? "--" : "**");
  EXPECT_EQ(slotsRead, shape);
}

// A card size chosen in Options takes effect at the next opening: until
// then the open window keeps the offsets of the size it was laid out for.
template <class T>
class StockOffsets : public Family<T> {};
using StockOffsetGames = ::testing::Types<PyramidTraits, PyramidGolfTraits, GolfTraits>;
// These are the three games with an opening stock turn; Giza has no stock.
TYPED_TEST_SUITE(StockOffsets, StockOffsetGames, GameNames);

TYPED_TEST(StockOffsets, FollowTheSizeTheWindowWasLaidOutFor) {
  auto* game = this->openIt();
  ASSERT_NE(game, nullptr);
  // Changed while the window is open. New Game and Restart must both keep the small offsets of 0.5
  // and 0.25, although a window opened at the large size has 1.0 across.
  this->prefs->setCardSize(CardSizeLarge);
  game->newGameButton->trigger();
  EXPECT_EQ(game->stockPile->getXOffset(), 0.5f);
  EXPECT_EQ(game->stockPile->getYOffset(), 0.25f);
  game->redealButton->trigger();
  EXPECT_EQ(game->stockPile->getXOffset(), 0.5f);
  if (dynamic_cast<GolfGame*>(static_cast<GameWindowController*>(game))) {
    // Small cards fan the waste by 10; 15 would mean that the new size had been taken up too
    // early.
    EXPECT_EQ(game->discardPile->getXOffset(), 10);
  }
  this->prefs->setCardSize(CardSizeSmall);
}

// After a restore Pyramid and Golf fan the stock as a deal leaves it;
// Pyramid Golf's keeps the offsets its view was made with.
TYPED_TEST(StockOffsets, AfterARestore) {
  using T = typename TestFixture::Traits;
  auto* game = this->openIt();
  ASSERT_NE(game, nullptr);
  const int moves = game->moveCount;
  this->closeGame(game);
  // A new deal would show the same move count as the restored one, so this check is what tells
  // that there is a game to restore.
  ASSERT_TRUE(SavedGameFile::exists(T::name));
  auto* again = this->openIt();
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(again->moveCount, moves);
  const bool kept = std::is_same_v<typename TestFixture::Game, PyramidGolf>;
  EXPECT_EQ(again->stockPile->getXOffset(), kept ? 0.0f : 0.5f);
  EXPECT_EQ(again->stockPile->getYOffset(), kept ? 0.0f : 0.25f);
}

// New Game asks for confirmation only once enough moves are made, and the opening turn is one of
// them: four clicks make five moves and no sheet, five clicks make six moves and bring it up.
TEST_F(PyramidTest, PyramidGolfsFirstTurnCountsTowardsTheConfirmation) {
  for (int clicks : {4, 5}) {
    SCOPED_TRACE(clicks);
    // Clears what the round before left, so both rounds start from a new deal and an empty record.
    gametest::forgetSavedState(host->iniPath, {"Pyramid Golf"});
    auto* game = openGame<PyramidGolf>();
    ASSERT_NE(game, nullptr);
    for (int i = 0; i < clicks; ++i) click(game, "stock");
    EXPECT_EQ(game->moveCount, clicks + 1);
    game->newGameButton->trigger();
    QMessageBox* sheet = game->currentSheet();
    EXPECT_EQ(sheet != nullptr, clicks == 5);
    if (sheet) {
      // Quit gives up the deal, and the new one is dealt once the pending events have run.
      gametest::buttonTitled(sheet, "Quit")->click();
      gametest::runPending();
    }
    EXPECT_EQ(game->moveCount, 1);
    // The deal given up through the sheet counts as attempted; the one replaced without a question
    // does not.
    EXPECT_EQ(stats("Pyramid Golf").gamesAttempted, clicks == 5 ? 1 : 0);
    EXPECT_EQ(stats("Pyramid Golf").gamesWon, 0);
    closeGame(game);
  }
}
