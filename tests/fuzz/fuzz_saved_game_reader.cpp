// Feeds damaged saved games to the saved-game reader. The first input byte
// picks one of five game shapes (what piles the game has, its decks, its own
// block); the second picks the mode: the rest of the input is either the file
// itself, or a list of edits applied to a sound file of that shape.
//
// Every file the reader accepts is then laid out on real card piles, taking
// each card by its tag from a redeal pile as the game would: every card of the
// decks must lie on exactly one pile; the undo history must name piles of the
// file and stay within its entries; and the table written again must read back
// the same. Any breach aborts.
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cards/CardPile.h"
#include "framework/SavedGameFile.h"

namespace {

enum class Custom { None, Scalars, PlayPiles, Pyramid };

struct Shape {
  TableShape table;
  int decks;
  Custom custom;
};

Shape makeShape(int which) {
  Shape s{};
  switch (which % 5) {
    case 0:  // stock, waste, 7 columns, 4 foundations
      s.table.hasStock = s.table.hasDiscard = true;
      s.table.numT = 7;
      s.table.numF = 4;
      s.decks = 1;
      s.custom = Custom::None;
      break;
    case 1:  // two decks: stock, 10 columns, 8 foundations, three numbers of its own
      s.table.hasStock = true;
      s.table.numT = 10;
      s.table.numF = 8;
      s.decks = 2;
      s.custom = Custom::Scalars;
      break;
    case 2:  // 8 columns, 4 foundations, 4 free cells
      s.table.numT = 8;
      s.table.numF = 4;
      s.table.numFC = 4;
      s.decks = 1;
      s.custom = Custom::None;
      break;
    case 3:  // waste, 8 columns and four play piles of its own
      s.table.hasDiscard = true;
      s.table.numT = 8;
      s.decks = 1;
      s.custom = Custom::PlayPiles;
      break;
    default:  // stock and a 28-slot pyramid with a play pile and a waste of its own
      s.table.hasStock = true;
      s.decks = 1;
      s.custom = Custom::Pyramid;
      break;
  }
  s.table.deckTags.resize(static_cast<size_t>(52 * s.decks));
  std::iota(s.table.deckTags.begin(), s.table.deckTags.end(), 0);
  return s;
}

// What the game's own block holds.
struct Extra {
  std::vector<int> scalars;
  std::vector<PileBlock> piles;
  std::vector<std::optional<CardLine>> slotLines;
  int pyramidTag = 0;
};

bool readExtra(SaveReader& in, Custom custom, Extra& extra) {
  switch (custom) {
    case Custom::None:
      return true;
    case Custom::Scalars: {
      bool flag = false;
      int difficulty = 0, rows = 0;
      if (!in.readFlag(flag) || !in.readInt(difficulty, 0, 2) || !in.readInt(rows, 0, 5)) return false;
      extra.scalars = {flag ? 1 : 0, difficulty, rows};
      return true;
    }
    case Custom::PlayPiles: {
      int count = 0;
      if (!in.readInt(count, 4, 4)) return false;
      extra.piles.resize(4);
      for (PileBlock& p : extra.piles)
        if (!in.readPileBlock(p)) return false;
      return true;
    }
    case Custom::Pyramid: {
      extra.scalars.assign(1, 0);
      int slotLines = 0;
      if (!in.readInt(extra.scalars[0], 0, 3) || !in.readPileTag(extra.pyramidTag) || !in.readInt(slotLines, 28, 28))
        return false;
      extra.slotLines.resize(28);
      for (auto& slot : extra.slotLines)
        if (!in.readSlot(slot)) return false;
      extra.piles.resize(2);
      for (PileBlock& p : extra.piles)
        if (!in.readPileBlock(p)) return false;
      return true;
    }
  }
  return false;
}

void writeExtra(SaveWriter& out, int nextTag, Custom custom, Extra& extra) {
  switch (custom) {
    case Custom::None:
      return;
    case Custom::Scalars:
      for (int v : extra.scalars) out.line(v);
      return;
    case Custom::PlayPiles:
      out.line(static_cast<int>(extra.piles.size()));
      for (PileBlock& p : extra.piles) {
        p.tag = nextTag++;
        out.pileBlock(p);
      }
      return;
    case Custom::Pyramid:
      out.line(extra.scalars[0]);
      extra.pyramidTag = nextTag++;
      out.field(extra.pyramidTag);
      out.line(28);
      for (const auto& slot : extra.slotLines) out.slot(slot);
      for (PileBlock& p : extra.piles) {
        p.tag = nextTag++;
        out.pileBlock(p);
      }
      return;
  }
}

// A sound file of the shape, its cards dealt in an order drawn from seed.
std::string soundFile(const Shape& shape, unsigned seed) {
  std::vector<int> tags = shape.table.deckTags;
  for (size_t i = tags.size(); i > 1; --i) {
    seed = seed * 1103515245u + 12345u;
    std::swap(tags[i - 1], tags[(seed >> 8) % i]);
  }
  size_t next = 0;
  auto take = [&](size_t n) {
    PileBlock p;
    for (size_t i = 0; i < n && next < tags.size(); ++i, ++next)
      p.cards.push_back(CardLine{tags[next], (next % 3) == 0, static_cast<int>(next % 28)});
    return p;
  };
  SavedTable table;
  table.gameNumber = static_cast<int>(seed % 1000000) + 1;
  table.moveCount = static_cast<int>(seed % 40);
  Extra extra;
  if (shape.custom == Custom::Pyramid) {
    extra.scalars = {1};
    for (int i = 0; i < 28; ++i) {
      if (i % 5 == 4) {
        extra.slotLines.emplace_back();
      } else {
        extra.slotLines.push_back(CardLine{tags[next++], true, i});
      }
    }
    extra.piles = {take(3), take(2)};
  }
  if (shape.custom == Custom::Scalars) extra.scalars = {1, 2, 5};
  if (shape.custom == Custom::PlayPiles)
    for (int i = 0; i < 4; ++i) extra.piles.push_back(take(1));
  if (shape.table.hasDiscard) table.discard = take(4);
  auto group = [&](const std::optional<int>& n, std::optional<std::vector<PileBlock>>& piles, size_t each) {
    if (!n) return;
    piles.emplace();
    for (int i = 0; i < *n; ++i) piles->push_back(take(each));
  };
  group(shape.table.numT, table.tableau, 5);
  group(shape.table.numF, table.foundation, 1);
  group(shape.table.numFC, table.freecell, 1);
  if (shape.table.hasStock) table.stock = take(tags.size());  // everything left
  // Whatever is still undealt goes on the first tableau pile or the waste.
  PileBlock* rest = table.tableau ? &table.tableau->front() : (table.discard ? &*table.discard : nullptr);
  if (rest && next < tags.size()) {
    PileBlock more = take(tags.size());
    rest->cards.insert(rest->cards.end(), more.cards.begin(), more.cards.end());
  }
  UndoBlock undo;
  undo.undoIndex = 2;
  undo.entries = {{0, 1, {tags[0]}}, {1, 1, {tags[1], tags[2]}}, {1, 0, {}}};
  return SavedGameFile::write(
      table, [&](SaveWriter& out, int nextTag) { writeExtra(out, nextTag, shape.custom, extra); },
      [&](SaveWriter& out) { out.undoBlock(undo); });
}

// Applies edits of four bytes each: what, where (two bytes), with what.
std::string edited(std::string text, const uint8_t* data, size_t size) {
  for (size_t i = 0; i + 4 <= size; i += 4) {
    uint8_t op = data[i] % 4;
    size_t at = ((size_t(data[i + 1]) << 8) | data[i + 2]) % (text.size() + 1);
    char value = char(data[i + 3]);
    switch (op) {
      case 0:
        if (at < text.size()) text[at] = value;
        break;
      case 1:
        text.insert(text.begin() + static_cast<long>(at), value);
        break;
      case 2:
        if (at < text.size()) text.erase(at, 1);
        break;
      default: {  // the number around at becomes a small number
        size_t from = at, to = at;
        while (from > 0 && text[from - 1] != ' ' && text[from - 1] != '\n') --from;
        while (to < text.size() && text[to] != ' ' && text[to] != '\n') ++to;
        text.replace(from, to - from, std::to_string(int(int8_t(value))));
        break;
      }
    }
  }
  return text;
}

struct Restored {
  SavedTable table;
  Extra extra;
  UndoBlock undo;
  int pileTags = 0;
  bool operator==(const Restored& o) const {
    return table == o.table && extra.scalars == o.extra.scalars && extra.piles == o.extra.piles &&
           extra.slotLines == o.extra.slotLines && undo == o.undo && pileTags == o.pileTags;
  }
};

bool restore(const std::string& text, const Shape& shape, Restored& r) {
  return SavedGameFile::read(
      text, shape.table, r.table, [&](SaveReader& in) { return readExtra(in, shape.custom, r.extra); },
      [&](SaveReader& in) {
        r.pileTags = in.nextPileTag();
        return in.readUndoBlock(r.undo);
      });
}

void check(const Shape& shape, Restored& r) {
  // Lay the table out as the game does: each card taken from the redeal pile.
  CardPile redeal;
  for (int d = 0; d < shape.decks; ++d) redeal.addDeck();
  std::vector<const PileBlock*> piles = r.table.piles();
  for (const PileBlock& p : r.extra.piles) piles.push_back(&p);
  PileBlock pyramid;
  for (const auto& slot : r.extra.slotLines)
    if (slot) pyramid.cards.push_back(*slot);
  piles.push_back(&pyramid);
  std::set<const Card*> seen;
  std::vector<CardPile> table(piles.size());
  for (size_t i = 0; i < piles.size(); ++i) {
    for (const CardLine& line : piles[i]->cards) {
      CardPtr card = redeal.cardWithTag(line.tag);
      if (!card) std::abort();                          // a card the decks lack
      if (!seen.insert(card.get()).second) std::abort();  // a card on two piles
      if (line.pos < 0) std::abort();
      card->setFaceUp(line.faceUp);
      table[i].addCard(card);
    }
  }
  if (seen.size() != static_cast<size_t>(redeal.cardCount())) std::abort();  // a card lost
  // The undo history names piles of the file and cards of the decks.
  if (r.undo.undoIndex < 0 || r.undo.undoIndex > static_cast<int>(r.undo.entries.size())) std::abort();
  for (const UndoEntryLine& e : r.undo.entries) {
    if (e.sourceTag < 0 || e.sourceTag >= r.pileTags || e.targetTag < 0 || e.targetTag >= r.pileTags) std::abort();
    for (int tag : e.cardTags)
      if (!redeal.cardWithTag(tag)) std::abort();
  }
  if (shape.table.numT && static_cast<int>(r.table.tableau->size()) != *shape.table.numT) std::abort();
  if (r.table.gameNumber < SavedGameMinGameNumber || r.table.gameNumber > SavedGameMaxGameNumber) std::abort();

  // Written again, the file reads back the same.
  Restored copy = r;
  std::string again = SavedGameFile::write(
      copy.table, [&](SaveWriter& out, int nextTag) { writeExtra(out, nextTag, shape.custom, copy.extra); },
      [&](SaveWriter& out) { out.undoBlock(copy.undo); });
  Restored back;
  if (!restore(again, shape, back)) std::abort();
  if (!(back == r)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The edits start from sound files: each shape's must be accepted.
  for (int which = 0; which < 5; ++which) {
    Shape shape = makeShape(which);
    Restored r;
    if (!restore(soundFile(shape, 7), shape, r)) std::abort();
    check(shape, r);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  Shape shape = makeShape(data[0]);
  std::string text;
  if (data[1] & 1)
    text = edited(soundFile(shape, data[1]), data + 2, size - 2);
  else
    text.assign(reinterpret_cast<const char*>(data + 2), size - 2);
  Restored r;
  if (restore(text, shape, r)) check(shape, r);
  return 0;
}
