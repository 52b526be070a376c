// Canfield's deal, restart and statistics, and its saved game: the reserve
// block written and read back mid-game, undo back to the deal after the
// restore, and the strict reading of the reserve block.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QUiLoader>
#include <functional>

#include "cards/CardUndo.h"
#include "framework/GameRegistry.h"
#include "framework/SavedGameFile.h"
#include "games/klondike/KlondikeGames.h"
#include "platform/Bundle.h"
#include "settings/Preferences.h"
#include "settings/SoundManager.h"
#include "tests/klondike/CanfieldFixture.h"

using canfieldtest::describe;
using canfieldtest::Layout;

namespace {

// simplified() turns line breaks and runs of blanks into single spaces, so splitting at ' ' is
// enough: "12 0\n0\n" gives 12, 0, 0. Empty text yields an empty list. A word that is not a number
// reads as 0, so this suits purely numeric files.
std::vector<int> tokensOf(const QByteArray& text) {
  std::vector<int> tokens;
  for (const QByteArray& word : text.simplified().split(' ')) {
    if (!word.isEmpty()) tokens.push_back(word.toInt());
  }
  return tokens;
}

// Writes one number to a line. tokensOf reads the same numbers back, but the line breaks of the
// file they came from are not kept.
QByteArray textOf(const std::vector<int>& tokens) {
  QByteArray text;
  for (int token : tokens) text += QByteArray::number(token) + '\n';
  return text;
}

// Where Canfield's own block starts: after the header, the stock and waste
// blocks and the tableau and foundation groups.
std::size_t customBlockAt(const std::vector<int>& t) {
  // Three header numbers come first, so the stock's tag is t[3], its count t[4] and its first card
  // t[5].
  std::size_t at = 3;
  // Steps over one pile: a tag, a count and three numbers for each card. A stock of 34 thus takes
  // 2 + 3 * 34 = 104 numbers. Access through at() makes a short file throw instead of reading past
  // the end.
  auto pile = [&] {
    const std::size_t count = static_cast<std::size_t>(t.at(at + 1));
    at += 2 + 3 * count;
  };
  pile();
  pile();
  // The tableau and the foundations are each led by their number of piles, which is read and
  // stepped over before the piles themselves.
  for (int group = 0; group < 2; ++group) {
    const int piles = t.at(at++);
    for (int i = 0; i < piles; ++i) pile();
  }
  return at;
}

// Counts the words of a pile's description. SkipEmptyParts matters for an empty pile, whose ""
// would otherwise count as one word. A name that is not in the table throws.
int countOf(const Layout& table, const std::string& name) {
  const QString pile = QString::fromStdString(table.at(name));
  return static_cast<int>(pile.split(' ', Qt::SkipEmptyParts).size());
}

}  // namespace

TEST_F(CanfieldTest, TheFirstDealIsQuietAndLaysOutTheTable) {
  RecordingCanfield* game = openGame();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->flights.size(), 0u);
  EXPECT_EQ(game->gameName, "Canfield");
  EXPECT_EQ(game->numT, 4);
  EXPECT_EQ(game->numF, 4);
  EXPECT_EQ(game->numFC, 0);

  const CardPile* stock = game->stockPile->cardPile();
  // 13 cards go to the reserve, 1 to the first foundation and 4 to the tableau, which leaves 52 -
  // 18 = 34.
  EXPECT_EQ(stock->cardCount(), 34);
  for (const CardPtr& card : stock->cards()) EXPECT_FALSE(card->faceUp());
  EXPECT_EQ(game->reservePile->cardPile()->cardCount(), 13);
  for (const CardPtr& card : game->reservePile->cardPile()->cards()) EXPECT_TRUE(card->faceUp());
  ASSERT_EQ(game->foundation[0]->cardPile()->cardCount(), 1);
  EXPECT_TRUE(game->foundation[0]->cardPile()->topCard()->faceUp());
  EXPECT_EQ(game->foundation[0]->cardPile()->topCard()->value(), game->baseValue);
  // All four foundations show the base rank, the three empty ones included, since each of them has
  // to be started with a card of that rank.
  for (CardPileView* view : game->foundation) {
    EXPECT_TRUE(view->showGlyph());
    EXPECT_EQ(view->glyph(), game->baseValue);
    EXPECT_TRUE(view->willDrawOutline());
  }
  for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(game->foundation[i]->cardPile()->cardCount(), 0);
  for (CardPileView* view : game->tableau) {
    ASSERT_EQ(view->cardPile()->cardCount(), 1);
    EXPECT_TRUE(view->cardPile()->topCard()->faceUp());
  }
  EXPECT_EQ(game->discardPile->cardPile()->cardCount(), 0);

  EXPECT_EQ(game->stockField->text(), "Stock: 34");
  EXPECT_EQ(game->stockPile->toolTip(), "34");
  EXPECT_TRUE(game->stockPile->showRecycle());
  EXPECT_EQ(game->stockPile->getXOffset(), 0.5f);
  EXPECT_EQ(game->stockPile->getYOffset(), 0.25f);
  EXPECT_EQ(game->discardPile->maxVisibleCards(), 3);
  // The reserve is packed tightly while Superior is off; switching the option on widens the offset
  // to 20.
  EXPECT_EQ(game->reservePile->getYOffset(), 4);
  EXPECT_EQ(game->reservePile->pileType(), CardPileTypePlain);
  EXPECT_EQ(game->moveCount, 0);
  // The base card already lies on a foundation, so the score starts at 1 although no move has been
  // made.
  EXPECT_EQ(game->scoreField->text(), "Score: 1");
  EXPECT_TRUE(game->redealButton->isEnabled());
  EXPECT_TRUE(game->drawButton->isEnabled());
  EXPECT_TRUE(game->superiorButton->isEnabled());
  EXPECT_FALSE(game->undoList->canUndo());
}

