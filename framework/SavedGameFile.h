#pragma once
// The saved game file: one plain text file per game, named by the game's name
// (no extension) in the support folder. Every value is a decimal integer.
// Blocks, in order:
//   header      "%d\n" save version (1), "%d\n" game number, "%d\n" move count
//   stock       a pile block, when the game has a stock
//   waste       a pile block, when the game has a waste
//   tableau     "%d\n" pile count, then a pile block per pile (when present)
//   foundations the same (when present)
//   free cells  the same (when present)
//   custom      whatever the game writes for its extra state
//   undo        the undo history
// A pile block is "%d " tag, "%d\n" card count, then one card line per card,
// bottom card first; a card line is "%d " card tag, "%d " face-up flag (0/1),
// "%d\n" pos. Piles get the tags 0, 1, 2 ... in file order; the game's extra
// piles go on from the next free tag.
//
// This is the model side only: the game window controller turns its pile views
// into a SavedTable (and back) and hands in its custom block and undo history
// as callbacks. Reading is strict: a number missing or malformed, a count, card
// tag, flag, pos, pile tag or undo position out of range, a card named twice,
// a card of the decks left out, or anything after the last block makes the
// whole restore fail, and the caller then deals a new game.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/CardUndo.h"

// One card of a pile, as saved.
struct CardLine {
  int tag = 0;        // the card's index in the decks it was built in
  bool faceUp = false;
  int pos = 0;        // its slot in positional piles, as the card holds it
  bool operator==(const CardLine&) const = default;
};

// One pile, as saved.
struct PileBlock {
  int tag = 0;
  std::vector<CardLine> cards;  // bottom card first
  bool operator==(const PileBlock&) const = default;
};

// The standard part of a table: the header and the piles every game may have.
// An absent optional is a pile or group the game does not have; a present
// group may hold no piles.
struct SavedTable {
  int saveVersion = 1;
  int gameNumber = 0;
  int moveCount = 0;
  std::optional<PileBlock> stock;
  std::optional<PileBlock> discard;
  std::optional<std::vector<PileBlock>> tableau;
  std::optional<std::vector<PileBlock>> foundation;
  std::optional<std::vector<PileBlock>> freecell;

  // Gives every pile its tag in file order (0, 1, 2 ...) and answers the next
  // free tag, the first tag of the game's extra piles.
  int numberPiles();
  // Every pile, in file order.
  std::vector<const PileBlock*> piles() const;
  bool operator==(const SavedTable&) const = default;
};

// One undo entry, as saved: the tags of its source and target piles and the
// tags of its cards, bottom first.
struct UndoEntryLine {
  int sourceTag = 0;
  int targetTag = 0;
  std::vector<int> cardTags;
  bool operator==(const UndoEntryLine&) const = default;
};

// The undo history, as saved: the position and every entry (the undone ones
// above the position included).
struct UndoBlock {
  int undoIndex = 0;
  std::vector<UndoEntryLine> entries;
  bool operator==(const UndoBlock&) const = default;
};

// The text of a saved game as it is written. Numbers are plain decimal,
// whatever the locale.
class SaveWriter {
 public:
  void field(int value);  // "%d "
  void line(int value);   // "%d\n"
  void cardLine(const CardLine& card);
  void pileBlock(const PileBlock& pile);
  // A fixed slot: "-1\n" when empty, else the card line.
  void slot(const std::optional<CardLine>& card);
  void undoBlock(const UndoBlock& undo);

  const std::string& text() const { return text_; }
  std::string& text() { return text_; }

 private:
  std::string text_;
};

// The game numbers a deal can have (see newGameNumber()); a saved game outside
// them is refused.
inline constexpr int SavedGameMinGameNumber = 1;
inline constexpr int SavedGameMaxGameNumber = 1000000;

// The largest move count a saved game may hold either way (an Undo counts one
// down, also for a step that counted none, so a count may go below zero), and
// where counters that move with play stop (saturate) instead of overflowing:
// far beyond any real game, far inside the int range, so that a count read
// back can still move.
inline constexpr int SavedGameMaxCount = 999999999;
// The most undo entries a restore accepts (a file of that many is already
// some ten megabytes; a real game holds a few hundred).
inline constexpr int SavedGameMaxUndoEntries = 1000000;

// count + delta, kept within -SavedGameMaxCount..SavedGameMaxCount (for move
// counts, passes and any other counter a game keeps and saves).
inline int saturatedCount(int count, int delta) {
  long long next = static_cast<long long>(count) + delta;
  if (next < -SavedGameMaxCount) return -SavedGameMaxCount;
  if (next > SavedGameMaxCount) return SavedGameMaxCount;
  return static_cast<int>(next);
}

// What the restoring game expects of the file: which standard piles it has,
// and the cards of its decks (the tags of its redeal pile), each of which must
// lie on exactly one pile of the file.
struct TableShape {
  bool hasStock = false;
  bool hasDiscard = false;
  std::optional<int> numT;   // tableau piles; absent when the game has no tableau
  std::optional<int> numF;   // foundations
  std::optional<int> numFC;  // free cells
  std::vector<int> deckTags;
  int minGameNumber = SavedGameMinGameNumber;
  int maxGameNumber = SavedGameMaxGameNumber;
};

// Reads a saved game's text number by number, strictly. Every read answers
// false on failure, and after one failure every later read fails as well.
//
// Cards: the reader knows the decks' card tags. A card line "places" its card:
// the tag must be a card of the decks not placed before. Games reading their
// custom block take their cards through readCardLine, readPileBlock, readSlot or
// placeCard, so that no card can lie on two piles; finish() then checks that
// every card was placed.
//
// Pile tags: standard piles and the game's extra piles must carry the tags 0,
// 1, 2 ... in file order (readPileTag checks and counts them).
class SaveReader {
 public:
  SaveReader(std::string_view text, const TableShape& shape);

