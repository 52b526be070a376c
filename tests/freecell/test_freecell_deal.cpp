// The deal of FreeCell, Baker's Game, Sea Towers and Eight Off: each game's
// identity, piles and both layouts; the table of a numbered deal worked out
// card by card from the generator and the dealing order; the classic
// FreeCell deals; the hidden deck holder and the flights of an animated
// deal; Restart; the registry rows.
#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <climits>

#include "framework/GameRegistry.h"
#include "games/freecell/FreeCellGames.h"
#include "settings/Preferences.h"
#include "settings/SoundManager.h"
#include "tests/freecell/FreeCellFixture.h"
#include "views/BackgroundView.h"

using namespace freecelltest;

namespace {

// Every pile view holds a whole card, lies inside the table and overlaps no
// other; the window fits the area the layout is made for.
void expectSoundLayout(GameWindowController* game, QSize area) {
  std::vector<CardPileView*> views = game->tableau;
  views.insert(views.end(), game->foundation.begin(), game->foundation.end());
  views.insert(views.end(), game->freecell.begin(), game->freecell.end());
  gametest::expectPileViewsFit(game, views);
  // A title bar of 30 points comes on top of the window's own size.
  EXPECT_LE(game->window()->width(), area.width());
  EXPECT_LE(game->window()->height() + 30, area.height());
}

// Rows of a FreeCell deal as players write it, turned into columns.
gametest::Layout columnsOf(const std::vector<std::string>& rows) {
  gametest::Layout table;
  for (const std::string& row : rows) {
    std::size_t column = 1;
    // A card takes two characters and a space, so its place in the row gives its column. Rows are
    // read in dealing order, and a short last row of four cards reaches t1 to t4 alone.
    for (std::size_t at = 0; at < row.size(); at += 3, ++column) {
      std::string& cards = table["t" + std::to_string(column)];
      if (!cards.empty()) cards += ' ';
      cards += row.substr(at, 2);
    }
  }
  return table;
}

// The written-out deals list columns alone, while a full table also names cells and foundations,
// so the two maps could not be equal without this cut.
gametest::Layout columnsOnly(const gametest::Layout& table) {
  gametest::Layout columns;
  for (const auto& [name, cards] : table) {
    if (name[0] == 't') columns[name] = cards;
  }
  return columns;
}

}  // namespace

// Runs the typed tests below once per game, with the game's layout name as the suffix of the
// suite's name.
TYPED_TEST_SUITE(FreeCellFamily, FamilyGames, GameNames);

TYPED_TEST(FreeCellFamily, IdentityPilesAndTheSmallLayout) {
  using T = typename TestFixture::T;
  auto* game = this->openGame();
  ASSERT_NE(game, nullptr);
  // The name shown and the layout's name can differ, as in "Baker's Game" and "BakersGame", so
  // both are checked.
  EXPECT_EQ(game->gameName, T::name);
  EXPECT_EQ(game->window()->objectName(), T::layout);
  EXPECT_EQ(game->window()->windowTitle(), T::name);
  EXPECT_EQ(game->winningScore, 52);
  EXPECT_EQ(game->COUNTS_FOR_CONFIRM, 5);
  EXPECT_EQ(game->helpPage(), T::help);
  EXPECT_EQ(game->numT, T::columns);
  EXPECT_EQ(game->numF, 4);
  EXPECT_EQ(game->numFC, T::cells);
  // The deal puts all 52 cards on the columns and cells, so no pile is left to draw from or
  // discard to.
  EXPECT_EQ(game->stockPile, nullptr);
  EXPECT_EQ(game->discardPile, nullptr);
  ASSERT_NE(game->autoplayButton, nullptr);
  EXPECT_FALSE(game->autoPlay);
  EXPECT_FALSE(game->autoplayButton->isChecked());
  for (CardPileView* view : game->tableau) {
    EXPECT_EQ(view->pileType(), CardPileTypeTableau);
    EXPECT_FALSE(view->willDrawOutline());
    EXPECT_TRUE(view->showSpace());
    EXPECT_EQ(view->getXOffset(), 0);
    // Column spacing follows the preference. Foundations and cells are expected to have offset 0,
    // so their cards lie squarely on one another.
    EXPECT_EQ(view->getYOffset(), this->prefs->getCardSpacing());
  }
  for (CardPileView* view : game->foundation) {
    EXPECT_EQ(view->pileType(), CardPileTypeFoundation);
    EXPECT_TRUE(view->willDrawOutline());
    EXPECT_TRUE(view->showGlyph());
    EXPECT_EQ(view->glyph(), CardValueAce);
    EXPECT_EQ(view->getYOffset(), 0);
  }
  for (CardPileView* view : game->freecell) {
    EXPECT_EQ(view->pileType(), CardPileTypeFreeCell);
    EXPECT_TRUE(view->willDrawOutline());
    EXPECT_EQ(view->getYOffset(), 0);
  }
  for (CardPileView* view : game->tableau) EXPECT_EQ(view->cardSize(), QSizeF(80, 125));
  // The 30 points for a title bar count towards the height, so the window itself may be at most
  // 690 high.
  expectSoundLayout(game, QSize(1366, 720));
  game->statsButton->trigger();
  EXPECT_EQ(this->host->statsSections, QStringList{T::name});
}

