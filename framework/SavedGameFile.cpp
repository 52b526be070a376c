/*
 * Turns a table into the text of a save file and back, and moves that text to and from disk.
 * Writing numbers the piles first, then appends the blocks in a fixed order. Reading walks the
 * text once in the same order through a single SaveReader, whose position, placed-card marks, next
 * pile tag and failure flag carry over from block to block, so a later block is checked against
 * what earlier ones established. A restored table counts only once finish() has answered true. The
 * bridges at the end copy between blocks and live card piles and wrap CardUndo as callbacks.
 */
#include "framework/SavedGameFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <new>

#include "platform/Files.h"
#include "settings/SupportFolder.h"

namespace {

// The slots of the largest positional pile (a seven-row pyramid).
constexpr int kMinPosLimit = 28;

// Spelled out instead of calling std::isspace, whose answer depends on the locale and which is
// undefined for a negative char.
bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The longest int, -2147483648, takes 11 characters, so the buffer always suffices and the error
// code needs no check. std::to_chars writes no terminating zero, hence the append by pointer
// range.
void appendInt(std::string& out, int value, char end) {
  char buffer[16];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
  out += end;
}

}  // namespace

// ---- SavedTable ----

int SavedTable::numberPiles() {
  // An absent pile uses up no tag: with a stock, no discard pile and seven tableau piles, the
  // stock gets 0, the tableau 1 to 7, and the answer is 8. The order must match the one in write()
  // and readTable(), since readPileTag insists on consecutive tags.
  int tag = 0;
  if (stock) stock->tag = tag++;
  if (discard) discard->tag = tag++;
  for (auto* group : {&tableau, &foundation, &freecell})
    if (*group)
      for (PileBlock& pile : **group) pile.tag = tag++;
  return tag;
}

// The pointers lead into this table, so they go stale when the table is destroyed or one of its
// pile vectors reallocates.
std::vector<const PileBlock*> SavedTable::piles() const {
  std::vector<const PileBlock*> all;
  if (stock) all.push_back(&*stock);
  if (discard) all.push_back(&*discard);
  for (const auto* group : {&tableau, &foundation, &freecell})
    if (*group)
      for (const PileBlock& pile : **group) all.push_back(&pile);
  return all;
}

// ---- SaveWriter ----

void SaveWriter::field(int value) { appendInt(text_, value, ' '); }

void SaveWriter::line(int value) { appendInt(text_, value, '\n'); }

// The pos comes last because it ends the line; readCardLine expects the same three numbers in this
// order.
void SaveWriter::cardLine(const CardLine& card) {
  field(card.tag);
  field(card.faceUp ? 1 : 0);
  line(card.pos);
}

// The count stands before the cards because the format has no end mark. A pile with tag 2 holding
// card 17, face up at pos 0, becomes "2 1" and then "17 1 0".
void SaveWriter::pileBlock(const PileBlock& pile) {
  field(pile.tag);
  line(static_cast<int>(pile.cards.size()));
  for (const CardLine& card : pile.cards) cardLine(card);
}

// The -1 stands where a card tag would, so readSlot can tell the two cases apart from the first
// number alone.
void SaveWriter::slot(const std::optional<CardLine>& card) {
  if (card)
    cardLine(*card);
  else
    line(-1);
}

// Moving cards 5 and 6 from pile 1 to pile 3 gives the line "1 3 2", then "5" and "6" on lines of
// their own. An empty history is written as two zeros.
void SaveWriter::undoBlock(const UndoBlock& undo) {
  line(undo.undoIndex);
  line(static_cast<int>(undo.entries.size()));
  for (const UndoEntryLine& entry : undo.entries) {
    field(entry.sourceTag);
    field(entry.targetTag);
    line(static_cast<int>(entry.cardTags.size()));
    for (int tag : entry.cardTags) line(tag);
  }
}

// ---- SaveReader ----

