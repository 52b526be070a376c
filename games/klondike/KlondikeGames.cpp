/*
 * Registers the seven games of this family with the game registry, each class under its own name
 * as a string.
 */
#include "games/klondike/KlondikeGames.h"

#include "framework/GameRegistry.h"
#include "games/klondike/AustralianPatience.h"
#include "games/klondike/Canfield.h"
#include "games/klondike/DoubleKlondike.h"
#include "games/klondike/DoubleYukon.h"
#include "games/klondike/Klondike.h"
#include "games/klondike/RussianSolitaire.h"
#include "games/klondike/Yukon.h"

// These strings have no spaces and differ from gameName where that has them: "DoubleKlondike"
// here, "Double Klondike" for the settings section.
void registerKlondikeGames() {
  GameRegistry::registerGameClass<Klondike>("Klondike");
  GameRegistry::registerGameClass<DoubleKlondike>("DoubleKlondike");
  GameRegistry::registerGameClass<AustralianPatience>("AustralianPatience");
  GameRegistry::registerGameClass<Canfield>("Canfield");
  GameRegistry::registerGameClass<Yukon>("Yukon");
  GameRegistry::registerGameClass<RussianSolitaire>("RussianSolitaire");
  GameRegistry::registerGameClass<DoubleYukon>("DoubleYukon");
}
