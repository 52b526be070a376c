// The saved game of an unfinished deal: written at close, read back at the next opening.
#include "framework/GameWindowController.h"

#include "cards/Card.h"
#include "framework/SavedGameFile.h"
#include "views/CardPileView.h"

namespace {

PileBlock blockOf(const CardPileView* view) {
  // The cards are listed in the order of the pile, and applySavedTable() adds them back in that
  // order. The block's own tag is not set here; numberPiles() gives it out once the whole table is
  // collected.
  PileBlock block;
  for (const CardPtr& card : view->cardPile()->cards()) block.cards.push_back(CardLine{card->tag(), card->faceUp(), card->pos()});
  return block;
}

std::vector<PileBlock> blocksOf(const std::vector<CardPileView*>& views) {
  std::vector<PileBlock> blocks;
  for (const CardPileView* view : views) blocks.push_back(blockOf(view));
  return blocks;
}

}  // namespace

// ---------------------------------------------------------------------------
// Saved game

bool GameWindowController::hasSavedGame() { return SavedGameFile::exists(gameName); }

void GameWindowController::deleteSavedGame() { SavedGameFile::remove(gameName); }

void GameWindowController::customSaveGame(SaveWriter& file, int tag) {
  (void)file;
  (void)tag;
}

// Called before the decks are made, so that a game can first take from the file whatever decides
// them. It works on a copy of the reader, so nothing read here is used up for customRestoreGame().
// Answering false gives up the restore.
bool GameWindowController::readBeforeDecks(SaveReader& file) {
  (void)file;
  return true;
}

bool GameWindowController::customRestoreGame(SaveReader& file) {
  (void)file;
  return true;
}

// Works in a fixed order: collect the piles, number their blocks, copy the numbers to the views,
// then write. The history comes from the undo list and needs the views' new tags.
void GameWindowController::saveGame() {
  // The new file replaces the old one only once it is complete: a failed
  // save keeps the last good game.
  saveVersion = 1;
  SavedTable table;
  table.saveVersion = saveVersion;
  table.gameNumber = gameNumber;
  // Always a count the reader takes back, whatever a game did with it.
  table.moveCount = saturatedCount(moveCount, 0);
  // A pile or group the game does not have stays unset in the table instead of being saved as
  // empty. For the groups, applySavedTable() insists on the same absence when it reads the file
  // back.
  if (stockPile) table.stock = blockOf(stockPile);
  if (discardPile) table.discard = blockOf(discardPile);
  if (!tableau.empty()) table.tableau = blocksOf(tableau);
  if (!foundation.empty()) table.foundation = blocksOf(foundation);
  if (!freecell.empty()) table.freecell = blocksOf(freecell);
  // The views carry the tags of their blocks, so the history can name them.
  table.numberPiles();
  // The block was filled above under the same condition, so it has a value here.
  if (stockPile) stockPile->setTag(table.stock->tag);
  if (discardPile) discardPile->setTag(table.discard->tag);
  auto tagGroup = [](const std::vector<CardPileView*>& views, const std::optional<std::vector<PileBlock>>& blocks) {
    if (!blocks) return;
    // blocksOf() keeps the order of the views, so view and block belong together by index.
    for (std::size_t i = 0; i < views.size() && i < blocks->size(); ++i) views[i]->setTag((*blocks)[i].tag);
  };
  tagGroup(tableau, table.tableau);
  tagGroup(foundation, table.foundation);
  tagGroup(freecell, table.freecell);
  std::string text = SavedGameFile::write(
      table, [this](SaveWriter& out, int nextTag) { customSaveGame(out, nextTag); },
      [this](SaveWriter& out) {
        if (undoList) undoList->saveToFile(out.text());
      });
  SavedGameFile::save(gameName, text);
}

