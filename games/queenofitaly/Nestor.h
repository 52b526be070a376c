#pragma once
// Nestor: one deck; 48 cards face up in eight columns of six, dealt so that
// no column holds two cards of one rank, and the last four cards face up on
// four play piles. The top card of a column or play pile is dragged onto the
// top card of another of the same rank (suits do not matter): both go to the
// discard pile. Piles are never built on nor refilled; 52 cards discarded
// win. No stock, no foundations, no options, no clicks.
//
// The deal is a fixed function of the shuffled deck: a card whose rank its
// column already holds goes to the bottom of the deck still to be dealt and
// the next card is tried. After 5,000 vain passes over a column a fallback
// takes the top card of the first of columns 1 to 7 without the rank, puts
// the card in hand there and the taken card onto the column.
//
// The saved game's own block: "%d\n" the play-pile count (4), then the four
// play piles as pile blocks. Read strictly.
#include "framework/GameWindowController.h"

class Nestor : public GameWindowController {
  Q_OBJECT

 public:
  static constexpr int kRows = 6;
  static constexpr int kFallbackPasses = 5000;

  GameWindowController* initFrom(GameHost* host) override;

  // The play piles, playPile1..playPile4; the first holds the deck while
  // dealing.
  std::vector<CardPileView*> playpile;
  int numP = 0;
  // How many columns the last deal laid out with the fallback.
  int fallbackCount = 0;

  // ---- Window set-up and the deal ----
  void windowDidLoad() override;
  void allocateMemory() override;
  // The first play pile holds the deck while it is dealt, out of sight.
  CardPileView* dealHolder() override;
  void dealCards(bool animate) override;
  void emptyAllPiles() override;

  // ---- Score and win ----
  int scoreCount() override;
  std::vector<CardPileView*> winAnimationPiles() override;
  bool winAnimationAtBottom() const override { return true; }

  // ---- Moves ----
  bool draggedPile(CardPile* pile, CardPileView* from) override;
  void smartDrag(CardPile* pile) override;
  void tableauTest(CardPile* pile, CardPileView* dest) override;
  void acceptPile(CardPile* pile, CardPileView* in) override;
  // One Undo takes back a whole pair (its two entries).
  int undoSelectedMove() override;

  // ---- Saved game ----
  void customSaveGame(SaveWriter& file, int tag) override;
  bool customRestoreGame(SaveReader& file) override;
  CardPileView* viewWithTag(int tag) override;
  // Also refuses a history that does not hold whole pairs.
  bool restoreGame() override;

 private:
  bool isPairPile(const CardPileView* view) const;
  // Places the card in hand on column `index`, searching as the deal says.
  void dealToColumn(std::size_t index, bool animate);
};
