/*
 * Plays Spider on top of the shared game window controller, from options and deal to drags, undo
 * and saving. A drag runs through draggedPile, which checks the run and records dragView, then
 * startDrag, which may preselect a target, then the drop tests and acceptPile. The tests return
 * nothing: they answer by setting dragView's target view, so a caller clears that mark before it
 * asks. Drops and stock deals both end in autoplay, which also refreshes the hint and tests for a
 * win. Options reach the game from the settings file at a new deal or from a saved game, while the
 * panel itself writes only to the settings.
 */
#include "games/spider/Spider.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>

#include "framework/SavedGameFile.h"
#include "games/shared/StockWaste.h"
#include "platform/ModalWindows.h"
#include "platform/Strings.h"
#include "platform/Wait.h"
#include "settings/IniStore.h"
#include "settings/Preferences.h"
#include "settings/SoundManager.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"

using platform::L;

namespace {

constexpr int kRunLength = 13;
// The dynamic property in which each panel button carries its VariationsTag, so that one handler
// can serve all three.
constexpr const char* kTagProperty = "variationsTag";

// The cards of pile from index up form a run that may be picked up: each one
// rank below the card under it, face up, and (sameSuit) of the first card's
// suit.
bool isMovableRun(const CardPile& pile, int index, bool sameSuit) {
  CardPtr first = pile.cardAtIndex(index);
  if (!first || !first->faceUp()) return false;
  for (int i = index + 1; i < pile.cardCount(); ++i) {
    CardPtr card = pile.cardAtIndex(i);
    CardPtr under = pile.cardAtIndex(i - 1);
    // Ranks must fall by exactly one going up the pile: a 9 on a 10 passes since 9 + 1 = 10, while
    // an 8 on a 10 ends the test.
    if (!card->faceUp() || card->value() + 1 != under->value()) return false;
    if (sameSuit && card->suit() != first->suit()) return false;
  }
  return true;
}

// A King with the twelve cards of its suit above it, down to the Ace on top.
bool isCompleteRun(const CardPile& pile, int index) {
  // The run must reach the top of the pile. With 20 cards only index 7 fits, as 7 + 13 = 20. A
  // pile of 10 gives autoplay's index 10 - 13 = -3, which is refused here before any card is
  // looked up.
  if (index < 0 || index + kRunLength != pile.cardCount()) return false;
  CardPtr king = pile.cardAtIndex(index);
  if (!king->faceUp() || king->value() != CardValueKing) return false;
  for (int i = index + 1; i < pile.cardCount(); ++i) {
    CardPtr card = pile.cardAtIndex(i);
    if (card->suit() != king->suit() || card->value() + 1 != pile.cardAtIndex(i - 1)->value()) return false;
  }
  return true;
}

}  // namespace

GameWindowController* Spider::initFrom(GameHost* host) {
  gameSelectWindow = host;
  // The name is also the settings section that readVariations looks in, so a change here would
  // leave stored options behind.
  gameName = QStringLiteral("Spider");
  // Eight runs of 13 on the foundations make 104. Runs left on the tableau score only 12 pairs
  // each, at most 96, so they cannot reach the winning score there.
  winningScore = 104;
  COUNTS_FOR_CONFIRM = 8;
  return initWithWindowLayout(QStringLiteral("Spider"));
}

// ---------------------------------------------------------------------------
// Window set-up and options

QString Spider::titleForDifficulty(int difficulty) {
  switch (normalDifficulty(difficulty)) {
    case 0:
      return L("Spider (Easy)");
    case 1:
      return L("Spider (Medium)");
    default:
      return L("Spider (Challenging)");
  }
}

// These are keys for stored data, so unlike the titles they are not localized; a renamed key would
// part a player from the statistics kept under it.
QString Spider::sectionForDifficulty(int difficulty) {
  switch (normalDifficulty(difficulty)) {
    case 0:
      return QStringLiteral("SpiderEasy");
    case 1:
      return QStringLiteral("SpiderMedium");
    default:
      return QStringLiteral("SpiderChallenging");
  }
}

void Spider::setDifficultyTitle(int difficulty) {
  if (window()) window()->setWindowTitle(titleForDifficulty(difficulty));
}

