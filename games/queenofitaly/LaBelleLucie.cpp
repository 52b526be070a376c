#include "games/queenofitaly/LaBelleLucie.h"

#include <QLabel>
#include <algorithm>

#include "framework/SavedGameFile.h"
#include "games/shared/Flights.h"
#include "games/shared/GameRules.h"
#include "games/shared/PileLayout.h"
#include "games/shared/RestoreChecks.h"
#include "platform/Strings.h"
#include "settings/Preferences.h"
#include "settings/SoundManager.h"
#include "views/CardPileView.h"

using platform::L;

namespace {

constexpr int kFans = 18;
constexpr int kRounds = 3;

}  // namespace

GameWindowController* LaBelleLucie::initFrom(GameHost* host) {
  gameSelectWindow = host;
  gameName = QStringLiteral("La Belle Lucie");
  winningScore = 52;
  COUNTS_FOR_CONFIRM = 5;
  return initWithWindowLayout(QStringLiteral("LaBelleLucie"));
}

bool LaBelleLucie::isFan(const CardPileView* view) const {
  return view && std::find(tableau.begin(), tableau.end(), view) != tableau.end();
}

// ---------------------------------------------------------------------------
// Window set-up and the deal

void LaBelleLucie::windowDidLoad() {
  drawsField = outlet<QLabel>("drawsField");
  reshuffles.attach(*this);
  GameWindowController::windowDidLoad();
}

void LaBelleLucie::allocateMemory() {
  GameWindowController::allocateMemory();
  for (CardPileView* view : tableau) {
    view->setOffsetX(sidewaysFanStep(), 0);
    // No move fills an emptied fan, so it shows no space to drop on.
    view->setShowSpace(false);
  }
}

void LaBelleLucie::didRestoreGame() { reshuffles.showState(*this); }

CardPileView* LaBelleLucie::dealHolder() { return foundation.empty() ? nullptr : foundation.front(); }

void LaBelleLucie::dealCards(bool animate) {
  CardPileView* holder = dealHolder();
  if (!holder) return;
  for (int round = 0; round < kRounds; ++round) {
    // The last fan gets one card, in the first round only.
    const int fans = std::min(numT, round == 0 ? kFans : kFans - 1);
    for (int i = 0; i < fans; ++i) dealCardTo(tableau[static_cast<std::size_t>(i)], true, animate);
    if (animate) sounds()->playDealSound();
  }
}

void LaBelleLucie::didDeal(bool newDeal) {
  (void)newDeal;
  haveDrawn = false;
  reshuffles.reset(*this);
}

// ---------------------------------------------------------------------------
// Score

int LaBelleLucie::score(bool reset) {
  const int count = GameWindowController::score(reset);
  if (drawsField) drawsField->setText(L(haveDrawn ? "Draws: 0" : "Draws: 1"));
  return count;
}

// ---------------------------------------------------------------------------
// Moves

int LaBelleLucie::delegateCapabilities() const {
  return GameWindowController::delegateCapabilities() | CardPileDelegateClickedCard |
         CardPileDelegateDoubleClickedCard | CardPileDelegateOptionClickedCard;
}

void LaBelleLucie::doubleClickedCard(const CardPtr& card, CardPileView* in) {
  if (isWon || !card || !in || in->cardPile()->cardCount() == 0 || card != in->cardPile()->topCard()) return;
  // The click-move frame: flown at the autoplay speed, sounded, counted,
  // recorded, then the win test (every card here lies face up).
  if (CardPileView* home = foundationFor(card))
    moveCard(card, in, home, true);
  else
    checkForWin();
}

void LaBelleLucie::clickedCard(const CardPtr& card, CardPileView* in) {
  if (!clickAllowed()) return;
  if (!card || !in) return;
  BusyScope busy;
  doubleClickedCard(card, in);
  if (isWon || card != in->cardPile()->topCard()) return;
  CardPileView* fan = nullptr;
  for (CardPileView* view : tableau) {
    if (view == in) continue;
    CardPtr top = view->cardPile()->topCard();
    if (top && rules::downInSuit(*card, *top)) {
      fan = view;
      break;
    }
  }
  if (!fan) return;
  placeMovedCard(card, in, fan, false);
  sounds()->playCardDownSound();
  checkForWin();
}

