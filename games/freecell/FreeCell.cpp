/*
 * Deals, checks and plays a free cell game whose variants differ by a few settings and a deal
 * plan. dealPlan is the single description of the layout: dealCards walks it to move the cards,
 * and historyLeadsToTheDeal walks it again to test a restored game, so both must read it alike. In
 * play, draggedPile counts the empty cells and columns once at the start of a drag and leaves the
 * limit for empty columns in countLimit, which tableauTest then reads.
 */
#include "games/freecell/FreeCell.h"

#include <algorithm>
#include <map>

#include "cards/DeckGenerators.h"
#include "games/shared/GameRules.h"
#include "games/shared/RestoreChecks.h"
#include "settings/Preferences.h"
#include "settings/SoundManager.h"
#include "views/CardPileView.h"

namespace {

// FreeCell's deal: seven passes over the columns; the last one runs out of
// cards after the fourth column.
constexpr int kDealPasses = 7;

}  // namespace

GameWindowController* FreeCell::initFrom(GameHost* host) {
  gameSelectWindow = host;
  gameName = QStringLiteral("FreeCell");
  winningScore = 52;
  return initWithWindowLayout(QStringLiteral("FreeCell"));
}

// ---------------------------------------------------------------------------
// Window set-up and the deal

void FreeCell::windowDidLoad() {
  COUNTS_FOR_CONFIRM = 5;
  GameWindowController::windowDidLoad();
}

CardPileView* FreeCell::dealHolder() { return freecell.empty() ? nullptr : freecell.front(); }

void FreeCell::shuffleDeck(CardPile& pile, int number) {
  if (number <= freeCellShuffleLimit) {
    // The seed has to be set first, because freeCellShuffle takes no number of its own. The limit
    // itself still counts as low: with a limit of 32000, deal 32000 comes here and 32001 does not.
    set_CS_seed(number);
    pile.freeCellShuffle();
  } else {
    GameWindowController::shuffleDeck(pile, number);
  }
}

// With eight columns, six passes place 48 cards and a seventh the last 4, then the card count
// stops both loops; the cut-off pass still gets its nullptr.
std::vector<CardPileView*> FreeCell::columnPasses(int passes) const {
  std::vector<CardPileView*> plan;
  int cards = 0;
  for (int pass = 0; pass < passes && cards < kDeckSize; ++pass) {
    for (int i = 0; i < numT && cards < kDeckSize; ++i, ++cards) plan.push_back(tableau[static_cast<std::size_t>(i)]);
    plan.push_back(nullptr);
  }
  return plan;
}

std::vector<CardPileView*> FreeCell::dealPlan() { return columnPasses(kDealPasses); }