void Spider::windowDidLoad() {
  variationsButton = outlet<QAbstractButton>("variationsButton");
  findVariationsPanel();
  if (variationsButton) {
    connect(variationsButton, &QAbstractButton::clicked, this, guarded([this] { variationsClick(variationsButton); }));
  }
  // The base class goes on only after the panel's controls are found: showVariations passes over a
  // control that is still null, so options shown earlier would not reach it.
  GameWindowController::windowDidLoad();
}

void Spider::allocateMemory() {
  GameWindowController::allocateMemory();
  for (CardPileView* view : foundation) view->setGlyph(CardValueKing);
  if (stockPile) {
    stockPile->setOffsetX(0.25f, 0.1f);
    // Stock cards go straight to the tableau and return only by undo, so there is no waste to turn
    // over.
    stockPile->setShowRecycle(false);
  }
}

void Spider::readVariations() {
  // Held in a named variable because constData() points into it and must stay valid through all
  // three reads.
  const QByteArray section = gameName.toUtf8();
  sameSuitMoves = ReadBool(section.constData(), "SameSuitMoves", true);
  // Stored values no cell of the panel stands for play as the challenging
  // difficulty and the larger first deal; the game keeps 0..2 and 0/1.
  gameDifficulty = normalDifficulty(ReadInt(section.constData(), "Difficulty", 2));
  numToDeal = ReadInt(section.constData(), "DealCount", 0) != 0 ? 1 : 0;
}

void Spider::readOptions() {
  readVariations();
  showVariations(sameSuitMoves, gameDifficulty, numToDeal);
}

// The remembered targets describe the table as it was before the restore.
void Spider::didRestoreGame() { forgetTargets(); }

// Depends on gameDifficulty being set already: deal reads it from the settings before the base
// class deals, and readBeforeDecks takes it from a saved game.
void Spider::addDecks(CardPile& pile) {
  for (int deck = 0; deck < 2; ++deck) {
    if (gameDifficulty == 0)
      pile.addEasyDeck();
    else if (gameDifficulty == 1)
      pile.addMediumDeck();
    else
      pile.addDeck();
  }
}

void Spider::deal(bool newDeal, bool firstDeal) {
  BusyScope busy;
  forgetTargets();
  // The options are read before the base class's deal because addDecks depends on the difficulty
  // and dealCards on numToDeal. With newDeal false the options in play stay as they are.
  if (newDeal) {
    OpenIniFile(iniFile());
    readVariations();
    CloseIniFile();
    setDifficultyTitle(gameDifficulty);
  }
  GameWindowController::deal(newDeal, firstDeal);
}

void Spider::dealCards(bool animate) {
  // The rows below index piles 0 to 9 directly, so fewer than ten piles deal nothing.
  if (!stockPile || numT < 10) return;
  // Five rows give 4 * 10 + 4 = 44 cards and leave 60 of the 104, six stock deals; six rows give
  // 54 and leave 50, five deals. Either way the stock comes out even at ten cards a deal.
  const int rows = numToDeal == 0 ? 5 : 6;
  for (int row = 0; row < rows; ++row) {
    const bool last = row == rows - 1;
    const int piles = last ? 4 : 10;
    for (int p = 0; p < piles; ++p) {
      // The short last row covers only piles 0 to 3, so piles 4 to 9 get their top card in the row
      // before it. With five rows, that is row 3 for those six piles and row 4 for the first four.
      const bool faceUp = last || (row == rows - 2 && p >= 4);
      dealCardTo(tableau[static_cast<std::size_t>(p)], faceUp, animate);
    }
    if (animate) {
      sounds()->playDealSound();
      stockPile->display();
    }
  }
}

void Spider::setHintText() { stockwaste::showCount(*this); }

void Spider::emptyAllPiles() {
  forgetTargets();
  GameWindowController::emptyAllPiles();
}

QString Spider::variantSection() const { return sectionForDifficulty(gameDifficulty); }

// ---------------------------------------------------------------------------
// Score and win

int Spider::scoreCount() {
  int count = GameWindowController::scoreCount();
  for (const CardPileView* view : tableau) {
    const CardPile* pile = view->cardPile();
    // Each neighbouring pair is judged alone, so a break in the sequence does not end the count.
    // Face-up 9, 8, 7 of Hearts add 2. A complete run adds 12 here and 13 once it lies on a
    // foundation.
    for (int i = pile->cardCount() - 1; i >= 1; --i) {
      CardPtr card = pile->cardAtIndex(i);
      CardPtr under = pile->cardAtIndex(i - 1);
      if (card->faceUp() && under->faceUp() && card->suit() == under->suit() && card->value() + 1 == under->value())
        ++count;
    }
  }
  return count;
}

