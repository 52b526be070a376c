/*
 * Deals the columns and fills in GolfGame's hooks for which card may be lifted and which rank fits
 * the waste. The option kingStopsSequence is read from the settings, toggled by the check box and
 * consulted in fitsOnWaste. A stock click or a press on a column disables the box and a new deal
 * enables it again, so it cannot change the rule halfway through a deal.
 */
#include "games/pyramid/Golf.h"

#include <QAbstractButton>

#include "games/shared/PileLayout.h"
#include "settings/IniStore.h"
#include "settings/SoundManager.h"
#include "views/CardPileView.h"

GameWindowController* Golf::initFrom(GameHost* host) {
  gameSelectWindow = host;
  gameName = QStringLiteral("Golf");
  winningScore = 52;
  COUNTS_FOR_CONFIRM = 5;
  return initWithWindowLayout(QStringLiteral("Golf"));
}

void Golf::windowDidLoad() {
  kingStopsSequenceButton = outlet<QAbstractButton>("kingStopsSequenceButton");
  if (kingStopsSequenceButton) {
    connect(kingStopsSequenceButton, &QAbstractButton::clicked, this,
            guarded([this] { kingStopsSequenceClick(kingStopsSequenceButton); }));
  }
  GolfGame::windowDidLoad();
}

void Golf::allocateMemory() {
  GolfGame::allocateMemory();
  // Nothing is ever put on an empty column.
  for (CardPileView* view : tableau) {
    view->setDrawOutline(false);
    view->setShowSpace(false);
  }
}

void Golf::readOptions() {
  kingStopsSequence = ReadBool(gameName.toUtf8().constData(), "KingStopsSequence", false);
  if (kingStopsSequenceButton) kingStopsSequenceButton->setChecked(kingStopsSequence);
}

void Golf::didRestoreGame() { spreadStock(stockPile); }

void Golf::kingStopsSequenceClick(QObject* sender) {
  (void)sender;
  kingStopsSequence = !kingStopsSequence;
  // Qt's setChecked does not emit clicked, so bringing the box into line here does not call this
  // method again.
  if (kingStopsSequenceButton) kingStopsSequenceButton->setChecked(kingStopsSequence);
  writeOption("KingStopsSequence", kingStopsSequence);
}

void Golf::deal(bool newDeal, bool firstDeal) {
  // A deal with newDeal false leaves the box as it was, locked or not.
  if (newDeal && kingStopsSequenceButton) kingStopsSequenceButton->setEnabled(true);
  GolfGame::deal(newDeal, firstDeal);
}

void Golf::dealCards(bool animate) {
  for (int row = 0; row < kRows; ++row) {
    for (CardPileView* view : tableau) dealCardTo(view, true, animate);
    if (animate) {
      if (stockPile) stockPile->display();
      sounds()->playDealSound();
    }
  }
}

void Golf::playCard(CardPileView* in) {
  if (!in || in->pileType() != CardPileTypeTableau) return;
  // Done before the base class tests the card, so a press that moves nothing locks the option too.
  if (kingStopsSequenceButton) kingStopsSequenceButton->setEnabled(false);
  GolfGame::playCard(in);
}

void Golf::stockWasClicked() {
  // The deal's opening turn calls flipTopCard directly and does not pass through here, so it
  // leaves the box enabled.
  if (kingStopsSequenceButton) kingStopsSequenceButton->setEnabled(false);
}

bool Golf::fitsOnWaste(const Card& card, const Card& top) const {
  if (top.value() == CardValueKing && kingStopsSequence) return false;
  // A Seven on the waste takes a Six or an Eight. A King could take only a Queen, and the test
  // above refuses even that while the option is on.
  return card.isOneLargerThan(&top, false) || card.isOneSmallerThan(&top, false);
}

bool Golf::liftable(const CardPtr& card, CardPileView* from) const {
  return from && from->pileType() == CardPileTypeTableau && card && card->faceUp() &&
         card == from->cardPile()->topCard();
}

double Golf::flightDuration() const { return CardPileView::duration(); }
