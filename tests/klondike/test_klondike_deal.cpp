// Klondike's window, deal and options: the quiet first deal, animated new
// deals, restarts, the Draw and Autoplay options written the moment they
// change, hand-edited draw counts, the hint, Vegas scoring and the keys.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "framework/GameRegistry.h"
#include "games/klondike/KlondikeGames.h"
#include "framework/SavedGameFile.h"
#include "settings/Preferences.h"
#include "settings/SoundManager.h"
#include "tests/klondike/KlondikeFixture.h"
#include "views/CardPileView.h"

using namespace klondiketest;

namespace {

// Klondike recording its card flights.
using FlightKlondike = gametest::FlightRecording<Klondike>;

// The sounds started since the log was last cleared, of the given names.
QStringList soundsOf(const QStringList& names) {
  // Keeps the log's order and its repeats, so a caller can check how often a sound was started as
  // well as which ones.
  QStringList played;
  for (const QString& name : SoundManager::sharedManager()->playLogForTesting()) {
    if (names.contains(name)) played << name;
  }
  return played;
}

// The key code is 0 and only the text names the key, so the window has to act on the text.
// sendEvent delivers at once: the effect can be checked as soon as this returns.
void pressKey(Klondike* game, const QString& text) {
  QKeyEvent event(QEvent::KeyPress, 0, Qt::NoModifier, text);
  QCoreApplication::sendEvent(game->window(), &event);
}

// Reads count cards from index from upwards; the range must lie within the pile.
std::vector<int> tagsOf(const CardPile& pile, int from, int count) {
  std::vector<int> tags;
  for (int i = from; i < from + count; ++i) tags.push_back(pile.cardAtIndex(i)->tag());
  return tags;
}

const QStringList kDealSounds{"Shuffle", "Deal", "Restart"};

TEST_F(KlondikeTest, OpeningDealsTheStaircaseQuietly) {
  // Sound is turned on before the window opens; otherwise an empty log would show only that sounds
  // were off, not that the first deal is quiet.
  Preferences::sharedPreferences()->setDoSound(true);
  SoundManager::sharedManager()->clearPlayLogForTesting();
  auto* game = openGame<FlightKlondike>();
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->window()->isVisible());
  EXPECT_EQ(game->window()->windowTitle(), "Klondike");
  EXPECT_TRUE(game->flights.empty()) << "the first deal flies nothing";
  EXPECT_TRUE(soundsOf(kDealSounds).isEmpty()) << soundsOf(kDealSounds).join(' ').toStdString();

  ASSERT_EQ(game->numT, 7);
  ASSERT_EQ(game->numF, 4);
  for (int j = 0; j < 7; ++j) {
    const CardPile* column = game->tableau[static_cast<std::size_t>(j)]->cardPile();
    ASSERT_EQ(column->cardCount(), j + 1);
    // Index 0 is the bottom card, so only the last one lies face up: the third column (j = 2)
    // reads down, down, up.
    for (int i = 0; i <= j; ++i) EXPECT_EQ(column->cardAtIndex(i)->faceUp(), i == j) << "column " << j + 1;
    EXPECT_EQ(game->tableau[static_cast<std::size_t>(j)]->pileType(), CardPileTypeTableau);
  }
  const CardPile* stock = game->stockPile->cardPile();
  ASSERT_EQ(stock->cardCount(), 24);
  for (const CardPtr& card : stock->cards()) EXPECT_FALSE(card->faceUp());
  EXPECT_EQ(game->discardPile->cardPile()->cardCount(), 0);
  for (CardPileView* home : game->foundation) {
    EXPECT_EQ(home->cardPile()->cardCount(), 0);
    EXPECT_EQ(home->pileType(), CardPileTypeFoundation);
    EXPECT_TRUE(home->showGlyph());
    EXPECT_EQ(home->glyph(), CardValueAce);
  }
  EXPECT_EQ(game->stockPile->pileType(), CardPileTypeStock);
  EXPECT_EQ(game->discardPile->pileType(), CardPileTypePlain);

  // The stock keeps the deck's dealt order below the 28 cards dealt off it.
  EXPECT_EQ(tagsOf(*stock, 0, 24), tagsOf(*game->redealPile, 0, 24));
  EXPECT_GE(game->gameNumber, SavedGameMinGameNumber);
  EXPECT_LE(game->gameNumber, SavedGameMaxGameNumber);