TYPED_TEST(FreeCellFamily, LargeCardsOpenTheLargeLayout) {
  using T = typename TestFixture::T;
  // The size is set before the game opens, because the layout under test is the one chosen at
  // opening.
  this->useCardSize(CardSizeLarge);
  auto* game = this->openGame();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->window()->objectName(), QStringLiteral("Large") + T::layout);
  EXPECT_EQ(game->numT, T::columns);
  EXPECT_EQ(game->numFC, T::cells);
  for (CardPileView* view : game->freecell) EXPECT_EQ(view->cardSize(), QSizeF(120, 188));
  expectSoundLayout(game, QSize(1920, 1040));
  EXPECT_EQ(TestFixture::cardsOnTable(game), 52);
  // The card images are drawn by a static function and do not belong to this fixture, so the small
  // ones are put back for whatever runs next.
  this->useCardSize(CardSizeSmall);
}

TYPED_TEST(FreeCellFamily, TheFirstDealIsQuietAndLaysOutTheTable) {
  using T = typename TestFixture::T;
  // With sound off, an empty log would prove nothing. The sound manager is shared, so entries from
  // before the game opens are cleared first.
  this->prefs->setDoSound(true);
  SoundManager::sharedManager()->clearPlayLogForTesting();
  auto* game = this->template open<Recording<typename TestFixture::Game>>();
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->holderVisible.empty()) << "no flights";
  EXPECT_TRUE(SoundManager::sharedManager()->playLogForTesting().isEmpty());
  for (int i = 0; i < game->numT; ++i) {
    EXPECT_EQ(game->tableau[static_cast<std::size_t>(i)]->cardPile()->cardCount(),
              T::columnSizes()[static_cast<std::size_t>(i)]);
  }
  for (int i = 0; i < game->numFC; ++i) {
    EXPECT_EQ(game->freecell[static_cast<std::size_t>(i)]->cardPile()->cardCount(),
              T::cellSizes()[static_cast<std::size_t>(i)]);
  }
  for (CardPileView* view : game->foundation) EXPECT_EQ(view->cardPile()->cardCount(), 0);
  for (const std::string& name : gametest::pileNames(game)) {
    for (const CardPtr& card : gametest::view(game, name)->cardPile()->cards()) EXPECT_TRUE(card->faceUp()) << name;
  }
  EXPECT_EQ(TestFixture::cardsOnTable(game), 52);
  // INT_MAX means no limit on the cards the holder shows; a limit left over from the deal would
  // hide cards lying there.
  EXPECT_EQ(game->dealHolder()->maxVisibleCards(), INT_MAX);
  EXPECT_GE(game->gameNumber, 1);
  EXPECT_LE(game->gameNumber, 1000000);
  EXPECT_EQ(game->gameNumberField->text(), QString("Game #%1").arg(game->gameNumber));
  EXPECT_EQ(game->scoreField->text(), "Score: 0");
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_TRUE(game->redealButton->isEnabled());
  EXPECT_FALSE(game->undoList->canUndo());
}

