#pragma once
// Every game of the program, registered with the game registry: the game
// list, the launch and the tests open games through it alone.
void registerAllGames();
