#pragma once
// The card flights the games of several families share.
#include "framework/GameWindowController.h"

// A moved card's flight (animateCard's) onto a pile fanned to the right: it
// ends where the pile draws its top card, the card itself, which the pile
// already holds (flyOntoPile, at the speed of a moved card).
inline void flyOntoSidewaysFan(GameWindowController& game, const CardPtr& card, CardPileView* from, CardPileView* to,
                               bool autoPlay) {
  game.flyOntoPile(card, from, to, GameWindowController::moveDuration(autoPlay));
}
