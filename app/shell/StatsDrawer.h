#pragma once
// The statistics drawer of the game list: a panel on the right side of the
// list window that slides open and shut. It shows one entry of
// StatsSectionList (a section of the settings file): games played, won and
// lost with their shares and a pie chart, the average score over all games,
// the best and the average score of the lost games (in dollars under Vegas
// scoring) and the winning streaks. A combo box picks the entry; two buttons
// clear that entry (with its group) or every entry.
//
// The drawer only reads and deletes statistics; the game windows write them.
// After a clearing it emits statsCleared(), on which the application
// controller rescores the open game.
#include <QColor>
#include <QString>
#include <QWidget>

class PieView;
class QComboBox;
class QLabel;
class QPropertyAnimation;
class QPushButton;

class StatsDrawer : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int openWidth READ openWidth WRITE setOpenWidth)

 public:
  explicit StatsDrawer(QWidget* parent = nullptr);

  // The settings file the figures are read from and deleted in. Until set,
  // the settings object's path.
  void setIniFilePath(const QString& path);
  QString iniFilePath() const;

  // The entry shown (index into StatsSectionList; 0 until set). The
  // application controller sets the game's base entry when a game opens.
  int currentStats() const { return currentStats_; }
  void setCurrentStats(int index) { currentStats_ = index; }

  // The statistics command of the list window: closes the tip panel, selects
  // entry currentStats in the combo box, reads it back and refreshes, brings
  // the list window to the front and opens the drawer.
  void showStatsPanel();
  // Closes the drawer.
  void hideStatsPanel();
  // The combo box's action: currentStats = the selected item; refresh.
  void gameComboBoxClick();
  // A game window's statistics command: a variant section name selects its
  // entry, any other name keeps currentStats; then as showStatsPanel.
  void showStatsFromGameWindow(const QString& section);
  // The refresh: every figure from the section of entry currentStats. An
  // entry outside 0-38 leaves the figures as they are.
  void setStatsFields();
  // Deletes the statistics of entry index (its whole group for Canfield,
  // Double Klondike, Klondike and Spider), then refreshes. Nothing for an
  // index outside 0-38.
  void clearStats(int index);
  // The Clear button: clears the entry selected in the combo box, then
  // statsCleared().
  void clearStatsClick();
  // The Clear All button: asks first; on OK clears every entry. Whatever the
  // answer, refreshes and emits statsCleared().
  void clearAllStats();

  // The values of the last refresh.
  const QString& iniSection() const { return iniSection_; }
  int gamesWon() const { return gamesWon_; }
  int gamesLost() const { return gamesLost_; }

  // Open or shut (the state aimed at, also while it slides).
  bool isOpen() const { return open_; }
  void open();
  void close();
  // A question of the drawer's own is on screen (the list window then does
  // not shut the drawer for losing the focus).
  bool isAsking() const { return asking_; }

  // The item text of an entry of the combo box ("Klondike (Draw One)").
  static QString entryTitle(int index);
  static QColor redColor();  // (158, 11, 15)

  // The drawer's fields.
  QComboBox* gamesComboBox = nullptr;
  QLabel* gamesAttemptedText = nullptr;
  QLabel* winText = nullptr;
  QLabel* winPercentText = nullptr;
  QLabel* lossesText = nullptr;
  QLabel* lossesPercentText = nullptr;
  QLabel* allAvgScoreText = nullptr;
  QLabel* losingScoreText = nullptr;
  QLabel* avgScoreText = nullptr;
  QLabel* longestStreakText = nullptr;
  QLabel* dateStreakText = nullptr;
  QLabel* currentStreakText = nullptr;
  PieView* pieChartView = nullptr;
  QLabel* winsLabel = nullptr;
  QLabel* lossesLabel = nullptr;
  QPushButton* clearButton = nullptr;
  QPushButton* clearAllButton = nullptr;
  QPushButton* closeButton = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 signals:
  // Statistics were cleared (or Clear All was answered): the open game
  // recomputes its Vegas figure and redisplays its score.
  void statsCleared();
  void openChanged(bool open);

 private:
  int openWidth() const { return openWidth_; }
  void setOpenWidth(int width);
  int fullWidth() const;
  void slideTo(int width);
  QByteArray iniPathBytes() const;

  QWidget* content_ = nullptr;
  QPropertyAnimation* slide_ = nullptr;
  QString iniFilePath_;
  QString iniSection_;
  int currentStats_ = 0;
  int gamesWon_ = 0;
  int gamesLost_ = 0;
  int openWidth_ = 0;
  bool open_ = false;
  bool asking_ = false;
};