void Spider::checkForWin() {
  if (isWon) return;
  // One card left on the tableau is enough to rule out a win, so the base class's test is reached
  // only when all piles are empty.
  for (const CardPileView* view : tableau) {
    if (view->cardPile()->cardCount() > 0) {
      score(false);
      return;
    }
  }
  GameWindowController::checkForWin();
}

// ---------------------------------------------------------------------------
// The Variations panel

void Spider::findVariationsPanel() {
  variationsPanel = outlet<QDialog>("variationsPanel");
  // Without a panel the control pointers stay null, which is why the methods using them test each
  // one.
  if (!variationsPanel) return;
  variationsPanel->setWindowTitle(platform::localizedString(variationsPanel->windowTitle()));
  for (QGroupBox* box : variationsPanel->findChildren<QGroupBox*>()) box->setTitle(platform::localizedString(box->title()));
  sameSuitMovesButton = outlet<QCheckBox>("sameSuitMovesButton");
  // Each matrix holds its cells by their ids: the difficulty, and the first
  // deal.
  auto matrix = [this](const char* name, std::initializer_list<const char*> cells) {
    auto* group = new QButtonGroup(variationsPanel);
    group->setObjectName(QString::fromLatin1(name));
    int id = 0;
    for (const char* cell : cells) {
      if (auto* radio = outlet<QAbstractButton>(cell)) group->addButton(radio, id);
      // The id advances even when a cell is not found, so the others keep their numbers. The ids
      // are the very values stored as Difficulty and DealCount.
      ++id;
    }
    return group;
  };
  difficultyMatrix = matrix("difficultyMatrix", {"difficultyEasy", "difficultyMedium", "difficultyChallenging"});
  numToDealMatrix = matrix("numToDealMatrix", {"deal44", "deal54"});
  auto button = [this](const char* name, int tag) {
    auto* b = outlet<QAbstractButton>(name);
    if (!b) return b;
    b->setProperty(kTagProperty, tag);
    connect(b, &QAbstractButton::clicked, this, [this, b] { variationsAction(b); });
    return b;
  };
  cancelButton = button("variationsCancel", CancelVariations);
  saveOnlyButton = button("variationsSave", SaveOnly);
  saveAndDealButton = button("variationsSaveAndDeal", SaveAndNewGame);
  // Closing the panel by its window button or Escape counts as its cancel
  // button.
  connect(variationsPanel, &QDialog::rejected, this, [this] { variationsAction(cancelButton); });
}

void Spider::showVariations(bool sameSuit, int difficulty, int dealCount) {
  if (sameSuitMovesButton) sameSuitMovesButton->setChecked(sameSuit);
  if (difficultyMatrix) {
    // A QButtonGroup is exclusive by default, so checking one cell clears the others.
    if (QAbstractButton* cell = difficultyMatrix->button(normalDifficulty(difficulty))) cell->setChecked(true);
  }
  if (numToDealMatrix) {
    if (QAbstractButton* cell = numToDealMatrix->button(dealCount != 0 ? 1 : 0)) cell->setChecked(true);
  }
}

void Spider::variationsClick(QObject* sender) {
  (void)sender;
  // A panel already on screen is not run a second time.
  if (!variationsPanel || variationsPanel->isVisible()) return;
  BusyScope busy;
  QDialog* panel = variationsPanel;
  platform::runModal(panel, [panel] { return panel->exec(); });
}

