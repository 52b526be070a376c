// The undo history: recording, each kind of undo, the inert redo, the undo
// controls and the saved game's undo block.
#include <gtest/gtest.h>

#include <QAction>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cards/CardUndo.h"
#include "platform/Beep.h"

namespace {

class FakeView : public UndoPileView {
 public:
  explicit FakeView(int tag) : tag_(tag) {}
  CardPile* cardPile() const override { return &pile_; }
  int tag() const override { return tag_; }
  void display() override { ++displays_; }

 private:
  // Mutable because cardPile() is const yet hands out a pointer through which the tests change the
  // pile.
  mutable CardPile pile_;
  int tag_;
  int displays_ = 0;
};

// Gives the raw pointers in pile order, so comparing two lists checks which card objects are
// there, not merely cards that look alike.
std::vector<Card*> objects(const CardPile& pile) {
  std::vector<Card*> out;
  for (const CardPtr& c : pile.cards()) out.push_back(c.get());
  return out;
}

// Moves faceUp to the end of the argument list so that it can default to true; Card::initSuit
// takes it before the tag.
CardPtr card(int suit, int value, int tag, bool faceUp = true) { return Card::initSuit(suit, value, faceUp, tag); }

class CardUndoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    undo.setUndoSpeedButton(&undoButton);
    undo.setRedoSpeedButton(&redoButton);
  }

  // Moves cards by hand from one view to another and records the move.
  void move(FakeView& from, FakeView& to, const std::vector<CardPtr>& cards) {
    // The entry gets a pile of its own holding the same card objects. It is recorded only after
    // the cards have changed piles, because undo looks for them on the target.
    CardPile moved;
    for (const CardPtr& c : cards) {
      from.cardPile()->removeCard(c);
      to.cardPile()->addCard(c);
      moved.addCard(c);
    }
    undo.addUndoPile(&from, &to, moved);
  }

  QAction undoButton;
  QAction redoButton;
  CardUndo undo;
  // The tags 3 and 10 are what appears as "3 10" in the saved text checked below.
  FakeView s{3}, t{10};
};

TEST_F(CardUndoTest, UndoOfAThreeCardRunPutsItBackInOrderByIdentity) {
  CardPtr base = card(0, 12, 40);
  s.cardPile()->addCard(base);
  CardPtr x = card(2, 9, 1), y = card(0, 8, 2), z = card(1, 7, 3);
  CardPtr under = card(1, 10, 4);
  // It lies beneath y on the target, so a removal that compared suit, value and tag from the
  // bottom up would take this card and leave y behind.
  CardPtr lookalikeOfY = card(0, 8, 2);  // equal to y in every field but identity
  t.cardPile()->addCard(under);
  t.cardPile()->addCard(lookalikeOfY);
  for (const CardPtr& c : {x, y, z}) t.cardPile()->addCard(c);
  CardPile run;
  for (const CardPtr& c : {x, y, z}) run.addCard(c);
  undo.addUndoPile(&s, &t, run);
  // On a CardPile, empty() removes the cards; it is not the yes-or-no query of the standard
  // containers.
  run.empty();  // the history keeps its own pile
  EXPECT_TRUE(undoButton.isEnabled());
  EXPECT_TRUE(undo.canUndo());

  undo.undo();
  EXPECT_EQ(objects(*s.cardPile()), (std::vector<Card*>{base.get(), x.get(), y.get(), z.get()}));
  EXPECT_EQ(objects(*t.cardPile()), (std::vector<Card*>{under.get(), lookalikeOfY.get()}));
  EXPECT_EQ(undo.undoIndex(), 0);
  // Between undo() and finishUndo() the entry stays selected, so a game can still read its views
  // and cards, for instance to turn a card.
  EXPECT_EQ(undo.sourceView(), &s);
  EXPECT_EQ(undo.targetView(), &t);
  ASSERT_TRUE(undo.undoPile());
  EXPECT_EQ(objects(*undo.undoPile()), (std::vector<Card*>{x.get(), y.get(), z.get()}));

  undo.finishUndo();
  // Finishing drops the selected pile but keeps the two views, so a null undoPile() does not mean
  // that sourceView() is null too.
  EXPECT_EQ(undo.undoPile(), nullptr);
  EXPECT_EQ(undo.sourceView(), &s);
  EXPECT_FALSE(undoButton.isEnabled());
  EXPECT_FALSE(undo.canUndo());
  EXPECT_EQ(undo.entryCount(), 1);
  std::string saved;
  undo.saveToFile(saved);
  // Read in order: position 0, one entry, source tag 3, target tag 10, three cards, then their
  // tags. The undone entry is still written; only the position tells that it has been undone.
  EXPECT_EQ(saved, "0\n1\n3 10 3\n1\n2\n3\n");
}

