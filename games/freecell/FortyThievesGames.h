#pragma once
// Registers Forty Thieves, Beleaguered Castle, Baker's Dozen and Flower Garden with the game registry, one line a game.
void registerFortyThievesGames();
