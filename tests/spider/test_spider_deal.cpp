// The deal of each difficulty and deal count, pinned card for card from the
// shuffled decks and the dealing order; Restart; the options a deal reads;
// the layouts in both card sizes and the row in the game list.
#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <algorithm>
#include <ostream>

#include "cards/DeckGenerators.h"
#include "framework/GameRegistry.h"
#include "games/spider/SpiderGames.h"
#include "settings/Preferences.h"
#include "tests/spider/SpiderFixture.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"

namespace spidertest {
namespace {

// What a deal of that number lays out: the two decks of the difficulty,
// shuffled by the game number, dealt from the top of the stock row by row
// over piles 1 to 10 (the last row over piles 1 to 4), the last card of each
// pile face up.
gametest::Layout expectedDeal(int difficulty, int dealCount, int number) {
  CardPile deck;
  for (int i = 0; i < 2; ++i) {
    // Values other than 0 and 1 take the full deck, which is why the stored difficulty 7 in the
    // last DealCase expects the Challenging cards. Two passes give 104 cards in each branch.
    if (difficulty == 0)
      deck.addEasyDeck();
    else if (difficulty == 1)
      deck.addMediumDeck();
    else
      deck.addDeck();
  }
  // The seed is set directly before the shuffle, from the number the game itself reports, so this
  // shuffle repeats the game's own. A random draw between the two calls would shift the order and
  // the piles would no longer match.
  set_CS_seed64(number);
  deck.shuffle();
  std::vector<std::vector<CardPtr>> piles(10);
  // Deal count 0 gives 5 rows, 4 x 10 + 4 = 44 cards; other values give 6 rows, 5 x 10 + 4 = 54
  // cards. A stored value of 3 therefore deals like 1.
  const int rows = dealCount == 0 ? 5 : 6;
  for (int row = 0; row < rows; ++row) {
    for (int p = 0; p < (row == rows - 1 ? 4 : 10); ++p) {
      CardPtr card = deck.dealTopCard();
      // The last card of a pile lies in the final row for piles 1 to 4 and in the row before it
      // for piles 5 to 10, hence the two conditions. With 5 rows these are row 4 for p 0 to 3 and
      // row 3 for p 4 to 9, ten face-up cards in all.
      card->setFaceUp(row == rows - 1 || (row == rows - 2 && p >= 4));
      piles[static_cast<std::size_t>(p)].push_back(card);
    }
  }
  // Joins the codes of a pile bottom first with one space between, the form describeTable gives,
  // so that both sides compare as plain text.
  auto text = [](const std::vector<CardPtr>& cards) {
    std::string s;
    for (const CardPtr& card : cards) s += (s.empty() ? "" : " ") + gametest::code(card);
    return s;
  };
  gametest::Layout layout;
  for (int p = 0; p < 10; ++p) layout[QStringLiteral("t%1").arg(p + 1).toStdString()] = text(piles[static_cast<std::size_t>(p)]);
  // The empty foundations need entries as well: the layouts are compared whole, and a name found
  // on one side only would make them unequal.
  for (int f = 0; f < 8; ++f) layout[QStringLiteral("f%1").arg(f + 1).toStdString()] = "";
  // The loop above took the dealt cards off the deck, so what remains is the stock in its order:
  // 60 cards after a deal of 44, 50 after a deal of 54.
  layout["stock"] = text(deck.cards());
  return layout;
}

// One deal to check: the two options as they are stored, the number to deal from, and the title
// and suits that must come of them.
struct DealCase {
  int difficulty;
  int dealCount;
  unsigned seed;
  const char* title;
  std::vector<int> suits;  // the suits the decks hold
};

// The case as the test's name shows it (the whole object would show the
// addresses of its suits, another in every build).
void PrintTo(const DealCase& c, std::ostream* os) { *os << c.title << ", deal count " << c.dealCount; }

class SpiderDeal : public SpiderTest, public ::testing::WithParamInterface<DealCase> {};

TEST_P(SpiderDeal, LaysOutTheShuffledDecksRowByRow) {
  const DealCase& c = GetParam();
  setOptions(c.difficulty, c.dealCount);
  RecordingSpider* game = openGame();
  ASSERT_TRUE(game);
  EXPECT_EQ(game->flights.size(), 0u) << "the first deal of a window is silent";
  EXPECT_EQ(game->moveCount, 0);
  newGameWithSeed(game, c.seed);

  EXPECT_EQ(gametest::describeTable(game), expectedDeal(c.difficulty, c.dealCount, game->gameNumber));
  const int dealt = c.dealCount == 0 ? 44 : 54;
  EXPECT_EQ(game->flights.size(), static_cast<std::size_t>(dealt)) << "each dealt card flies on a new deal";
  EXPECT_EQ(game->stockPile->cardPile()->cardCount(), 104 - dealt);
  EXPECT_EQ(game->stockField->text().toStdString(), "Stock: " + std::to_string(104 - dealt));
  EXPECT_EQ(game->stockPile->toolTip().toStdString(), std::to_string(104 - dealt));
  EXPECT_EQ(game->window()->windowTitle().toStdString(), c.title);
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_FALSE(game->undoList->canUndo());
  EXPECT_TRUE(game->redealButton->isEnabled());

  std::vector<int> perSuit(4, 0);
  for (const std::string& name : gametest::pileNames(game))
    for (const CardPtr& card : gametest::view(game, name)->cardPile()->cards()) perSuit[static_cast<std::size_t>(card->suit())]++;
  for (int suit = 0; suit < 4; ++suit) {
    const bool held = std::find(c.suits.begin(), c.suits.end(), suit) != c.suits.end();
    EXPECT_EQ(perSuit[static_cast<std::size_t>(suit)], held ? 104 / static_cast<int>(c.suits.size()) : 0) << "suit " << suit;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Difficulties, SpiderDeal,
    ::testing::Values(DealCase{0, 0, 3, "Spider (Easy)", {CardSuitSpades}},
                      DealCase{0, 1, 4, "Spider (Easy)", {CardSuitSpades}},
                      DealCase{1, 0, 5, "Spider (Medium)", {CardSuitHearts, CardSuitSpades}},
                      DealCase{1, 1, 6, "Spider (Medium)", {CardSuitHearts, CardSuitSpades}},
                      DealCase{2, 0, 7, "Spider (Challenging)", {0, 1, 2, 3}},
                      DealCase{2, 1, 8, "Spider (Challenging)", {0, 1, 2, 3}},
                      // Stored values no cell of the panel stands for.
                      DealCase{7, 3, 9, "Spider (Challenging)", {0, 1, 2, 3}}),
    [](const ::testing::TestParamInfo<DealCase>& info) {
      return "Difficulty" + std::to_string(info.param.difficulty) + "Deals" + std::to_string(info.param.dealCount);
    });

TEST_F(SpiderTest, SameNumberSameCardsAndRestartKeepsItsOptions) {
  setOptions(1, 0);
  RecordingSpider* game = openGame();
  ASSERT_TRUE(game);
  newGameWithSeed(game, 21);
  const gametest::Layout first = gametest::describeTable(game);
  const int number = game->gameNumber;
  newGameWithSeed(game, 21);
  EXPECT_EQ(game->gameNumber, number);
  EXPECT_EQ(gametest::describeTable(game), first) << "the same number deals the same cards";

  // A move, new options in the settings, then Restart: the same layout, the
  // game's own options.
  clickStock(game);
  EXPECT_EQ(game->moveCount, 1);
  setOptions(0, 1, false);
  const std::size_t flightsBefore = game->flights.size();
  game->redealButton->trigger();
  EXPECT_EQ(gametest::describeTable(game), first);
  EXPECT_EQ(game->flights.size(), flightsBefore) << "a restart shows no flights";
  EXPECT_EQ(game->gameNumber, number);
  EXPECT_EQ(game->gameDifficulty, 1);
  EXPECT_EQ(game->numToDeal, 0);
  EXPECT_TRUE(game->sameSuitMoves);
  EXPECT_EQ(game->window()->windowTitle(), "Spider (Medium)");
  EXPECT_EQ(game->moveCount, 0);

  // New Game reads them.
  newGameWithSeed(game, 22);
  EXPECT_EQ(game->gameDifficulty, 0);
  EXPECT_EQ(game->numToDeal, 1);
  EXPECT_FALSE(game->sameSuitMoves);
  EXPECT_EQ(game->window()->windowTitle(), "Spider (Easy)");
  EXPECT_EQ(game->stockPile->cardPile()->cardCount(), 50);
}

TEST_F(SpiderTest, RowLiveInTheGameList) {
  registerSpiderGames();
  const int row = GameRegistry::rowOfName("Spider");
  ASSERT_GE(row, 0);
  EXPECT_TRUE(GameRegistry::isAvailable(row));
  EXPECT_STREQ(GameRegistry::row(row)->helpPage, "spider.html");
  GameWindowController* game = GameRegistry::makeGame(row, host.get());
  ASSERT_TRUE(game);
  // The game comes straight from the registry and not through openGame, so the test enters it in
  // the opened list itself.
  opened.push_back(game);
  EXPECT_TRUE(dynamic_cast<Spider*>(game));
  EXPECT_EQ(game->helpPage(), "spider.html");
}

class SpiderLayouts : public SpiderTest, public ::testing::WithParamInterface<int> {};

TEST_P(SpiderLayouts, OpenWithEveryPileOnTheTableAndFitTheScreen) {
  const int size = GetParam();
  prefs->setCardSize(size);
  Card::drawCardImages(prefs->getAged(), prefs->get3D(), size);
  RecordingSpider* game = openGame();
  ASSERT_TRUE(game);
  EXPECT_EQ(game->numT, 10);
  EXPECT_EQ(game->numF, 8);
  ASSERT_TRUE(game->stockPile && game->stockField && game->variationsButton && game->autoplayButton);
  const QSize limit = size == CardSizeSmall ? QSize(1366, 720) : QSize(1920, 1040);
  EXPECT_LE(game->window()->width(), limit.width());
  EXPECT_LE(game->window()->height(), limit.height());

  std::vector<CardPileView*> views = game->tableau;
  views.insert(views.end(), game->foundation.begin(), game->foundation.end());
  views.push_back(game->stockPile);
  gametest::expectPileViewsFit(game, views);
  for (CardPileView* f : game->foundation) {
    EXPECT_EQ(f->glyph(), CardValueKing);
    EXPECT_TRUE(f->willDrawOutline());
  }
  for (CardPileView* t : game->tableau) EXPECT_TRUE(t->showSpace());
  EXPECT_FALSE(game->stockPile->showRecycle());
}

INSTANTIATE_TEST_SUITE_P(CardSizes, SpiderLayouts, ::testing::Values(CardSizeSmall, CardSizeLarge));

}  // namespace
}  // namespace spidertest
