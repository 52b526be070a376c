#pragma once
// The undo history of one game window. Every move is recorded as an entry:
// the view the cards left, the view they went to, and a pile holding the
// moved cards (the very objects on the table, bottom first). Undoing moves
// those objects back; the game decides what else an undo restores (faces,
// score, counters). Redo is part of the interface but never acts.
//
// The history also switches the window's undo control on and off, and writes
// and reads its entries as the last block of the saved game.
#include <QAction>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cards/CardPile.h"
#include "cards/UndoPileView.h"

// One recorded move, at one index of the history.
struct UndoEntry {
  UndoPileView* sourceView = nullptr;  // the view the cards left
  UndoPileView* targetView = nullptr;  // the view they went to
  CardPile* undoPile = nullptr;        // the moved cards, bottom first; owned by the history

  // A SamePileUndoEntry: source and target are the same view. The games
  // record with it the turning up of a newly bared card (one card), or a
  // pile's whole order before they reorder it.
  bool isSamePileUndoEntry() const { return sourceView == targetView; }
};

class CardUndo {
 public:
  CardUndo();
  ~CardUndo();  // clearUndo
  CardUndo(const CardUndo&) = delete;
  CardUndo& operator=(const CardUndo&) = delete;

  // The window's undo and redo controls (not owned; either may be absent or
  // go away first). The history enables and disables the undo control and
  // only ever disables the redo control.
  void setUndoSpeedButton(QAction* control);
  void setRedoSpeedButton(QAction* control);

  // ---- Recording ----
  // Drops the undone entries, then appends an entry whose pile holds the
  // given pile's cards (the same objects, in order; the given pile is not
  // kept; null gives an empty entry pile) and enables the undo control.
  // Source and target may be the same view.
  void addUndoPile(UndoPileView* source, UndoPileView* target, const CardPile* pile);
  void addUndoPile(UndoPileView* source, UndoPileView* target, const CardPile& pile) {
    addUndoPile(source, target, &pile);
  }
  // The same with a one-card pile (a null card gives an empty pile).
  void addUndoCard(UndoPileView* source, UndoPileView* target, const CardPtr& card);

  // ---- Undoing (each works on the entry at undoIndex() - 1) ----
  // Selects the entry (sourceView, targetView, undoPile) and moves nothing;
  // with nothing to undo it clears the selection.
  void prepareForUndo();
  // Selects the entry, then for each of its cards, bottom first, appends the
  // card to the source view's pile and removes it by identity from the
  // target view's pile; then undoIndex() - 1. With nothing to undo it only
  // clears the selection and disables the undo control.
  void undo();
  // As undo, but only the entry's top card goes back, into the source pile's
  // slot at the card's pos (setToCard:at:).
  void pyramidUndo();
  // As undo, but each card is inserted into the source pile at its pos.
  void reserveUndo();
  // Clears undoPile (source and target stay selected); disables the undo
  // control when nothing is left to undo.
  void finishUndo();

  UndoPileView* sourceView() const { return sourceView_; }
  UndoPileView* targetView() const { return targetView_; }
  CardPile* undoPile() const { return undoPile_; }
  bool canUndo() const { return undoIndex_ != 0; }

  // ---- Redo: present, inert ----
  void prepareForRedo() {}
  void redo() {}
  void pyramidRedo() {}
  void finishRedo() {}
  bool canRedo() const { return false; }

  // ---- Housekeeping ----
  // Drops the entries at and above undoIndex() (last first) and then
  // disables the redo control; does nothing when there are none.
  void clipLists();
  // Empties every entry's pile (the cards stay on the table), drops every
  // entry, clears the selection, undoIndex() 0, disables both controls.
  void clearUndo();
  // Sets the undo position and nothing else (the saved-game restore).
  // Callers keep it within 0..entryCount().
  void setUndoIndex(int index) { undoIndex_ = index; }

  // The number of entries in force (not undone).
  int undoIndex() const { return undoIndex_; }
  // Every entry, the undone ones above undoIndex() included.
  int entryCount() const { return static_cast<int>(undoCardPiles_.size()); }
  // The entry at index 0..entryCount()-1.
  UndoEntry entryAt(int index) const;

  // ---- The saved game's undo block ----
  // Appends the block: "%d\n" undoIndex, "%d\n" entry count, then per entry
  // "%d " source tag, "%d " target tag, "%d\n" card count and "%d\n" per
  // card tag, bottom first.
  void saveToFile(std::string& file) const;

  // Reads the next white-space separated decimal number; false at the end of
  // the text or on anything that is not a number.
  using ReadInt = std::function<bool(int&)>;
  // The pile view that carries a tag, or null (the game's viewWithTag:).
  using ViewWithTag = std::function<UndoPileView*(int tag)>;
  // Rebuilds the history from a block written by saveToFile (it replaces
  // what the history held). Cards are taken by tag from redealPile, the same
  // objects that lie on the restored table. False when a number is missing,
  // a view tag or card tag finds nothing, or the block is damaged: a
  // negative count, an undo position outside 0..entry count, an entry with
  // more cards than the decks hold or one card twice. Entries read before a
  // failure stay (the new deal that follows clears them), and the undo
  // position then stays within them.
  bool readFromFile(const ReadInt& readInt, const ViewWithTag& viewWithTag, const CardPile& redealPile);

 private:
  enum class UndoKind { Append, Pyramid, Reserve };
  void undoEntry(UndoKind kind);
  void select(int index);
  void clearSelection();
  void beepIfListsDiffer() const;
  static void setEnabled(const QPointer<QAction>& control, bool enabled);

  std::vector<UndoPileView*> undoSourceViews_;
  std::vector<UndoPileView*> undoTargetViews_;
  std::vector<std::unique_ptr<CardPile>> undoCardPiles_;
  int undoIndex_ = 0;
  UndoPileView* sourceView_ = nullptr;
  UndoPileView* targetView_ = nullptr;
  CardPile* undoPile_ = nullptr;
  QPointer<QAction> undoSpeedButton_;
  QPointer<QAction> redoSpeedButton_;
};