TEST_F(CanfieldTest, AnAnimatedDealFliesNineCardsAndRestartDealsTheSameQuietly) {
  // Sound is switched on because the test counts flights and also the sounds played, by name.
  prefs->setDoSound(true);
  RecordingCanfield* game = openGame();
  ASSERT_NE(game, nullptr);
  SoundManager* sounds = SoundManager::sharedManager();
  // The log and the flights are emptied after the window has opened, so the counts below belong to
  // the newGame call alone.
  sounds->clearPlayLogForTesting();
  game->flights.clear();
  game->newGame(nullptr);
  EXPECT_EQ(game->flights.size(), 9u) << "reserve cards 1, 5, 9 and 13, the base card, four tableau cards";
  EXPECT_EQ(sounds->playLogForTesting().count("Deal"), 9);
  EXPECT_EQ(sounds->playLogForTesting().count("Shuffle"), 1);
  const Layout dealt = describeTable(game);
  const int base = game->baseValue;

  // The first stock click locks Draw and Superior; Restart keeps them locked.
  clickPile(game, game->stockPile);
  EXPECT_FALSE(game->drawButton->isEnabled());
  // Emptied again, so that the restart's sounds are not mixed with the nine of the deal before it.
  sounds->clearPlayLogForTesting();
  game->flights.clear();
  game->restartGame(nullptr);
  EXPECT_EQ(game->flights.size(), 0u);
  EXPECT_EQ(sounds->playLogForTesting().count("Restart"), 1);
  EXPECT_EQ(sounds->playLogForTesting().count("Deal"), 0);
  EXPECT_EQ(describeTable(game), dealt);
  EXPECT_EQ(game->baseValue, base);
  EXPECT_EQ(game->moveCount, 0);
  // Restart sets the move count back but leaves this flag standing, which is what keeps Draw and
  // Superior locked for the same deal.
  EXPECT_TRUE(game->stockHasBeenClicked);
  EXPECT_FALSE(game->drawButton->isEnabled());
  EXPECT_FALSE(game->superiorButton->isEnabled());

  // A new deal unlocks them.
  game->newGame(nullptr);
  EXPECT_FALSE(game->stockHasBeenClicked);
  EXPECT_TRUE(game->drawButton->isEnabled());
  EXPECT_TRUE(game->superiorButton->isEnabled());
}

TEST_F(CanfieldTest, TheSameNumberGivesTheSameDeal) {
  RecordingCanfield* game = openGame();
  ASSERT_NE(game, nullptr);
  dealNumber(game, 17);
  const Layout first = describeTable(game);
  // Dealing another number in between makes the third deal a real one, and the inequality shows
  // that describeTable can tell two deals apart.
  dealNumber(game, 18);
  EXPECT_NE(describeTable(game), first);
  dealNumber(game, 17);
  EXPECT_EQ(describeTable(game), first);
}

