#pragma once
// Registers Klondike, Double Klondike, Australian Patience, Canfield, Yukon, Russian Solitaire and Double Yukon with the game registry, one line a game.
void registerKlondikeGames();
