// Moves: drags and drops, click moves, undo and clearing the table.
#include "framework/GameWindowController.h"

#include <algorithm>

#include "cards/Card.h"
#include "framework/SavedGameFile.h"
#include "settings/Preferences.h"
#include "settings/SoundManager.h"
#include "views/CardPileView.h"

namespace {

// The standard foundation: an Ace on an empty pile, else the next card of the
// top card's suit.
bool takesOnFoundation(const CardPile& home, const Card& card) {
  // A null top means an empty pile. Values do not wrap: on the five of hearts only the six of
  // hearts fits, and nothing goes on a king.
  CardPtr top = home.topCard();
  return top ? card.suit() == top->suit() && card.value() == top->value() + 1 : card.value() == CardValueAce;
}

}  // namespace

// ---------------------------------------------------------------------------
// Clearing and undo

void GameWindowController::emptyAllPiles() {
  for (CardPileView* view : standardPiles()) {
    view->cardPile()->empty();
    view->display();
  }
  // The saved game goes with the cards, so the next start does not bring back a table that was
  // cleared.
  deleteSavedGame();
}

void GameWindowController::undoMove(QObject* sender) {
  (void)sender;
  if (!undoList || !undoList->canUndo()) return;
  BusyScope busy;
  // Selects the entry first, because undoSelectedMove reads the source and target views before it
  // undoes anything.
  undoList->prepareForUndo();
  // undoSelectedMove returns how many counted moves it took back; negated, a result of 1 turns a
  // count of 7 into 6.
  countMove(-undoSelectedMove());
  sounds()->playUndoSound();
  afterUndo();
  setHintText();
  score(false);
}

int GameWindowController::undoSelectedMove() {
  UndoPileView* source = undoList->sourceView();
  // autoFlip records a turned-up card with the same view as source and target, and that is how it
  // is recognised here. Dropping a card that uncovers another leaves two entries but counts as one
  // move, so both are undone and 1 is returned. This relies on the flip being recorded right after
  // its move.
  if (source && source == undoList->targetView()) {
    // A turned-up card: turned down again, together with the move that
    // laid it bare.
    undoList->undo();
    if (CardPtr top = source->cardPile()->topCard()) top->setFaceUp(false);
    source->display();
    undoList->finishUndo();
  }
  undoPlainEntry();
  return 1;
}

void GameWindowController::undoPlainEntry() {
  // Needed when a turned-up card has just been undone, as the entry beneath it must now be
  // selected. For a plain move it repeats the call in undoMove.
  undoList->prepareForUndo();
  UndoPileView* source = undoList->sourceView();
  UndoPileView* target = undoList->targetView();
  // A card taken from a pyramid goes back into its slot, one taken from a
  // bouquet into its place.
  const auto* view = dynamic_cast<const CardPileView*>(source);
  // A source that is not a CardPileView, or is null, counts as plain and takes the ordinary undo.
  const int kind = view ? view->pileType() : CardPileTypePlain;
  if (kind == CardPileTypePyramid)
    undoList->pyramidUndo();
  else if (kind == CardPileTypeBouquet)
    undoList->reserveUndo();
  else
    undoList->undo();
  if (source) source->display();
  if (target) target->display();
  undoList->finishUndo();
}

void GameWindowController::afterUndo() {}

void GameWindowController::countMove(int delta) { moveCount = saturatedCount(moveCount, delta); }

// ---------------------------------------------------------------------------
// Moves

int GameWindowController::delegateCapabilities() const {
  return CardPileDelegateDraggedPile | CardPileDelegateCanAcceptPile | CardPileDelegateAcceptPile;
}

bool GameWindowController::clickAllowed() const {
  return !isWon && !InputState::isMouseDisabled() && !InputState::isDragging();
}

