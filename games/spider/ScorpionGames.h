#pragma once
// Registers Scorpion, Scorpion II, Double Scorpion and Simple Simon with the game registry, one line a game.
void registerScorpionGames();
