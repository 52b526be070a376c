#pragma once
// Spider: two decks, ten tableau piles, eight foundations and a stock dealt
// ten cards at a time, in three difficulties: Spades only (easy), Hearts and
// Spades (medium) or all four suits (challenging).
//
// Rules: a card or a descending run goes on any card one rank higher,
// whatever its suit, or on an empty pile; with SameSuitMoves on, a run may be
// picked up only when it is of one suit. A complete run from King down to Ace
// of one suit goes onto an empty foundation: dragged there, or by itself with
// Autoplay on (one run per move). The stock deals one face-up card onto each
// pile, and only while no tableau pile is empty. A face-down card laid bare
// turns up. Foundations never give a card back.
//
// Score: the cards on the foundations plus every face-up pair of one suit in
// order on the tableau; the game is won at 104 with the tableau empty.
//
// Options, in the settings file's section "Spider": "Autoplay" (off),
// "SameSuitMoves" (on), "Difficulty" (0 easy, 1 medium, 2 challenging, the
// default; any other value plays as 2) and "DealCount" (0: 44 cards dealt, the
// default; any other value: 54). The last three are chosen in the Variations
// panel and take effect at the next new deal; a game in play keeps its own.
// Statistics go to "Spider" and to "SpiderEasy", "SpiderMedium" or
// "SpiderChallenging".
//
// The saved game's own block, after the standard piles: "%d\n" same-suit
// moves (0/1), "%d\n" difficulty (0..2), "%d\n" deal count (0/1). It is read
// strictly: anything else makes the restore fail. The restore reads the
// difficulty ahead, since it decides which decks the saved cards come from.
#include <QPointer>
#include <QString>
#include <array>
#include <memory>

#include "framework/GameWindowController.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QDialog;

class Spider : public GameWindowController {
  Q_OBJECT

 public:
  // The Variations panel's buttons, by tag.
  enum VariationsTag { SaveAndNewGame = 0, SaveOnly = 1, CancelVariations = 2 };
  // The most smart-drag targets a run remembers.
  static constexpr int kTargetCount = 11;

  // One remembered smart-drag target.
  struct Target {
    QPointer<CardPileView> targetPile;
    bool haveUsed = false;
  };

  // The layout's controls beyond the base class's.
  QAbstractButton* variationsButton = nullptr;
  // The Variations panel of the layout.
  QDialog* variationsPanel = nullptr;
  QCheckBox* sameSuitMovesButton = nullptr;
  QButtonGroup* difficultyMatrix = nullptr;  // ids 0, 1, 2 by difficulty
  QButtonGroup* numToDealMatrix = nullptr;   // id 0: 44 cards; id 1: 54 cards
  QAbstractButton* saveAndDealButton = nullptr;
  QAbstractButton* saveOnlyButton = nullptr;
  QAbstractButton* cancelButton = nullptr;

  // The options of the game in play.
  bool sameSuitMoves = true;
  int gameDifficulty = 2;
  int numToDeal = 0;

  // The smart-drag targets of the run last picked up, in preference order.
  std::array<Target, kTargetCount> targetList{};

  GameWindowController* initFrom(GameHost* host) override;

  // ---- Window set-up, options, deal ----
  void windowDidLoad() override;
  void allocateMemory() override;
  void readOptions() override;
  void didRestoreGame() override;
  // Two decks of the difficulty in play.
  void addDecks(CardPile& pile) override;
  // A new deal reads SameSuitMoves, Difficulty and DealCount again and sets
  // the title; every deal forgets the smart-drag targets.
  void deal(bool newDeal, bool firstDeal) override;
  // Five rows (six with DealCount), the last over piles 1 to 4 only; the top
  // card of each pile face up.
  void dealCards(bool animate) override;
  // The stock's card count in its tool tip and in stockField.
  void setHintText() override;
  void emptyAllPiles() override;
  QString variantSection() const override;
  // The localized title of a difficulty.
  static QString titleForDifficulty(int difficulty);
  static QString sectionForDifficulty(int difficulty);
  // Any stored value: 0, 1, or 2 for everything else.
  static int normalDifficulty(int value) { return value == 0 || value == 1 ? value : 2; }

  // ---- Score and win ----
  int scoreCount() override;
  // Also needs an empty tableau.
  void checkForWin() override;
  bool autoplayAfterWinTest() override { return false; }

  // ---- Variations panel ----
  // Runs the panel modally.
  void variationsClick(QObject* sender);
  // Ends the panel's run and acts by the sender's tag (SaveAndNewGame,
  // SaveOnly, anything else cancels).
  void variationsAction(QObject* sender);

  // ---- Saved game ----
  void customSaveGame(SaveWriter& file, int tag) override;
  // The saved game's difficulty becomes the one in play.
  bool readBeforeDecks(SaveReader& file) override;
  // The saved options become the ones in play, and the title says the
  // difficulty.
  bool customRestoreGame(SaveReader& file) override;

  // ---- Moves ----
  int delegateCapabilities() const override;
  // The stock: ten cards, one onto each pile, or the "Deal Not Allowed"
  // alert while a pile is empty.
  void clickedCard(const CardPtr& card, CardPileView* in) override;
  bool draggedPile(CardPile* pile, CardPileView* from) override;
  // The smart-drag target list and its cycle.
  void startDrag(CardPile* pile) override;
  // A run onto a pile whose top card is one rank higher, or onto an empty
  // pile; the drag's own pile is a target only for the smart drag.
  void tableauTest(CardPile* pile, CardPileView* dest) override { tableauTest(pile, dest, false); }
  void tableauTest(CardPile* pile, CardPileView* dest, bool allowSelfMatch);
  // A whole run of 13 cards of one suit onto an empty foundation.
  void foundationTest(CardPile* pile, CardPileView* dest) override;
  void acceptPile(CardPile* pile, CardPileView* in) override;
  // Clears the first complete run of the tableau onto the first empty
  // foundation (with Autoplay on), then the hint and the win test.
  void autoplay() override;
  // The ten-card stock deal is taken back as one move.
  int undoSelectedMove() override;

  // The bottom card of the run the target list was built for, while that
  // card still lives; nullptr once the list is to be rebuilt.
  CardPtr rememberedRunCard() const { return lastMovedCard_.lock(); }
  // Forgets the run and its targets: the next pick-up builds the list anew.
  void forgetTargets();

 private:
  // SameSuitMoves, Difficulty and DealCount from the open settings file.
  void readVariations();
  // The layout's Variations panel and its controls, connected.
  void findVariationsPanel();
  // The panel's controls show these options.
  void showVariations(bool sameSuit, int difficulty, int dealCount);
  void setDifficultyTitle(int difficulty);
  // Whether the drop test of dest marks it for this drag now (the drag's
  // current target is left as it was).
  bool acceptsNow(CardPile* pile, CardPileView* dest);
  void addTarget(CardPileView* view);
  bool inTargetList(const CardPileView* view) const;

  // Not owned: a weak reference never matches a card of a later deal, even
  // one made at the address of a released card.
  std::weak_ptr<Card> lastMovedCard_;
};