void Spider::variationsAction(QObject* sender) {
  BusyScope busy;
  const QVariant tagValue = sender ? sender->property(kTagProperty) : QVariant();
  // A missing tag has to be caught before toInt(): an invalid value converts to 0, which is
  // SaveAndNewGame, and would throw away the game in play instead of cancelling.
  const int tag = tagValue.isValid() ? tagValue.toInt() : CancelVariations;
  // Closed as accepted whatever the button, because a rejected result would emit the signal that
  // calls this method again.
  if (variationsPanel) variationsPanel->done(QDialog::Accepted);
  if (tag != SaveAndNewGame && tag != SaveOnly) {
    // Cancelling puts the controls back to the options of the game in play, dropping what was
    // ticked.
    showVariations(sameSuitMoves, gameDifficulty, numToDeal);
    return;
  }
  // Only the settings change here. The members keep their values, so the current game goes on
  // under its old rules until deal reads the file again.
  writeOptions([this](const char* section) {
    WriteBool(section, "SameSuitMoves", sameSuitMovesButton && sameSuitMovesButton->isChecked());
    // checkedId() is -1 when no cell is checked; the fallbacks 2 and 0 are the defaults
    // readVariations uses.
    const int difficulty = difficultyMatrix ? difficultyMatrix->checkedId() : -1;
    WriteInt(section, "Difficulty", difficulty < 0 ? 2 : difficulty);
    const int dealCount = numToDealMatrix ? numToDealMatrix->checkedId() : -1;
    WriteInt(section, "DealCount", dealCount < 0 ? 0 : dealCount);
  });
  if (tag != SaveAndNewGame) return;
  // After a win the animation is stopped and the event loop given time to settle before the piles
  // are emptied beneath it.
  if (isWon) {
    if (backgroundView) backgroundView->stopAnimation();
    platform::runEventLoopFor(closeSettleDelay);
    displayWindow();
  }
  emptyAllPiles();
  // As a new deal, this reads back the options just written.
  deal(true, false);
}

// ---------------------------------------------------------------------------
// Saved game

void Spider::customSaveGame(SaveWriter& file, int tag) {
  (void)tag;
  // The order and number of these lines must match customRestoreGame, and the first two also
  // readBeforeDecks.
  file.line(sameSuitMoves ? 1 : 0);
  file.line(gameDifficulty);
  file.line(numToDeal);
}

bool Spider::readBeforeDecks(SaveReader& file) {
  // A saved game is played with its own difficulty, whatever the settings
  // now say: it decides which decks its cards are taken from.
  bool sameSuit = true;
  int difficulty = 2;
  // The same-suit flag is read only to get to the difficulty behind it; customRestoreGame is what
  // applies it.
  if (!file.readFlag(sameSuit) || !file.readInt(difficulty, 0, 2)) return false;
  gameDifficulty = difficulty;
  return true;
}

bool Spider::customRestoreGame(SaveReader& file) {
  bool sameSuit = true;
  int difficulty = 2;
  int dealCount = 0;
  // All three values are read into locals first, so a bad line makes the restore fail before this
  // method changes an option.
  if (!file.readFlag(sameSuit) || !file.readInt(difficulty, 0, 2) || !file.readInt(dealCount, 0, 1)) return false;
  sameSuitMoves = sameSuit;
  gameDifficulty = difficulty;
  numToDeal = dealCount;
  setDifficultyTitle(gameDifficulty);
  return true;
}

// ---------------------------------------------------------------------------
// Moves

int Spider::delegateCapabilities() const {
  return GameWindowController::delegateCapabilities() | CardPileDelegateClickedCard;
}

void Spider::clickedCard(const CardPtr& card, CardPileView* in) {
  (void)card;
  if (!clickAllowed()) return;
  if (!in || in != stockPile || in->pileType() != CardPileTypeStock || stockPile->cardPile()->cardCount() == 0) return;
  BusyScope busy;
  // Every pile is checked before the first card is dealt, so a refusal leaves the table untouched
  // and counts no move.
  for (const CardPileView* view : tableau) {
    if (view->cardPile()->cardCount() == 0) {
      alertPanel("Deal Not Allowed", "You must first fill empty tableau spaces.", "OK");
      return;
    }
  }
  stockwaste::dealToPiles(*this, numT);
  countMove();
  sounds()->playDealSound();
  setHintText();
  // A dealt Ace may complete a run. The call is needed with Autoplay off too, for the win test at
  // its end.
  autoplay();
  // The deal has covered every pile's top card, and autoplay forgets the targets only when it
  // clears a run.
  forgetTargets();
}

bool Spider::draggedPile(CardPile* pile, CardPileView* from) {
  if (isWon || !pile || !from) return false;
  if (from->pileType() == CardPileTypeStock || from->pileType() == CardPileTypeFoundation || isFoundation(from))
    return false;
  CardPtr card = from->clickedCard();
  if (!card || !card->faceUp()) return false;
  CardPile* source = from->cardPile();
  const int index = source->indexOfCard(card);
  // The run is always the clicked card and everything above it, so one card out of order higher up
  // refuses the whole drag.
  if (index < 0 || !isMovableRun(*source, index, sameSuitMoves)) return false;
  for (int i = index; i < source->cardCount(); ++i) pile->addCard(source->cardAtIndex(i));
  // Set only once the run is accepted; the drop tests and acceptPile all work from this view.
  dragView = from;
  return true;
}

