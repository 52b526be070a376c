#include "games/shared/GameRules.h"

#include <QByteArray>

#include "framework/GameWindowController.h"
#include "settings/IniStore.h"
#include "views/CardPileView.h"

namespace rules {

bool downAlternate(const Card& card, const Card& top) {
  return card.color() != top.color() && card.value() + 1 == top.value();
}

bool downInSuit(const Card& card, const Card& top) { return card.suit() == top.suit() && card.value() + 1 == top.value(); }

bool downAnySuit(const Card& card, const Card& top) { return card.value() + 1 == top.value(); }

bool upInSuit(const Card& card, const Card& top) { return card.suit() == top.suit() && card.value() == top.value() + 1; }

bool isRun(const CardPile& pile, int from, Fits fits) {
  const int count = pile.cardCount();
  if (from < 0 || from >= count) return false;
  for (int i = from + 1; i < count; ++i)
    if (!fits(*pile.cardAtIndex(i), *pile.cardAtIndex(i - 1))) return false;
  return true;
}

}  // namespace rules

void markIfLegal(GameWindowController& game, CardPileView* dest, bool legal) {
  if (legal && dest && game.dragView && dest != game.dragView) game.dragView->setTargetView(dest);
}

void markIfFitsOrKing(GameWindowController& game, const CardPile* pile, CardPileView* dest, rules::Fits fits) {
  if (!pile || !dest || pile->cardCount() == 0) return;
  const Card& moving = *pile->bottomCard();
  const CardPtr top = dest->cardPile()->topCard();
  markIfLegal(game, dest, top ? fits(moving, *top) : moving.value() == CardValueKing);
}

bool largeCards() { return Card::getCardSize() != CardSizeSmall; }

float sidewaysFanStep() { return largeCards() ? 18 : 12; }

void spreadStock(CardPileView* stock) {
  if (!stock) return;
  if (largeCards())
    stock->setOffsetX(1.0f, 0.5f);
  else
    stock->setOffsetX(0.5f, 0.25f);
}

void flyOntoSidewaysFan(GameWindowController& game, const CardPtr& card, CardPileView* from, CardPileView* to,
                        bool autoPlay) {
  game.flyOntoPile(card, from, to, GameWindowController::moveDuration(autoPlay));
}

void hideDeckHolder(CardPileView* stock) {
  if (stock) stock->setMaxVisibleCards(0);
}

namespace savedtable {

bool allCards(const std::vector<CardPileView*>& views, bool faceUp) {
  for (const CardPileView* view : views) {
    if (!view) continue;
    for (const CardPtr& card : view->cardPile()->cards())
      if (card->faceUp() != faceUp) return false;
  }
  return true;
}

bool noneHoldsMore(const std::vector<CardPileView*>& views, int limit) {
  for (const CardPileView* view : views)
    if (view && view->cardPile()->cardCount() > limit) return false;
  return true;
}

bool builtUpFromAces(const std::vector<CardPileView*>& views) {
  for (const CardPileView* view : views) {
    if (!view) continue;
    const CardPile* pile = view->cardPile();
    for (int i = 0; i < pile->cardCount(); ++i) {
      const Card& card = *pile->cardAtIndex(i);
      if (i == 0 ? card.value() != CardValueAce : !rules::upInSuit(card, *pile->cardAtIndex(i - 1))) return false;
    }
  }
  return true;
}

}  // namespace savedtable

namespace {

template <class Write>
void writeOption(const GameWindowController& game, Write write) {
  const char* path = game.iniFile();
  OpenIniFile(path);
  write(game.gameName.toUtf8());
  if (*path) WriteIniFile(path);
  CloseIniFile();
}

}  // namespace

void writeGameOption(const GameWindowController& game, const char* key, bool value) {
  writeOption(game, [&](const QByteArray& section) { WriteBool(section.constData(), key, value); });
}

void writeGameOption(const GameWindowController& game, const char* key, int value) {
  writeOption(game, [&](const QByteArray& section) { WriteInt(section.constData(), key, value); });
}