TEST_F(CardUndoTest, RecordingAfterUndosDropsTheUndoneEntries) {
  CardPtr a = card(0, 0, 0), b = card(0, 1, 1), c = card(0, 2, 2), d = card(0, 3, 3);
  for (const CardPtr& k : {a, b, c, d}) s.cardPile()->addCard(k);
  // Switched on by hand, so that the later check shows that recording over undone entries is what
  // switches it off.
  redoButton.setEnabled(true);
  move(s, t, {d});  // entry A
  move(s, t, {c});  // entry B
  move(s, t, {b});  // entry C
  EXPECT_TRUE(redoButton.isEnabled()) << "nothing was dropped yet";
  undo.undo();
  undo.finishUndo();
  undo.undo();
  undo.finishUndo();
  // Undoing lowers the position from 3 to 1 but keeps all three entries; they are dropped only
  // when something new is recorded.
  EXPECT_EQ(undo.undoIndex(), 1);
  EXPECT_EQ(undo.entryCount(), 3);
  EXPECT_TRUE(undoButton.isEnabled());
  // With the position at 1, entries B and C are cut off and D is appended after A, which leaves
  // two entries and position 2.
  move(s, t, {a});  // entry D
  EXPECT_FALSE(redoButton.isEnabled());
  ASSERT_EQ(undo.entryCount(), 2);
  EXPECT_EQ(undo.undoIndex(), 2);
  EXPECT_EQ(objects(*undo.entryAt(0).undoPile), (std::vector<Card*>{d.get()}));
  EXPECT_EQ(objects(*undo.entryAt(1).undoPile), (std::vector<Card*>{a.get()}));
  EXPECT_FALSE(undo.canRedo());
}

TEST_F(CardUndoTest, NothingToUndoClearsTheSelectionAndDisablesUndo) {
  using Op = void (CardUndo::*)();
  // Pointers to the member functions let the three kinds of undo go through the same checks.
  const struct {
    const char* name;
    Op op;
  } ops[] = {{"undo", &CardUndo::undo}, {"pyramidUndo", &CardUndo::pyramidUndo}, {"reserveUndo", &CardUndo::reserveUndo}};
  for (const auto& o : ops) {
    undo.clearUndo();
    CardPtr k = card(3, 12, 51);
    s.cardPile()->empty();
    t.cardPile()->empty();
    // The card is placed straight on the target, as if the move had already been played.
    t.cardPile()->addCard(k);
    undo.addUndoCard(&s, &t, k);
    undo.prepareForUndo();
    undo.undo();  // back to undoIndex 0, selection still set
    // The card goes back to the target by hand while the position stays 0. An undo that wrongly
    // replayed the entry would move it again and fail the pile checks below.
    s.cardPile()->removeCard(k);
    t.cardPile()->addCard(k);
    // Enabled by hand so that finding it disabled afterwards proves that the tested call did it.
    undoButton.setEnabled(true);
    ASSERT_NE(undo.sourceView(), nullptr);

    (undo.*o.op)();
    EXPECT_EQ(undo.sourceView(), nullptr) << o.name;
    EXPECT_EQ(undo.targetView(), nullptr) << o.name;
    EXPECT_EQ(undo.undoPile(), nullptr) << o.name;
    EXPECT_FALSE(undoButton.isEnabled()) << o.name;
    EXPECT_EQ(undo.undoIndex(), 0) << o.name;
    EXPECT_EQ(s.cardPile()->cardCount(), 0) << o.name;
    EXPECT_EQ(objects(*t.cardPile()), (std::vector<Card*>{k.get()})) << o.name;
  }
  undo.clearUndo();
  // Preparing with an empty history must leave no selection either.
  undo.prepareForUndo();
  EXPECT_EQ(undo.sourceView(), nullptr);
}

