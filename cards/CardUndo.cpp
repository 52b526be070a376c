// The undo history: recording, the three ways of undoing, housekeeping and
// the saved game's undo block.
#include "cards/CardUndo.h"

#include <algorithm>
#include <cstdio>

#include "platform/Beep.h"

// Records moves in three parallel lists (source view, target view, moved cards) and takes them
// back one at a time. undoIndex_ divides the lists: entries below it are in force, those from it
// up are undone and stay until the next recording clips them. An undo selects the entry just below
// undoIndex_, moves its card objects from the target view's pile to the source view's and lowers
// the index; the caller then ends with finishUndo. Views are held as plain pointers and must
// outlive their entries. Saving writes tags, which reading turns back into views and cards.
CardUndo::CardUndo() = default;

CardUndo::~CardUndo() { clearUndo(); }

void CardUndo::setUndoSpeedButton(QAction* control) { undoSpeedButton_ = control; }

void CardUndo::setRedoSpeedButton(QAction* control) { redoSpeedButton_ = control; }

void CardUndo::setEnabled(const QPointer<QAction>& control, bool enabled) {
  // QPointer becomes null when the control is destroyed, so the history may outlive it.
  if (control) control->setEnabled(enabled);
}

void CardUndo::beepIfListsDiffer() const {
  if (undoSourceViews_.size() != undoCardPiles_.size()) platform::beep();
}

void CardUndo::addUndoPile(UndoPileView* source, UndoPileView* target, const CardPile* pile) {
  // Must come first, so that the new entry lands at undoIndex_. With 5 entries and index 2,
  // entries 2 to 4 go, the new one becomes entry 2 and the index 3.
  clipLists();
  auto moved = std::make_unique<CardPile>();
  if (pile) moved->addPile(*pile);
  undoSourceViews_.push_back(source);
  undoTargetViews_.push_back(target);
  undoCardPiles_.push_back(std::move(moved));
  ++undoIndex_;
  setEnabled(undoSpeedButton_, true);
  beepIfListsDiffer();
}

void CardUndo::addUndoCard(UndoPileView* source, UndoPileView* target, const CardPtr& card) {
  // Can be a local, as addUndoPile fills a pile of its own from it.
  CardPile one;
  one.addCard(card);
  addUndoPile(source, target, &one);
}

// Needs an index within 0..entryCount() - 1, which isn't checked; callers first make sure
// undoIndex_ is at least 1.
void CardUndo::select(int index) {
  const auto k = static_cast<std::size_t>(index);
  sourceView_ = undoSourceViews_[k];
  targetView_ = undoTargetViews_[k];
  undoPile_ = undoCardPiles_[k].get();
}

void CardUndo::clearSelection() {
  sourceView_ = nullptr;
  targetView_ = nullptr;
  undoPile_ = nullptr;
}

void CardUndo::prepareForUndo() {
  if (undoIndex_ < 1)
    clearSelection();
  else
    select(undoIndex_ - 1);
}

void CardUndo::undo() { undoEntry(UndoKind::Append); }

void CardUndo::pyramidUndo() { undoEntry(UndoKind::Pyramid); }

void CardUndo::reserveUndo() { undoEntry(UndoKind::Reserve); }

void CardUndo::undoEntry(UndoKind kind) {
  beepIfListsDiffer();
  if (undoIndex_ < 1) {
    clearSelection();
    setEnabled(undoSpeedButton_, false);
    return;
  }
  select(undoIndex_ - 1);
  // A missing view gives a null pile, and that side of the move is skipped.
  CardPile* back = sourceView_ ? sourceView_->cardPile() : nullptr;
  CardPile* from = targetView_ ? targetView_->cardPile() : nullptr;
  // For a same-pile entry each card is first appended (the pile then holds
  // it twice) and then its lower occurrence goes: the cards come to the top
  // in their recorded order. A card that is no longer on the target pile
  // (an inconsistent history) is left where it is, so no card ever lies on
  // two piles at once.
  auto onTarget = [from](const CardPtr& card) { return !from || from->indexOfCard(card) >= 0; };
  switch (kind) {
    case UndoKind::Append:
      for (const CardPtr& card : undoPile_->cards()) {
        if (!onTarget(card)) continue;
        // Appending before removing sorts a same-pile entry: with pile B A and recorded order A B,
        // the pile goes B A A, B A, B A B, A B.
        if (back) back->addCard(card);
        if (from) from->removeCard(card);
      }
      break;
    case UndoKind::Pyramid:
      if (CardPtr card = undoPile_->topCard(); card && onTarget(card)) {
        // Replaces the slot's content, so the source pile keeps its length. A pos outside the
        // slots throws before the target pile or undoIndex_ changes.
        if (back) back->setToCard(card, card->pos());
        if (from) from->removeCard(card);
      }
      break;
    case UndoKind::Reserve:
      for (const CardPtr& card : undoPile_->cards()) {
        if (!onTarget(card)) continue;
        // Entry order matters: cards with pos 1 and 2 returning to a one-card pile fit in that
        // order, while 2 first would be out of range and throw.
        if (back) back->insertCard(card, card->pos());
        if (from) from->removeCard(card);
      }
      break;
  }
  // The entry stays in the lists, and stays selected so that the caller can still read it.
  --undoIndex_;
}

