// The saved game between real piles and a real undo history, the way the game
// window controller uses it: its pile views become a SavedTable, and a file
// read back puts the redeal pile's own cards on fresh views.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "cards/CardPile.h"
#include "cards/CardUndo.h"
#include "cards/DeckGenerators.h"
#include "framework/SavedGameFile.h"

namespace {

class FakeView : public UndoPileView {
 public:
  CardPile* cardPile() const override { return pile.get(); }
  int tag() const override { return tag_; }
  void display() override {}
  void setTag(int t) { tag_ = t; }

  std::unique_ptr<CardPile> pile = std::make_unique<CardPile>();

 private:
  int tag_ = -1;
};

// A game with a stock, a waste, seven columns and four foundations.
struct Table {
  FakeView stock, waste;
  std::vector<FakeView> tableau = std::vector<FakeView>(7);
  std::vector<FakeView> foundation = std::vector<FakeView>(4);
  CardPile redeal;
  CardUndo history;

  std::vector<FakeView*> views() {
    std::vector<FakeView*> all = {&stock, &waste};
    for (auto& v : tableau) all.push_back(&v);
    for (auto& v : foundation) all.push_back(&v);
    return all;
  }
  UndoPileView* viewWithTag(int tag) {
    for (FakeView* v : views())
      if (v->tag() == tag) return v;
    return nullptr;
  }

  SavedTable describe(int gameNumber, int moveCount) {
    SavedTable t;
    t.gameNumber = gameNumber;
    t.moveCount = moveCount;
    t.stock = pileBlockOf(*stock.pile);
    t.discard = pileBlockOf(*waste.pile);
    t.tableau.emplace();
    for (auto& v : tableau) t.tableau->push_back(pileBlockOf(*v.pile));
    t.foundation.emplace();
    for (auto& v : foundation) t.foundation->push_back(pileBlockOf(*v.pile));
    // The views carry the tags the file gives them, for the undo block.
    t.numberPiles();
    std::vector<const PileBlock*> blocks = t.piles();
    std::vector<FakeView*> all = views();
    for (size_t i = 0; i < all.size(); ++i) all[i]->setTag(blocks[i]->tag);
    return t;
  }

  TableShape shape() const {
    TableShape s;
    s.hasStock = s.hasDiscard = true;
    s.numT = 7;
    s.numF = 4;
    s.deckTags = deckTagsOf(redeal);
    return s;
  }

  // What the restore does: the table, then the undo history.
  bool restore(const std::string& text, SavedTable& read) {
    SaveReader in(text, shape());
    if (!in.readTable(read)) return false;
    std::vector<const PileBlock*> blocks = read.piles();
    std::vector<FakeView*> all = views();
    for (size_t i = 0; i < all.size(); ++i) {
      all[i]->setTag(blocks[i]->tag);
      if (!appendPileBlock(*all[i]->pile, *blocks[i], redeal)) return false;
    }
    auto undo = undoHistoryRestorer(history, [this](int tag) { return viewWithTag(tag); }, redeal);
    return undo(in) && in.finish();
  }
};

using Lines = std::vector<std::tuple<int, bool, int>>;
Lines linesOf(const CardPile& pile) {
  Lines lines;
  for (const CardPtr& c : pile.cards()) lines.emplace_back(c->tag(), c->faceUp(), c->pos());
  return lines;
}

TEST(SavedGameRestoreTest, MidGameWithUndoHistoryComesBackOnTheRedealPilesCards) {
  Table a;
  a.stock.pile->addDeck();
  set_CS_seed64(4711);
  a.stock.pile->shuffle();
  for (int c = 0; c < 7; ++c)
    for (int r = 0; r <= c; ++r) {
      CardPtr card = a.stock.pile->dealTopCard();
      if (r == c) card->flip();
      card->setPos(r + c);
      a.tableau[static_cast<size_t>(c)].pile->addCard(card);
    }
  // Three cards from the stock, one column's top to a foundation, the card
  // below it turned up; then the last move is undone.
  for (int i = 0; i < 3; ++i) {
    CardPtr card = a.stock.pile->dealTopCard();
    card->flip();
    a.waste.pile->addCard(card);
    a.history.addUndoCard(&a.stock, &a.waste, card);
  }
  CardPtr top = a.tableau[3].pile->dealTopCard();
  a.foundation[0].pile->addCard(top);
  a.history.addUndoCard(&a.tableau[3], &a.foundation[0], top);
  a.tableau[3].pile->topCard()->flip();
  a.history.addUndoCard(&a.tableau[3], &a.tableau[3], a.tableau[3].pile->topCard());
  CardPile moved;
  moved.addCard(a.waste.pile->topCard());
  a.waste.pile->removeCard(moved.topCard());
  a.tableau[5].pile->addCard(moved.topCard());
  a.history.addUndoPile(&a.waste, &a.tableau[5], moved);
  a.history.undo();
  ASSERT_EQ(a.history.undoIndex(), 5);
  ASSERT_EQ(a.history.entryCount(), 6);

  SavedTable saved = a.describe(4711, 5);
  std::string text = SavedGameFile::write(saved, {}, undoHistorySaver(a.history));

  Table b;
  b.redeal.addDeck();  // deck order, as the game fills it before a restore
  SavedTable read;
  ASSERT_TRUE(b.restore(text, read)) << text;
  EXPECT_EQ(read, saved);
  std::vector<FakeView*> av = a.views(), bv = b.views();
  for (size_t i = 0; i < av.size(); ++i) {
    EXPECT_EQ(linesOf(*bv[i]->pile), linesOf(*av[i]->pile)) << "pile " << i;
    EXPECT_EQ(bv[i]->tag(), av[i]->tag());
    // The table holds the redeal pile's own card objects.
    for (const CardPtr& card : bv[i]->pile->cards()) EXPECT_EQ(card, b.redeal.cardWithTag(card->tag()));
  }
  ASSERT_EQ(b.history.entryCount(), a.history.entryCount());
  EXPECT_EQ(b.history.undoIndex(), a.history.undoIndex());
  for (int k = 0; k < a.history.entryCount(); ++k) {
    UndoEntry ea = a.history.entryAt(k), eb = b.history.entryAt(k);
    EXPECT_EQ(eb.sourceView->tag(), ea.sourceView->tag());
    EXPECT_EQ(eb.targetView->tag(), ea.targetView->tag());
    EXPECT_EQ(linesOf(*eb.undoPile).size(), linesOf(*ea.undoPile).size());
    for (int i = 0; i < ea.undoPile->cardCount(); ++i) {
      EXPECT_EQ(eb.undoPile->cardAtIndex(i)->tag(), ea.undoPile->cardAtIndex(i)->tag());
      EXPECT_EQ(eb.undoPile->cardAtIndex(i), b.redeal.cardWithTag(ea.undoPile->cardAtIndex(i)->tag()));
    }
  }
  // Undoing on both tables keeps them alike.
  for (int step = 0; step < 3; ++step) {
    a.history.undo();
    b.history.undo();
  }
  for (size_t i = 0; i < av.size(); ++i) EXPECT_EQ(linesOf(*bv[i]->pile), linesOf(*av[i]->pile)) << "pile " << i;

  // The same file with an undo entry naming a pile beyond the file's piles.
  std::string beyond = text;
  size_t at = beyond.rfind("1 7 1\n");
  ASSERT_NE(at, std::string::npos) << text;
  beyond.replace(at, 6, "1 13 1\n");
  Table c;
  c.redeal.addDeck();
  EXPECT_FALSE(c.restore(beyond, read));
}

}  // namespace