TEST_F(CardUndoTest, FlipEntryOnTopOfAMove) {
  // A run left the pile and bared a face-down card, which was turned up.
  CardPtr buried = card(1, 4, 7, false);
  CardPtr moved = card(2, 3, 8, true);
  s.cardPile()->addCard(buried);
  s.cardPile()->addCard(moved);
  move(s, t, {moved});
  buried->flip();
  // A flip is recorded as an entry whose source and target are the same view; that equality is how
  // it is told apart from a move.
  undo.addUndoCard(&s, &s, buried);
  ASSERT_EQ(undo.entryCount(), 2);
  EXPECT_TRUE(undo.entryAt(1).isSamePileUndoEntry());
  EXPECT_FALSE(undo.entryAt(0).isSamePileUndoEntry());

  // The games' undo of a flip entry: undo, turn the top card down, finish,
  // then undo the move that bared it.
  undo.prepareForUndo();
  ASSERT_EQ(undo.sourceView(), undo.targetView());
  undo.undo();
  EXPECT_EQ(objects(*s.cardPile()), (std::vector<Card*>{buried.get()})) << "the pile keeps its order";
  EXPECT_TRUE(buried->faceUp()) << "the history does not turn cards";
  // The game has to turn the card itself, since undo() only restores its place. It does so before
  // the move is undone, while the buried card is still on top.
  s.cardPile()->topCard()->setFaceUp(false);
  undo.finishUndo();
  EXPECT_TRUE(undoButton.isEnabled());
  // No prepareForUndo() comes first here: undo() selects the entry by itself. The flip is undone
  // before the move, in reverse order of recording, so the moved card lands on top of the buried
  // one.
  undo.undo();
  undo.finishUndo();
  EXPECT_EQ(objects(*s.cardPile()), (std::vector<Card*>{buried.get(), moved.get()}));
  EXPECT_EQ(t.cardPile()->cardCount(), 0);
  EXPECT_FALSE(buried->faceUp());
  EXPECT_FALSE(undoButton.isEnabled());
}

TEST_F(CardUndoTest, SamePileEntryOfTheWholePileRestoresItsOrder) {
  CardPtr a = card(0, 0, 0), b = card(0, 1, 1), c = card(0, 2, 2);
  for (const CardPtr& k : {a, b, c}) s.cardPile()->addCard(k);
  // Recorded before the change, so the entry holds the order A, B, C.
  undo.addUndoPile(&s, &s, *s.cardPile());
  // The game moves the buried A to the top: B, C, A.
  s.cardPile()->removeCard(a);
  s.cardPile()->addCard(a);
  // Each recorded card is taken out and put back on top in recorded order, which turns B, C, A
  // into A, B, C again.
  undo.undo();
  EXPECT_EQ(objects(*s.cardPile()), (std::vector<Card*>{a.get(), b.get(), c.get()}));
}

