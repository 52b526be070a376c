#pragma once
// Registers FreeCell, Baker's Game, Sea Towers and Eight Off with the game registry, one line a game.
void registerFreeCellGames();