TEST_F(CanfieldTest, AnAbandonedDealIsALossInBothSections) {
  RecordingCanfield* game = openGame();
  ASSERT_NE(game, nullptr);
  for (int i = 0; i < 6; ++i) clickPile(game, game->stockPile);
  ASSERT_EQ(game->moveCount, 6);
  // Calls the handler of the question directly, as though the sheet had been answered, so that no
  // sheet has to be shown and clicked.
  game->newGameDidDismiss(nullptr, 1, nullptr);
  EXPECT_EQ(stats("Canfield").gamesAttempted, 1);
  EXPECT_EQ(stats("Canfield").gamesWon, 0);
  // A loss counts in the general section and in that of the draw count in use. The game turns
  // three by default, so the draw-one section stays untouched.
  EXPECT_EQ(stats("CanfieldDrawThree").gamesAttempted, 1);
  EXPECT_EQ(stats("CanfieldDrawOne").gamesAttempted, 0);
  EXPECT_EQ(game->moveCount, 0);
}

TEST_F(CanfieldTest, SaveAndRestoreMidGameWithTheReserveThenUndoBackToTheDeal) {
  writeOption("Draw", "1");
  RecordingCanfield* game = openGame();
  ASSERT_NE(game, nullptr);
  // A deal on which the reserve gives cards early: search a few numbers for
  // one whose solution takes a reserve card within its first moves.
  std::vector<canfieldtest::SolverMove> moves;
  // The callback judges a solution and also shortens it. When a reserve move turns up among the
  // first 30, resize(i + 1) keeps the moves up to and including it, so that the reserve move is
  // the last one played. Returning false sends the search on, and a result of 0 means no deal was
  // found.
  const int number = findDeal(game, 1, 400, 20000, &moves, [](std::vector<canfieldtest::SolverMove>& solution) {
    for (std::size_t i = 0; i < solution.size() && i < 30; ++i) {
      if (solution[i].kind != canfieldtest::SolverMove::Stock && solution[i].from == 'R') {
        solution.resize(i + 1);
        return true;
      }
    }
    return false;
  });
  ASSERT_NE(number, 0) << "no deal found";
  // Taken before the first move, so findDeal has to leave the deal it found on the table. The undo
  // and restart checks at the end compare against it.
  const Layout dealt = describeTable(game);

  // Play up to the reserve move through the mouse.
  for (const canfieldtest::SolverMove& move : moves) playMove(game, move);
  ASSERT_EQ(game->moveCount, static_cast<int>(moves.size()));
  ASSERT_LT(game->reservePile->cardPile()->cardCount(), 13);
  const Layout played = describeTable(game);
  const int moveCount = game->moveCount;
  // The number of records can differ from the move count, since refills and recycles get records
  // of their own without counting as moves. Both are kept for the comparison after reopening.
  const int records = game->undoList->undoIndex();
  const int base = game->baseValue;
  const bool clicked = game->stockHasBeenClicked;
  closeGame(game);
  ASSERT_TRUE(SavedGameFile::exists("Canfield"));

  // The file: Canfield's block after the foundations, the reserve under tag
  // 10, and the history names the reserve by that tag.
  QByteArray text;
  ASSERT_TRUE(SavedGameFile::load("Canfield", &text));
  const std::vector<int> t = tokensOf(text);
  const std::size_t at = customBlockAt(t);
  // Canfield's block runs: stock flag, base rank, reserve tag, reserve count, then the reserve's
  // cards.
  EXPECT_EQ(t.at(at), clicked ? 1 : 0);
  EXPECT_EQ(t.at(at + 1), base);
  EXPECT_EQ(t.at(at + 2), 10);
  const int reserveCount = t.at(at + 3);
  EXPECT_EQ(reserveCount, countOf(played, "reserve"));
  // A reserve card takes two numbers, the card and its face, where the other piles use three. With
  // 12 cards the history thus starts at at + 4 + 24.
  std::size_t undoAt = at + 4 + 2 * static_cast<std::size_t>(reserveCount);
  EXPECT_EQ(t.at(undoAt), records);
  bool namesReserve = false;
  // The history opens with its position and its number of records. A record is three numbers, the
  // third being a count, followed by that many cards: a count of 1 makes it four numbers long. The
  // step has to follow that count, or the next record would be read from the middle of this one.
  for (std::size_t i = undoAt + 2, n = 0; n < static_cast<std::size_t>(t.at(undoAt + 1)); ++n) {
    namesReserve = namesReserve || t.at(i) == 10;
    i += 3 + static_cast<std::size_t>(t.at(i + 2));
  }
  EXPECT_TRUE(namesReserve);

  // Reopened: the same table, counters, locks and history.
  RecordingCanfield* again = openGame();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(describeTable(again), played);
  EXPECT_EQ(again->gameNumber, number);
  EXPECT_EQ(again->moveCount, moveCount);
  EXPECT_EQ(again->baseValue, base);
  EXPECT_EQ(again->undoList->undoIndex(), records);
  // Draw is locked by a stock click, and the chosen solution may reach its reserve move without
  // one, so the expectation follows the saved flag. Superior is locked by any completed move.
  EXPECT_EQ(again->drawButton->isEnabled(), !clicked);
  EXPECT_FALSE(again->superiorButton->isEnabled());
  EXPECT_TRUE(again->undoButton->isEnabled());
  for (CardPileView* view : again->foundation) EXPECT_EQ(view->glyph(), base);
  EXPECT_EQ(again->stockField->text(), QStringLiteral("Stock: %1").arg(again->stockPile->cardPile()->cardCount()));

  // Undo all the way back to the deal.
  while (again->undoList->canUndo()) again->undoMove(nullptr);
  EXPECT_EQ(describeTable(again), dealt);
  // Each Undo counts one down, including those that take back a refill or a recycle. With 6 moves
  // and 7 records, for example, the count ends at -1.
  EXPECT_EQ(again->moveCount, moveCount - records);

  // Restart deals the same number again.
  again->restartGame(nullptr);
  // The restart deals from the restored game number, so it also shows that the number itself came
  // back and not only the cards.
  EXPECT_EQ(describeTable(again), dealt);
}

