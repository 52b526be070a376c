// The deal of each game of the Yukon family: the table it lays out, the
// holder pile that keeps the deck while the deal runs, the flights of a new
// deal, Restart, and the identity of each game (names, layouts, counts).
#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <climits>
#include <set>

#include "framework/GameRegistry.h"
#include "games/klondike/KlondikeGames.h"
#include "settings/Preferences.h"
#include "settings/SoundManager.h"
#include "tests/klondike/YukonTraits.h"
#include "views/CardPileView.h"

using namespace yukontest;

namespace {

// A game that records each flight: where it starts and what the holder
// shows meanwhile.
struct DealFlight {
  // The rectangle handed to flyImage() as the place where the card's image sets out.
  QRectF start;
  double duration = 0;
  // The start value -1 cannot be mistaken for 0, which is the expected reading while the holder is
  // hidden.
  int holderVisible = -1;
  bool holderHit = false;
};

// Derives from the game under test and notes the state of the holder at the very moment a flight
// begins. After the deal that state is gone, so a test could not read it from outside.
template <class G>
class FlightRecorder : public G {
 public:
  void flyImage(const QImage& image, const QRectF& start, const QPointF& destination, double duration) override {
    // The first foundation serves as the holder of the deck during the deal.
    CardPileView* holder = this->foundation.front();
    DealFlight flight{start, duration, holder->maxVisibleCards(), false};
    // A press on the holder's card place would find no card.
    flight.holderHit = holder->cardPile()->cardCount() > 0 &&
                       holder->findCardAtPoint(QPointF(10, holder->height() - 10)) != nullptr;
    // Noted before the game's own flyImage() runs, so whatever that does cannot alter the reading.
    // The call is then passed on, and the deal proceeds as usual.
    flights.push_back(flight);
    G::flyImage(image, start, destination, duration);
  }
  std::vector<DealFlight> flights;
};

}  // namespace

// Runs each typed test once for each game in YukonGames. The expected values come from the game's
// traits, so the tests themselves hold no case for a single game.
TYPED_TEST_SUITE(YukonFamily, YukonGames, GameNames);

TYPED_TEST(YukonFamily, IdentityLayoutAndPiles) {
  using T = typename TestFixture::Traits;
  auto* game = this->openGame();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->gameName, T::name);
  EXPECT_EQ(game->window()->objectName(), T::layout);
  EXPECT_EQ(game->window()->windowTitle(), T::name);
  EXPECT_EQ(game->winningScore, T::winningScore);
  EXPECT_EQ(game->COUNTS_FOR_CONFIRM, T::countsForConfirm);
  EXPECT_EQ(game->helpPage(), T::help);
  EXPECT_EQ(game->numT, static_cast<int>(T::pileSizes().size()));
  // Four foundations to a deck, so eight for a game with two decks.
  EXPECT_EQ(game->numF, 4 * T::decks);
  // These games have neither stock, waste nor free cells: the whole deck is dealt to the columns.
  EXPECT_EQ(game->stockPile, nullptr);
  EXPECT_EQ(game->discardPile, nullptr);
  EXPECT_TRUE(game->freecell.empty());
  ASSERT_NE(game->autoplayButton, nullptr);
  EXPECT_FALSE(game->autoPlay);
  for (CardPileView* view : game->tableau) {
    EXPECT_EQ(view->pileType(), CardPileTypeTableau);
    EXPECT_FALSE(view->willDrawOutline());
    EXPECT_TRUE(view->showSpace());
    EXPECT_EQ(view->getYOffset(), this->prefs->getCardSpacing());
  }
  for (CardPileView* view : game->foundation) {
    EXPECT_EQ(view->pileType(), CardPileTypeFoundation);
    EXPECT_TRUE(view->willDrawOutline());
    EXPECT_TRUE(view->showGlyph());
    EXPECT_EQ(view->glyph(), CardValueAce);
    EXPECT_EQ(view->getYOffset(), 0);
  }
  TestFixture::expectSoundLayout(game);
  for (CardPileView* view : game->tableau) EXPECT_EQ(view->cardSize(), QSizeF(80, 125));
  // The whole window fits the screen it opened on.
  QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(screen.contains(game->window()->geometry())) << "window " << game->window()->width() << " x "
                                                           << game->window()->height();
  // The statistics item shows the game's own section.
  game->statsButton->trigger();
  // Compares the whole list, so a second request or another section would fail as well.
  EXPECT_EQ(this->host->statsSections, QStringList{T::name});
}

