#pragma once
// FreeCell: one deck dealt face up onto eight columns (seven cards in the
// first four, six in the others), four free cells of one card each, four
// foundations built up in suit from the Ace. Columns build down in
// alternating colours; a run moves at once when there is room to move it card
// by card: with E empty free cells and C empty columns, up to (E + 1) x
// (C + 1) cards onto a column with cards and up to (E + 1) x C into an empty
// column. An empty column takes any card or run.
//
// FreeCell is also the family class of Baker's Game, Sea Towers and Eight
// Off. What differs between them is a handful of constants, set by each
// game's initFrom (the building rule of the columns, whether empty columns
// lengthen a run, whether only a King goes into an empty column, the
// generator of the numbered deals), their layout and their deal pattern.
// Every loop runs over numT columns and numFC free cells.
//
// Numbered deals: numbers up to freeCellShuffleLimit are shuffled with the
// 32-bit generator (set_CS_seed, CardPile::freeCellShuffle), so FreeCell deal
// n is the classic numbered deal n; higher numbers with the 64-bit one.
//
// While a deal runs, the deck waits hidden in the first free cell (Sea
// Towers: the first foundation; the base keeps it out of sight) and every
// dealt card flies from there.
//
// Option "Autoplay" (off) in the game's own section of the settings file:
// every card that fits a foundation goes there by itself, free cells first,
// then the columns, with no safety rule. There is no stock, no waste and no
// block of the game's own in the saved game; a restore refuses a table no
// deal of these games can reach (two cards in a free cell, a face-down card,
// a foundation out of order, a history that does not lead back to the deal).
#include <vector>

#include "framework/GameWindowController.h"

class FreeCell : public GameWindowController {
  Q_OBJECT

 public:
  // The largest run an empty column takes, worked out at each drag start.
  int countLimit = 0;

  GameWindowController* initFrom(GameHost* host) override;

  // ---- Window set-up and the deal ----
  void windowDidLoad() override;
  // The first free cell holds the deck while a deal runs.
  CardPileView* dealHolder() override;
  // The 32-bit generator up to freeCellShuffleLimit, the 64-bit one above.
  void shuffleDeck(CardPile& pile, int number) override;
  // Deals the deck from its top card by dealPlan.
  void dealCards(bool animate) override;
  // Where the cards of a deal go, one entry per card from the top of the
  // deck, with a nullptr after each pass (the deal sound plays there in an
  // animated deal). An entry naming the holder leaves that card where it
  // lies, turned face up. FreeCell: seven passes over the columns, the last
  // one running out after the fourth column.
  virtual std::vector<CardPileView*> dealPlan();

  // ---- Saved game ----
  // Refuses a table that breaks the games' invariants (nothing of its own is
  // read).
  bool customRestoreGame(SaveReader& file) override;
  // The standard restore, refused unless undoing the whole history leads
  // back, card for card, to the deal of the game's number (so that no undo
  // can lay out a table the game cannot have).
  bool restoreGame() override;
  bool historyLeadsToTheDeal();

  // ---- Moves ----
  int delegateCapabilities() const override;
  // The top card of a column or a free cell, or a run from a column within
  // the run limit; nothing from a foundation.
  bool draggedPile(CardPile* pile, CardPileView* from) override;
  // A single Ace to the foundations; the columns with cards; every column;
  // the foundations; with one-click moves, a single card not from a free
  // cell to the first empty free cell.
  void smartDrag(CardPile* pile) override;
  // Onto a column's top card by the building rule; onto an empty column
  // within countLimit (and a King first where the game asks it).
  void tableauTest(CardPile* pile, CardPileView* dest) override;
  // The top card to its foundation (an Ace to the first empty one), else to
  // the first empty free cell; also autoplay's move.
  void doubleClickedCard(const CardPtr& card, CardPileView* in) override;
  // Autoplay offers the free cells' top cards, then the columns'.
  std::vector<CardPileView*> autoplayPiles() const override;

  // ---- The rules of the columns ----
  // `card` may lie on `top` in a column.
  bool buildsOn(const Card& card, const Card& top) const;
  // The longest run that may be dragged, and the longest an empty column
  // takes, with `cells` empty free cells and `columns` empty columns.
  int runLimit(int cells, int columns) const;
  int emptyColumnLimit(int cells, int columns) const;
  int emptyFreeCells() const;
  int emptyColumns() const;

 protected:
  // Set by each game's initFrom.
  bool buildInSuit = false;           // else down in alternating colours
  bool emptyColumnsLengthenRuns = true;
  bool kingsOnlyToEmptyColumns = false;
  // The highest deal number the 32-bit generator shuffles.
  int freeCellShuffleLimit = 1000000;
  // A limit below every deal number: always the 64-bit generator.
  static constexpr int kAlways64BitGenerator = 0;

  // The cards of one deck.
  static constexpr int kDeckSize = 52;
  // `passes` rounds of one card to each column, until the deck's cards are
  // given out, each round ended by a nullptr.
  std::vector<CardPileView*> columnPasses(int passes) const;
  bool isFreeCell(const CardPileView* view) const;
};