  EXPECT_EQ(game->moveCount, 0);
  EXPECT_FALSE(game->undoList->canUndo());
  EXPECT_EQ(game->stockPile->toolTip(), "24");
  EXPECT_EQ(game->stockField->text(), "Stock: 24");
  EXPECT_TRUE(game->stockPile->showRecycle());
  // These offsets belong to the small cards; the large layout, tested further down, has twice as
  // much of both.
  EXPECT_FLOAT_EQ(game->stockPile->getXOffset(), 0.5f);
  EXPECT_FLOAT_EQ(game->stockPile->getYOffset(), 0.25f);
  EXPECT_EQ(game->numDraw, 3);
  // Entry 0 of the pop-up is Draw One and entry 1 is Draw Three, so the index must agree with
  // numDraw.
  EXPECT_EQ(game->drawButton->currentIndex(), 1);
  EXPECT_TRUE(game->drawButton->isEnabled());
  EXPECT_EQ(game->discardPile->maxVisibleCards(), 3);
  EXPECT_FALSE(game->autoPlay);
  EXPECT_FALSE(game->autoplayButton->isChecked());
  EXPECT_EQ(game->scoreField->text(), "Score: 0");
  EXPECT_EQ(game->gameNumberField->text(), QString("Game #%1").arg(game->gameNumber));
  EXPECT_TRUE(game->redealButton->isEnabled());
  EXPECT_FALSE(game->selectGameButton->isEnabled());
}

TEST_F(KlondikeTest, LaterNewDealFliesEveryCardAndSoundsEveryRow) {
  auto* game = openGame<FlightKlondike>();
  ASSERT_NE(game, nullptr);
  // One draw locks the pop-up, which gives the new deal something to unlock. It is also few enough
  // moves that the new game starts without asking first.
  clickStock(game);
  EXPECT_FALSE(game->drawButton->isEnabled());
  Preferences::sharedPreferences()->setDoSound(true);
  SoundManager::sharedManager()->clearPlayLogForTesting();
  game->flights.clear();

  game->newGameButton->trigger();
  // Columns of 1 to 7 cards take 1+2+3+4+5+6+7 = 28 cards, with one flight for each. The sounds go
  // by row instead: one Shuffle, then seven Deals.
  EXPECT_EQ(game->flights.size(), 28u);
  for (const auto& flight : game->flights) EXPECT_DOUBLE_EQ(flight.duration, _dealDuration);
  EXPECT_EQ(soundsOf(kDealSounds), QStringList({"Shuffle", "Deal", "Deal", "Deal", "Deal", "Deal", "Deal", "Deal"}));
  EXPECT_EQ(game->stockPile->cardPile()->cardCount(), 24);
  EXPECT_TRUE(game->drawButton->isEnabled()) << "a new deal unlocks the draw count";
  EXPECT_FALSE(game->stockHasBeenClicked);
  EXPECT_EQ(game->moveCount, 0);

  // Without animation nothing flies.
  Preferences::sharedPreferences()->setDoAnimation(false);
  // The 28 flights of the deal before are still in the list and would hide whether this one added
  // any.
  game->flights.clear();
  game->newGameButton->trigger();
  EXPECT_TRUE(game->flights.empty());
}

TEST_F(KlondikeTest, RestartDealsTheSameCardsAgainAndKeepsTheDrawLock) {
  auto* game = openGame<FlightKlondike>();
  ASSERT_NE(game, nullptr);
  // Taken before the first draw, so it holds the untouched deal that the restart must bring back.
  const std::vector<std::string> dealt = snapshot(game);
  const int number = game->gameNumber;
  clickStock(game);
  clickStock(game);
  ASSERT_EQ(game->moveCount, 2);
  Preferences::sharedPreferences()->setDoSound(true);
  SoundManager::sharedManager()->clearPlayLogForTesting();
  game->flights.clear();

  game->redealButton->trigger();
  EXPECT_EQ(snapshot(game), dealt);
  EXPECT_EQ(game->gameNumber, number);
  EXPECT_EQ(soundsOf(kDealSounds), QStringList({"Restart"}));
  EXPECT_TRUE(game->flights.empty());
  // This is where a restart differs from a new deal: the move count and the history are cleared,
  // but stockHasBeenClicked stays set and the pop-up stays disabled.
  EXPECT_FALSE(game->drawButton->isEnabled()) << "a restart keeps a locked draw count locked";
  EXPECT_TRUE(game->stockHasBeenClicked);
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_FALSE(game->undoList->canUndo());
}

