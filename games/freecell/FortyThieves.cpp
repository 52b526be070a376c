/*
 * Adds a peek panel to the inherited thieves game and supplies the building tests that it and its
 * one-deck relatives use. The panel holds a copy of the stock's top card, which goes stale when
 * the stock changes, so a deal, a click and an undo each refresh it, but only while it is visible.
 * Opening it refreshes it first.
 */
#include "games/freecell/FortyThieves.h"

#include <QAbstractButton>
#include <QDockWidget>

#include "games/shared/GameRules.h"
#include "games/shared/PileLayout.h"
#include "platform/Strings.h"
#include "views/CardPileView.h"

namespace {

// Four rows over ten piles lay out 40 of the 104 cards; the other 64 stay in the stock.
constexpr int kDealtRows = 4;

}  // namespace

GameWindowController* FortyThieves::initFrom(GameHost* host) {
  gameSelectWindow = host;
  gameName = QStringLiteral("Forty Thieves");
  winningScore = 104;
  COUNTS_FOR_CONFIRM = 8;
  return initWithWindowLayout(QStringLiteral("FortyThieves"));
}

// ---------------------------------------------------------------------------
// Window set-up and the deal

void FortyThieves::windowDidLoad() {
  peekPanel = outlet<QDockWidget>("peekPanel");
  peekView = outlet<CardPileView>("peekView");
  peekButton = outlet<QAbstractButton>("peekButton");
  if (peekView) {
    // The copy it shows is no card of the game.
    peekView->setDelegate(nullptr);
    peekView->setPileType(CardPileTypePlain);
    peekView->setOffsetX(0, 0);
  }
  if (peekPanel) {
    // With no dock area allowed the panel can only float, and it stays hidden until peekClick
    // shows it.
    peekPanel->setAllowedAreas(Qt::NoDockWidgetArea);
    peekPanel->setFloating(true);
    peekPanel->setWindowTitle(platform::L("Next Card"));
    peekPanel->hide();
  }
  if (peekButton) connect(peekButton, &QAbstractButton::clicked, this, guarded([this] { peekClick(peekButton); }));
  ThievesGame::windowDidLoad();
}

void FortyThieves::allocateMemory() {
  ThievesGame::allocateMemory();
  // The one-deck games deal the whole deck out: their stock only holds it
  // while it is dealt and never shows a card.
  if (numDecks == 1) hideDeckHolder(stockPile);
}

void FortyThieves::deal(bool newDeal, bool firstDeal) {
  BusyScope busy;
  ThievesGame::deal(newDeal, firstDeal);
  if (isPeekVisible()) peekRefresh();
}

void FortyThieves::dealCards(bool animate) { dealRows(kDealtRows, 0, animate); }

// ---------------------------------------------------------------------------
// The peek panel

bool FortyThieves::isPeekVisible() const { return peekPanel && peekView && peekPanel->isVisible(); }

// Emptying comes first, so a used-up stock leaves the view blank. The face is set on the copy, and
// the card in the stock stays as it is.
void FortyThieves::peekRefresh() {
  if (!peekView) return;
  CardPile* shown = peekView->cardPile();
  shown->empty();
  if (stockPile) {
    if (CardPtr next = stockPile->cardPile()->topCard()) {
      shown->addCopyOfCard(next);
      shown->topCard()->setFaceUp(true);
    }
  }
  peekView->display();
}

void FortyThieves::peekClick(QObject* sender) {
  (void)sender;
  if (!peekPanel) return;
  // The other refreshes skip a hidden panel, so its old card has to be replaced before it shows.
  peekRefresh();
  peekPanel->show();
  peekPanel->raise();
}

// ---------------------------------------------------------------------------
// Moves

void FortyThieves::clickedCard(const CardPtr& card, CardPileView* in) {
  BusyScope busy;
  ThievesGame::clickedCard(card, in);
  if (isPeekVisible()) peekRefresh();
}

CardPtr FortyThieves::cardForDoubleClick(const CardPtr& card, CardPileView* in) {
  return isPeekView(in) ? nullptr : ThievesGame::cardForDoubleClick(card, in);
}

void FortyThieves::tableauTest(CardPile* pile, CardPileView* dest) {
  if (!pile || !dest || pile->cardCount() == 0) return;
  CardPtr top = dest->cardPile()->topCard();
  // The pile's bottom card is the one that lands on the column, so it alone is compared with the
  // top card there.
  markIfLegal(*this, dest, !top || rules::downInSuit(*pile->bottomCard(), *top));
}

void FortyThieves::markDownAnySuit(CardPile* pile, CardPileView* dest, bool emptyTakesAny) {
  if (!pile || !dest || pile->cardCount() == 0) return;
  CardPtr top = dest->cardPile()->topCard();
  markIfLegal(*this, dest, top ? rules::downAnySuit(*pile->bottomCard(), *top) : emptyTakesAny);
}

// ---------------------------------------------------------------------------
// Undo

void FortyThieves::afterUndo() {
  // An undo can put a card back on the stock and so change which one is next.
  if (isPeekVisible()) peekRefresh();
}
