#pragma once
// Montana: the 52 cards face up in four rows of thirteen cells; the four
// Aces are taken out, leaving four gaps. A gap takes the card of the same
// suit one rank higher than the card to its left (nothing after a King or a
// gap); a gap in the first column takes a Two. Each row is built from a Two
// in the first column up to the King; 48 cards in place win.
//
// Cards move by clicks only: a click on a card moves it into the gap it fits
// (a Two into the first empty cell of the first column), a click on a gap
// brings the card that fits it. A card can be lifted but is never dropped:
// it flies back to its cell.
//
// Two reshuffles per deal (the shuffle button, the "Shuffle Remaining" menu
// item): every card that is not part of a row's run from a Two is gathered
// with the Aces, shuffled and laid out again; each row with a run keeps a
// gap right after it.
//
// The Aces wait in the hidden stock view. Statistics go to "Montana"; there
// are no options. The saved game's own block is "%d\n" the reshuffles used
// (0 to 2), read strictly.
#include "framework/GameWindowController.h"
#include "games/queenofitaly/LimitedReshuffles.h"

class Montana : public GameWindowController {
  Q_OBJECT

 public:
  static constexpr int kRows = 4;
  static constexpr int kColumns = 13;

  GameWindowController* initFrom(GameHost* host) override;

  // The cell of row r (0..3, top to bottom), column c (0..12).
  CardPileView* cell(int r, int c) const;
  int redealCount() const { return reshuffles.redealCount(); }

  // ---- Window set-up and the deal ----
  void windowDidLoad() override;
  void allocateMemory() override;
  void didRestoreGame() override;
  void deal(bool newDeal, bool firstDeal) override;
  void dealCards(bool animate) override;
  void didDeal(bool newDeal) override;
  // Cells hold one card: no fan spacing to apply.
  void respaceTableau() override {}

  // ---- Score and win ----
  // The sum of the rows' runs from a Two in the first column.
  int scoreCount() override;
  std::vector<CardPileView*> winAnimationPiles() override { return tableau; }

  // ---- Moves ----
  int delegateCapabilities() const override;
  void clickedCard(const CardPtr& card, CardPileView* in) override;
  // The clicked card into the gap it fits; nothing when there is none.
  void checkForMove(const CardPtr& card, CardPileView* in);
  // The card that fits the clicked gap into it; nothing when none does.
  void fillEmptySpace(CardPileView* in);
  // Lifts the card of a cell that still holds it; nothing ever takes it.
  bool draggedPile(CardPile* pile, CardPileView* from) override;
  void startDrag(CardPile* pile) override;
  bool canAcceptPile(CardPile* pile, CardPileView* from, CardPileView* in) override;
  // The reshuffle.
  void shuffleRemaining(QObject* sender) override;

  // ---- Saved game ----
  void customSaveGame(SaveWriter& file, int tag) override;
  bool customRestoreGame(SaveReader& file) override;

  LimitedReshuffles reshuffles;

 private:
  int indexOf(const CardPileView* view) const;
  // The cell holding the card of that suit and value, or nullptr.
  CardPileView* cellHolding(int suit, int value) const;
  // One card from its cell into another: flown, sounded, counted, recorded.
  void moveBetweenCells(const CardPtr& card, CardPileView* from, CardPileView* to);
};
