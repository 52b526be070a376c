/*
 * Ties each of the four game classes to the text key it is registered under; a further game needs
 * its include and line here.
 */
#include "games/spider/ScorpionGames.h"

#include "framework/GameRegistry.h"
#include "games/spider/DoubleScorpion.h"
#include "games/spider/Scorpion.h"
#include "games/spider/Scorpion2.h"
#include "games/spider/SimpleSimon.h"

void registerScorpionGames() {
  GameRegistry::registerGameClass<Scorpion>("Scorpion");
  GameRegistry::registerGameClass<Scorpion2>("Scorpion2");
  GameRegistry::registerGameClass<DoubleScorpion>("DoubleScorpion");
  GameRegistry::registerGameClass<SimpleSimon>("SimpleSimon");
}
