/*
 * Plays a very small solitaire game on top of GameWindowController and records what the framework
 * does with it. Single clicks on the stock end in drawFromStock, while double clicks and autoplay
 * both reach the foundations through doubleClickedCard and moveCard. A stock turn writes its own
 * undo entry, so undoSelectedMove has to take back what drawFromStock did, stockTurns included.
 * Several overrides just note the call and hand it on to the base class. The last methods set up
 * fixed tables for tests and turn a table into text that can be compared.
 */
#include "tests/framework/TestGame.h"

#include <QFileInfo>
#include <algorithm>
#include <QTimer>

#include "framework/SavedGameFile.h"
#include "settings/Preferences.h"
#include "settings/SoundManager.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"

void FakeHost::terminate(QObject* sender) {
  (void)sender;
  ++terminated;
}

GameWindowController* TestGame::initFrom(GameHost* host) {
  gameSelectWindow = host;
  gameName = QStringLiteral("Test Game");
  winningScore = 52;
  COUNTS_FOR_CONFIRM = 5;
  return initWithWindowLayout(layoutName());
}

QString TestGame::pathForLayout(const QString& name) const {
  QString path = QStringLiteral(CARDOLINO_TEST_LAYOUTS "/") + name + QStringLiteral(".ui");
  return QFileInfo::exists(path) ? path : QString();
}

int TestGame::delegateCapabilities() const {
  return GameWindowController::delegateCapabilities() | CardPileDelegateClickedCard | CardPileDelegateDoubleClickedCard;
}

// Counted before the base class deals, so a deal still in progress is already included.
void TestGame::deal(bool newDeal, bool firstDeal) {
  ++deals;
  lastDealWasNew = newDeal;
  GameWindowController::deal(newDeal, firstDeal);
}

// Deals in rows, not pile by pile: four face-down cards, then four face-up ones on top. That is
// eight cards and, when animated, eight flights, leaving 44 of the 52 in the stock.
void TestGame::dealCards(bool animate) {
  for (int row = 0; row < 2; ++row) {
    for (CardPileView* pile : tableau) dealCardTo(pile, row == 1, animate);
    if (animate) SoundManager::sharedManager()->playDealSound();
  }
}

void TestGame::clickedCard(const CardPtr& card, CardPileView* in) {
  (void)card;
  if (in == stockPile) drawFromStock();
}

void TestGame::drawFromStock() {
  if (isWon) return;
  CardPtr card = stockPile->cardPile()->dealTopCard();
  // An empty stock ends the turn here, with no undo entry and no counted move.
  if (!card) return;
  card->setFaceUp(true);
  discardPile->cardPile()->addCard(card);
  if (Preferences::sharedPreferences()->getDoAnimation()) animateDealtCard(card, stockPile, discardPile);
  stockPile->display();
  discardPile->display();
  undoList->addUndoCard(stockPile, discardPile, card);
  countMove();
  stockTurns += 1;
  // Comes last, so the stock turn is in the history and counted before any move that autoplay adds
  // after it.
  autoplay();
}

CardPileView* TestGame::foundationFor(const CardPtr& card) const {
  if (!card) return nullptr;
  for (CardPileView* view : foundation) {
    CardPtr top = view->cardPile()->topCard();
    // An empty foundation takes any Ace, so suits are not tied to fixed piles. Otherwise a 5 of
    // Hearts needs the 4 of Hearts on top.
    if (top ? (top->suit() == card->suit() && top->value() + 1 == card->value()) : card->value() == CardValueAce)
      return view;
  }
  return nullptr;
}

void TestGame::doubleClickedCard(const CardPtr& card, CardPileView* in) {
  if (isWon) return;
  if (card && in && card == in->cardPile()->topCard() && card->faceUp()) {
    if (CardPileView* target = foundationFor(card)) {
      moveCard(card, in, target, true);
      return;
    }
  }
  checkForWin();
}

bool TestGame::canDragRun(CardPileView* from, int index) {
  if (from->pileType() != CardPileTypeTableau) return false;
  const CardPile* pile = from->cardPile();
  for (int i = index; i < pile->cardCount(); ++i) {
    if (!pile->cardAtIndex(i)->faceUp()) return false;
  }
  return true;
}

void TestGame::tableauTest(CardPile* pile, CardPileView* dest) {
  if (!dragView || dest == dragView || pile->cardCount() == 0) return;
  CardPtr top = dest->cardPile()->topCard();
  CardPtr bottom = pile->bottomCard();
  // The answer is given by marking dest on the dragged view, not by a return value. Only the run's
  // bottom card counts: a 6 goes on a face-up 7 of any suit, and an empty pile takes any card.
  if (!top || (top->faceUp() && bottom->value() + 1 == top->value())) dragView->setTargetView(dest);
}

void TestGame::autoplay() {
  if (!autoPlay || isWon) return;
  if (CardPtr top = discardPile->cardPile()->topCard()) {
    if (foundationFor(top)) {
      doubleClickedCard(top, discardPile);
      return;
    }
  }
  for (CardPileView* pile : tableau) {
    CardPtr top = pile->cardPile()->topCard();
    if (top && top->faceUp() && foundationFor(top)) {
      doubleClickedCard(top, pile);
      return;
    }
  }
}