SaveReader::SaveReader(std::string_view text, const TableShape& shape)
    : text_(text), shape_(shape), deckTags_(shape.deckTags) {
  // Sorting serves both the binary search in indexOfTag and the check for equal neighbours below.
  // From here on the order must not change, because placed_ is indexed in parallel.
  std::sort(deckTags_.begin(), deckTags_.end());
  placed_.assign(deckTags_.size(), false);
  unplaced_ = static_cast<int>(deckTags_.size());
  // A deck of 52 cards allows pos 0 to 51, while a deck of 20 still allows 0 to 27.
  posLimit_ = std::max(kMinPosLimit, static_cast<int>(deckTags_.size()));
  // A deck in which two cards share a tag cannot be restored into: a tag
  // would not say which of them is meant.
  if (std::adjacent_find(deckTags_.begin(), deckTags_.end()) != deckTags_.end()) failed_ = true;
}

// Returns false so that a caller can mark the failure and leave in one statement. Nothing resets
// the flag.
bool SaveReader::fail() {
  failed_ = true;
  return false;
}

// Stopping at the end of the text keeps rest() valid, as substr throws for a start beyond the end.
void SaveReader::advance(std::size_t count) { offset_ = std::min(text_.size(), offset_ + count); }

// Takes everything up to the next white space as one number, so "12x" fails instead of yielding
// 12. On failure value is left alone.
bool SaveReader::readInt(int& value) {
  if (failed_) return false;
  while (offset_ < text_.size() && isSpace(text_[offset_])) ++offset_;
  std::size_t end = offset_;
  while (end < text_.size() && !isSpace(text_[end])) ++end;
  // Only white space was left, so a number is missing.
  if (end == offset_) return fail();  // the file ends here
  const char* first = text_.data() + offset_;
  const char* last = text_.data() + end;
  // One optional sign, then digits only.
  const char* digits = (*first == '+' || *first == '-') ? first + 1 : first;
  // std::from_chars takes a minus but not a plus, so the plus is stepped over. "+7" reads as 7,
  // while "+-7" fails in the digit check.
  if (*first == '+') first = digits;
  // A sign with nothing after it.
  if (digits == last) return fail();
  for (const char* p = digits; p != last; ++p)
    if (*p < '0' || *p > '9') return fail();
  int parsed = 0;
  auto result = std::from_chars(first, last, parsed);
  // This catches numbers outside the int range: 2147483648 has valid digits but sets the error
  // code.
  if (result.ec != std::errc() || result.ptr != last) return fail();
  offset_ = end;
  value = parsed;
  return true;
}

// Parses into a local so that a number out of range never reaches the caller. When hi is below lo,
// every number is refused; readUndoBlock relies on that.
bool SaveReader::readInt(int& value, int lo, int hi) {
  int parsed = 0;
  if (!readInt(parsed)) return false;
  if (parsed < lo || parsed > hi) return fail();
  value = parsed;
  return true;
}

bool SaveReader::readFlag(bool& value) {
  int parsed = 0;
  if (!readInt(parsed, 0, 1)) return false;
  value = parsed == 1;
  return true;
}

// Gives the position in deckTags_, which is also the index into placed_, or -1. With the tags 3, 5
// and 9, tag 5 gives 1, while 4 lands on the 5, does not match and gives -1.
int SaveReader::indexOfTag(int tag) const {
  auto it = std::lower_bound(deckTags_.begin(), deckTags_.end(), tag);
  if (it == deckTags_.end() || *it != tag) return -1;
  return static_cast<int>(it - deckTags_.begin());
}

bool SaveReader::isDeckCard(int tag) const { return indexOfTag(tag) >= 0; }

// Also false for a tag that is not in the decks, so it cannot tell a foreign card from one still
// to come.
bool SaveReader::isPlaced(int tag) const {
  int index = indexOfTag(tag);
  return index >= 0 && placed_[static_cast<std::size_t>(index)];
}