void FreeCell::dealCards(bool animate) {
  CardPileView* holder = dealHolder();
  if (!holder) return;
  for (CardPileView* to : dealPlan()) {
    if (!to) {
      if (animate) sounds()->playDealSound();
    } else if (to != holder) {
      dealCardTo(to, true, animate);
    } else if (CardPtr card = holder->cardPile()->topCard()) {
      card->setFaceUp(true);
      if (animate) {
        // Shown landing where it lies.
        animateDealtCard(card, holder, holder);
        holder->display();
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Saved game

bool FreeCell::customRestoreGame(SaveReader& file) {
  (void)file;
  return moveCount >= 0 && savedtable::noneHoldsMore(freecell, 1) && savedtable::allCards(tableau, true) &&
         savedtable::allCards(foundation, true) && savedtable::allCards(freecell, true) &&
         savedtable::builtUpFromAces(foundation);
}

// The check reads the piles and the undo list, so it can run only after the standard restore has
// filled them.
bool FreeCell::restoreGame() { return GameWindowController::restoreGame() && historyLeadsToTheDeal(); }

// Works on lists of tags, so the real piles and the undo list stay unchanged. It takes the moves
// back in these lists, lays out a fresh deal of gameNumber in a second set, and accepts the game
// only if both agree in every pile and in card order.
bool FreeCell::historyLeadsToTheDeal() {
  // Each pile as the tags of its cards, bottom first.
  using Table = std::map<const UndoPileView*, std::vector<int>>;
  Table table;
  for (const auto* group : {&tableau, &foundation, &freecell}) {
    for (const CardPileView* view : *group) {
      std::vector<int>& tags = table[view];
      for (const CardPtr& card : view->cardPile()->cards()) tags.push_back(card->tag());
    }
  }
  // Every move undone, the last first: its cards must lie on top of the pile
  // they went to.
  for (int i = undoList->undoIndex() - 1; i >= 0; --i) {
    const UndoEntry entry = undoList->entryAt(i);
    if (!entry.undoPile || entry.isSamePileUndoEntry()) return false;
    auto to = table.find(entry.targetView);
    auto from = table.find(entry.sourceView);
    if (to == table.end() || from == table.end()) return false;
    const std::vector<CardPtr>& moved = entry.undoPile->cards();
    std::vector<int>& target = to->second;
    if (moved.empty() || moved.size() > target.size()) return false;
    // A move of 3 cards onto a pile now holding 8 must match its indexes 5, 6 and 7.
    const std::size_t first = target.size() - moved.size();
    for (std::size_t k = 0; k < moved.size(); ++k) {
      if (target[first + k] != moved[k]->tag()) return false;
    }
    from->second.insert(from->second.end(), target.begin() + static_cast<long>(first), target.end());
    target.resize(first);
  }
  // The deal of the game's number, laid out by the deal plan.
  CardPile deck;
  addDecks(deck);
  shuffleDeck(deck, gameNumber);
  Table dealt;
  // Gives each pile an empty list, because maps with different keys never compare equal, even if
  // the extra pile holds no card.
  for (const auto& [view, tags] : table) dealt[view];
  CardPileView* holder = dealHolder();
  // The top card has the highest index, so the deal counts down from there.
  int next = deck.cardCount() - 1;
  for (CardPileView* to : dealPlan()) {
    if (to && next >= 0) dealt[to].push_back(deck.cardAtIndex(next--)->tag());
  }
  // Cards the plan does not give out stay in the holder, under any it left there; going down and
  // inserting at the front keeps their order.
  std::vector<int>& rest = dealt[holder];
  for (int i = next; i >= 0; --i) rest.insert(rest.begin(), deck.cardAtIndex(i)->tag());
  return dealt == table;
}

// ---------------------------------------------------------------------------
// The rules of the columns

bool FreeCell::buildsOn(const Card& card, const Card& top) const {
  return buildInSuit ? rules::downInSuit(card, top) : rules::downAlternate(card, top);
}

int FreeCell::runLimit(int cells, int columns) const {
  return emptyColumnsLengthenRuns ? (cells + 1) * (columns + 1) : cells + 1;
}

// The empty column being filled cannot help with the move, so it does not count: with 2 empty free
// cells and 2 empty columns a run of 9 may go onto a card but only 6 into an empty column.
int FreeCell::emptyColumnLimit(int cells, int columns) const {
  return emptyColumnsLengthenRuns ? (cells + 1) * columns : cells + 1;
}

int FreeCell::emptyFreeCells() const {
  return static_cast<int>(std::count_if(freecell.begin(), freecell.end(),
                                        [](const CardPileView* view) { return view->cardPile()->cardCount() == 0; }));
}

int FreeCell::emptyColumns() const {
  return static_cast<int>(std::count_if(tableau.begin(), tableau.end(),
                                        [](const CardPileView* view) { return view->cardPile()->cardCount() == 0; }));
}

bool FreeCell::isFreeCell(const CardPileView* view) const {
  return view && std::find(freecell.begin(), freecell.end(), view) != freecell.end();
}

// ---------------------------------------------------------------------------
// Moves

int FreeCell::delegateCapabilities() const {
  return GameWindowController::delegateCapabilities() | CardPileDelegateDoubleClickedCard;
}

bool FreeCell::draggedPile(CardPile* pile, CardPileView* from) {
  if (isWon || !pile || !from) return false;
  CardPtr card = from->clickedCard();
  if (!card || !card->faceUp()) return false;
  CardPile* source = from->cardPile();
  const int index = source->indexOfCard(card);
  const int count = source->cardCount();
  if (index < 0) return false;
  // Counted with the source still holding its cards.
  const int cells = emptyFreeCells();
  const int columns = emptyColumns();
  countLimit = emptyColumnLimit(cells, columns);
  if (from->pileType() == CardPileTypeTableau) {
    // The top card alone needs no room, so it skips both tests. With 1 empty cell and no empty
    // column, a run of 2 passes and one of 3 is refused.
    if (index != count - 1) {
      if (count - index > runLimit(cells, columns)) return false;
      if (!rules::isRun(*source, index, buildInSuit ? rules::downInSuit : rules::downAlternate)) return false;
    }
  } else if (from->pileType() != CardPileTypeFreeCell || index != count - 1) {
    return false;
  }
  // Added from the lowest card up, so the drag pile's bottomCard is the one that must fit the
  // destination.
  for (int i = index; i < count; ++i) pile->addCard(source->cardAtIndex(i));
  dragView = from;
  startDrag(pile);
  return true;
}

void FreeCell::smartDrag(CardPile* pile) {
  if (!pile || pile->cardCount() == 0 || !dragView) return;
  const bool fromFreeCell = isFreeCell(dragView);
  if (offerToFoundationsAndTableau(pile)) return;
  // A free cell is the last resort and takes one card; a card already in a cell is not moved to
  // another.
  if (!prefs()->getOneClickMoves() || fromFreeCell || pile->cardCount() != 1) return;
  for (CardPileView* view : freecell) {
    if (view != dragView && view->cardPile()->cardCount() == 0) {
      dragView->setTargetView(view);
      return;
    }
  }
}

void FreeCell::tableauTest(CardPile* pile, CardPileView* dest) {
  if (!dragView || !pile || !dest || pile->cardCount() == 0) return;
  const Card& bottom = *pile->bottomCard();
  CardPtr top = dest->cardPile()->topCard();
  const bool legal = top ? buildsOn(bottom, *top)
                         : pile->cardCount() <= countLimit &&
                               (!kingsOnlyToEmptyColumns || bottom.value() == CardValueKing);
  markIfLegal(*this, dest, legal);
}

void FreeCell::doubleClickedCard(const CardPtr& card, CardPileView* in) {
  if (isWon || !card || !in || in->cardPile()->topCard() != card) return;
  BusyScope busy;
  CardPileView* to = foundationFor(card);
  // An Ace without a foundation stays put rather than use up a cell.
  if (!to && card->value() != CardValueAce) {
    for (CardPileView* view : freecell) {
      if (view->cardPile()->cardCount() == 0) {
        to = view;
        break;
      }
    }
  }
  // The click-move frame; a move to a free cell is silent.
  if (to)
    moveCard(card, in, to, true);
  else
    checkForWin();
}

std::vector<CardPileView*> FreeCell::autoplayPiles() const {
  // Free cells first, then the columns. Only cards that fit a foundation are
  // offered, so a double click never sends one to a free cell from here.
  std::vector<CardPileView*> piles = freecell;
  // piles is a copy, so adding the columns leaves freecell alone.
  piles.insert(piles.end(), tableau.begin(), tableau.end());
  return piles;
}