TEST_F(KlondikeTest, DrawOptionIsWrittenTheMomentItChanges) {
  Klondike* game = openGame();
  ASSERT_NE(game, nullptr);
  // Opening a window with the default draw stores nothing; the option first appears when the
  // player chooses.
  EXPECT_EQ(readOption("Draw"), "<none>");
  chooseDraw(game, 0);
  EXPECT_EQ(readOption("Draw"), "1");
  EXPECT_EQ(game->numDraw, 1);
  EXPECT_EQ(game->discardPile->maxVisibleCards(), 1);
  // Asks for the statistics once under each draw count. The host notes the section each time, and
  // the list checked below must name them in this order.
  game->statsButton->trigger();
  chooseDraw(game, 1);
  EXPECT_EQ(readOption("Draw"), "3");
  EXPECT_EQ(game->numDraw, 3);
  EXPECT_EQ(game->discardPile->maxVisibleCards(), 3);
  game->statsButton->trigger();
  EXPECT_EQ(host->statsSections, QStringList({"KlondikeDrawOne", "KlondikeDrawThree"}));

  // The first stock click locks the pop-up until the next new deal.
  clickStock(game);
  EXPECT_FALSE(game->drawButton->isEnabled());
  EXPECT_EQ(game->discardPile->cardPile()->cardCount(), 3);
  game->newGameButton->trigger();
  EXPECT_TRUE(game->drawButton->isEnabled());

  // A new window reads the option back.
  chooseDraw(game, 0);
  closeGame(game);
  Klondike* again = openGame();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->numDraw, 1);
  EXPECT_EQ(again->drawButton->currentIndex(), 0);
}

TEST_F(KlondikeTest, StoredDrawOtherThanOneOrThreeReadsAsTheDefault) {
  // A stock that never turns (0), a pop-up showing one draw while the stock
  // turns another (2), words and numbers of no draw: all read as Draw Three.
  for (const char* stored : {"0", "2", "-1", "2147483647", "abc", "nan", ""}) {
    SCOPED_TRACE(stored);
    // Stored before the window opens, since the option is read back when a new window is made.
    writeOption("Draw", stored);
    Klondike* game = openGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->numDraw, 3);
    EXPECT_EQ(game->drawButton->currentIndex(), 1);
    EXPECT_TRUE(game->drawButton->isEnabled());
    // A real draw shows that the stock turns three cards too, not just that the field and the
    // pop-up say so.
    clickStock(game);
    EXPECT_EQ(game->discardPile->cardPile()->cardCount(), 3);
    EXPECT_EQ(game->moveCount, 1);
    EXPECT_EQ(readOption("Draw"), stored) << "playing does not rewrite the option";
    closeGame(game);
    SavedGameFile::remove("Klondike");  // the next one deals anew
  }
  writeOption("Draw", "1");
  Klondike* game = openGame();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->numDraw, 1);
  EXPECT_EQ(game->drawButton->currentIndex(), 0);
}

TEST_F(KlondikeTest, DrawThreeFromAShortStockDrawsWhatItHoldsAndStops) {
  auto* game = openGame<FlightKlondike>();
  ASSERT_NE(game, nullptr);
  // In these layouts the top card comes last and a small suit letter means face down, so 6D is
  // drawn first and 5D lands on it.
  arrange(game, {{"stock", "5d 6d"}, {"t1", "KH"}}, spare);
  const std::vector<std::string> dealt = snapshot(game);
  game->flights.clear();

  clickStock(game);
  EXPECT_EQ(describe(view(game, "stock")), "");
  EXPECT_EQ(describe(view(game, "waste")), "6D 5D") << "drawn top card first";
  EXPECT_EQ(game->moveCount, 1);
  EXPECT_EQ(game->undoList->undoIndex(), 1);
  EXPECT_TRUE(game->flights.empty()) << "a draw that runs short flies nothing";

  // The empty stock takes the waste back and the same cards come out again.
  clickStock(game);
  EXPECT_EQ(describe(view(game, "waste")), "6D 5D");
  // The recycle and the draw after it are separate entries: the first click left the index at 1,
  // and this one adds two.
  EXPECT_EQ(game->undoList->undoIndex(), 3);

  while (game->undoList->canUndo()) game->undoButton->trigger();
  EXPECT_EQ(snapshot(game), dealt);
}