bool GameWindowController::draggedPile(CardPile* pile, CardPileView* from) {
  if (isWon || !pile || !from || from->pileType() == CardPileTypeStock) return false;
  CardPtr card = from->clickedCard();
  if (!card || !card->faceUp()) return false;
  CardPile* source = from->cardPile();
  int index = source->indexOfCard(card);
  if (index < 0) return false;
  // The top card needs no permission; a deeper one takes everything above it along and has to pass
  // canDragRun. In a pile of seven, pressing index 4 asks canDragRun(from, 4) and then gathers
  // indexes 4, 5 and 6.
  if (index != source->cardCount() - 1 && !canDragRun(from, index)) return false;
  for (int i = index; i < source->cardCount(); ++i) pile->addCard(source->cardAtIndex(i));
  // Set before startDrag, because smart dragging and the drop tests store their chosen target in
  // dragView.
  dragView = from;
  startDrag(pile);
  return true;
}

bool GameWindowController::canDragRun(CardPileView* from, int index) {
  (void)from;
  (void)index;
  // By default only single top cards can be dragged; a game that moves runs has to override this.
  return false;
}

void GameWindowController::startDrag(CardPile* pile) {
  sounds()->playCardUpSound();
  // Smart dragging looks for a destination only while none has been chosen, so an earlier target
  // is kept.
  if (pile && dragView && !dragView->targetView() && prefs()->getSmartDragging()) smartDrag(pile);
}

bool GameWindowController::offerDrag(CardPile* pile, const std::vector<CardPileView*>& views, DropTest test,
                                     const std::function<bool(const CardPileView*)>& skip) {
  // The tests return nothing. They accept by setting a target on dragView, which is checked after
  // each call, so the first view that accepts wins and list order is the priority.
  if (!pile || !dragView) return false;
  for (CardPileView* view : views) {
    if (skip && skip(view)) continue;
    (this->*test)(pile, view);
    if (dragView && dragView->targetView()) return true;
  }
  return false;
}

bool GameWindowController::offerToFoundationsAndTableau(CardPile* pile) {
  if (!pile || pile->cardCount() == 0) return false;
  auto empty = [](const CardPileView* view) { return view->cardPile()->cardCount() == 0; };
  // A lone card of the first foundation value tries the foundations first. Everything else prefers
  // an occupied tableau pile, then any tableau pile, then a foundation, so a card that fits both
  // an empty column and an occupied one leaves the empty column free.
  if (pile->cardCount() == 1 && pile->bottomCard()->value() == firstFoundationValue() &&
      offerDrag(pile, foundation, &GameWindowController::foundationTest))
    return true;
  return offerDrag(pile, tableau, &GameWindowController::tableauTest, empty) ||
         offerDrag(pile, tableau, &GameWindowController::tableauTest) ||
         offerDrag(pile, foundation, &GameWindowController::foundationTest);
}

void GameWindowController::smartDrag(CardPile* pile) {
  if (offerToFoundationsAndTableau(pile)) return;
  // Free cells come last, so one is filled only when no tableau pile or foundation takes the card.
  offerDrag(pile, freecell, &GameWindowController::freeCellTest);
}

int GameWindowController::firstFoundationValue() const { return CardValueAce; }

bool GameWindowController::canAcceptPile(CardPile* pile, CardPileView* from, CardPileView* in) {
  (void)from;
  if (pile && in) {
    switch (in->pileType()) {
      case CardPileTypeTableau:
        tableauTest(pile, in);
        break;
      case CardPileTypeFoundation:
        foundationTest(pile, in);
        break;
      case CardPileTypeFreeCell:
        freeCellTest(pile, in);
        break;
      default:
        break;
    }
  }
  // The answer is whether the drag has a target at all. One picked earlier by smartDrag still
  // counts when the view under the pointer refuses the cards.
  return dragView && dragView->targetView();
}

void GameWindowController::tableauTest(CardPile* pile, CardPileView* dest) {
  (void)pile;
  (void)dest;
}

void GameWindowController::foundationTest(CardPile* pile, CardPileView* dest) {
  // Refuses a drop on the pile the card came from, and more than one card at a time.
  if (!dragView || dest == dragView || pile->cardCount() != 1) return;
  if (takesOnFoundation(*dest->cardPile(), *pile->topCard())) dragView->setTargetView(dest);
}

void GameWindowController::freeCellTest(CardPile* pile, CardPileView* dest) {
  if (!dragView || dest == dragView || pile->cardCount() != 1) return;
  if (dest->cardPile()->cardCount() == 0) dragView->setTargetView(dest);
}

