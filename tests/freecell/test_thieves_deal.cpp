// The deals of Forty Thieves, Beleaguered Castle, Baker's Dozen and Flower
// Garden pinned card for card: the expected table is worked out from the
// shuffled decks (the game number seeds the deck generator) and each game's
// dealing order, then compared with the table the game's silent first deal
// and its Restart lay out. Also, for all five games of the class (Indian
// Patience's own deal is in tests/spider): the animated deal's flights, both
// layouts open and are sound, the game list's rows open each game.
#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <algorithm>
#include <map>

#include "cards/DeckGenerators.h"
#include "framework/GameRegistry.h"
#include "games/freecell/FortyThievesGames.h"
#include "games/spider/IndianPatienceGames.h"
#include "tests/shared/ThievesFixture.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"

using namespace thievestest;


TEST_F(Deals, FortyThievesDealsFourRowsOverTenPiles) {
  auto* game = open<FortyThieves>();
  ASSERT_NE(game, nullptr);
  const int number = game->gameNumber;
  ASSERT_GE(number, 1);
  std::vector<CardPtr> deck = shuffledDecks(2, number);
  Expected want;
  dealRows(deck, want, 4, 10);
  stockRest(deck, want);
  expectTable(game, want);
  EXPECT_EQ(game->stockPile->cardPile()->cardCount(), 64);
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_EQ(game->scoreField->text(), "Score: 0");
  EXPECT_EQ(game->stockField->text(), "Stock: 64");
  EXPECT_EQ(game->stockPile->toolTip(), "64");
  EXPECT_TRUE(game->redealButton->isEnabled());
  EXPECT_EQ(game->redealPile->cardCount(), 104);

  // Restart lays the same cards out again.
  clickStock(game);
  ASSERT_EQ(game->moveCount, 1);
  game->redealButton->trigger();
  expectTable(game, want);
  EXPECT_EQ(game->gameNumber, number);
}

TEST_F(Deals, BeleagueredCastleTakesTheAcesFromTheBottomFirst) {
  auto* game = open<BeleagueredCastle>();
  ASSERT_NE(game, nullptr);
  std::vector<CardPtr> deck = shuffledDecks(1, game->gameNumber);
  Expected want;
  for (int f = 0; f < 4; ++f) {
    auto ace = std::find_if(deck.begin(), deck.end(), [](const CardPtr& c) { return c->value() == CardValueAce; });
    ASSERT_NE(ace, deck.end());
    want[pileName('f', f)].push_back(line(*ace, true));
    deck.erase(ace);
  }
  dealRows(deck, want, 6, 8);
  ASSERT_TRUE(deck.empty());
  expectTable(game, want);
  EXPECT_EQ(game->scoreField->text(), "Score: 4");
  EXPECT_EQ(game->stockPile->maxVisibleCards(), 0);
  EXPECT_EQ(game->discardPile, nullptr);
  game->redealButton->trigger();
  expectTable(game, want);
}

TEST_F(Deals, BakersDozenPutsEveryKingUnderItsPile) {
  auto* game = open<BakersDozen>();
  ASSERT_NE(game, nullptr);
  std::vector<CardPtr> deck = shuffledDecks(1, game->gameNumber);
  Expected want;
  for (int row = 0; row < 4; ++row) {
    for (int p = 0; p < 13; ++p) {
      CardPtr card = deck.back();
      deck.pop_back();
      auto& pile = want[pileName('t', p)];
      if (card->value() == CardValueKing)
        pile.insert(pile.begin(), line(card, true));
      else
        pile.push_back(line(card, true));
    }
  }
  expectTable(game, want);
  EXPECT_EQ(game->scoreField->text(), "Score: 0");
  for (CardPileView* view : game->tableau) EXPECT_FALSE(view->showSpace());
  game->redealButton->trigger();
  expectTable(game, want);
}

TEST_F(Deals, BakersDozenKingsOfOnePileLieInReverseOrderOfDealing) {
  // The rule on a deck laid by hand: a pile dealt Kings in its first and
  // third rows holds both at the bottom, the later one lowest.
  auto* game = open<BakersDozen>();
  ASSERT_NE(game, nullptr);
  CardPile* stock = game->stockPile->cardPile();
  for (CardPileView* view : game->tableau) view->cardPile()->empty();
  for (CardPileView* view : game->foundation) view->cardPile()->empty();
  stock->empty();
  // Dealt top first: pile 1 gets KC, 5D, KH, 9S; every other card is a Two.
  std::vector<CardPtr> dealt(52);
  for (int i = 0; i < 52; ++i) dealt[static_cast<std::size_t>(i)] = Card::initSuit(CardSuitDiamonds, 1, false, 300 + i);
  dealt[0] = Card::initSuit(CardSuitClubs, CardValueKing, false, 1);
  dealt[13] = Card::initSuit(CardSuitDiamonds, 4, false, 2);
  dealt[26] = Card::initSuit(CardSuitHearts, CardValueKing, false, 3);
  dealt[39] = Card::initSuit(CardSuitSpades, 8, false, 4);
  for (auto it = dealt.rbegin(); it != dealt.rend(); ++it) stock->addCard(*it);
  game->dealCards(false);
  EXPECT_EQ(gametest::describe(game->tableau[0]), "KH KC 5D 9S");
  EXPECT_EQ(gametest::describe(game->tableau[1]), "2D 2D 2D 2D");
}

