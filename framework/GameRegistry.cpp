/*
 * Joins a fixed table of games to a map from class name to creator function, with the row's
 * className as the key between them. Registration checks the name against the table, and makeGame
 * goes from index to row to creator, then starts the new controller with initFrom. A row can be
 * opened only after its class has been registered.
 */
#include "framework/GameRegistry.h"

#include <QHash>

#include "framework/GameWindowController.h"

namespace {

// The row index and statsIndex part ways at Double Klondike, which is row 6 with statsIndex 8, so
// neither can stand in for the other.
const std::array<GameRegistryRow, GameRegistry::kRowCount> kRows = {{
    {"Aces Up", "AcesUp", "AcesUp", 0, "aces_up.html"},
    {"Australian Patience", "Australian", "AustralianPatience", 1, "au_patience.html"},
    {"Baker's Dozen", "BakersDozen", "BakersDozen", 2, "bakers_dozen.html"},
    {"Baker's Game", "BakersGame", "BakersGame", 3, "bakers_game.html"},
    {"Beleaguered Castle", "Castle", "BeleagueredCastle", 4, "castle.html"},
    {"Canfield", "Canfield", "Canfield", 5, "canfield.html"},
    {"Double Klondike", "DblKlondike", "DoubleKlondike", 8, "dbl_klondike.html"},
    {"Double Scorpion", "DblScorpion", "DoubleScorpion", 11, "dbl_scorpion.html"},
    {"Double Yukon", "DblYukon", "DoubleYukon", 12, "dbl_yukon.html"},
    {"Eight Off", "EightOff", "EightOff", 13, "eight_off.html"},
    {"Flower Garden", "FlowerGarden", "FlowerGarden", 14, "flower_garden.html"},
    {"Forty Thieves", "FortyThieves", "FortyThieves", 15, "forty_thieves.html"},
    {"FreeCell", "FreeCell", "FreeCell", 16, "free_cell.html"},
    {"Giza", "Giza", "Giza", 17, "giza.html"},
    {"Golf", "Golf", "Golf", 18, "golf.html"},
    {"Indian Patience", "Indian", "IndianPatience", 19, "indian_patience.html"},
    {"Klondike", "Klondike", "Klondike", 20, "klondike.html"},
    {"La Belle Lucie", "Lucie", "LaBelleLucie", 23, "la_belle_lucie.html"},
    {"Montana", "Montana", "Montana", 24, "montana.html"},
    {"Nestor", "Nestor", "Nestor", 25, "nestor.html"},
    {"Pyramid", "Pyramid", "Pyramid", 26, "pyramid.html"},
    {"Pyramid Golf", "PyramidGolf", "PyramidGolf", 27, "pyramid_golf.html"},
    {"Queen of Italy", "Queen", "QueenofItaly", 28, "queenitaly.html"},
    {"Russian Solitaire", "Russian", "RussianSolitaire", 29, "russian.html"},
    {"Scorpion", "Scorpion", "Scorpion", 30, "scorpion.html"},
    {"Scorpion II", "Scorpion2", "Scorpion2", 31, "scorpion2.html"},
    {"Sea Towers", "SeaTowers", "SeaTowers", 32, "seatowers.html"},
    {"Simple Simon", "SimpleSimon", "SimpleSimon", 33, "simple_simon.html"},
    {"Spider", "Spider", "Spider", 34, "spider.html"},
    {"Yukon", "Yukon", "Yukon", 38, "yukon.html"},
}};

// The table is built on the first call, so a registration made while another source file's static
// objects are initialized still finds it ready.
QHash<QString, GameRegistry::Creator>& creators() {
  static QHash<QString, GameRegistry::Creator> table;
  return table;
}

}  // namespace

const std::array<GameRegistryRow, GameRegistry::kRowCount>& GameRegistry::rows() { return kRows; }

const GameRegistryRow* GameRegistry::row(int index) {
  if (index < 0 || index >= kRowCount) return nullptr;
  return &kRows[static_cast<size_t>(index)];
}

int GameRegistry::rowOfName(const QString& name) {
  for (int i = 0; i < kRowCount; ++i)
    if (name == QLatin1String(kRows[static_cast<size_t>(i)].name)) return i;
  return -1;
}

int GameRegistry::rowOfClass(const QString& className) {
  for (int i = 0; i < kRowCount; ++i)
    if (className == QLatin1String(kRows[static_cast<size_t>(i)].className)) return i;
  return -1;
}

bool GameRegistry::registerGame(const QString& className, Creator creator) {
  // The table's class names are the only keys let in, and an empty std::function is refused here
  // because calling it later would throw.
  if (!creator || rowOfClass(className) < 0) return false;
  creators().insert(className, std::move(creator));
  return true;
}

bool GameRegistry::isAvailable(int index) {
  const GameRegistryRow* r = row(index);
  // The null test comes first, so index -1 or 30 gives false without reading className.
  return r && creators().contains(QLatin1String(r->className));
}

GameWindowController* GameRegistry::makeGame(int index, GameHost* host) {
  if (!isAvailable(index)) return nullptr;
  // isAvailable has shown that the row and its key exist, so row() is not null here and the []
  // lookup adds no empty creator.
  const Creator& creator = creators()[QLatin1String(row(index)->className)];
  GameWindowController* game = creator();
  if (!game) return nullptr;
  GameWindowController* opened = game->initFrom(host);
  if (!opened) {
    // On failure the object goes no further than this function, so it is disposed of here; on
    // success the caller gets the pointer.
    game->deleteLater();
    return nullptr;
  }
  return opened;
}

// The rows stay, so name lookups still work while isAvailable is false for every index.
void GameRegistry::clearRegistrationsForTesting() { creators().clear(); }