  // The next number (an optional sign and decimal digits, within the int
  // range, separated from the next by white space).
  bool readInt(int& value);
  // The next number, which must lie within lo..hi.
  bool readInt(int& value, int lo, int hi);
  // The next number, which must be 0 or 1.
  bool readFlag(bool& value);

  bool isDeckCard(int tag) const;
  bool isPlaced(int tag) const;
  // Marks a card as placed: false (and the reader failed) when the tag is not a
  // card of the decks or was placed already.
  bool placeCard(int tag);
  // A card tag of the decks, placed or not (undo entries name cards that lie
  // on the table).
  bool readCardTag(int& tag);
  // "%d %d %d": tag (placed here), face-up flag, pos (0 up to posLimit()-1).
  bool readCardLine(CardLine& card);
  // A pile tag: must be nextPileTag(), which then goes up by one.
  bool readPileTag(int& tag);
  int nextPileTag() const { return nextPileTag_; }
  // A pile block: tag, card count (at most the cards not yet placed), cards.
  bool readPileBlock(PileBlock& pile);
  // A fixed slot: -1 for an empty one (slot left empty), else a card line.
  bool readSlot(std::optional<CardLine>& card);
  // A pile group: the count, which must equal expected, then the pile blocks.
  bool readPileGroup(std::vector<PileBlock>& piles, int expected);

  // The header and the standard piles, as the shape says. The move count
  // must lie within -SavedGameMaxCount..SavedGameMaxCount.
  bool readTable(SavedTable& table);
  // The undo history: the position, the entry count, the entries. Pile tags
  // must name piles read so far, card tags cards of the decks (no card twice
  // in one entry), the position must lie within 0..entries, and there may be
  // at most SavedGameMaxUndoEntries entries.
  bool readUndoBlock(UndoBlock& undo);

  // The end: nothing but white space is left and every card of the decks was
  // placed. True when the whole file was sound.
  bool finish();

  bool failed() const { return failed_; }
  int unplacedCards() const { return unplaced_; }
  int posLimit() const { return posLimit_; }
  int deckSize() const { return static_cast<int>(deckTags_.size()); }

  // For readers of text of their own: what is left, and a way to move on.
  std::string_view rest() const { return text_.substr(offset_); }
  void advance(std::size_t count);

 private:
  bool fail();
  int indexOfTag(int tag) const;

  std::string_view text_;
  std::size_t offset_ = 0;
  TableShape shape_;
  std::vector<int> deckTags_;  // sorted
  std::vector<bool> placed_;   // by index into deckTags_
  int unplaced_ = 0;
  int posLimit_ = 0;
  int nextPileTag_ = 0;
  bool failed_ = false;
};

class SavedGameFile {
 public:
  // The game's extra state, written after the standard piles; nextTag is the
  // first tag for its extra piles.
  using CustomSave = std::function<void(SaveWriter& out, int nextTag)>;
  // The undo history, written last.
  using UndoSave = std::function<void(SaveWriter& out)>;
  // Reading them back: true when the block was read whole and fits the game.
  using CustomRestore = std::function<bool(SaveReader& in)>;
  using UndoRestore = std::function<bool(SaveReader& in)>;

  // The file of gameName: the support folder joined with the name; empty when
  // there is no support folder.
  static QString pathFor(const QString& gameName);
  static bool exists(const QString& gameName);
  // Removes the file when it exists; a failure to remove it is ignored.
  static void remove(const QString& gameName);

  // The text of a table: numbers its piles (SavedTable::numberPiles), then
  // writes every block. Either callback may be empty (it then writes nothing).
  static std::string write(SavedTable& table, const CustomSave& custom, const UndoSave& undo);

  // Replaces the game's file with text, crash-safely: the old file stays as it
  // was until the new one is complete (so callers do not delete it first). On
  // failure logs "Unable to save game <gameName>" on the standard error stream
  // and answers false; the old file, if any, is then left as it was.
  static bool save(const QString& gameName, const std::string& text);

  // The game's file, whole; false when it is missing or cannot be read,
  // including a file above platform::kMaxReadSize (it is then not read at
  // all and counts as damaged: the game deals anew).
  static bool load(const QString& gameName, QByteArray* text);

  // Reads a whole saved game: the table, then the custom block, then the undo
  // history (an empty callback reads none), then checks the end. False for
  // any fault; table is then in an undefined but safe state.
  static bool read(std::string_view text, const TableShape& shape, SavedTable& table, const CustomRestore& custom,
                   const UndoRestore& undo);
};

// ---- Bridges to the card model, for the game window controller ----

// The card lines of a pile, bottom first (tag 0: SavedTable::numberPiles
// numbers the piles).
PileBlock pileBlockOf(const CardPile& pile);

// The tags of the cards of the redeal pile, for TableShape::deckTags.
std::vector<int> deckTagsOf(const CardPile& redealPile);

// Appends the block's cards to pile, each the very card object of redealPile
// with that tag, given the saved face and pos. False, with nothing appended,
// when a tag is not in redealPile. (Read blocks only name cards of the decks.)
bool appendPileBlock(CardPile& pile, const PileBlock& block, const CardPile& redealPile);

// Writes the undo history as the file's last block.
SavedGameFile::UndoSave undoHistorySaver(const CardUndo& history);

// Reads the undo history back into history: views are found with viewWithTag
// (only tags of piles the file has numbered so far), cards by tag in
// redealPile. The returned function refers to all three; use it while they
// live.
SavedGameFile::UndoRestore undoHistoryRestorer(CardUndo& history, CardUndo::ViewWithTag viewWithTag,
                                               const CardPile& redealPile);
