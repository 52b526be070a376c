#pragma once
// Registers Pyramid, Giza, Pyramid Golf, Golf and Aces Up with the game registry, one line a game.
void registerPyramidGames();