// Reads the file against the shape of this game's table, lays out the cards and then rebuilds the
// history. The views' piles are not emptied on the way, so they must be empty beforehand. A
// failure part way through can leave cards already laid out.
bool GameWindowController::restoreGame() {
  if (!redealPile || !undoList) return false;
  QByteArray text;
  if (!SavedGameFile::load(gameName, &text)) return false;
  // Tells the reader which piles this game has and how many of each group. Groups the game lacks
  // keep the default of the shape.
  TableShape shape;
  shape.hasStock = stockPile != nullptr;
  shape.hasDiscard = discardPile != nullptr;
  if (!tableau.empty()) shape.numT = numT;
  if (!foundation.empty()) shape.numF = numF;
  if (!freecell.empty()) shape.numFC = numFC;
  // The file names each card by its place in the decks, whatever the options
  // that decide the decks say.
  CardPile decks;
  // The decks are made in a scratch pile just to learn their tags, so redealPile stays untouched
  // until the file has been read that far.
  addDecks(decks);
  shape.deckTags = deckTagsOf(decks);
  SavedTable table;
  // The standard table is laid out once it has been read whole and the
  // saved game's decks are made, before the game's own block (which may look
  // at it) and the history (which names its piles).
  auto custom = [this, &table, &shape](SaveReader& in) {
    // A copy, so that the game can look ahead while the original reader stays where it is for
    // customRestoreGame().
    SaveReader ahead = in;
    if (!readBeforeDecks(ahead)) return false;
    // addDecks() adds to what is there, so the cards of the former decks have to go first.
    redealPile->empty();
    addDecks(*redealPile);
    // readBeforeDecks() may have changed what decides the decks. If they no longer match the tags
    // the table was read against, the restore stops before a card is laid out.
    if (deckTagsOf(*redealPile) != shape.deckTags) return false;
    return applySavedTable(table) && customRestoreGame(in);
  };
  auto undo = [this](SaveReader& in) {
    UndoBlock block;
    return in.readUndoBlock(block) && rebuildUndo(block);
  };
  return SavedGameFile::read(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), shape, table,
                             custom, undo);
}

bool GameWindowController::applySavedTable(const SavedTable& table) {
  saveVersion = table.saveVersion;
  // Set before the shuffle below, which depends on it.
  gameNumber = table.gameNumber;
  moveCount = table.moveCount;
  // The dealt order, which Restart deals again.
  shuffleDeck(*redealPile, gameNumber);
  auto place = [this](CardPileView* view, const PileBlock& block) {
    view->setTag(block.tag);
    for (const CardLine& line : block.cards) {
      // The piles get the very cards that redealPile holds, not new ones. That is how
      // rebuildUndo() can look up the same cards there by tag later.
      CardPtr card = redealPile->cardWithTag(line.tag);
      if (!card) return false;
      card->setFaceUp(line.faceUp);
      card->setPos(line.pos);
      view->cardPile()->addCard(card);
    }
    view->update();
    return true;
  };
  auto placeGroup = [&place](const std::vector<CardPileView*>& views, const std::optional<std::vector<PileBlock>>& blocks) {
    // Game and file must agree: no views means no blocks, and otherwise the counts must be equal.
    // Seven columns against six saved blocks is refused before a card of that group is placed.
    if (views.empty()) return !blocks.has_value();
    if (!blocks || blocks->size() != views.size()) return false;
    for (std::size_t i = 0; i < views.size(); ++i) {
      if (!place(views[i], (*blocks)[i])) return false;
    }
    return true;
  };
  if (stockPile && (!table.stock || !place(stockPile, *table.stock))) return false;
  if (discardPile && (!table.discard || !place(discardPile, *table.discard))) return false;
  return placeGroup(tableau, table.tableau) && placeGroup(foundation, table.foundation) &&
         placeGroup(freecell, table.freecell);
}

// Finds piles by the tags that applySavedTable() put on the views, so it can only run after it.
// The moves are recorded again, not played: the table already stands as it was saved. One unknown
// pile or card gives up the whole restore.
bool GameWindowController::rebuildUndo(const UndoBlock& block) {
  undoList->clearUndo();
  for (const UndoEntryLine& entry : block.entries) {
    CardPileView* source = viewWithTag(entry.sourceTag);
    CardPileView* target = viewWithTag(entry.targetTag);
    if (!source || !target) return false;
    CardPile cards;
    for (int tag : entry.cardTags) {
      CardPtr card = redealPile->cardWithTag(tag);
      if (!card) return false;
      cards.addCard(card);
    }
    undoList->addUndoPile(source, target, cards);
  }
  // The index may equal the number of entries: with 3 entries 0 to 3 are accepted and 4 is
  // refused. It can be checked only now that all entries are in.
  if (block.undoIndex < 0 || block.undoIndex > undoList->entryCount()) return false;
  undoList->setUndoIndex(block.undoIndex);
  return true;
}

// Leaves out a missing stock or discard pile, so callers get no null for those two.
std::vector<CardPileView*> GameWindowController::standardPiles() const {
  std::vector<CardPileView*> piles;
  if (stockPile) piles.push_back(stockPile);
  if (discardPile) piles.push_back(discardPile);
  piles.insert(piles.end(), tableau.begin(), tableau.end());
  piles.insert(piles.end(), foundation.begin(), foundation.end());
  piles.insert(piles.end(), freecell.begin(), freecell.end());
  return piles;
}

CardPileView* GameWindowController::viewWithTag(int tag) {
  // Looks at the standard piles only and answers the first match. Null means no such pile, which
  // rebuildUndo() treats as a failed restore.
  for (CardPileView* view : standardPiles()) {
    if (view->tag() == tag) return view;
  }
  return nullptr;
}