void GameWindowController::acceptPile(CardPile* pile, CardPileView* in) {
  (void)in;
  // The cards go to the stored target, not to the view they were dropped on, which may differ
  // after a smart drag.
  CardPileView* target = dragView ? dragView->targetView() : nullptr;
  if (!target || !pile) return;
  BusyScope busy;
  // The order matters for undo: placeDroppedPile records the move, then autoFlip records the card
  // it uncovered.
  placeDroppedPile(pile, target);
  afterDrop(pile, target);
  autoFlip(dragView);
  checkForWin();
}

void GameWindowController::placeDroppedPile(CardPile* pile, CardPileView* target) {
  // Each card goes on top of the one before, so the run keeps its order and its last card ends up
  // on top.
  for (const CardPtr& card : pile->cards()) target->cardPile()->insertCard(card, TOP_OF_PILE);
  target->display();
  sounds()->playCardDownSound();
  undoList->addUndoPile(dragView, target, pile);
  countMove();
}

void GameWindowController::afterDrop(CardPile* pile, CardPileView* target) {
  (void)pile;
  (void)target;
}

void GameWindowController::autoFlip(CardPileView* view) {
  if (!view) return;
  CardPtr top = view->cardPile()->topCard();
  // Does nothing for an empty pile or a top card already face up, so no empty flip entry reaches
  // the undo list.
  if (!top || top->faceUp()) return;
  top->setFaceUp(true);
  view->update();
  undoList->addUndoCard(view, view, top);
}

void GameWindowController::moveCard(const CardPtr& card, CardPileView* from, CardPileView* to, bool autoPlay) {
  if (isWon || !card || !from || !to) return;
  BusyScope busy;
  placeMovedCard(card, from, to, autoPlay);
  // The discard pile is left out, so its next card is not turned up and no flip is recorded for
  // it.
  if (from != discardPile) autoFlip(from);
  setHintText();
  checkForWin();
}

void GameWindowController::placeMovedCard(const CardPtr& card, CardPileView* from, CardPileView* to, bool autoPlay) {
  if (!card || !from || !to) return;
  to->cardPile()->addCard(card);
  takeCard(card, from);
  from->update();
  animateCard(card, from, to, autoPlay);
  to->update();
  // Only onto the game's foundations: a discard pile that merely looks like
  // one (Aces Up's, Golf's) plays no autoplay sound.
  if (isFoundation(to)) sounds()->playAutoplaySound();
  countMove();
  // Recorded before moveCard calls autoFlip, which keeps the flip entry above its move.
  undoList->addUndoCard(from, to, card);
}

void GameWindowController::takeCard(const CardPtr& card, CardPileView* from) {
  CardPile* pile = from->cardPile();
  if (from->pileType() != CardPileTypePyramid) {
    pile->removeCard(card);
    return;
  }
  // A pyramid slot is set to nil instead of being removed, so the other cards keep their indexes
  // and the undo can refill the slot.
  if (const int slot = pile->indexOfCard(card); slot >= 0) pile->setToNil(slot);
}

bool GameWindowController::isFoundation(const CardPileView* view) const {
  return view && std::find(foundation.begin(), foundation.end(), view) != foundation.end();
}

CardPileView* GameWindowController::foundationFor(const CardPtr& card) const {
  if (!card) return nullptr;
  // Returns the first foundation that fits, so with several empty ones an ace goes to the
  // earliest. The standard rule is applied directly, not through foundationTest.
  for (CardPileView* view : foundation)
    if (takesOnFoundation(*view->cardPile(), *card)) return view;
  return nullptr;
}

void GameWindowController::autoplay() {
  if (!autoPlay) return;
  BusyScope busy;
  // The loop passes over the piles once and does not go back to one whose next card becomes
  // playable later in the pass.
  for (CardPileView* view : autoplayPiles()) {
    if (!view) continue;
    CardPtr card = view->cardPile()->topCard();
    if (card && card->faceUp() && foundationFor(card)) doubleClickedCard(card, view);
  }
  setHintText();
}

std::vector<CardPileView*> GameWindowController::autoplayPiles() const {
  // The discard pile comes first and may be null, which autoplay() skips.
  std::vector<CardPileView*> piles{discardPile};
  piles.insert(piles.end(), tableau.begin(), tableau.end());
  return piles;
}