TEST_F(CardUndoTest, DrawEntryTurnedOverBeforeUndoGoesBackToTheStock) {
  // Three cards drawn from the stock onto the waste, face up.
  CardPtr p = card(0, 5, 10), q = card(1, 6, 11), r = card(2, 7, 12);
  for (const CardPtr& k : {p, q, r}) t.cardPile()->addCard(k);
  CardPile drawn;
  for (const CardPtr& k : {p, q, r}) drawn.addCard(k);
  undo.addUndoPile(&s, &t, drawn);

  undo.prepareForUndo();
  ASSERT_TRUE(undo.undoPile());
  EXPECT_EQ(undo.undoIndex(), 1) << "preparing moves nothing";
  EXPECT_EQ(t.cardPile()->cardCount(), 3);
  // Flipping the entry reverses it as well as turning its cards: p, q, r face up becomes r, q, p
  // face down. Undo then adds them in that order, so p, the first card drawn, ends on top of the
  // stock.
  undo.undoPile()->flip();  // the entry holds the table's own cards
  EXPECT_FALSE(p->faceUp());
  undo.undo();
  undo.finishUndo();
  EXPECT_EQ(objects(*s.cardPile()), (std::vector<Card*>{r.get(), q.get(), p.get()}));
  for (const CardPtr& k : {p, q, r}) EXPECT_FALSE(k->faceUp());
  EXPECT_EQ(t.cardPile()->cardCount(), 0);
}

TEST_F(CardUndoTest, PyramidUndoPutsOnlyTheTopCardBackIntoItsSlot) {
  FakeView pyramid(20);
  CardPile& pyramidPile = *pyramid.cardPile();
  // Nil cards fill all 28 slots so that an index always means the same slot, whether or not a card
  // lies there.
  for (int i = 0; i < 28; ++i) pyramidPile.addCard(CardPile::getNilCard());
  CardPtr w = card(0, 3, 30), k = card(3, 12, 51);
  // The pos of a card is the index of the slot it came from, and the undo reads it to find the way
  // back.
  w->setPos(3);
  k->setPos(7);
  t.cardPile()->addCard(w);
  t.cardPile()->addCard(k);
  CardPile entry;
  entry.addCard(w);
  entry.addCard(k);
  undo.addUndoPile(&pyramid, &t, entry);
  undo.pyramidUndo();
  // Only k, the top card of the entry, returns, to slot 7. It replaces the nil card there rather
  // than being inserted, so the count stays 28. w stays on the target and slot 3 stays nil,
  // although the position has dropped to 0.
  EXPECT_EQ(pyramidPile.cardAtIndex(7), k);
  EXPECT_TRUE(CardPile::isNilCard(pyramidPile.cardAtIndex(3)));
  EXPECT_EQ(pyramidPile.cardCount(), 28);
  EXPECT_EQ(objects(*t.cardPile()), (std::vector<Card*>{w.get()}));
  EXPECT_EQ(undo.undoIndex(), 0);
}

TEST_F(CardUndoTest, ReserveUndoInsertsEachCardAtItsPos) {
  CardPtr a = card(0, 0, 0), b = card(0, 1, 1);
  s.cardPile()->addCard(a);
  s.cardPile()->addCard(b);
  CardPtr x = card(1, 5, 5), y = card(1, 6, 6);
  x->setPos(0);
  y->setPos(2);
  t.cardPile()->addCard(x);
  t.cardPile()->addCard(y);
  CardPile entry;
  entry.addCard(x);
  entry.addCard(y);
  undo.addUndoPile(&s, &t, entry);
  undo.reserveUndo();
  // The cards go in one after the other, each pos counting those already inserted: x at 0 gives x,
  // a, b, then y at 2 gives x, a, y, b.
  EXPECT_EQ(objects(*s.cardPile()), (std::vector<Card*>{x.get(), a.get(), y.get(), b.get()}));
  EXPECT_EQ(t.cardPile()->cardCount(), 0);
  EXPECT_EQ(undo.undoIndex(), 0);
}

TEST_F(CardUndoTest, RedoDoesNothing) {
  CardPtr k = card(2, 2, 9);
  s.cardPile()->addCard(k);
  move(s, t, {k});
  // There is now an undone entry that a working redo could replay, so the unchanged piles below
  // mean something.
  undo.undo();
  undo.finishUndo();
  redoButton.setEnabled(false);
  undo.prepareForRedo();
  undo.redo();
  undo.pyramidRedo();
  undo.finishRedo();
  EXPECT_FALSE(undo.canRedo());
  EXPECT_FALSE(redoButton.isEnabled());
  EXPECT_EQ(undo.undoIndex(), 0);
  EXPECT_EQ(objects(*s.cardPile()), (std::vector<Card*>{k.get()}));
  EXPECT_EQ(t.cardPile()->cardCount(), 0);
}