TYPED_TEST(FreeCellFamily, AnAnimatedDealFliesEveryCardFromTheHiddenHolderAndRestartDealsTheSameQuietly) {
  using T = typename TestFixture::T;
  this->prefs->setDoSound(true);
  auto* game = this->template open<Recording<typename TestFixture::Game>>();
  ASSERT_NE(game, nullptr);
  SoundManager* sounds = SoundManager::sharedManager();
  sounds->clearPlayLogForTesting();
  TestFixture::newGameWithSeed(game, 7);
  // Eight Off's last card is shown landing in the cell where the deck lay.
  EXPECT_EQ(game->holderVisible.size(), 52u);
  // Recording stores -1 when there is no deck holder, which fails here as well.
  for (int visible : game->holderVisible) EXPECT_EQ(visible, 0) << "the deck never shows while it is dealt";
  // The expected counts match the rows dealt, with filled cells as one more: 52 / 8 rounds up to
  // 7, Sea Towers has 5 + 1 = 6 and Eight Off 6 + 1 = 7.
  EXPECT_EQ(sounds->playLogForTesting().count("Deal"), T::dealSounds);
  EXPECT_EQ(sounds->playLogForTesting().count("Shuffle"), 1);
  EXPECT_EQ(game->dealHolder()->maxVisibleCards(), INT_MAX);
  const gametest::Layout dealt = gametest::describeTable(game);
  const int number = game->gameNumber;

  // A move, then Restart: the same cards, no flights, the restart sound.
  this->doubleClickCard(game->tableau[0], game->tableau[0]->cardPile()->topCard());
  // It does not matter where the card lands, but one move must count; otherwise the table would
  // still be as dealt and Restart would have nothing to put back.
  ASSERT_EQ(game->moveCount, 1);
  game->holderVisible.clear();
  sounds->clearPlayLogForTesting();
  game->redealButton->trigger();
  EXPECT_TRUE(game->holderVisible.empty());
  EXPECT_EQ(sounds->playLogForTesting().count("Restart"), 1);
  EXPECT_EQ(sounds->playLogForTesting().count("Deal"), 0);
  EXPECT_EQ(gametest::describeTable(game), dealt);
  EXPECT_EQ(game->gameNumber, number);
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_FALSE(game->undoList->canUndo());
}

// A new deal's number decides the whole table: the expected table is laid out
// here from the deck the number's generator gives and the game's dealing
// order.
TYPED_TEST(FreeCellFamily, ANewDealIsTheTableOfItsNumber) {
  using T = typename TestFixture::T;
  auto* game = this->openGame();
  ASSERT_NE(game, nullptr);
  auto expected = [game](int number) {
    // Number 32001 is still classic for FreeCell and Baker's Game but past Eight Off's limit.
    // 1000001 is past both limits, and Sea Towers takes the wide order for any number.
    const bool classic = T::classic && number <= T::classicLimit;
    return layoutOf(game, classic ? classicDrawOrder(static_cast<unsigned>(number)) : wideDrawOrder(number));
  };
  for (unsigned seed : {3u, 11u}) {
    TestFixture::newGameWithSeed(game, seed);
    SCOPED_TRACE(testing::Message() << "game #" << game->gameNumber);
    // The seed decides which number New Game picks and the test does not know it beforehand, so
    // the expected table is built from the number the game reports.
    EXPECT_EQ(gametest::describeTable(game), expected(game->gameNumber));
  }
  // Numbers on both sides of each generator threshold.
  for (int number : {617, 32000, 32001, 1000000, 1000001}) {
    SCOPED_TRACE(testing::Message() << "game #" << number);
    // Dealt by number, since New Game is expected to stay within 1 to 1000000 and would not reach
    // 1000001.
    TestFixture::dealNumber(game, number);
    EXPECT_EQ(gametest::describeTable(game), expected(number));
  }
}

