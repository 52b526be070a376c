#pragma once
// Queen of Italy: two decks; eleven cards face up on a reserve and one card
// on each of the first four of nine tableau piles. The player chooses the
// foundation base by clicking the top card of a tableau pile: it starts the
// first of eight foundations, its rank is the base rank of all eight, and
// every empty tableau pile then gets a card from the stock. Foundations are
// built up in suit from the base rank (an Ace after a King), thirteen cards
// each; tableau piles down in alternating colours (a King on an Ace), one
// card at a time, and an empty one takes any card. The stock turns one card
// onto the waste and may be recycled once; after that a card turns only onto
// an empty waste. Reserve cards go to the tableau only while the stock and
// the waste are both empty; to a foundation at any time.
//
// Option, in the settings file's section "Queen of Italy": "Autoplay" (off).
// Statistics go to "Queen of Italy".
//
// The saved game's own block, after the standard piles:
//   "%d\n" base rank (0..12), "%d\n" recycle used (0/1), "%d\n" base chosen
//   (0/1), "%d " reserve tag, "%d\n" reserve card count, then per card
//   "%d " card tag, "%d\n" face-up flag (0/1), bottom card first.
// It is read strictly: anything else makes the restore fail.
#include "framework/GameWindowController.h"

class QueenofItaly : public GameWindowController {
  Q_OBJECT

 public:
  static constexpr int kReserveSize = 11;
  static constexpr int kFoundationSize = 13;

  GameWindowController* initFrom(GameHost* host) override;

  CardPileView* reservePile = nullptr;
  bool haveRecycled = false;
  bool foundationSelected = false;
  int baseValue = CardValueAce;

  // ---- Window set-up and the deal ----
  void windowDidLoad() override;
  void allocateMemory() override;
  void addDecks(CardPile& pile) override;
  void deal(bool newDeal, bool firstDeal) override;
  void dealCards(bool animate) override;
  void didDeal(bool newDeal) override;
  // The second half of the deal, once the base is chosen: the foundations'
  // marks, and a stock card onto every empty tableau pile.
  void finishDeal();
  // Every foundation shows the base rank's mark (or none before the choice).
  void showFoundationMarks();
  // The stock's count and its recycle mark.
  void setHintText() override;
  void emptyAllPiles() override;

  // ---- Score and win ----
  void checkForWin() override;

  // ---- Moves ----
  int delegateCapabilities() const override;
  // The choice of the base on a tableau pile; the stock.
  void clickedCard(const CardPtr& card, CardPileView* in) override;
  void doubleClickedCard(const CardPtr& card, CardPileView* in) override;
  bool draggedPile(CardPile* pile, CardPileView* from) override;
  int firstFoundationValue() const override { return baseValue; }
  void tableauTest(CardPile* pile, CardPileView* dest) override;
  void foundationTest(CardPile* pile, CardPileView* dest) override;
  // The standard scan, once the base is chosen and while the deal is not
  // won: the reserve, the tableau, then the waste.
  void autoplay() override;
  std::vector<CardPileView*> autoplayPiles() const override;
  // A turn goes back face down onto the stock; the recycle gives the recycle
  // back and counts no move.
  int undoSelectedMove() override;

  // The foundation a card goes to by a double click: a card of the base
  // rank to the first empty one, any other to the first it fits; or nullptr.
  CardPileView* foundationFor(const CardPtr& card) const override;

  // ---- Saved game ----
  void customSaveGame(SaveWriter& file, int tag) override;
  bool customRestoreGame(SaveReader& file) override;
  CardPileView* viewWithTag(int tag) override;

 private:
  void chooseBase(CardPileView* view);
  void clickStock();
  bool fitsFoundation(const Card& card, const CardPile& home) const;
};
