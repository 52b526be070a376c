#pragma once
// La Belle Lucie: the whole deck face up in seventeen fans of three cards and
// one of one. Foundations are built up in suit from the Ace; fans are built
// down in suit, one card at a time, and an emptied fan is never filled by a
// move. Once per deal the player may pull one buried card of a fan to its
// top (the draw: an Option-click, or a right-click, on the card); twice per
// deal the cards left on the fans may be gathered, shuffled and laid out
// again in fans of three from the first fan on (the shuffle button, the
// "Shuffle Remaining" menu item).
//
// A plain click sends a fan's top card to its foundation, or else onto the
// first fan whose top card is one rank higher in its suit; a double click
// (with one-click moves off) or a Command-click sends it to its foundation
// only.
//
// Option, in the settings file's section "La Belle Lucie": "Autoplay" (off).
// Statistics go to "La Belle Lucie". The deck waits on the first foundation,
// out of sight, while it is dealt. The saved game's own block:
// "%d\n" shuffles used (0 to 2), "%d\n" the draw used (0/1); read strictly.
#include "framework/GameWindowController.h"
#include "games/queenofitaly/LimitedReshuffles.h"

class QLabel;

class LaBelleLucie : public GameWindowController {
  Q_OBJECT

 public:
  GameWindowController* initFrom(GameHost* host) override;

  QLabel* drawsField = nullptr;
  bool haveDrawn = false;
  int redealCount() const { return reshuffles.redealCount(); }

  // ---- Window set-up and the deal ----
  void windowDidLoad() override;
  void allocateMemory() override;
  void didRestoreGame() override;
  CardPileView* dealHolder() override;
  void dealCards(bool animate) override;
  void didDeal(bool newDeal) override;
  // The fans keep their spacing whatever the settings say.
  void respaceTableau() override {}

  // ---- Score ----
  // The foundation count, and the draw left in the draws field.
  int score(bool reset) override;

  // ---- Moves ----
  int delegateCapabilities() const override;
  void clickedCard(const CardPtr& card, CardPileView* in) override;
  void doubleClickedCard(const CardPtr& card, CardPileView* in) override;
  // The draw.
  void optionClickedCard(const CardPtr& card, CardPileView* in) override;
  bool draggedPile(CardPile* pile, CardPileView* from) override;
  void tableauTest(CardPile* pile, CardPileView* dest) override;
  // Autoplay offers the fans' top cards.
  std::vector<CardPileView*> autoplayPiles() const override;
  // Ends where the new top card of a fan lies.
  void animateCard(const CardPtr& card, CardPileView* from, CardPileView* to, bool autoPlay) override;
  // The draw's record (the fan before the draw) gives the draw back.
  int undoSelectedMove() override;
  void shuffleRemaining(QObject* sender) override;

  // ---- Saved game ----
  void customSaveGame(SaveWriter& file, int tag) override;
  bool customRestoreGame(SaveReader& file) override;

  LimitedReshuffles reshuffles;

 private:
  bool isFan(const CardPileView* view) const;
};