void Spider::forgetTargets() {
  // With no remembered card, startDrag finds a mismatch at the next pick-up and builds the list
  // again.
  lastMovedCard_.reset();
  for (Target& entry : targetList) entry = Target{};
}

bool Spider::inTargetList(const CardPileView* view) const {
  for (const Target& entry : targetList) {
    if (entry.targetPile && entry.targetPile == view) return true;
  }
  return false;
}

// Takes the first free slot, so the order of calls is the order of preference. Once all eleven are
// taken further views are dropped: a full run with eight empty foundations leaves three slots for
// tableau piles.
void Spider::addTarget(CardPileView* view) {
  for (Target& entry : targetList) {
    if (!entry.targetPile) {
      entry.targetPile = view;
      entry.haveUsed = false;
      return;
    }
  }
}

bool Spider::acceptsNow(CardPile* pile, CardPileView* dest) {
  if (!dragView || !dest || dest == dragView) return false;
  QPointer<CardPileView> saved = dragView->targetView();
  // The tests leave the mark alone when they refuse, so an old mark on dest would pass for a yes
  // if it were not cleared first.
  dragView->setTargetView(nullptr);
  if (dest->pileType() == CardPileTypeFoundation)
    foundationTest(pile, dest);
  else if (dest->pileType() == CardPileTypeTableau)
    tableauTest(pile, dest, false);
  const bool legal = dragView->targetView() == dest;
  dragView->setTargetView(saved);
  return legal;
}

void Spider::startDrag(CardPile* pile) {
  sounds()->playCardUpSound();
  if (!prefs()->getSmartDragging() || !pile || pile->cardCount() == 0 || !dragView) return;
  CardPtr bottom = pile->bottomCard();
  auto marked = [this] { return dragView->targetView() != nullptr; };

  // The run's bottom card identifies it. Picking up the same run again keeps the list and its used
  // marks, so repeated pick-ups step through the targets instead of starting over.
  if (rememberedRunCard() != bottom) {
    for (Target& entry : targetList) entry = Target{};
    for (CardPileView* view : foundation) {
      dragView->setTargetView(nullptr);
      foundationTest(pile, view);
      if (marked()) addTarget(view);
    }
    // Piles whose top card shares the run's suit come right after the foundations, since joining
    // them builds toward a complete run.
    for (CardPileView* view : tableau) {
      dragView->setTargetView(nullptr);
      CardPtr top = view->cardPile()->topCard();
      if (!top || top->suit() != bottom->suit()) continue;
      tableauTest(pile, view, true);
      if (marked()) addTarget(view);
    }
    // Next come the other piles with cards; empty ones are held back for the last pass, because
    // filling one gives up a free space.
    for (CardPileView* view : tableau) {
      if (inTargetList(view)) continue;
      dragView->setTargetView(nullptr);
      if (view->cardPile()->cardCount() == 0) continue;
      tableauTest(pile, view, true);
      if (marked()) addTarget(view);
    }
    for (CardPileView* view : tableau) {
      if (inTargetList(view)) continue;
      dragView->setTargetView(nullptr);
      tableauTest(pile, view, true);
      if (marked()) addTarget(view);
    }
    lastMovedCard_ = bottom;
    dragView->setTargetView(nullptr);
    // The pile the run lies on, if listed, counts as visited, so the first round tries the others.
    // With targets A, B, C and the run on A, successive pick-ups offer B, then C, then A, as long
    // as each still takes it.
    for (Target& entry : targetList) {
      if (entry.targetPile == dragView) {
        entry.haveUsed = true;
        break;
      }
    }
  }

  // The next target not used yet in list order. The table may have changed
  // since the list was built (a card dropped on a listed pile, an undo), so
  // each entry must still take the run now; one that does not is passed over
  // for this round. When the round ends without a target, the next round
  // starts at once.
  auto choose = [this, pile] {
    for (Target& entry : targetList) {
      if (!entry.targetPile || entry.targetPile == dragView || entry.haveUsed) continue;
      // Marked before the test, so an entry that refuses is also done with and cannot hold up the
      // end of the round.
      entry.haveUsed = true;
      if (acceptsNow(pile, entry.targetPile)) {
        dragView->setTargetView(entry.targetPile);
        return true;
      }
    }
    return false;
  };
  auto restartRoundWhenDone = [this] {
    for (const Target& entry : targetList) {
      if (entry.targetPile && !entry.haveUsed) return false;
    }
    for (Target& entry : targetList) entry.haveUsed = false;
    return true;
  };
  dragView->setTargetView(nullptr);
  if (!choose() && restartRoundWhenDone()) {
    choose();
  }
  // If the target just chosen was the last unused one, the marks are cleared now and the next
  // pick-up begins a fresh round.
  restartRoundWhenDone();
}

