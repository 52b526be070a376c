#pragma once
// Double Klondike: Klondike with two decks. Nine tableau columns are dealt
// as a staircase of 45 cards (column j holds j cards, only its top card face
// up), eight foundations are built up in suit from the Ace (two may share a
// suit; a card goes to the first one that takes it), and the 59 cards left
// form the stock, turned one or three at a time. In draw one the waste may be
// recycled once per deal, in draw three any number of times.
//
// Everything else is Klondike's: the Draw and Autoplay options (section
// "Double Klondike"), the drag, drop and double-click rules, the automatic
// moves, the score, emptying, New Game and Restart, the keys.
//
// Statistics go to "Double Klondike" and to "DblKlondikeDrawOne" or
// "DblKlondikeDrawThree". The saved game's own block is two lines: the
// stock-clicked flag (0/1), then the recycles made in the deal.
#include <QString>

#include "games/klondike/Klondike.h"

class DoubleKlondike : public Klondike {
  Q_OBJECT

 public:
  // Recycles of the waste made in this deal: 0 after every deal and
  // restart, +1 at each recycle, -1 when a recycle is undone.
  int passCount = 0;

  GameWindowController* initFrom(GameHost* host) override;

  // ---- Deal ----
  // Two decks, in deck order.
  void addDecks(CardPile& pile) override;
  // Klondike's deal (its staircase has as many rows as there are columns),
  // with no recycles made yet, for a new deal and a restart alike.
  void deal(bool newDeal, bool firstDeal) override;
  // The stock's fan once the cards are out, by the window's card size:
  // (0.5, 0.25) small, (0.6, 0.3) large.
  void setStockOffsets() override;

  // ---- Stock ----
  // In draw one only while no recycle has been made: Klondike's recycle,
  // counted. Answers whether the click goes on to draw.
  bool recycleWaste() override;
  // The stock's count; the recycle mark shows while a recycle is left.
  void setHintText() override;
  // Whether a click on the empty stock may still recycle the waste.
  bool canRecycle() const;

  // ---- Statistics, help ----
  QString variantSection() const override;

  // ---- Saved game ----
  void customSaveGame(SaveWriter& file, int tag) override;
  // Reads both lines back (a negative pass count reads as 0); a missing or
  // malformed line fails the whole restore, as the reader's every failure does.
  bool customRestoreGame(SaveReader& file) override;

 protected:
  // An undone recycle gives the recycle back.
  void recycleUndone() override;
};

class GameHost;