TYPED_TEST(YukonFamily, LargeCardsOpenTheLargeLayout) {
  using T = typename TestFixture::Traits;
  // Set before the window opens, because the test looks for the large layout in a window that
  // starts out with it.
  this->useCardSize(CardSizeLarge);
  auto* game = this->openGame();
  ASSERT_NE(game, nullptr);
  TestFixture::expectSoundLayout(game);
  for (CardPileView* view : game->foundation) EXPECT_EQ(view->cardSize(), QSizeF(120, 188));
  EXPECT_EQ(game->tableau.front()->getYOffset(), this->prefs->getCardSpacing());
  EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(game->window()->geometry()));
  EXPECT_EQ(game->window()->objectName(), QStringLiteral("Large") + T::layout);
  EXPECT_EQ(game->numT, static_cast<int>(T::pileSizes().size()));
  EXPECT_EQ(game->numF, 4 * T::decks);
  int cards = 0;
  for (CardPileView* view : game->tableau) cards += view->cardPile()->cardCount();
  // The winning score equals the number of cards in the game, so this shows that the larger layout
  // still deals all of them to the columns.
  EXPECT_EQ(cards, T::winningScore);
  this->useCardSize(CardSizeSmall);
}

TYPED_TEST(YukonFamily, FirstDealLaysOutTheTriangleAndTheFaceUpRows) {
  using T = typename TestFixture::Traits;
  auto* game = this->openGame();
  ASSERT_NE(game, nullptr);
  // The expected height of each column, from left to right. The loop below uses the same index for
  // the number of face-down cards.
  const std::vector<int> sizes = T::pileSizes();
  std::set<int> tags;
  int up = 0;
  for (int j = 0; j < game->numT; ++j) {
    const CardPile* pile = game->tableau[static_cast<std::size_t>(j)]->cardPile();
    EXPECT_EQ(pile->cardCount(), sizes[static_cast<std::size_t>(j)]) << "pile " << j;
    // Pile j: j face-down cards under face-up ones.
    for (int i = 0; i < pile->cardCount(); ++i) {
      // Pile 0 is face up throughout, while pile 3 has cards 0 to 2 face down and shows the rest
      // from card 3 on.
      EXPECT_EQ(pile->cardAtIndex(i)->faceUp(), i >= j) << "pile " << j << " card " << i;
      up += pile->cardAtIndex(i)->faceUp() ? 1 : 0;
      tags.insert(pile->cardAtIndex(i)->tag());
    }
  }
  // The sum 0 + 1 + ... + (n - 1). Seven columns have 21 face-down cards, which leaves 31 of 52
  // face up.
  const int down = game->numT * (game->numT - 1) / 2;
  EXPECT_EQ(up, T::winningScore - down);
  // As many different tags as cards, with the lowest 0 and the highest one less than the count,
  // means that each tag occurs exactly once. Two decks need this, since suit and value alone do
  // not tell their twin cards apart.
  EXPECT_EQ(tags.size(), static_cast<std::size_t>(T::winningScore));
  EXPECT_EQ(*tags.begin(), 0);
  EXPECT_EQ(*tags.rbegin(), T::winningScore - 1);
  for (CardPileView* view : game->foundation) EXPECT_EQ(view->cardPile()->cardCount(), 0);
  // The holder shows its cards again once the deal is over.
  EXPECT_EQ(game->foundation.front()->maxVisibleCards(), INT_MAX);
  // Holds the full number of cards although the columns hold them too, so a restart has the whole
  // deal at hand.
  EXPECT_EQ(game->redealPile->cardCount(), T::winningScore);
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_FALSE(game->undoList->canUndo());
  EXPECT_TRUE(game->redealButton->isEnabled());
  EXPECT_FALSE(game->isWon);
  EXPECT_EQ(game->scoreField->text(), "Score: 0");
}

