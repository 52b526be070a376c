#pragma once
// The game list window ("MainMenu"): the thirty games of the GameRegistry in
// list order, the picture of the selected game, the jester picture, the
// list's buttons and menus, and the statistics drawer on its right side.
//
// The window knows nothing of open games. What concerns the open game is
// handed to the application controller through signals:
// - gameSelectRequested(sender): a click (or Return) in the list, with the
//   list as sender, or the Play button, with the button as sender;
// - optionsRequested(sender): the Options command and the "p" key;
// - quitRequested(): the Quit command and the window's close box (the close
//   itself is refused; the controller quits the program its own way);
// - resignedKey(): the window stopped being the active window (the drawer
//   has already shut by then).
// Statistics, help, tips and the about panel are handled here.
//
// Single keys of the list: "p"/"P" options, "s"/"S" statistics, "?" help,
// all ignored while the CtrlKey setting is on; any other typed character does
// nothing.
#include <QMainWindow>
#include <QString>

class GameHost;
class GameWindowController;
class QAction;
class QKeyEvent;
class QLabel;
class QListWidget;
class QPushButton;
class StatsDrawer;

class GameListWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit GameListWindow(QWidget* parent = nullptr);
  ~GameListWindow() override;

  // Outlets.
  QListWidget* gameTableView() const { return gameTableView_; }
  QLabel* gameImage() const { return gameImage_; }
  QLabel* jesterImage() const { return jesterImage_; }
  StatsDrawer* statsDrawer() const { return statsDrawer_; }
  QPushButton* playButton() const { return playButton_; }
  QPushButton* optionsButton() const { return optionsButton_; }
  QPushButton* statisticsButton() const { return statisticsButton_; }
  QPushButton* helpButton() const { return helpButton_; }
  QPushButton* infoButton() const { return infoButton_; }

  // The list's data: 30 rows, each the localized display name of its
  // registry row (empty for any other row).
  int numberOfRows() const;
  static QString objectValueForRow(int row);

  // The selected row, -1 when none; selectRow(-1) clears the selection.
  int selectedRow() const;
  void selectRow(int row);

  // Shows the row's picture (the bundle image the registry names); a row
  // outside 0-29 or a missing image leaves the picture empty.
  void showGamePicture(int row);
  // The row's picture, then its game: the new game controller, or nullptr
  // for a row outside 0-29, a row whose game is not available yet (a message
  // box says so plainly) or a game that could not be opened.
  GameWindowController* openGame(int row, GameHost* host);
  // The "not available yet" message for a row (window-modal, not waiting).
  void showNotAvailable(int row);

  // The name under which the window's place and size are remembered, and
  // the name for a screen of that size: "GameSelectWindow (1440 x 900)".
  void setFrameAutosaveName(const QString& name);
  const QString& frameAutosaveName() const { return frameAutosaveName_; }
  static QString frameAutosaveNameForScreen(const QSizeF& screenSize);
  void saveFrame() const;

  // The commands of the window that it carries out itself. Each closes the
  // tip panel first, except the tips command.
  void showStatsPanel();
  void showAppHelp();
  void showTipsPanel();
  void showInfoPanel();
  // The host the tip and about panels are shown for (the launch tip of the
  // day compares its sender with it).
  void setHost(GameHost* host) { host_ = host; }

  // A list key: true when the key belongs to the list window (acted on, or
  // swallowed); false for keys that go on to the list or the menus.
  bool handleListKey(QKeyEvent* event);

 signals:
  void gameSelectRequested(QObject* sender);
  void optionsRequested(QObject* sender);
  void quitRequested();
  void resignedKey();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildMenus();

  QListWidget* gameTableView_ = nullptr;
  QLabel* gameImage_ = nullptr;
  QLabel* jesterImage_ = nullptr;
  StatsDrawer* statsDrawer_ = nullptr;
  QPushButton* playButton_ = nullptr;
  QPushButton* optionsButton_ = nullptr;
  QPushButton* statisticsButton_ = nullptr;
  QPushButton* helpButton_ = nullptr;
  QPushButton* infoButton_ = nullptr;
  GameHost* host_ = nullptr;
  QString frameAutosaveName_;
  bool restoringFrame_ = false;
  int pictureRow_ = -1;  // the row whose picture shows
};