namespace {

// One way to spoil a saved game. The name labels the failure output, and the function edits the
// numbers in place, so it must be given a copy.
struct Corruption {
  const char* name;
  // Changes the tokens; `at` is where Canfield's block starts.
  std::function<void(std::vector<int>& t, std::size_t at)> change;
};

}  // namespace

TEST_F(CanfieldTest, TheReserveBlockIsReadStrictly) {
  // Offsets from `at`: 0 stock flag, 1 base rank, 2 reserve tag, 3 reserve count, 4 the first
  // card, 5 its face, 6 the second card. Ranks run from 0 to 12 and cards from 0 to 51, so 13 and
  // 52 are the first values beyond the range. t[3 + 2] is the first card in the stock's block.
  const std::vector<Corruption> corruptions = {
      {"a stock flag that is not 0 or 1", [](std::vector<int>& t, std::size_t at) { t[at] = 2; }},
      {"a base rank beyond the King", [](std::vector<int>& t, std::size_t at) { t[at + 1] = 13; }},
      {"a negative base rank", [](std::vector<int>& t, std::size_t at) { t[at + 1] = -1; }},
      {"the reserve under another pile's tag", [](std::vector<int>& t, std::size_t at) { t[at + 2] = 9; }},
      {"a reserve count above 13",
       [](std::vector<int>& t, std::size_t at) {
         // A card and face pair is inserted along with the higher count, so the block is still as
         // long as its count says.
         t[at + 3] = 14;
         t.insert(t.begin() + static_cast<long>(at + 4), {t[3 + 2], 1});
       }},
      {"a negative reserve count", [](std::vector<int>& t, std::size_t at) { t[at + 3] = -1; }},
      {"a card that is not in the deck", [](std::vector<int>& t, std::size_t at) { t[at + 4] = 52; }},
      {"a card that lies on another pile", [](std::vector<int>& t, std::size_t at) { t[at + 4] = t[3 + 2]; }},
      {"the same card twice in the reserve", [](std::vector<int>& t, std::size_t at) { t[at + 6] = t[at + 4]; }},
      {"a face flag that is not 0 or 1", [](std::vector<int>& t, std::size_t at) { t[at + 5] = 3; }},
      {"a file cut short in the reserve",
       [](std::vector<int>& t, std::size_t at) { t.resize(at + 4 + 2 * static_cast<std::size_t>(t[at + 3]) - 1); }},
  };

  // A game with a few moves made, saved by closing its window.
  RecordingCanfield* game = openGame();
  ASSERT_NE(game, nullptr);
  clickPile(game, game->stockPile);
  clickPile(game, game->stockPile);
  closeGame(game);
  QByteArray saved;
  ASSERT_TRUE(SavedGameFile::load("Canfield", &saved));
  const std::vector<int> good = tokensOf(saved);
  const std::size_t at = customBlockAt(good);
  // The two stock clicks left the reserve alone. The edits reach as far as its second card, so
  // they need a reserve that holds cards.
  ASSERT_EQ(good.at(at + 3), 13);

  // The file as written restores.
  {
    // Without this control, a file that never restores at all would make every case below pass.
    // Closing the window saves the game again; the loop then overwrites that file.
    RecordingCanfield* control = openGame();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->moveCount, 2);
    closeGame(control);
  }
  for (const Corruption& c : corruptions) {
    SCOPED_TRACE(c.name);
    // Each case starts from the good numbers, so exactly one corruption is in play at a time.
    std::vector<int> t = good;
    c.change(t, at);
    ASSERT_TRUE(SavedGameFile::save("Canfield", textOf(t).toStdString()));
    RecordingCanfield* opened = openGame();
    ASSERT_NE(opened, nullptr);
    // Refused: the file is gone and a fresh deal lies on the table.
    EXPECT_FALSE(SavedGameFile::exists("Canfield"));
    EXPECT_EQ(opened->moveCount, 0);
    EXPECT_EQ(opened->stockPile->cardPile()->cardCount(), 34);
    EXPECT_EQ(opened->reservePile->cardPile()->cardCount(), 13);
    EXPECT_EQ(opened->discardPile->cardPile()->cardCount(), 0);
    // Counts the whole table, so that cards taken from the refused file cannot linger beside the
    // fresh deal.
    EXPECT_EQ(allCards(opened).size(), 52u);
    EXPECT_FALSE(opened->undoList->canUndo());
    closeGame(opened);
  }
}