// The one place that marks a card and lowers unplaced_, which keeps that number equal to the unset
// marks in placed_. finish() depends on this.
bool SaveReader::placeCard(int tag) {
  if (failed_) return false;
  int index = indexOfTag(tag);
  if (index < 0 || placed_[static_cast<std::size_t>(index)]) return fail();
  placed_[static_cast<std::size_t>(index)] = true;
  --unplaced_;
  return true;
}

bool SaveReader::readCardTag(int& tag) {
  int parsed = 0;
  if (!readInt(parsed)) return false;
  if (!isDeckCard(parsed)) return fail();
  tag = parsed;
  return true;
}

// The card is marked as placed before its flag and pos are read. If those fail the mark stays,
// which does no harm since the reader has failed for good.
bool SaveReader::readCardLine(CardLine& card) {
  int tag = 0;
  if (!readInt(tag) || !placeCard(tag)) return false;
  CardLine read;
  read.tag = tag;
  if (!readFlag(read.faceUp) || !readInt(read.pos, 0, posLimit_ - 1)) return false;
  card = read;
  return true;
}

bool SaveReader::readPileTag(int& tag) {
  int parsed = 0;
  if (!readInt(parsed)) return false;
  if (parsed != nextPileTag_) return fail();
  // The counter is also the upper bound for the pile tags that undo entries may name.
  ++nextPileTag_;
  tag = parsed;
  return true;
}

bool SaveReader::readPileBlock(PileBlock& pile) {
  PileBlock read;
  int count = 0;
  // Bounding the count by the cards still unplaced keeps the reserve below small whatever the file
  // says. With 24 of 52 cards placed, the next pile can claim at most 28.
  if (!readPileTag(read.tag) || !readInt(count, 0, unplaced_)) return false;
  read.cards.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    CardLine card;
    if (!readCardLine(card)) return false;
    read.cards.push_back(card);
  }
  pile = std::move(read);
  return true;
}

bool SaveReader::readSlot(std::optional<CardLine>& card) {
  int tag = 0;
  if (!readInt(tag)) return false;
  // Has to be tested before placeCard, which would treat the -1 of an empty slot as an unknown
  // card and fail the reader.
  if (tag == -1) {
    card.reset();
    return true;
  }
  if (!placeCard(tag)) return false;
  CardLine read;
  read.tag = tag;
  if (!readFlag(read.faceUp) || !readInt(read.pos, 0, posLimit_ - 1)) return false;
  card = read;
  return true;
}

bool SaveReader::readPileGroup(std::vector<PileBlock>& piles, int expected) {
  int count = 0;
  if (!readInt(count)) return false;
  // Checked before the vector is sized, so its length comes from the game's shape. The test for a
  // negative count matters only if expected is itself negative.
  if (count != expected || count < 0) return fail();
  std::vector<PileBlock> read(static_cast<std::size_t>(count));
  for (PileBlock& pile : read)
    if (!readPileBlock(pile)) return false;
  piles = std::move(read);
  return true;
}

// The file does not say which piles it holds; the shape alone decides which blocks are read. The
// order must stay the same as in write(), or numbers would be taken for the wrong field. The table
// is assigned only when all of it was read.
bool SaveReader::readTable(SavedTable& table) {
  SavedTable read;
  if (!readInt(read.saveVersion)) return false;  // any version is accepted
  if (!readInt(read.gameNumber, shape_.minGameNumber, shape_.maxGameNumber)) return false;
  if (!readInt(read.moveCount, -SavedGameMaxCount, SavedGameMaxCount)) return false;
  if (shape_.hasStock && !readPileBlock(read.stock.emplace())) return false;
  if (shape_.hasDiscard && !readPileBlock(read.discard.emplace())) return false;
  if (shape_.numT && !readPileGroup(read.tableau.emplace(), *shape_.numT)) return false;
  if (shape_.numF && !readPileGroup(read.foundation.emplace(), *shape_.numF)) return false;
  if (shape_.numFC && !readPileGroup(read.freecell.emplace(), *shape_.numFC)) return false;
  table = std::move(read);
  return true;
}

