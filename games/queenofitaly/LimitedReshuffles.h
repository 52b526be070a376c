#pragma once
// The limited reshuffles of La Belle Lucie and Montana: two per deal, through
// the game's shuffle button (whose title tells how many are left) and the
// "Shuffle Remaining" menu item, which the game window enables only while
// allowShuffleRemaining is on. What a reshuffle gathers and lays out again is
// each game's own; the count, the button, the menu item, the saved count and
// the refusals are kept here.
#include <QObject>

class GameWindowController;
class QAbstractButton;
class SaveReader;
class SaveWriter;

class LimitedReshuffles {
 public:
  static constexpr int kPerDeal = 2;

  // Finds the layout's "shuffleButton" and connects it to the game's
  // shuffleRemaining (run as an operation of the game).
  void attach(GameWindowController& game);
  QAbstractButton* button() const { return button_; }

  // Reshuffles used in this deal: 0, 1 or 2.
  int redealCount() const { return redealCount_; }
  // A reshuffle may be made now: fewer than two used and the deal not won.
  bool allowed(const GameWindowController& game) const;

  // A new deal or a restart: none used, the button on with "2 Shuffles
  // Remaining", the menu item on.
  void reset(GameWindowController& game);
  // One more used; the last one turns the button and the menu item off.
  void used(GameWindowController& game);
  // The button's title and state and the menu item's from the count.
  void showState(GameWindowController& game);

  // The saved game's line: "%d\n" the count.
  void save(SaveWriter& file) const;
  // Reads the count back: anything but 0, 1 or 2 fails the restore.
  bool restore(SaveReader& file);

 private:
  int redealCount_ = 0;
  QAbstractButton* button_ = nullptr;
};