TEST_F(CanfieldTest, TheGameListRegistryOpensCanfield) {
  // Registrations are shared by the whole process. They are cleared before the test, so that
  // Canfield is found through registerKlondikeGames, and again at the end, so that other tests do
  // not see them.
  GameRegistry::clearRegistrationsForTesting();
  registerKlondikeGames();
  const int row = GameRegistry::rowOfClass("Canfield");
  ASSERT_TRUE(GameRegistry::isAvailable(row));
  GameWindowController* made = GameRegistry::makeGame(row, host.get());
  ASSERT_NE(dynamic_cast<Canfield*>(made), nullptr);
  // This window did not come through openGame, so it is added to the fixture's list of open games
  // by hand.
  opened.push_back(made);
  EXPECT_TRUE(made->window()->isVisible());
  EXPECT_EQ(made->gameName, "Canfield");
  EXPECT_EQ(made->window()->windowTitle(), "Canfield");
  EXPECT_EQ(made->helpPage(), "canfield.html");
  GameRegistry::clearRegistrationsForTesting();
}

TEST_F(CanfieldTest, BothLayoutsHoldEveryOutletAtTheirCardSize) {
  // Loads the two layouts straight from their files, with no game attached. findChild looks for
  // both type and object name, so a renamed widget or one of another class shows up here as null.
  for (const char* name : {"Canfield", "LargeCanfield"}) {
    SCOPED_TRACE(name);
    const bool large = QByteArray(name).startsWith("Large");
    QFile file(platform::pathForResource(QString::fromLatin1(name), "ui"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QUiLoader loader;
    // The loader hands over the top widget, and the unique_ptr deletes it together with all the
    // children looked up below.
    std::unique_ptr<QWidget> window(loader.load(&file));
    ASSERT_NE(window, nullptr);
    for (const char* outlet : {"backgroundView", "reservePile", "stockPile", "discardPile", "tableauPile1", "tableauPile2",
                               "tableauPile3", "tableauPile4", "foundPile1", "foundPile2", "foundPile3", "foundPile4",
                               "gameNumberField", "scoreField", "stockField"})
      EXPECT_NE(window->findChild<QWidget*>(QString::fromLatin1(outlet)), nullptr) << outlet;
    EXPECT_NE(window->findChild<QAbstractButton*>("autoplayButton"), nullptr);
    EXPECT_NE(window->findChild<QAbstractButton*>("superiorButton"), nullptr);
    auto* draw = window->findChild<QComboBox*>("drawButton");
    ASSERT_NE(draw, nullptr);
    // The pop-up's two items stand for turning one card (index 0) and three cards (index 1), so
    // the game depends on both their number and their order.
    EXPECT_EQ(draw->count(), 2);
    for (const char* action : {"undoButton", "redoButton", "newGameButton", "redealButton", "selectGameButton",
                               "prefsButton", "rulesButton", "statsButton"})
      EXPECT_NE(window->findChild<QAction*>(QString::fromLatin1(action)), nullptr) << action;
    // A foundation holds one card of the layout's size.
    QWidget* home = window->findChild<QWidget*>("foundPile1");
    EXPECT_EQ(home->size(), large ? QSize(120, 188) : QSize(80, 125));
  }
}