TEST_F(CardUndoTest, ClearUndoEmptiesEntriesButLeavesTheTable) {
  // Both controls are switched on by hand with nothing recorded, to show that clearing disables
  // them even when the history is already empty.
  undoButton.setEnabled(true);
  redoButton.setEnabled(true);
  undo.clearUndo();
  EXPECT_FALSE(undoButton.isEnabled());
  EXPECT_FALSE(redoButton.isEnabled());
  EXPECT_EQ(undo.undoIndex(), 0);

  CardPtr k = card(2, 2, 9);
  s.cardPile()->addCard(k);
  move(s, t, {k});
  undo.addUndoCard(&t, &t, nullptr);
  EXPECT_EQ(undo.entryAt(1).undoPile->cardCount(), 0) << "an absent card gives an empty entry";
  undo.prepareForUndo();
  // A weak pointer does not keep the card alive, so it can tell whether anyone else still does.
  std::weak_ptr<Card> watch = k;
  undo.clearUndo();
  EXPECT_EQ(undo.entryCount(), 0);
  EXPECT_EQ(undo.undoIndex(), 0);
  EXPECT_EQ(undo.sourceView(), nullptr);
  EXPECT_EQ(undo.undoPile(), nullptr);
  EXPECT_EQ(objects(*t.cardPile()), (std::vector<Card*>{k.get()}));
  // With the test's own pointer and the pile's gone, only the history could still own the card.
  k.reset();
  t.cardPile()->empty();
  EXPECT_TRUE(watch.expired()) << "the history let go of the card";
}

TEST(CardUndo, ControlsMayBeAbsentOrGoAwayFirst) {
  FakeView a(0), b(1);
  CardPtr k = card(0, 0, 0);
  a.cardPile()->addCard(k);
  {
    CardUndo undo;  // no controls at all
    // The card never leaves the first view here; the test is about the calls coping without
    // controls, not about where cards end up.
    undo.addUndoCard(&a, &b, k);
    undo.undo();
    undo.finishUndo();
    undo.clearUndo();
  }
  // Declared outside the block so that it outlives both actions, which are destroyed at the
  // closing brace.
  CardUndo undo;
  {
    QAction undoButton;
    QAction redoButton;
    undo.setUndoSpeedButton(&undoButton);
    undo.setRedoSpeedButton(&redoButton);
    undo.addUndoCard(&a, &b, k);
    EXPECT_TRUE(undoButton.isEnabled());
  }
  // Recording, undoing and clearing would each update a control, so they have to notice that the
  // actions are gone.
  undo.addUndoCard(&a, &b, k);
  undo.undo();
  undo.finishUndo();
  undo.clearUndo();
  EXPECT_EQ(undo.undoIndex(), 0);
}

TEST(CardUndo, BeepIsSilentUntilAHandlerIsInstalled) {
  // Static storage lets the lambda below count without capturing anything.
  static int beeps = 0;
  platform::beep();
  platform::BeepHandler previous = platform::setBeepHandler([] { ++beeps; });
  EXPECT_EQ(previous, nullptr);
  platform::beep();
  EXPECT_EQ(beeps, 1);
  // Also leaves no handler installed for the tests that run later in the same process.
  platform::setBeepHandler(nullptr);
  platform::beep();
  EXPECT_EQ(beeps, 1);
}

// ---- The saved game's undo block ----

struct Table {
  // One deck gives the card tags 0 to 51, and only these five view tags exist, so 9 and 52 serve
  // below as unknown ones.
  Table() {
    redeal.addDeck();
    for (int tag : {0, 3, 4, 10, 11}) views[tag] = std::make_unique<FakeView>(tag);
  }
  // The returned function holds a pointer to this table, so the table must outlive it. An unknown
  // tag yields null, which makes reading fail.
  CardUndo::ViewWithTag lookup() {
    return [this](int tag) -> UndoPileView* {
      auto it = views.find(tag);
      return it == views.end() ? nullptr : it->second.get();
    };
  }
  FakeView& view(int tag) { return *views.at(tag); }
  CardPile redeal;
  std::map<int, std::unique_ptr<FakeView>> views;
};