// Undoing the last entry doesn't itself switch the control off; this call does.
void CardUndo::finishUndo() {
  undoPile_ = nullptr;
  if (undoIndex_ == 0) setEnabled(undoSpeedButton_, false);
}

void CardUndo::clipLists() {
  // A negative index would turn into a huge size and clip nothing; clamped to 0, it clips
  // everything.
  const std::size_t keep = static_cast<std::size_t>(std::max(undoIndex_, 0));
  if (keep >= undoCardPiles_.size()) return;
  while (undoCardPiles_.size() > keep) {
    // Done before pop_back destroys the pile that undoPile_ points to.
    if (undoPile_ == undoCardPiles_.back().get()) undoPile_ = nullptr;
    undoSourceViews_.pop_back();
    undoTargetViews_.pop_back();
    undoCardPiles_.pop_back();
  }
  setEnabled(redoSpeedButton_, false);
}

void CardUndo::clearUndo() {
  for (auto it = undoCardPiles_.rbegin(); it != undoCardPiles_.rend(); ++it) (*it)->empty();
  undoSourceViews_.clear();
  undoTargetViews_.clear();
  undoCardPiles_.clear();
  // The selected pile was destroyed with the lists, so the pointer to it must go too.
  clearSelection();
  undoIndex_ = 0;
  setEnabled(undoSpeedButton_, false);
  setEnabled(redoSpeedButton_, false);
}

// Unlike select, a bad index throws std::out_of_range here; a negative one becomes huge in the
// cast.
UndoEntry CardUndo::entryAt(int index) const {
  const auto k = static_cast<std::size_t>(index);
  return UndoEntry{undoSourceViews_.at(k), undoTargetViews_.at(k), undoCardPiles_.at(k).get()};
}

namespace {

void appendNumber(std::string& out, int value, char end) {
  // Enough for the longest 32-bit number: 11 characters for -2147483648, the end character and the
  // terminating null.
  char text[16];
  const int n = std::snprintf(text, sizeof text, "%d%c", value, end);
  out.append(text, static_cast<std::size_t>(n));
}

int tagOf(const UndoPileView* view) { return view ? view->tag() : 0; }

}  // namespace

// Undone entries are written as well. One card with tag 17 moved from view 3 to view 5 gives "3 5
// 1", then "17" on its own line.
void CardUndo::saveToFile(std::string& file) const {
  appendNumber(file, undoIndex_, '\n');
  appendNumber(file, entryCount(), '\n');
  for (std::size_t k = 0; k < undoCardPiles_.size(); ++k) {
    const CardPile& pile = *undoCardPiles_[k];
    appendNumber(file, tagOf(undoSourceViews_[k]), ' ');
    appendNumber(file, tagOf(undoTargetViews_[k]), ' ');
    appendNumber(file, pile.cardCount(), '\n');
    for (const CardPtr& card : pile.cards()) appendNumber(file, card->tag(), '\n');
  }
}

bool CardUndo::readFromFile(const ReadInt& readInt, const ViewWithTag& viewWithTag, const CardPile& redealPile) {
  clearUndo();
  int savedIndex = 0;
  int entries = 0;
  if (!readInt(savedIndex) || !readInt(entries)) return false;
  // A position beyond the entries would make a later undo select past the end of the lists.
  if (entries < 0 || savedIndex < 0 || savedIndex > entries) return false;
  for (int k = 0; k < entries; ++k) {
    int sourceTag = 0;
    int targetTag = 0;
    int count = 0;
    if (!readInt(sourceTag)) return false;
    UndoPileView* source = viewWithTag(sourceTag);
    if (!source) return false;
    if (!readInt(targetTag)) return false;
    UndoPileView* target = viewWithTag(targetTag);
    if (!target) return false;
    if (!readInt(count) || count < 0 || count > redealPile.cardCount()) return false;
    CardPile moved;
    for (int i = 0; i < count; ++i) {
      int cardTag = 0;
      if (!readInt(cardTag)) return false;
      CardPtr card = redealPile.cardWithTag(cardTag);
      // An entry holds each card once, so a repeated tag means a damaged block.
      if (!card || moved.indexOfCard(card) >= 0) return false;
      moved.addCard(card);
    }
    addUndoPile(source, target, moved);
  }
  // Set only after the loop, since addUndoPile clips at undoIndex_ and raises it. With 3 entries
  // and a saved 1, the index drops from 3 to 1, leaving two entries undone.
  setUndoIndex(savedIndex);
  return true;
}
