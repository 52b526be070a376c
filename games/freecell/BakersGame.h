#pragma once
// Baker's Game: FreeCell with the columns built down in suit. A run moves
// only when it is of one suit, within FreeCell's run limits; an empty column
// takes any card or run. Deal n lays out the same table as FreeCell deal n.
#include "games/freecell/FreeCell.h"

class BakersGame : public FreeCell {
  Q_OBJECT

 public:
  GameWindowController* initFrom(GameHost* host) override;
};
