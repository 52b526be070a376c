#pragma once
// Registers Indian Patience with the game registry, one line a game.
void registerIndianPatienceGames();