TYPED_TEST(YukonFamily, NewGameFliesEveryCardFromTheHiddenHolder) {
  using T = typename TestFixture::Traits;
  // Opens the recording subclass in place of the plain game. The word template is needed because
  // open belongs to a base that depends on the type parameter.
  auto* game = this->template open<FlightRecorder<typename TestFixture::Game>>();
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->flights.empty()) << "the opening deal is quiet";
  // Taken before the new deal, as the place from which each flight must start.
  const QRectF holder = game->foundation.front()->frame();
  const Layout before = TestFixture::describeTable(game);
  this->prefs->setDoSound(true);
  SoundManager* sounds = SoundManager::sharedManager();
  // Drops whatever was logged up to here, so that the counts below belong to the new deal alone.
  sounds->clearPlayLogForTesting();

  game->newGameButton->trigger();
  // One shuffle, then a deal sound after each row: the rows of the
  // triangle, one a column, and the face-up rows on top (four, and a fifth
  // with two decks).
  EXPECT_EQ(sounds->playLogForTesting().count("Shuffle"), 1);
  // Seven columns and one deck give 7 + 4 = 11 deal sounds. The count goes by rows, not by cards,
  // so it stays far below the number of flights.
  EXPECT_EQ(sounds->playLogForTesting().count("Deal"), game->numT + (T::decks == 2 ? 5 : 4));
  ASSERT_EQ(game->flights.size(), static_cast<std::size_t>(T::winningScore));
  // The holder must show no cards and answer no press during each flight, even while it still
  // keeps cards to be dealt.
  for (const DealFlight& flight : game->flights) {
    EXPECT_EQ(flight.start.topLeft(), holder.topLeft());
    EXPECT_DOUBLE_EQ(flight.duration, _dealDuration);
    EXPECT_EQ(flight.holderVisible, 0);
    EXPECT_FALSE(flight.holderHit);
  }
  // The limit has to be lifted again after the deal, or the cards that later go home to this
  // foundation would stay hidden.
  EXPECT_EQ(game->foundation.front()->maxVisibleCards(), INT_MAX);
  EXPECT_EQ(game->foundation.front()->cardPile()->cardCount(), 0);
  EXPECT_NE(TestFixture::describeTable(game), before);

  // Without animation a new deal flies nothing and plays no deal sound; nor
  // does a restart, which plays the restart sound.
  game->flights.clear();
  this->prefs->setDoAnimation(false);
  sounds->clearPlayLogForTesting();
  game->newGameButton->trigger();
  EXPECT_EQ(sounds->playLogForTesting().count("Deal"), 0);
  // Animation is on again for the restart, so the absence of flights there is owed to the restart
  // itself and not to the setting.
  this->prefs->setDoAnimation(true);
  sounds->clearPlayLogForTesting();
  game->redealButton->trigger();
  // The record has not been cleared since before the deal without animation, so this one check
  // covers that deal and the restart.
  EXPECT_TRUE(game->flights.empty());
  EXPECT_EQ(sounds->playLogForTesting().count("Deal"), 0);
  EXPECT_EQ(sounds->playLogForTesting().count("Restart"), 1);
  this->prefs->setDoSound(false);
}

TYPED_TEST(YukonFamily, RestartAfterPlayDealsTheSameCardsAgain) {
  using T = typename TestFixture::Traits;
  auto* game = this->openGame();
  ASSERT_NE(game, nullptr);
  // Prepares a deal for three moves, with the same rule and deck count that playSomeMoves() gets
  // below.
  TestFixture::dealWithMoves(game, T::rule, T::decks, 3);
  const Layout dealt = TestFixture::describeTable(game);
  const int number = game->gameNumber;
  this->playSomeMoves(game, T::rule, T::decks, 3);
  // All three moves must have been made and the table must differ from the deal. Otherwise the
  // comparison after the restart would pass even if the restart did nothing.
  ASSERT_EQ(game->moveCount, 3);
  ASSERT_NE(TestFixture::describeTable(game), dealt);

  game->redealButton->trigger();
  EXPECT_EQ(TestFixture::describeTable(game), dealt);
  // A restart keeps the game number, whereas the move count and the history begin again.
  EXPECT_EQ(game->gameNumber, number);
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_FALSE(game->undoList->canUndo());
}

// Uses two windows at once, so the same deal must come from the number alone and not from anything
// left in one game. The second seed shows that the number really makes a difference.
TYPED_TEST(YukonFamily, TheSameGameNumberGivesTheSameDeal) {
  auto* first = this->openGame();
  auto* second = this->openGame();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  TestFixture::newGameWithSeed(first, 5);
  TestFixture::newGameWithSeed(second, 5);
  EXPECT_EQ(first->gameNumber, second->gameNumber);
  EXPECT_EQ(TestFixture::describeTable(first), TestFixture::describeTable(second));
  TestFixture::newGameWithSeed(second, 6);
  EXPECT_NE(first->gameNumber, second->gameNumber);
  EXPECT_NE(TestFixture::describeTable(first), TestFixture::describeTable(second));
}

TEST_F(YukonTest, TheGameListsRegistryOpensEachGame) {
  // Empties the registry first, so the rows found below come from registerKlondikeGames() and not
  // from an earlier registration.
  GameRegistry::clearRegistrationsForTesting();
  registerKlondikeGames();
  for (const char* className : {"Yukon", "RussianSolitaire", "DoubleYukon"}) {
    const int row = GameRegistry::rowOfClass(className);
    // Checked before makeGame(), so a game that is not registered fails here under its class name.
    ASSERT_TRUE(GameRegistry::isAvailable(row)) << className;
    GameWindowController* game = GameRegistry::makeGame(row, host.get());
    ASSERT_NE(game, nullptr) << className;
    // Entered in the fixture's list before the checks that follow, so the window is on record even
    // if one of them fails.
    opened.push_back(game);
    // The meta-object gives the class of the object actually made, which shows that the row leads
    // to the right game and not just to some window.
    EXPECT_STREQ(game->metaObject()->className(), className);
    EXPECT_TRUE(game->window()->isVisible());
    // The registry's display name is the game's own name.
    EXPECT_EQ(game->gameName, GameRegistry::row(row)->name);
    EXPECT_EQ(game->helpPage(), GameRegistry::row(row)->helpPage);
  }
  // Leaves the registry empty, so these registrations do not carry over into other tests of the
  // same run.
  GameRegistry::clearRegistrationsForTesting();
}