// Reports false at the end of the text or at something that is not a number. The stream skips
// white space and is held by reference, so it has to live as long as the reader.
CardUndo::ReadInt reader(std::istringstream& in) {
  return [&in](int& value) { return static_cast<bool>(in >> value); };
}

TEST(CardUndoBlock, WrittenAsCountsTagsAndCards) {
  Table table;
  CardUndo undo;
  std::string empty;
  undo.saveToFile(empty);
  // An empty history still writes its two numbers, position and entry count.
  EXPECT_EQ(empty, "0\n0\n");

  undo.addUndoCard(&table.view(3), &table.view(10), table.redeal.cardWithTag(17));
  CardPile two;
  two.addCard(table.redeal.cardWithTag(20));
  two.addCard(table.redeal.cardWithTag(21));
  undo.addUndoPile(&table.view(4), &table.view(11), two);
  std::string saved = "header\n";
  undo.saveToFile(saved);
  // The block is appended to the text already there: position 2, two entries, then for each one
  // the source tag, target tag and card count, followed by one card tag per line.
  EXPECT_EQ(saved, "header\n2\n2\n3 10 1\n17\n4 11 2\n20\n21\n");
}

TEST(CardUndoBlock, RoundTripKeepsEntriesViewsCardObjectsAndPosition) {
  Table table;
  CardUndo undo;
  auto tagged = [&](int tag) { return table.redeal.cardWithTag(tag); };
  undo.addUndoCard(&table.view(0), &table.view(3), tagged(51));
  undo.addUndoCard(&table.view(3), &table.view(3), tagged(2));  // a flip entry
  CardPile run;
  // Tags that run downwards would expose a reader or writer that sorted the cards.
  for (int tag : {40, 30, 20}) run.addCard(tagged(tag));
  undo.addUndoPile(&table.view(4), &table.view(10), run);
  // A null pile is recorded as an entry without cards, so the round trip also covers a card count
  // of 0.
  undo.addUndoPile(&table.view(11), &table.view(0), nullptr);
  // Undoing that empty entry moves no card but takes the position to 3, so position and entry
  // count differ and cannot be swapped unnoticed.
  undo.undo();
  undo.finishUndo();  // position 3 of 4 entries
  std::string saved;
  undo.saveToFile(saved);

  CardUndo restored;
  std::istringstream in(saved);
  ASSERT_TRUE(restored.readFromFile(reader(in), table.lookup(), table.redeal));
  EXPECT_EQ(restored.undoIndex(), 3);
  ASSERT_EQ(restored.entryCount(), 4);
  for (int k = 0; k < 4; ++k) {
    const UndoEntry a = undo.entryAt(k);
    const UndoEntry b = restored.entryAt(k);
    EXPECT_EQ(b.sourceView, a.sourceView) << k;
    EXPECT_EQ(b.targetView, a.targetView) << k;
    EXPECT_EQ(objects(*b.undoPile), objects(*a.undoPile)) << k;  // the very cards of the redeal pile
  }
  EXPECT_TRUE(restored.entryAt(1).isSamePileUndoEntry());
  std::string again;
  restored.saveToFile(again);
  EXPECT_EQ(again, saved);

  // Line breaks carry no meaning on reading.
  CardUndo flat;
  std::string oneLine = saved;
  for (char& ch : oneLine)
    if (ch == '\n') ch = ' ';
  std::istringstream flatIn(oneLine);
  EXPECT_TRUE(flat.readFromFile(reader(flatIn), table.lookup(), table.redeal));
  EXPECT_EQ(flat.entryCount(), 4);
}

