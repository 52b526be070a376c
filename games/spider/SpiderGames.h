#pragma once
// Registers Spider with the game registry, one line a game.
void registerSpiderGames();
