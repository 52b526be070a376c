#pragma once
// The application controller: one instance for the life of the program. It
// fixes the settings file and help folder paths at start-up, makes the
// program's single instances, opens and closes the one game window at a time
// and is that game's host (GameHost), and runs the quit, which waits for the
// open game to close and save.
//
// The program's entry makes it, then calls awakeFromNib() and
// applicationDidFinishLaunching() before running the event loop. The game
// list window, its registry of the thirty games, the statistics drawer, help,
// tips and the about panel build on this class.
//
// Everything runs on the main thread.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "framework/GameWindowController.h"
#include "framework/Games.h"

class QMainWindow;
class GameListWindow;

class SolitaireWindow : public QObject, public GameHost {
  Q_OBJECT

 public:
  // The answers of applicationShouldTerminate.
  enum TerminateReply { TerminateNow = 1, TerminateLater = 2 };
  // Folder types and domains of findSystemFolderType.
  static constexpr int kPreferencesFolderType = 0x70726566;  // 'pref'
  static constexpr int kUserDomain = -32763;
  static constexpr int kNumGames = 30;

  SolitaireWindow();
  ~SolitaireWindow() override;
  SolitaireWindow(const SolitaireWindow&) = delete;
  SolitaireWindow& operator=(const SolitaireWindow&) = delete;

  // ---- Start-up and quit ----

  // The settings file and help folder paths, the settings object and sound
  // manager, the support folder, the list window's remembered frame, the
  // card faces, and the startup sound.
  void awakeFromNib();
  // Reopens the game that was open when the program last quit (LastGame).
  void applicationDidFinishLaunching();
  // With no game open: terminate now. With one: LastGame is written, the
  // game is closed as part of quitting, and the answer is terminate later;
  // the game's close asks again once it has saved.
  int applicationShouldTerminate();
  // Brings the list window forward when no window is main and no game is open.
  void applicationDidBecomeActive();

  // ---- Quit signals (SIGTERM, SIGINT, SIGHUP) ----
  // A quit signal at any moment: every modal alert or dialog open is closed
  // (and any that opens later does not stay), and once the main loop runs
  // the program quits as at Quit, saving the open game. Before the main loop
  // (under the start-up alert, say) the quit waits for mainLoopStarted.
  void quitSignalReceived();
  // Called from the program's entry as the first thing the main loop does.
  void mainLoopStarted();
  bool quitRequested() const { return quitRequested_; }
  // Closes the modal windows open now, innermost first, as their close box
  // or Escape would; a dialog that refuses is rejected.
  static void closeModalWindows();

  // ---- GameHost ----
  const char* iniFile() const override;
  QString browserHelpPath() const override { return browserHelpPath_; }
  void showStatsFromGameWindow(const QString& section) override;
  void currentGameClosed() override;
  // The application's terminate request (the Quit command, a game closed for
  // quitting, the platform's own quit): applicationShouldTerminate, then the
  // event loop ends when the answer is terminate now.
  void terminate(QObject* sender) override;

  // ---- Paths ----
  // The user's Preferences folder for those arguments, or empty when it
  // cannot be found or made (a missing one is created); kept in url.
  QString findSystemFolderType(int folderType, int domain);

  // ---- Opening games ----
  // Opens the game of a list row (0-29): an open game of that row is brought
  // to the front; another open game is closed first (then closeSettleDelay
  // passes); the card faces are rendered again when the card size changed.
  // Any other row closes the open game and opens none.
  void gameSelectClick(int row);
  // The game list's action: the selected row, opened as above when the list
  // itself sent it; from any other sender (a list-window button, nullptr at
  // launch) an open game is only brought forward and its row selected again.
  void gameSelectClick(QObject* sender);
  GameWindowController* currentGameWindow() const { return gameWindow; }

  // The list window.
  QMainWindow* mainWindow() const { return mainWindow_; }

  // ---- Fields ----
  QString url;  // the user's Preferences folder, found at start-up
  int numGames = 0;
  int gamesWon = 0;
  int gamesLost = 0;
  int lastSelectedRow = -1;  // the row of the open game, or -1
  int currentGame = 0;
  QString absolutePath;
  QPointer<GameWindowController> gameWindow;
  bool appWantsToExit = false;
  int lastCardSize = 0;

 protected:
  // Ends the event loop (the program's end).
  virtual void quitNow();
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setAbsolutePath(const QString& path);
  void removeStrayTemporaryFiles();
  void bringForward(QWidget* window);

  QString browserHelpPath_;
  QByteArray iniFileBytes_;
  QMainWindow* mainWindow_ = nullptr;
  GameListWindow* listWindow_ = nullptr;  // the list window (mainWindow_)
  bool quitting_ = false;
  bool quitRequested_ = false;
  bool mainLoopRunning_ = false;
};