void Spider::tableauTest(CardPile* pile, CardPileView* dest, bool allowSelfMatch) {
  if (!dragView || !pile || !dest || pile->cardCount() == 0) return;
  if (dest == dragView && !allowSelfMatch) return;
  CardPtr top = dest->cardPile()->topCard();
  // Only the run's bottom card matters, as draggedPile has checked the rest: 7, 6, 5 goes on any
  // 8. Nothing ranks above a King, so a run headed by one fits only an empty pile.
  if (!top || top->value() == pile->bottomCard()->value() + 1) dragView->setTargetView(dest);
}

void Spider::foundationTest(CardPile* pile, CardPileView* dest) {
  if (!dragView || !pile || !dest || dest == dragView) return;
  if (dest->cardPile()->cardCount() != 0 || pile->cardCount() != kRunLength) return;
  const int suit = pile->bottomCard()->suit();
  for (int i = 0; i < kRunLength; ++i) {
    CardPtr card = pile->cardAtIndex(i);
    // Index 0 must be the King and each later card one lower, so index 12 is the Ace.
    if (card->suit() != suit || card->value() != CardValueKing - i) return;
  }
  dragView->setTargetView(dest);
}

void Spider::acceptPile(CardPile* pile, CardPileView* in) {
  (void)in;
  // The cards go to the view the tests marked, not to the one passed in; without a mark nothing
  // moves.
  CardPileView* target = dragView ? dragView->targetView() : nullptr;
  if (!target || !pile) return;
  BusyScope busy;
  placeDroppedPile(pile, target);
  // The flip waits until the run has left its old pile, and autoplay comes last so that it sees
  // the finished table.
  autoFlip(dragView);
  autoplay();
}

void Spider::autoplay() {
  BusyScope busy;
  if (autoPlay && !isWon) {
    CardPileView* from = nullptr;
    int start = -1;
    for (CardPileView* view : tableau) {
      const int index = view->cardPile()->cardCount() - kRunLength;
      if (isCompleteRun(*view->cardPile(), index)) {
        from = view;
        start = index;
        // One run is cleared per call; another complete one waits for the next move.
        break;
      }
    }
    CardPileView* home = nullptr;
    if (from) {
      for (CardPileView* view : foundation) {
        if (view->cardPile()->cardCount() == 0) {
          home = view;
          break;
        }
      }
    }
    if (home) {
      CardPile run;
      CardPile* source = from->cardPile();
      // The run is copied out before anything is removed, because removal shortens the source and
      // would shift the indexes. Cards are then taken off from the top down.
      for (int i = start; i < source->cardCount(); ++i) run.addCard(source->cardAtIndex(i));
      for (int i = run.cardCount() - 1; i >= 0; --i) source->removeCard(run.cardAtIndex(i));
      home->cardPile()->addPile(run);
      from->display();
      animateCardPile(run, from, home, true);
      home->display();
      // Clearing a run counts as a move and gets its own undo entry, apart from the drop or deal
      // that completed it.
      countMove();
      undoList->addUndoPile(from, home, run);
      autoFlip(from);
      sounds()->playAutoplaySound();
      forgetTargets();
    }
  }
  // Reached whether or not a run was cleared, so callers can rely on autoplay for the hint and the
  // win test.
  setHintText();
  checkForWin();
}

int Spider::undoSelectedMove() {
  // A stock deal is tried first, since it touched every pile at once; when there is none to take
  // back, the base class undoes the move.
  return stockwaste::undoDealToPiles(*this) ? 1 : GameWindowController::undoSelectedMove();
}
