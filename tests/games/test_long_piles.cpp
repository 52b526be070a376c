// However long a game's rules let a pile grow, its top card lies whole inside
// its pile view and inside the table, in the game's real window at the card
// size this binary is built for: a press and a double click on it (where the
// card is cut off first, its lower right corner) reach that card. The deal
// shows every card whole, its fans at their own steps, squeezed nowhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/GameRegistry.h"
#include "framework/SavedGameFile.h"
#include "games/AllGames.h"
#include "settings/Preferences.h"
#include "tests/support/GameTestSupport.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"
#include "views/DiscardPileView.h"
#include "views/PyramidPileView.h"
#include "views/ViewGeometry.h"

namespace {

// What reaches the pile's delegate.
class PressRecorder : public CardPileViewDelegate {
 public:
  // The two flags match the two calls recorded below. The drag calls are not among them: startDrag
  // does nothing and getDragView has no view to give, so the recorder itself moves no card.
  int delegateCapabilities() const override { return CardPileDelegateClickedCard | CardPileDelegateDoubleClickedCard; }
  void clickedCard(const CardPtr& card, CardPileView*) override { clicked.push_back(card); }
  void doubleClickedCard(const CardPtr& card, CardPileView*) override { doubleClicked.push_back(card); }
  void startDrag(CardPile*) override {}
  CardPileView* getDragView() override { return nullptr; }

  // Kept in the order the calls arrive, so a test can compare the cards and the number of calls in
  // one go.
  std::vector<CardPtr> clicked, doubleClicked;
};

// A pile of a game grown as long as the game's rules let it grow.
struct LongPile {
  const char* game;  // the game's class
  const char* pile;  // the pile view's name in the window layout
  int faceDown, faceUp;
  const char* why;
};

// Each row gets a newly opened window, so a game may appear several times. The counts are worst
// cases added up from the rules: FreeCell's 19 is six dealt cards plus the 13 from King to Ace,
// and the 15 of BakersDozen is three plus the 12 from Queen to Ace. A row's two counts together
// must not pass the number of cards grow() can gather in that game.
const LongPile kLongPiles[] = {
    {"AcesUp", "tableauPile1", 0, 13, "a card of each of the 13 deals"},
    {"AustralianPatience", "tableauPile1", 0, 24, "any group moves: the four dealt and a long run of groups"},
    {"BakersDozen", "tableauPile1", 0, 15, "three dealt under a run from Queen to Ace (Kings lie lowest)"},
    {"BakersGame", "tableauPile1", 0, 19, "six dealt under a run from King to Ace"},
    {"BeleagueredCastle", "tableauPile1", 0, 18, "five dealt beside a run from King to Ace"},
    {"Canfield", "reservePile", 12, 1, "the reserve as dealt"},
    {"Canfield", "tableauPile1", 0, 20, "runs go round the corner from Ace to King"},
    {"Canfield", "stockPile", 34, 0, "the stock as dealt"},
    {"DoubleKlondike", "tableauPile9", 8, 13, "the deal's face-down cards under a run from King to Ace"},
    {"DoubleKlondike", "stockPile", 59, 0, "the stock as dealt"},
    {"DoubleScorpion", "tableauPile1", 4, 30, "any card moves with every card on it"},
    {"DoubleYukon", "tableauPile10", 9, 30, "any group moves"},
    {"EightOff", "tableauPile1", 0, 18, "five dealt under a run from King to Ace"},
    {"FlowerGarden", "reservePileView", 0, 16, "the bouquet as dealt"},
    {"FlowerGarden", "tableauPile1", 0, 18, "five dealt under a run from King to Ace"},
    {"FortyThieves", "discardPile", 0, 64, "the whole stock turned onto the waste"},
    {"FortyThieves", "tableauPile1", 0, 16, "three dealt under a run from King to Ace"},
    {"FreeCell", "tableauPile1", 0, 19, "six dealt under a run from King to Ace"},
    {"Giza", "tableauPile1", 0, 3, "the reserve as dealt"},
    {"Golf", "discardPile", 0, 52, "every card played off"},
    {"IndianPatience", "discardPile", 0, 74, "the whole stock turned onto the waste"},
    {"IndianPatience", "tableauPile1", 1, 14, "the protected card and one more under a run from King to Ace"},
    {"Klondike", "tableauPile7", 6, 13, "the deal's face-down cards under a run from King to Ace"},
    {"Klondike", "discardPile", 0, 24, "the whole stock turned onto the waste"},
    {"LaBelleLucie", "tableauPile1", 0, 15, "two dealt beside a run from King to Ace"},
    {"Montana", "tableauPile1", 0, 1, "one card to a cell"},
    {"Nestor", "discardPile", 0, 52, "every card paired off"},
    {"Nestor", "tableauPile1", 0, 6, "the column as dealt"},
    {"Pyramid", "wastePile", 0, 23, "the stock played through"},
    {"PyramidGolf", "discardPile", 0, 52, "every card played off"},
    {"QueenofItaly", "stockPile", 89, 0, "the stock as dealt"},
    {"QueenofItaly", "discardPile", 0, 89, "the whole stock turned onto the waste"},
    {"QueenofItaly", "tableauPile1", 0, 26, "runs go round the corner from King to Ace"},
    {"RussianSolitaire", "tableauPile7", 6, 30, "any group moves"},
    {"Scorpion", "tableauPile1", 3, 30, "any card moves with every card on it"},
    {"Scorpion2", "tableauPile1", 3, 30, "any card moves with every card on it"},
    {"SeaTowers", "tableauPile1", 0, 17, "four dealt under a run from King to Ace"},
    {"SimpleSimon", "tableauPile1", 0, 20, "seven dealt under a run from King to Ace"},
    {"Spider", "tableauPile1", 5, 25, "the deal's face-down cards, the rows dealt and runs"},
    {"Spider", "stockPile", 50, 0, "the stock as dealt"},
    {"Yukon", "tableauPile7", 6, 30, "any group moves"},
};

// The fans of the window drawn closer than their own steps, in words.
std::string squeezedFans(GameWindowController* game) {
  std::string fans;
  // The x and y offsets have a getter for the view's own step to compare with. The down step is
  // held against a fixed figure instead, 12 for large cards and 8 for small ones, so a change of
  // that step in the views must be repeated here.
  const float downStep = Card::getCardSize() == CardSizeLarge ? 12 : 8;
  for (CardPileView* view : game->window()->findChildren<CardPileView*>()) {
    // Hidden views, discard piles and pyramids are passed over, so an empty answer says nothing
    // about them.
    if (!view->isVisible() || qobject_cast<DiscardPileView*>(view) || qobject_cast<PyramidPileView*>(view)) continue;
    view->layOutCards();
    // One step below its own value is enough to report the view; a step equal to it or wider
    // passes.
    if (view->calcXOffset() < view->getXOffset() || view->calcYOffset() < view->getYOffset() ||
        view->calcDownStep() < downStep)
      fans += view->objectName().toStdString() + " (" + std::to_string(view->cardPile()->cardCount()) + " cards); ";
  }
  return fans;
}

// Compares the text of the class name, which is not the name the saved game goes by. The answer is
// -1 when no row matches, so callers must check it before using it as a row.
int registryRow(const char* className) {
  for (int row = 0; row < GameRegistry::kRowCount; ++row)
    if (std::string(GameRegistry::row(row)->className) == className) return row;
  return -1;
}

class LongPiles : public gametest::GameTest {
 protected:
  void SetUp() override {
    gametest::GameTest::SetUp();
    // Cleared first so that the registry holds just what registerAllGames() puts there, whatever
    // ran before in this process.
    GameRegistry::clearRegistrationsForTesting();
    registerAllGames();
    const int size = CARDOLINO_LARGE_CARDS ? CardSizeLarge : CardSizeSmall;
    // The base SetUp has to run before this, and the size has to be set before a test opens its
    // first window, since the piles are measured at that size.
    gametest::useCardSize(prefs, size);
  }
  void TearDown() override {
    gametest::GameTest::TearDown();
    GameRegistry::clearRegistrationsForTesting();
  }

