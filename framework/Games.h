#pragma once
// The two small interfaces that tie a game window to the rest of the program:
//
// - GameHost: what a game controller (and the tip panel) asks of the
//   application controller that opened it: the settings file path, the help
//   folder, the statistics drawer, and the news that the game window is gone.
// - Games: the actions every game class answers, itself or by inheritance
//   from another game class (toolbar items, menu items, shortcut keys and the
//   framework's New Game and Restart call them).
//
// Everything runs on the main thread.
#include <QString>

class QObject;

class GameHost {
 public:
  virtual ~GameHost() = default;

  // The settings file's path as the settings file store takes it (UTF-8, NUL
  // terminated); the same text on every call. Empty when the user's
  // Preferences folder could not be found.
  virtual const char* iniFile() const = 0;
  // The folder of the HTML help pages, ending in "/".
  virtual QString browserHelpPath() const = 0;
  // Opens the statistics drawer of the game list on that section's entry.
  virtual void showStatsFromGameWindow(const QString& section) = 0;
  // The open game's window is closing: the host no longer has an open game.
  virtual void currentGameClosed() = 0;

  // The application's terminate request, sent by a game window that closed
  // because the program is quitting. The application controller answers it
  // with its own quit handling; this default asks the event loop to quit.
  virtual void terminate(QObject* sender);

 protected:
  GameHost() = default;
  GameHost(const GameHost&) = default;
  GameHost& operator=(const GameHost&) = default;
};

class Games {
 public:
  virtual ~Games() = default;

  // Records an unfinished deal with more than COUNTS_FOR_CONFIRM moves as
  // lost; answers the game itself.
  virtual Games* setStatsOnClose() = 0;
  virtual void undoMove(QObject* sender) = 0;
  virtual void redoMove(QObject* sender) = 0;
  // New Game sent by the Restart item (a restart of the current deal).
  virtual void restartGame(QObject* sender) = 0;
  virtual void optionsClick(QObject* sender) = 0;
  virtual void statsClick(QObject* sender) = 0;
  virtual void helpClick(QObject* sender) = 0;
  // Every pile empty and redrawn, and the saved game deleted.
  virtual void emptyAllPiles() = 0;
  // newDeal: a new game number (else the same cards again); firstDeal: the
  // quiet deal of a window's opening (no shuffle sound, no flights).
  virtual void deal(bool newDeal, bool firstDeal) = 0;

 protected:
  Games() = default;
  Games(const Games&) = default;
  Games& operator=(const Games&) = default;
};