TEST_F(KlondikeTest, AutoplayOptionIsWrittenAndPlaysAtOnce) {
  Klondike* game = openGame();
  ASSERT_NE(game, nullptr);
  // The Two of clubs lies face down under its Ace, so it can only go home once the Ace has left
  // and it has been turned up.
  arrange(game, {{"waste", "AH"}, {"t1", "9S"}, {"t2", "2c AC"}}, spare);
  game->autoplayButton->click();
  EXPECT_TRUE(game->autoPlay);
  EXPECT_TRUE(game->autoplayButton->isChecked());
  EXPECT_EQ(readOption("Autoplay"), "1");
  EXPECT_EQ(describe(game->foundation[0]), "AH");
  EXPECT_EQ(describe(game->foundation[1]), "AC 2C") << "the Ace that freed the Two, then the Two";
  // Two Aces and the Two make three moves; turning up the Two is not counted.
  EXPECT_EQ(game->moveCount, 3);

  // The "a" key toggles it too, unless single-letter keys are off.
  pressKey(game, "a");
  EXPECT_FALSE(game->autoPlay);
  EXPECT_FALSE(game->autoplayButton->isChecked());
  EXPECT_EQ(readOption("Autoplay"), "0");
  Preferences::sharedPreferences()->setCommandKey(true);
  // Autoplay is off at this point, so a key that still worked would turn it on and store "1".
  pressKey(game, "A");
  EXPECT_FALSE(game->autoPlay);
  EXPECT_EQ(readOption("Autoplay"), "0");

  // The space bar still clicks the stock.
  arrange(game, {{"stock", "5d 6d"}}, spare);
  // The setting that silenced the letter key is still on here, and the space bar must work in
  // spite of it.
  pressKey(game, " ");
  EXPECT_EQ(describe(game->discardPile), "6D 5D");
  EXPECT_TRUE(game->stockHasBeenClicked);
}

TEST_F(KlondikeTest, StockWithoutCardsAndWasteShowsNoRecycleMark) {
  Klondike* game = openGame();
  ASSERT_NE(game, nullptr);
  chooseDraw(game, 0);
  arrange(game, {{"stock", "ac"}, {"t1", "KH"}}, spare);
  clickStock(game);
  EXPECT_EQ(game->stockField->text(), "Stock: 0");
  EXPECT_EQ(game->stockPile->toolTip(), "0");
  EXPECT_TRUE(game->stockPile->showRecycle()) << "the waste can still be turned over";
  // Sending the only waste card home leaves neither pile anything to turn over, so the mark goes.
  // Undo puts the Ace back on the waste, and the mark returns with it.
  doubleClickCard(game->discardPile, game->discardPile->cardPile()->topCard());
  EXPECT_EQ(describe(game->foundation[0]), "AC");
  EXPECT_FALSE(game->stockPile->showRecycle());
  game->undoButton->trigger();
  EXPECT_TRUE(game->stockPile->showRecycle());
  game->emptyAllPiles();
  EXPECT_FALSE(game->stockPile->showRecycle());
}

TEST_F(KlondikeTest, VegasScoringShowsTheStakeAndFiveForEveryCardHome) {
  Preferences::sharedPreferences()->setVegasScoring(true);
  Klondike* game = openGame();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->vegasScore, 0);
  // The $52 stake shows in the field while vegasScore itself is still 0.
  EXPECT_EQ(game->scoreField->text(), "Score: $-52");
  arrange(game, {{"waste", "3S"}, {"f1", "AS 2S"}}, spare);
  // Two cards are home: -52 + 2 * 5 = -42. The Three then makes it -37.
  EXPECT_EQ(game->scoreField->text(), "Score: $-42");
  doubleClickCard(game->discardPile, game->discardPile->cardPile()->topCard());
  EXPECT_EQ(game->scoreField->text(), "Score: $-37");
  Preferences::sharedPreferences()->setVegasScoring(false);
  // Without Vegas scoring the same table is worth one point for each card home, here 3.
  game->score(false);
  EXPECT_EQ(game->scoreField->text(), "Score: 3");
}