  // The window's pile view of that name, the game's own cards gathered onto
  // it: `faceDown` face-down cards under `faceUp` face-up ones.
  CardPileView* grow(GameWindowController* game, const LongPile& c) {
    // findChild matches the object name exactly, so a misspelt name in the table ends as nullptr
    // and fails the caller's assertion.
    CardPileView* target = game->window()->findChild<CardPileView*>(QString::fromLatin1(c.pile));
    if (!target) return nullptr;
    std::vector<CardPtr> cards;
    // The first pass collects the cards of the ordinary piles, the target's own included. They are
    // copied out before their pile is emptied, or there would be nothing left to deal from.
    for (CardPileView* view : game->window()->findChildren<CardPileView*>()) {
      if (qobject_cast<PyramidPileView*>(view)) continue;  // its slots keep their places
      for (const CardPtr& card : view->cardPile()->cards()) cards.push_back(card);
      view->cardPile()->empty();
    }
    for (CardPileView* view : game->window()->findChildren<CardPileView*>()) {
      if (qobject_cast<PyramidPileView*>(view)) {
        // The second pass takes the pyramid cards slot by slot. A slot may hold nothing or a nil
        // card, and neither counts as a card; setToNil then clears the slot without shifting the
        // others.
        for (int slot = 0; slot < PyramidPileView::kSlots; ++slot) {
          const CardPtr card = view->cardPile()->cardAtIndex(slot);
          if (card && !CardPile::isNilCard(card)) cards.push_back(card);
          view->cardPile()->setToNil(slot);
        }
      }
      view->repaint();
    }
    const int wanted = c.faceDown + c.faceUp;
    // An EXPECT, because the fatal form cannot be used in a function that returns a value. The
    // loop below therefore has its own bound, and the caller's check of the card count stops the
    // test.
    EXPECT_LE(wanted, static_cast<int>(cards.size())) << "the game has too few cards";
    for (int i = 0; i < wanted && i < static_cast<int>(cards.size()); ++i) {
      // Cards are added bottom first, so the face-down ones end up lowest. With 6 down and 13 up,
      // cards 0 to 5 are face down and 6 to 18 face up. Cards beyond the wanted number stay in no
      // pile, which leaves the rest of the table bare.
      cards[i]->setFaceUp(i >= c.faceDown);
      target->cardPile()->addCard(cards[i]);
    }
    target->repaint();
    return target;
  }
};

TEST_F(LongPiles, TheDealShowsEveryCardWhole) {
  for (int row = 0; row < GameRegistry::kRowCount; ++row) {
    if (!GameRegistry::isAvailable(row)) continue;
    // A saved game left from an earlier run could otherwise stand in for the new deal this test is
    // about.
    SavedGameFile::remove(GameRegistry::row(row)->name);
    GameWindowController* game = GameRegistry::makeGame(row, host.get());
    ASSERT_NE(game, nullptr) << GameRegistry::row(row)->name;
    // Listed as soon as the window exists, before the checks that could end the test early.
    opened.push_back(game);
    gametest::runPending(2);
    // Both checks answer with text, so a failure names the offending piles, and being EXPECTs they
    // let the loop go on to the next game.
    EXPECT_EQ(gametest::cardsOutOfSight(game), "") << GameRegistry::row(row)->name;
    EXPECT_EQ(squeezedFans(game), "") << GameRegistry::row(row)->name;
    closeGame(game);
  }
}

TEST_F(LongPiles, TheTopCardOfTheLongestPileIsWholeAndTakesPresses) {
  for (const LongPile& c : kLongPiles) {
    SCOPED_TRACE(std::string(c.game) + " " + c.pile + ": " + std::to_string(c.faceDown) + " face down, " +
                 std::to_string(c.faceUp) + " face up (" + c.why + ")");
    const int row = registryRow(c.game);
    ASSERT_GE(row, 0);
    if (!GameRegistry::isAvailable(row)) continue;
    SavedGameFile::remove(GameRegistry::row(row)->name);
    GameWindowController* game = GameRegistry::makeGame(row, host.get());
    ASSERT_NE(game, nullptr);
    opened.push_back(game);
    gametest::runPending(2);
    CardPileView* view = grow(game, c);
    ASSERT_NE(view, nullptr) << "no such pile view";
    // Stops here if grow() ran short of cards, since the top card would then not be that of the
    // longest pile.
    ASSERT_EQ(view->cardPile()->cardCount(), c.faceDown + c.faceUp);

    const CardPtr top = view->cardPile()->topCard();
    // The rectangle is in the view's own coordinates and is valid only after the repaint at the
    // end of grow().
    const QRectF rect = view->getRectForCard(top);
    EXPECT_EQ(gametest::cardsOutOfSight(game), "");
    // Nothing covers its lower right corner, and the mouse finds it there.
    BackgroundView* table = view->table();
    ASSERT_NE(table, nullptr);
    // topLeft() holds the smallest x and y of the rectangle, so this point lies 3 inside the right
    // edge and 3 inside the edge of smallest y. It is converted to the table's coordinates because
    // the mouse calls below take table points.
    const QPointF corner = views::convertPoint(rect.topLeft() + QPointF(rect.width() - 3, 3), view, table);
    // childAt answers the widget in front at that point, or nullptr outside the table, so this
    // fails both for a covered corner and for one that is cut off.
    EXPECT_EQ(table->childAt(views::toQtPoint(table, corner).toPoint()), view)
        << "at " << corner.x() << ", " << corner.y() << " of the table";
    PressRecorder recorder;
    CardPileViewDelegate* delegate = view->delegate();
    // The recorder replaces the game's delegate so that the presses play no move. It lives only
    // for this turn of the loop, so the old delegate must be back before the window closes.
    view->setDelegate(&recorder);
    gametest::TableMouse mouse;
    mouse.click(view, corner);
    mouse.doubleClick(view, corner, 40);
    view->setDelegate(delegate);
    // Two clicks are expected: one from the single click and one from the first press of the
    // double click. Only the second press of that pair counts as a double click.
    EXPECT_EQ(recorder.clicked, std::vector<CardPtr>({top, top}));
    EXPECT_EQ(recorder.doubleClicked, std::vector<CardPtr>({top}));
    closeGame(game);
  }
}

}  // namespace
