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

bool takesOnFoundation(const CardPile& foundation, const Card& card) {
  CardPtr top = foundation.topCard();
  return top ? upInSuit(card, *top) : card.value() == CardValueAce;
}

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

CardPileView* foundationFor(const std::vector<CardPileView*>& foundations, const Card& card) {
  for (CardPileView* view : foundations)
    if (rules::takesOnFoundation(*view->cardPile(), card)) return view;
  return nullptr;
}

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