TEST_F(FreeCellTest, TheClassicDeals1And617And11982) {
  auto* game = open<FreeCell>();
  ASSERT_NE(game, nullptr);
  // The layouts players publish for deals 1 and 617, row by row.
  const gametest::Layout one = columnsOf({"JD 2D 9H JC 5D 7H 7C 5H", "KD KC 9S 5S AD QC KH 3H",
                                          "2S KS 9D QD JS AS AH 3C", "4C 5C TS QH 4H AC 4D 7S",
                                          "3S TD 4S TH 8H 2C JH 7D", "6D 8S 8D QS 6C 3D 8C TC", "6S 9C 2H 6H"});
  const gametest::Layout six17 = columnsOf({"7D AD 5C 3S 5S 8C 2D AH", "TD 7S QD AC 6D 8H AS KH",
                                            "TH QC 3H 9D 6S 8D 3D TC", "KD 5H 9S 3C 8S 7H 4D JS",
                                            "4C QS 9C 9H 7C 6H 2C 2S", "4S TS 2H 5D JC 6C JH QH", "JD KS KC 4H"});
  // The fixture's generator is checked against the written-out rows before the game is, so a
  // failure here points at the fixture and not at the game.
  EXPECT_EQ(columnsOnly(layoutOf(game, classicDrawOrder(1))), one) << "the classic generator as written here";
  EXPECT_EQ(columnsOnly(layoutOf(game, classicDrawOrder(617))), six17);

  for (int number : {1, 617, 11982}) {
    SCOPED_TRACE(testing::Message() << "deal " << number);
    dealNumber(game, number);
    // Deal 11982 has no rows written out here, so it is compared with the generator alone. Whole
    // tables are compared, so cells and foundations must be empty too.
    EXPECT_EQ(gametest::describeTable(game), layoutOf(game, classicDrawOrder(static_cast<unsigned>(number))));
  }
  dealNumber(game, 1);
  // Compares the game with the written-out rows directly, without the fixture's generator in
  // between.
  EXPECT_EQ(columnsOnly(gametest::describeTable(game)), one);
  dealNumber(game, 617);
  EXPECT_EQ(columnsOnly(gametest::describeTable(game)), six17);
}

TEST_F(FreeCellTest, BakersGameDealsTheFreeCellDealOfTheSameNumber) {
  auto* freeCell = open<FreeCell>();
  ASSERT_NE(freeCell, nullptr);
  dealNumber(freeCell, 617);
  const gametest::Layout table = gametest::describeTable(freeCell);
  auto* bakers = open<BakersGame>();
  ASSERT_NE(bakers, nullptr);
  dealNumber(bakers, 617);
  // Whole tables are equal just when the pile names match as well as the cards, so both games must
  // also have the same number of cells and columns.
  EXPECT_EQ(gametest::describeTable(bakers), table);
}

TEST_F(FreeCellTest, TheRegistryRowsOpenTheGames) {
  registerFreeCellGames();
  for (const char* className : {"FreeCell", "BakersGame", "SeaTowers", "EightOff"}) {
    SCOPED_TRACE(className);
    const int row = GameRegistry::rowOfClass(className);
    // A negative row fails here, and ASSERT ends the whole test, so the lookups below do not run
    // with it.
    ASSERT_GE(row, 0);
    EXPECT_TRUE(GameRegistry::isAvailable(row));
    GameWindowController* game = GameRegistry::makeGame(row, host.get());
    ASSERT_NE(game, nullptr);
    // The game comes from the registry and not from open(), so the test itself adds it to the
    // fixture's list before closing it.
    opened.push_back(game);
    // The name and help page are given both by the registry row and by the game; these checks keep
    // the two in step.
    EXPECT_EQ(game->gameName, GameRegistry::row(row)->name);
    EXPECT_EQ(game->helpPage(), GameRegistry::row(row)->helpPage);
    EXPECT_EQ(cardsOnTable(game), 52);
    closeGame(game);
  }
}