TEST_F(KlondikeTest, LargeCardsOpenTheLargeLayout) {
  gametest::useCardSize(prefs, CardSizeLarge);
  // The offscreen screen is smaller than the large window: its alert is
  // answered at once.
  QTimer answer;
  // The alert is modal and holds up openGame, so it has to be answered from a timer running inside
  // its own event loop. The timer repeats because the box may not be up yet at the first tick; a
  // tick that finds no box does nothing.
  answer.setInterval(5);
  QObject::connect(&answer, &QTimer::timeout, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->buttons().first()->click();
  });
  answer.start();
  Klondike* game = openGame();
  answer.stop();
  // Set back before the first assertion, because a failing ASSERT leaves the test at once and
  // would skip it.
  gametest::useCardSize(prefs, CardSizeSmall);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->window()->objectName(), "LargeKlondike");
  EXPECT_EQ(game->numT, 7);
  EXPECT_EQ(game->numF, 4);
  EXPECT_NE(game->drawButton, nullptr);
  EXPECT_NE(game->stockField, nullptr);
  EXPECT_GE(game->foundation[0]->width(), 120);
  EXPECT_FLOAT_EQ(game->stockPile->getXOffset(), 1.0f);
  EXPECT_FLOAT_EQ(game->stockPile->getYOffset(), 0.5f);
}

TEST_F(KlondikeTest, AbandonedDealIsRecordedAsLostInBothSections) {
  Klondike* game = openGame();
  ASSERT_NE(game, nullptr);
  // Six draws of three take 18 of the 24 stock cards, so there is no recycle and every click
  // counts as one move.
  for (int i = 0; i < 6; ++i) clickStock(game);
  ASSERT_EQ(game->moveCount, 6);
  game->newGameButton->trigger();
  QMessageBox* sheet = game->currentSheet();
  ASSERT_NE(sheet, nullptr) << "past five moves a new game asks first";
  QPushButton* quit = nullptr;
  // The button is found by its label, so the order of the sheet's buttons doesn't matter. If none
  // reads "Quit", the pointer stays null and the assertion below stops the test.
  for (QAbstractButton* button : sheet->buttons()) {
    if (button->text() == "Quit") quit = qobject_cast<QPushButton*>(button);
  }
  ASSERT_NE(quit, nullptr);
  quit->click();
  runPending();
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_EQ(game->stockPile->cardPile()->cardCount(), 24);
  const StatsRecord klondike = stats("Klondike");
  EXPECT_EQ(klondike.gamesAttempted, 1);
  EXPECT_EQ(klondike.gamesWon, 0);
  // The loss counts for the game as a whole and for the draw count in use, which is three by
  // default; the other draw count's section must stay untouched.
  EXPECT_EQ(stats("KlondikeDrawThree").gamesAttempted, 1);
  EXPECT_EQ(stats("KlondikeDrawOne").gamesAttempted, 0);
}

TEST_F(KlondikeTest, TheGameListRegistryOpensKlondike) {
  // The registry is shared by the whole program. Emptying it first means Klondike can be available
  // only because registerKlondikeGames put it there.
  GameRegistry::clearRegistrationsForTesting();
  registerKlondikeGames();
  const int row = GameRegistry::rowOfClass("Klondike");
  ASSERT_TRUE(GameRegistry::isAvailable(row));
  GameWindowController* game = GameRegistry::makeGame(row, host.get());
  ASSERT_NE(game, nullptr);
  // The registry made this game, not openGame, so the test itself adds it to the fixture's list of
  // opened games.
  opened.push_back(game);
  // makeGame returns the base class pointer, so the cast is what shows that the row builds a
  // Klondike.
  EXPECT_NE(dynamic_cast<Klondike*>(game), nullptr);
  EXPECT_TRUE(game->window()->isVisible());
  EXPECT_EQ(game->gameName, QString::fromLatin1(GameRegistry::row(row)->name));
  EXPECT_EQ(game->helpPage(), QString::fromLatin1(GameRegistry::row(row)->helpPage));
}

}  // namespace