void LaBelleLucie::optionClickedCard(const CardPtr& card, CardPileView* in) {
  // Only a buried card of a fan, once per deal, and never once won.
  if (isWon || haveDrawn || !card || !isFan(in)) return;
  CardPile* pile = in->cardPile();
  if (pile->indexOfCard(card) < 0 || card == pile->topCard()) return;
  BusyScope busy;
  undoList->addUndoPile(in, in, pile);
  pile->removeCard(card);
  pile->addCard(card);
  in->display();
  sounds()->playCardDownSound();
  haveDrawn = true;
  countMove();
  checkForWin();
}

bool LaBelleLucie::draggedPile(CardPile* pile, CardPileView* from) {
  // The press may have played the card already (the click comes first).
  return isFan(from) && GameWindowController::draggedPile(pile, from);
}

void LaBelleLucie::tableauTest(CardPile* pile, CardPileView* dest) {
  if (!pile || pile->cardCount() != 1 || !isFan(dest)) return;
  CardPtr top = dest->cardPile()->topCard();
  markIfLegal(*this, dest, top && rules::downInSuit(*pile->bottomCard(), *top));
}

std::vector<CardPileView*> LaBelleLucie::autoplayPiles() const { return tableau; }

void LaBelleLucie::animateCard(const CardPtr& card, CardPileView* from, CardPileView* to, bool autoPlay) {
  flyOntoSidewaysFan(*this, card, from, to, autoPlay);
}

int LaBelleLucie::undoSelectedMove() {
  UndoPileView* source = undoList->sourceView();
  if (!source || source != undoList->targetView()) return GameWindowController::undoSelectedMove();
  // The draw: its record holds the whole fan in its former order, and
  // putting its cards back bottom first rebuilds that order.
  undoPlainEntry();
  haveDrawn = false;
  return 1;
}

void LaBelleLucie::shuffleRemaining(QObject* sender) {
  (void)sender;
  if (!reshuffles.allowed(*this)) return;
  BusyScope busy;
  CardPile work;
  for (CardPileView* fan : tableau) {
    CardPile* pile = fan->cardPile();
    if (pile->cardCount() == 0) continue;
    while (CardPtr card = pile->dealTopCard()) work.addCard(card);
    fan->display();
  }
  sounds()->playShuffleSound();
  // The generator goes on from the deal's sequence: no new seed.
  work.shuffle();

  const int n = work.cardCount();
  const int rest = n % 3;
  const int fans = std::min(numT, n / 3 + (rest > 0 ? 1 : 0));
  const bool animate = prefs()->getDoAnimation();
  for (int round = 0; round < kRounds; ++round) {
    for (int i = 0; i < fans; ++i) {
      // The last fan takes only the cards left over.
      if (rest > 0 && i == fans - 1 && round >= rest) continue;
      CardPtr card = work.dealTopCard();
      if (!card) break;
      CardPileView* fan = tableau[static_cast<std::size_t>(i)];
      fan->cardPile()->addCard(card);
      if (animate) fan->display();
    }
    if (animate) sounds()->syncPlayDealSound();
  }
  // Whatever could not be laid out (never with 18 fans) goes on the last fan
  // used, so no card is lost.
  while (CardPtr card = work.dealTopCard()) tableau[static_cast<std::size_t>(std::max(0, fans - 1))]->cardPile()->addCard(card);
  for (CardPileView* fan : tableau) fan->display();
  undoList->clearUndo();
  reshuffles.used(*this);
}

// ---------------------------------------------------------------------------
// Saved game

void LaBelleLucie::customSaveGame(SaveWriter& file, int tag) {
  (void)tag;
  reshuffles.save(file);
  file.line(haveDrawn ? 1 : 0);
}

bool LaBelleLucie::customRestoreGame(SaveReader& file) {
  if (!reshuffles.restore(file) || !file.readFlag(haveDrawn)) return false;
  // Every card of this game lies face up.
  return savedtable::allCards(tableau, true) && savedtable::allCards(foundation, true);
}