TEST(CardUndoBlock, DamagedBlocksAreRefused) {
  // Each text breaks one rule of the block: the position lies between 0 and the entry count, the
  // tags must be known, and a card occurs once per entry. For example "2 1 ..." puts the position
  // at 2 with one entry, and 53 cards are more than the 52 of the redeal pile.
  const struct {
    const char* what;
    const char* text;
  } cases[] = {
      {"nothing at all", ""},
      {"no entry count", "0\n"},
      {"not a number", "0\n1\nx 10 1\n5\n"},
      {"negative position", "-1\n0\n"},
      {"position above the entries", "2\n1\n3 10 1\n5\n"},
      {"position above no entries", "1\n0\n"},
      {"negative entry count", "0\n-1\n"},
      {"entries missing", "0\n3\n3 10 1\n5\n"},
      {"unknown source view", "0\n1\n9 10 1\n5\n"},
      {"unknown target view", "0\n1\n3 9 1\n5\n"},
      {"negative card count", "0\n1\n3 10 -1\n"},
      {"more cards than the decks hold", "0\n1\n3 10 53\n"},
      {"card count cut short", "0\n1\n3 10 2\n5\n"},
      {"unknown card", "0\n1\n3 10 2\n5\n52\n"},
      {"negative card tag", "0\n1\n3 10 1\n-1\n"},
      {"one card twice in an entry", "0\n1\n3 10 2\n5\n5\n"},
      {"second entry damaged", "1\n2\n3 10 1\n5\n4 11 1\n99\n"},
  };
  for (const auto& c : cases) {
    Table table;
    CardUndo undo;
    std::istringstream in(c.text);
    EXPECT_FALSE(undo.readFromFile(reader(in), table.lookup(), table.redeal)) << c.what;
    // Whatever was read stays consistent: undoing it never reaches past the entries.
    EXPECT_GE(undo.undoIndex(), 0) << c.what;
    EXPECT_LE(undo.undoIndex(), undo.entryCount()) << c.what;
    // Plays back whatever a failed read left behind. Each undo lowers the position by one, so the
    // loop ends.
    while (undo.canUndo()) {
      undo.undo();
      undo.finishUndo();
    }
  }
}

TEST(CardUndoBlock, ReadingReplacesWhatTheHistoryHeld) {
  Table table;
  CardUndo undo;
  undo.addUndoCard(&table.view(0), &table.view(3), table.redeal.cardWithTag(1));
  undo.addUndoCard(&table.view(0), &table.view(3), table.redeal.cardWithTag(2));
  // Position 1 and one entry, which took card 7 from view 4 to view 11.
  std::istringstream in("1\n1\n4 11 1\n7\n");
  ASSERT_TRUE(undo.readFromFile(reader(in), table.lookup(), table.redeal));
  // The count is 1, not 3: the two entries recorded before are replaced, not added to.
  ASSERT_EQ(undo.entryCount(), 1);
  EXPECT_EQ(undo.undoIndex(), 1);
  EXPECT_EQ(undo.entryAt(0).sourceView, &table.view(4));
  EXPECT_EQ(undo.entryAt(0).undoPile->topCard(), table.redeal.cardWithTag(7));
}

}  // namespace

namespace {

TEST_F(CardUndoTest, UndoLeavesACardThatIsNoLongerOnTheTargetWhereItIs) {
  CardPtr a = card(0, 0, 0), b = card(0, 1, 1);
  s.cardPile()->addCard(a);
  s.cardPile()->addCard(b);
  move(s, t, {b});
  // Something moved the card on since: the entry no longer matches the table.
  FakeView elsewhere{20};
  t.cardPile()->removeCard(b);
  elsewhere.cardPile()->addCard(b);

  // The entry names b, but b is not on the target, so it must not be added to the source;
  // otherwise the same card would lie in two piles.
  undo.undo();
  undo.finishUndo();
  EXPECT_EQ(objects(*s.cardPile()), (std::vector<Card*>{a.get()}));
  EXPECT_EQ(objects(*elsewhere.cardPile()), (std::vector<Card*>{b.get()}));
  EXPECT_EQ(t.cardPile()->cardCount(), 0);
}

}  // namespace