// The position comes before the count in the file, so it can be checked only after both are read.
// With 3 entries, 0 to 3 are accepted. No memory is reserved for the claimed count; the entries
// grow as the text supplies them.
bool SaveReader::readUndoBlock(UndoBlock& undo) {
  UndoBlock read;
  int count = 0;
  if (!readInt(read.undoIndex) || !readInt(count, 0, SavedGameMaxUndoEntries)) return false;
  if (read.undoIndex < 0 || read.undoIndex > count) return fail();
  for (int i = 0; i < count; ++i) {
    UndoEntryLine entry;
    int cards = 0;
    // The piles must have been read by now. If none were, the upper bound is -1 and any tag is
    // refused.
    if (!readInt(entry.sourceTag, 0, nextPileTag_ - 1) || !readInt(entry.targetTag, 0, nextPileTag_ - 1) ||
        !readInt(cards, 0, deckSize()))
      return false;
    entry.cardTags.reserve(static_cast<std::size_t>(cards));
    for (int k = 0; k < cards; ++k) {
      int tag = 0;
      if (!readCardTag(tag)) return false;
      // A linear search is enough, as an entry holds no more cards than the decks.
      if (std::find(entry.cardTags.begin(), entry.cardTags.end(), tag) != entry.cardTags.end()) return fail();
      entry.cardTags.push_back(tag);
    }
    read.entries.push_back(std::move(entry));
  }
  undo = std::move(read);
  return true;
}

// Trailing white space has to be skipped because the writer ends its lines with a newline. Call
// this after the custom block, which may place the last cards.
bool SaveReader::finish() {
  if (failed_) return false;
  while (offset_ < text_.size() && isSpace(text_[offset_])) ++offset_;
  if (offset_ != text_.size()) return fail();
  if (unplaced_ != 0) return fail();
  return true;
}

// ---- SavedGameFile ----

QString SavedGameFile::pathFor(const QString& gameName) {
  QString folder = SupportFolder::sharedController()->supportFolder();
  // An empty name is refused because joining it to the folder would give the folder itself.
  if (folder.isEmpty() || gameName.isEmpty()) return QString();
  return QDir(folder).filePath(gameName);
}

bool SavedGameFile::exists(const QString& gameName) {
  QString path = pathFor(gameName);
  return !path.isEmpty() && QFileInfo::exists(path);
}

void SavedGameFile::remove(const QString& gameName) {
  if (exists(gameName)) QFile::remove(pathFor(gameName));
}

std::string SavedGameFile::write(SavedTable& table, const CustomSave& custom, const UndoSave& undo) {
  // Must run before anything is written, since pileBlock writes the tags stored in the piles. This
  // is why the table is not const; the caller's table keeps the new tags.
  const int nextTag = table.numberPiles();
  SaveWriter out;
  out.line(table.saveVersion);
  out.line(table.gameNumber);
  out.line(table.moveCount);
  if (table.stock) out.pileBlock(*table.stock);
  if (table.discard) out.pileBlock(*table.discard);
  for (const auto* group : {&table.tableau, &table.foundation, &table.freecell}) {
    // An absent group writes nothing, but a present one without piles still writes its count of 0,
    // which readPileGroup expects.
    if (!*group) continue;
    out.line(static_cast<int>((*group)->size()));
    for (const PileBlock& pile : **group) out.pileBlock(pile);
  }
  if (custom) custom(out, nextTag);
  if (undo) undo(out);
  // text() returns a reference, so without the move the whole string would be copied.
  return std::move(out.text());
}