TEST_F(Deals, FlowerGardenDealsSixBedsAndABouquetOfSixteen) {
  auto* game = open<FlowerGarden>();
  ASSERT_NE(game, nullptr);
  std::vector<CardPtr> deck = shuffledDecks(1, game->gameNumber);
  Expected want;
  dealRows(deck, want, 6, 6);
  std::vector<std::string> bouquet;
  for (int pos = 0; pos < 16; ++pos) {
    bouquet.push_back(line(deck.back(), true));
    deck.pop_back();
  }
  expectTable(game, want);
  EXPECT_EQ(lines(game->reservePileView), bouquet);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(game->reservePileView->cardPile()->cardAtIndex(i)->pos(), i);
  EXPECT_EQ(game->stockPile->cardPile()->cardCount(), 0);
  EXPECT_EQ(game->stockPile->maxVisibleCards(), 0);
  // The hidden stock tells no count.
  EXPECT_EQ(game->stockPile->toolTip(), "");
  game->redealButton->trigger();
  expectTable(game, want);
  EXPECT_EQ(lines(game->reservePileView), bouquet);
  EXPECT_EQ(game->stockPile->toolTip(), "");
}

// An animated new deal flies every dealt card from the stock (Beleaguered
// Castle's Aces go straight to the foundations, and of the bouquet only its
// last card flies); a Restart flies none.
TEST_F(Deals, AnAnimatedNewDealFliesTheDealtCardsFromTheStock) {
  auto check = [this](auto* game, std::size_t flights) {
    ASSERT_NE(game, nullptr);
    SCOPED_TRACE(game->gameName.toStdString());
    game->flights.clear();
    game->newGameButton->trigger();
    EXPECT_EQ(game->flights.size(), flights);
    EXPECT_EQ(cardsOnTable(game).size(), static_cast<std::size_t>(game->winningScore));
    game->flights.clear();
    game->redealButton->trigger();
    EXPECT_TRUE(game->flights.empty()) << "a Restart flies nothing";
  };
  check(open<Recording<FortyThieves>>(), 40);
  check(open<Recording<BeleagueredCastle>>(), 48);
  check(open<Recording<BakersDozen>>(), 52);
  check(open<Recording<FlowerGarden>>(), 37);
  check(open<Recording<IndianPatience>>(), 30);
}

// Both layouts of every game open, hold their piles without overlaps, and
// fit the screens they are made for.
TEST_F(Deals, BothLayoutsOpenAndAreSound) {
  for (int size : {CardSizeSmall, CardSizeLarge}) {
    useCardSize(size);
    const QSize limit = size == CardSizeSmall ? QSize(1366, 720) : QSize(1920, 1040);
    std::vector<GameWindowController*> games = {open<FortyThieves>(), open<BeleagueredCastle>(), open<BakersDozen>(),
                                                open<FlowerGarden>(), open<IndianPatience>()};
    const std::vector<int> piles = {10, 8, 13, 6, 10};
    const std::vector<int> homes = {8, 4, 4, 4, 8};
    for (std::size_t i = 0; i < games.size(); ++i) {
      GameWindowController* game = games[i];
      ASSERT_NE(game, nullptr) << i;
      SCOPED_TRACE(game->gameName.toStdString());
      EXPECT_EQ(game->numT, piles[i]);
      EXPECT_EQ(game->numF, homes[i]);
      EXPECT_LE(game->window()->width(), limit.width());
      EXPECT_LE(game->window()->height(), limit.height());
      expectSoundLayout(game);
      EXPECT_EQ(game->window()->windowTitle(), game->gameName);
      closeGame(game);
    }
  }
}

TEST_F(Deals, TheGameListOpensEachGame) {
  registerFortyThievesGames();
  registerIndianPatienceGames();
  for (const char* name : {"Forty Thieves", "Beleaguered Castle", "Baker's Dozen", "Flower Garden", "Indian Patience"}) {
    const int row = GameRegistry::rowOfName(name);
    ASSERT_GE(row, 0) << name;
    EXPECT_TRUE(GameRegistry::isAvailable(row)) << name;
    GameWindowController* game = GameRegistry::makeGame(row, host.get());
    ASSERT_NE(game, nullptr) << name;
    opened.push_back(game);
    EXPECT_EQ(game->gameName, name);
    EXPECT_EQ(game->window()->windowTitle(), name);
    closeGame(game);
  }
}