int TestGame::undoSelectedMove() {
  // A stock turn is recognised by its pair of piles alone; every other move is left to the base
  // class.
  if (undoList->sourceView() != stockPile || undoList->targetView() != discardPile)
    return GameWindowController::undoSelectedMove();
  for (const CardPtr& card : undoList->undoPile()->cards()) card->setFaceUp(false);
  undoList->undo();
  stockPile->display();
  discardPile->display();
  undoList->finishUndo();
  stockTurns -= 1;
  return 1;
}

void TestGame::customSaveGame(SaveWriter& file, int tag) {
  (void)tag;
  file.line(stockTurns);
}

// Must read exactly what customSaveGame writes, here one number.
bool TestGame::customRestoreGame(SaveReader& file) { return file.readInt(stockTurns, 0, 52); }

void TestGame::redoMove(QObject* sender) {
  ++redoCalls;
  GameWindowController::redoMove(sender);
}

void TestGame::selectGame(QObject* sender) {
  (void)sender;
  ++selectGameCalls;
}

void TestGame::flyImage(const QImage& image, const QRectF& start, const QPointF& destination, double duration) {
  flights.push_back(Flight{start, destination, duration, image.size(), false});
  // The callback keeps an index, not a reference, because another flight may be added before it
  // runs and make the vector move its elements.
  const std::size_t index = flights.size() - 1;
  // Runs inside the flight's wait.
  QTimer::singleShot(0, this, [this, index] {
    flights[index].mouseDisabledDuring = InputState::isMouseDisabled();
    if (duringNextFlight) {
      auto action = std::move(duringNextFlight);
      // Cleared before the call, so a flight started by the action does not run it again, and the
      // action may set a new one.
      duringNextFlight = nullptr;
      action();
    }
  });
  GameWindowController::flyImage(image, start, destination, duration);
  ++flightsEnded;
}

void TestGame::arrangeNearWin(int moves) {
  // Holds every card while the piles are emptied below.
  std::vector<CardPtr> cards;
  for (CardPileView* view : {stockPile, discardPile}) {
    for (const CardPtr& card : view->cardPile()->cards()) cards.push_back(card);
  }
  for (const auto* group : {&tableau, &foundation}) {
    for (CardPileView* view : *group) {
      for (const CardPtr& card : view->cardPile()->cards()) cards.push_back(card);
    }
  }
  for (CardPileView* view : {stockPile, discardPile}) view->cardPile()->empty();
  for (CardPileView* view : tableau) view->cardPile()->empty();
  for (CardPileView* view : foundation) view->cardPile()->empty();
  // Sorting by value makes each foundation grow from the Ace upwards. The order of suits within a
  // value does not matter, since each suit has its own pile.
  std::sort(cards.begin(), cards.end(), [](const CardPtr& a, const CardPtr& b) { return a->value() < b->value(); });
  for (const CardPtr& card : cards) {
    card->setFaceUp(true);
    if (card->suit() == CardSuitSpades && card->value() == CardValueKing)
      discardPile->cardPile()->addCard(card);
    else
      foundation[static_cast<std::size_t>(card->suit())]->cardPile()->addCard(card);
  }
  undoList->clearUndo();
  moveCount = moves;
  for (CardPileView* view : foundation) view->display();
  discardPile->display();
  stockPile->display();
}

CardPtr TestGame::clearForDrag() {
  CardPile* waste = discardPile->cardPile();
  // After a fresh deal this puts six cards on the waste. At most three of them are Aces if pile 0
  // shows the fourth, so the swap below finds another card.
  for (std::size_t i = 1; i < tableau.size(); ++i) {
    while (CardPtr card = tableau[i]->cardPile()->dealTopCard()) waste->addCard(card);
  }
  CardPile* first = tableau[0]->cardPile();
  if (first->topCard()->value() == CardValueAce) {
    CardPtr ace = first->dealTopCard();
    CardPtr other;
    for (const CardPtr& card : waste->cards()) {
      if (card->value() != CardValueAce) other = card;
    }
    // Done after the loop, since removing a card inside it would change the list being walked.
    waste->removeCard(other);
    waste->addCard(ace);
    other->setFaceUp(true);
    first->addCard(other);
  }
  for (CardPileView* view : backgroundView->pileViews()) view->display();
  return first->topCard();
}

QStringList TestGame::describe(const CardPileView* view) {
  QStringList items;
  for (const CardPtr& card : view->cardPile()->cards())
    items << QStringLiteral("%1:%2").arg(card->tag()).arg(card->faceUp() ? "up" : "down");
  return items;
}

// Piles are listed in a fixed order, so two equal lists mean the same cards, in the same order and
// facing the same way, on every pile. An empty pile still gives its line.
QStringList TestGame::describeTable() const {
  QStringList table;
  table << QStringLiteral("stock ") + describe(stockPile).join(' ');
  table << QStringLiteral("waste ") + describe(discardPile).join(' ');
  for (const CardPileView* view : tableau) table << QStringLiteral("tableau ") + describe(view).join(' ');
  for (const CardPileView* view : foundation) table << QStringLiteral("foundation ") + describe(view).join(' ');
  return table;
}
