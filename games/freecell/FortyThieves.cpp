#include "games/freecell/FortyThieves.h"

#include <QAbstractButton>
#include <QDockWidget>
#include <QLabel>

#include "games/shared/GameRules.h"
#include "games/shared/StockWaste.h"
#include "games/shared/ThievesRules.h"
#include "platform/Strings.h"
#include "settings/SoundManager.h"
#include "views/CardPileView.h"

namespace {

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
  stockField = outlet<QLabel>("stockField");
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
    peekPanel->setAllowedAreas(Qt::NoDockWidgetArea);
    peekPanel->setFloating(true);
    peekPanel->setWindowTitle(platform::L("Next Card"));
    peekPanel->hide();
  }
  if (peekButton) connect(peekButton, &QAbstractButton::clicked, this, guarded([this] { peekClick(peekButton); }));
  GameWindowController::windowDidLoad();
}

void FortyThieves::allocateMemory() {
  GameWindowController::allocateMemory();
  thieves::setUpStockAndWaste(*this);
}

void FortyThieves::addDecks(CardPile& pile) {
  for (int i = 0; i < numDecks; ++i) pile.addDeck();
}

void FortyThieves::deal(bool newDeal, bool firstDeal) {
  BusyScope busy(this);
  GameWindowController::deal(newDeal, firstDeal);
  if (isPeekVisible()) peekRefresh();
}

void FortyThieves::dealCards(bool animate) {
  for (int row = 0; row < kDealtRows; ++row) {
    for (CardPileView* view : tableau) dealCardTo(view, true, animate);
    if (animate) {
      SoundManager::sharedManager()->playDealSound();
      if (stockPile) stockPile->display();
    }
  }
}

void FortyThieves::setHintText() { stockwaste::showCount(*this, stockField); }

// ---------------------------------------------------------------------------
// The peek panel

bool FortyThieves::isPeekVisible() const { return peekPanel && peekView && peekPanel->isVisible(); }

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
  peekRefresh();
  peekPanel->show();
  peekPanel->raise();
}

// ---------------------------------------------------------------------------
// Moves

int FortyThieves::delegateCapabilities() const {
  return GameWindowController::delegateCapabilities() | CardPileDelegateClickedCard | CardPileDelegateDoubleClickedCard;
}

void FortyThieves::clickedCard(const CardPtr& card, CardPileView* in) {
  (void)card;
  if (isWon || CardPileView::isMouseDisabled() || CardPileView::isDragging()) return;
  if (!in || in->pileType() != CardPileTypeStock || in != stockPile) return;
  BusyScope busy(this);
  if (thieves::turnStockCard(*this)) {
    setHintText();
    autoplay();
  }
  if (isPeekVisible()) peekRefresh();
}

bool FortyThieves::draggedPile(CardPile* pile, CardPileView* from) {
  if (isPeekView(from) || !thieves::mayDragFrom(*this, from)) return false;
  return GameWindowController::draggedPile(pile, from);
}

void FortyThieves::tableauTest(CardPile* pile, CardPileView* dest) {
  if (!pile || !dest || pile->cardCount() == 0) return;
  CardPtr top = dest->cardPile()->topCard();
  markIfLegal(*this, dest, !top || rules::downInSuit(*pile->bottomCard(), *top));
}

void FortyThieves::markDownAnySuit(CardPile* pile, CardPileView* dest, bool emptyTakesAny) {
  if (!pile || !dest || pile->cardCount() == 0) return;
  CardPtr top = dest->cardPile()->topCard();
  markIfLegal(*this, dest, top ? rules::downAnySuit(*pile->bottomCard(), *top) : emptyTakesAny);
}

CardPtr FortyThieves::cardForDoubleClick(const CardPtr& card, CardPileView* in) {
  if (!card || !in || card != in->cardPile()->topCard()) return nullptr;
  return card;
}

void FortyThieves::doubleClickedCard(const CardPtr& card, CardPileView* in) {
  if (isWon || !in || in->pileType() == CardPileTypeStock || isPeekView(in)) return;
  CardPtr moving = cardForDoubleClick(card, in);
  if (!moving || !moving->faceUp()) return;
  BusyScope busy(this);
  if (CardPileView* home = thieves::foundationForClick(*this, *moving)) {
    thieves::moveToFoundation(*this, moving, in, home);
    afterClickMove();
  }
  checkForWin();
}

void FortyThieves::autoplay() {
  if (!autoPlay) return;
  BusyScope busy(this);
  thieves::autoplayScan(*this);
  setHintText();
}

// ---------------------------------------------------------------------------
// Undo

void FortyThieves::undoMove(QObject* sender) {
  if (!undoList || !undoList->canUndo()) return;
  BusyScope busy(this);
  GameWindowController::undoMove(sender);
  if (isPeekVisible()) peekRefresh();
}

bool FortyThieves::undoSpecialEntry() { return stockwaste::undoEntry(*this) != stockwaste::Undone::None; }