bool SavedGameFile::save(const QString& gameName, const std::string& text) {
  QString path = pathFor(gameName);
  // An empty path stops here without a write and is reported like a failed one.
  if (path.isEmpty() ||
      !platform::replaceFile(path, QByteArray(text.data(), static_cast<qsizetype>(text.size())))) {
    std::fprintf(stderr, "Cardolino: Unable to save game %s\n", gameName.toUtf8().constData());
    return false;
  }
  return true;
}

bool SavedGameFile::load(const QString& gameName, QByteArray* text) {
  QString path = pathFor(gameName);
  if (path.isEmpty()) return false;
  return platform::readFile(path, text) == platform::ReadResult::Ok;
}

bool SavedGameFile::read(std::string_view text, const TableShape& shape, SavedTable& table,
                         const CustomRestore& custom, const UndoRestore& undo) {
  // No memory for what the file holds is a damaged file like any other.
  try {
    SaveReader in(text, shape);
    // The table is filled before the callbacks run, so it may hold a complete table even when a
    // later block fails. Callers must go by the return value.
    if (!in.readTable(table)) return false;
    if (custom && !custom(in)) return false;
    if (undo && !undo(in)) return false;
    return in.finish();
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "Cardolino: not enough memory to read a saved game; a new game is dealt\n");
    return false;
  }
}

// ---- Bridges to the card model ----

PileBlock pileBlockOf(const CardPile& pile) {
  PileBlock block;
  block.cards.reserve(pile.cards().size());
  for (const CardPtr& card : pile.cards()) block.cards.push_back(CardLine{card->tag(), card->faceUp(), card->pos()});
  return block;
}

std::vector<int> deckTagsOf(const CardPile& redealPile) {
  std::vector<int> tags;
  tags.reserve(redealPile.cards().size());
  for (const CardPtr& card : redealPile.cards()) tags.push_back(card->tag());
  return tags;
}

// Works in two passes. The first looks up all the cards, so that an unknown tag leaves both the
// pile and the cards unchanged; the second changes them.
bool appendPileBlock(CardPile& pile, const PileBlock& block, const CardPile& redealPile) {
  std::vector<CardPtr> cards;
  cards.reserve(block.cards.size());
  for (const CardLine& line : block.cards) {
    CardPtr card = redealPile.cardWithTag(line.tag);
    if (!card) return false;
    cards.push_back(std::move(card));
  }
  for (std::size_t i = 0; i < cards.size(); ++i) {
    cards[i]->setFaceUp(block.cards[i].faceUp);
    cards[i]->setPos(block.cards[i].pos);
    pile.addCard(cards[i]);
  }
  return true;
}

// Captures the history by reference, so the returned function must not outlive it. The block goes
// straight onto the end of the writer's text.
SavedGameFile::UndoSave undoHistorySaver(const CardUndo& history) {
  return [&history](SaveWriter& out) { history.saveToFile(out.text()); };
}

SavedGameFile::UndoRestore undoHistoryRestorer(CardUndo& history, CardUndo::ViewWithTag viewWithTag,
                                               const CardPile& redealPile) {
  return [&history, viewWithTag = std::move(viewWithTag), &redealPile](SaveReader& in) {
    // The second number of the block is the entry count.
    int numbersRead = 0;
    // Passes the numbers on to the reader, so position and failure flag stay shared with the other
    // blocks. For a block starting "3 5", only the 5 is held to the entry limit here. The counter
    // is local, so each restore starts afresh.
    auto readInt = [&in, &numbersRead](int& value) {
      return ++numbersRead == 2 ? in.readInt(value, 0, SavedGameMaxUndoEntries) : in.readInt(value);
    };
    auto view = [&in, &viewWithTag](int tag) -> UndoPileView* {
      if (tag < 0 || tag >= in.nextPileTag() || !viewWithTag) return nullptr;
      return viewWithTag(tag);
    };
    // The reader is asked as well, so a number it refused makes the restore fail whatever
    // readFromFile answers.
    return history.readFromFile(readInt, view, redealPile) && !in.failed();
  };
}
