#pragma once
// Canfield: one deck; a reserve of 13 face-up cards, four tableau piles, four
// foundations built up in suit from a base rank (the rank of the first card
// dealt to the foundations), a stock turned one or three cards at a time onto
// the waste with unlimited passes.
//
// Rules: on the tableau a card or run goes on a card one rank higher of the
// other colour (ranks wrap: a King goes on an Ace); an empty tableau pile is
// refilled at once from the reserve, and takes any card or run only once the
// reserve is empty, unless the Superior option is on (then emptied piles stay
// empty and take anything). Foundations take one card: the base rank on an
// empty one, else the next card of the suit (an Ace on a King). The reserve
// only gives: nothing is ever dropped on it.
//
// Options, in the settings file's section "Canfield": "Autoplay" (off),
// "Superior" (off), "Draw" (3; the Draw pop-up is locked by the first stock
// click of a deal, the Superior box by the first move). Statistics go to
// "Canfield" and to "CanfieldDrawOne" or "CanfieldDrawThree".
//
// The saved game's own block, after the standard piles:
//   "%d\n" stock clicked (0/1), "%d\n" base rank (0..12),
//   "%d " reserve tag, "%d\n" reserve card count (0..13), then per card
//   "%d " card tag, "%d\n" face-up flag (0/1), bottom card first.
// It is read strictly: anything else makes the restore fail.
#include <QString>
#include <functional>

#include "framework/GameWindowController.h"

class QComboBox;

class Canfield : public GameWindowController {
  Q_OBJECT

 public:
  // The layout's pile views and controls, besides the base class's.
  CardPileView* reservePile = nullptr;
  QAbstractButton* superiorButton = nullptr;
  QComboBox* drawButton = nullptr;  // item 0: draw one; item 1: draw three

  bool superiorRules = false;
  bool stockHasBeenClicked = false;
  int numDraw = 3;
  int baseValue = CardValueAce;  // the rank every foundation starts with

  GameWindowController* initFrom(GameHost* host) override;

  // ---- Window set-up, options, deal ----
  void windowDidLoad() override;
  void allocateMemory() override;
  void readOptions() override;
  void didRestoreGame() override;
  void deal(bool newDeal, bool firstDeal) override;
  void dealCards(bool animate) override;
  void didDeal(bool newDeal) override;
  // Every foundation shows the glyph of baseValue; redrawn unless quiet.
  void setFoundationLabels(bool quiet);
  // The stock's count in its tool tip and in stockField; the recycle mark
  // off only while stock and waste are both empty.
  void setHintText() override;
  // The Draw pop-up's action.
  void setNumToDraw(QObject* sender);
  // The Superior check box's action.
  void superiorClick(QObject* sender);
  // The reserve's fan by Superior and the card size in use.
  void setReserveOffsets();
  void emptyAllPiles() override;
  QString variantSection() const override;

  // ---- Saved game ----
  void customSaveGame(SaveWriter& file, int tag) override;
  bool customRestoreGame(SaveReader& file) override;
  CardPileView* viewWithTag(int tag) override;

  // ---- Moves ----
  int delegateCapabilities() const override;
  // A stock click: recycles an empty stock, then turns numDraw cards.
  void clickedCard(const CardPtr& card, CardPileView* in) override;
  void doubleClickedCard(const CardPtr& card, CardPileView* in) override;
  // A run moves only from a tableau pile, each card one rank below the card
  // under it in the other colour.
  bool canDragRun(CardPileView* from, int index) override;
  // A lone card of the base rank looks for a foundation first.
  int firstFoundationValue() const override { return baseValue; }
  void tableauTest(CardPile* pile, CardPileView* dest) override;
  void foundationTest(CardPile* pile, CardPileView* dest) override;
  void acceptPile(CardPile* pile, CardPileView* in) override;
  // With Superior off: each empty tableau pile, in order, takes the
  // reserve's top card (not counted as a move), then autoplay runs.
  void checkForEmptyTableauSpaces();
  // Autoplay offers the reserve's top card, the waste's, then each tableau
  // pile's.
  std::vector<CardPileView*> autoplayPiles() const override;
  // No autoplay after a move while the last drag started on a foundation.
  bool autoplayAfterWinTest() override;
  // Draw and recycle records; any other as the base's.
  int undoSelectedMove() override;

  // The foundation a card would go to on a double click, or nullptr.
  CardPileView* foundationFor(const CardPtr& card) const override;

 private:
  // Takes the stock's top card face up onto `to`; flown when animate (the
  // stock redrawn before, `to` after, with the deal sound).
  CardPtr dealFromStock(CardPileView* to, bool animate);
};
