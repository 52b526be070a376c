#pragma once
// Klondike: one deck; seven tableau columns dealt as a staircase (column j
// holds j cards, only its top card face up), four foundations built up in
// suit from the Ace, and a stock turned onto the waste one or three cards at
// a time, with unlimited recycling of the waste.
//
// Rules: the tableau builds down in alternating colours; a face-up run moves
// as a whole; only a King (or a King-led run) fills an empty column. A
// foundation takes one card at a time. A face-down card laid bare on top of a
// column turns face up at once.
//
// Options, in the settings file's section "Klondike", each written the moment
// it changes: "Autoplay" (off) and "Draw" (3; the Draw pop-up is locked by the
// first stock click of a deal; a resumed game plays with the current Draw).
// Statistics go to "Klondike" and to "KlondikeDrawOne" or "KlondikeDrawThree".
//
// The saved game's own block: "%d\n" with the stock-clicked flag (0/1).
//
// DoubleKlondike and AustralianPatience derive from this class: every
// operation here works on numT, numF, tableau, foundation, stockPile and
// discardPile, and the steps they change are virtual.
#include <QString>
#include <functional>

#include "framework/GameWindowController.h"

class QComboBox;

class Klondike : public GameWindowController {
  Q_OBJECT

 public:
  // The layout's controls besides the base class's outlets.
  QComboBox* drawButton = nullptr;  // item 0: draw one; item 1: draw three

  // The stock has been clicked in this deal: the Draw pop-up is locked.
  bool stockHasBeenClicked = false;
  // Cards turned per stock click: 1 or 3 from the pop-up, else whatever the
  // "Draw" key holds.
  int numDraw = 3;

  GameWindowController* initFrom(GameHost* host) override;

  // ---- Window set-up, options, deal ----
  // Finds and connects the Draw pop-up, then the common set-up.
  void windowDidLoad() override;
  // "Draw" from the settings, shown in the pop-up.
  void readOptions() override;
  // The pop-up's lock, the stock's fan and the waste's width of a resumed
  // game.
  void didRestoreGame() override;
  // A new deal unlocks the Draw pop-up; the stock fans tightly while the
  // deal runs.
  void deal(bool newDeal, bool firstDeal) override;
  // The staircase over the tableau columns.
  void dealCards(bool animate) override;
  // Stock fan, recycle mark and the waste's width.
  void didDeal(bool newDeal) override;
  // The stock's fan once the cards are out, by the window's card size.
  virtual void setStockOffsets();
  // The Draw pop-up's action: the draw count, the waste's width, the
  // "Draw" key written at once.
  virtual void setNumToDraw(QObject* sender);
  // The stock's count in its tool tip and in stockField; the recycle mark
  // off while stock and waste are both empty.
  void setHintText() override;
  // Every pile emptied, the recycle mark off, the saved game deleted.
  void emptyAllPiles() override;
  QString variantSection() const override;

  // ---- Saved game ----
  void customSaveGame(SaveWriter& file, int tag) override;
  // Reads the flag back (any number but 0 counts as clicked); a missing or
  // malformed line fails the whole restore, as the reader's every failure does.
  bool customRestoreGame(SaveReader& file) override;

  // ---- Moves ----
  int delegateCapabilities() const override;
  // A stock click: an empty stock is first refilled from the waste, then
  // numDraw cards are turned onto the waste.
  void clickedCard(const CardPtr& card, CardPileView* in) override;
  // The empty stock's refill from the waste (one history entry, also for an
  // empty waste); answers whether the click goes on to draw.
  virtual bool recycleWaste();
  // A face-up run from the pressed card: each card one lower than the one
  // beneath it and of the other colour; only in a tableau column.
  bool canDragRun(CardPileView* from, int index) override;
  // One rank lower and the other colour; a King on an empty column.
  void tableauTest(CardPile* pile, CardPileView* dest) override;
  // The top card of a pile to the first foundation that takes it; on the
  // stock, a stock click. Also autoplay's move.
  void doubleClickedCard(const CardPtr& card, CardPileView* in) override;
  // No automatic moves after a move while the last drag started on a
  // foundation.
  bool autoplayAfterWinTest() override;
  // A draw entry goes back onto the stock face down, first drawn on top; a
  // recycle entry goes back onto the waste face up; any other entry as the
  // base's.
  int undoSelectedMove() override;

 protected:
  // Runs right after a recycle entry has been undone, before the two views
  // are redrawn.
  virtual void recycleUndone() {}
};

class GameHost;
