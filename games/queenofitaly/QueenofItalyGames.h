#pragma once
// Registers Queen of Italy, La Belle Lucie, Montana and Nestor with the game registry, one line a game.
void registerQueenofItalyGames();
