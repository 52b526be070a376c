/*
 * Keeps the count of reshuffles made in the current deal and derives from it the button's title
 * and state and the game's allowShuffleRemaining flag. reset and used end in showState, while
 * restore sets only the count, so the owning game calls showState afterwards, from didRestoreGame.
 */
#include "games/queenofitaly/LimitedReshuffles.h"

#include <QAbstractButton>

#include "framework/GameWindowController.h"
#include "framework/SavedGameFile.h"
#include "platform/Strings.h"

using platform::L;

void LimitedReshuffles::attach(GameWindowController& game) {
  button_ = game.outlet<QAbstractButton>("shuffleButton");
  if (!button_) return;
  GameWindowController* owner = &game;
  // The owner is the connection's context object, so Qt drops the connection when the game is
  // destroyed.
  QObject::connect(button_, &QAbstractButton::clicked, owner, owner->guarded([owner, this] {
    owner->shuffleRemaining(button_);
  }));
}

bool LimitedReshuffles::allowed(const GameWindowController& game) const {
  return !game.isWon && redealCount_ < kPerDeal;
}

void LimitedReshuffles::reset(GameWindowController& game) {
  redealCount_ = 0;
  showState(game);
}

void LimitedReshuffles::used(GameWindowController& game) {
  if (redealCount_ < kPerDeal) ++redealCount_;
  showState(game);
}

void LimitedReshuffles::showState(GameWindowController& game) {
  const bool more = redealCount_ < kPerDeal;
  game.allowShuffleRemaining = more;
  if (!button_) return;
  button_->setEnabled(more);
  if (redealCount_ <= 0)
    button_->setText(L("2 Shuffles Remaining"));
  else if (redealCount_ == 1)
    button_->setText(L("1 Shuffle Remaining"));
  else
    button_->setText(L("No Shuffles Remaining"));
}

void LimitedReshuffles::save(SaveWriter& file) const { file.line(redealCount_); }

bool LimitedReshuffles::restore(SaveReader& file) {
  int count = 0;
  // Reading into a local leaves the old count in place when the line fails.
  if (!file.readInt(count, 0, kPerDeal)) return false;
  redealCount_ = count;
  return true;
}
