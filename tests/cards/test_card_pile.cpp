// The card pile: deck orders and tags, reading, adding, removing by identity,
// turning over, range errors and the shared placeholder card.
#include <gtest/gtest.h>

#include <QDataStream>
#include <QIODevice>
#include <stdexcept>
#include <string>
#include <vector>

#include "cards/CardPile.h"
#include "tests/cards/CardNames.h"

using cardtest::cardName;

namespace {

// A pile of fresh cards, bottom first.
std::vector<CardPtr> fill(CardPile& pile, std::initializer_list<Card> cards) {
  // The cards in the list serve only as patterns: each becomes a new shared object. The returned
  // vector shares ownership with the pile, so a test can still compare against a card after the
  // pile has dropped it.
  std::vector<CardPtr> made;
  for (const Card& c : cards) {
    made.push_back(Card::initSuit(c.suit(), c.value(), c.faceUp(), c.tag()));
    pile.addCard(made.back());
  }
  return made;
}

// The pile's card objects, bottom first.
std::vector<Card*> objects(const CardPile& pile) {
  // Raw pointers make the comparisons go by identity, so equal-looking cards stay distinct. They
  // own nothing and are valid only while a pile or a vector of CardPtr holds the cards.
  std::vector<Card*> out;
  for (const CardPtr& c : pile.cards()) out.push_back(c.get());
  return out;
}

// The full deck runs through the four suits for each value, so the index is 4 * value + suit: 51 =
// 4 * 12 + 3 is the King of Spades. The medium deck alternates Hearts and Spades and repeats after
// 26 cards; the easy deck repeats its 13 Spades four times. Tags equal the index, and a second
// deck goes on counting from 52 instead of starting again at 0.
TEST(CardPileDecks, OrdersAndTags) {
  enum Deck { Full, Medium, Easy, FullTwice };
  struct Case {
    Deck deck;
    int index;
    const char* name;
    int tag;
  };
  const Case cases[] = {
      {Full, 0, "Ace of Clubs", 0},        {Full, 1, "Ace of Diamonds", 1},     {Full, 3, "Ace of Spades", 3},
      {Full, 4, "Two of Clubs", 4},        {Full, 51, "King of Spades", 51},    {FullTwice, 52, "Ace of Clubs", 52},
      {FullTwice, 103, "King of Spades", 103}, {Medium, 0, "Ace of Hearts", 0}, {Medium, 1, "Ace of Spades", 1},
      {Medium, 2, "Two of Hearts", 2},     {Medium, 3, "Two of Spades", 3},     {Medium, 25, "King of Spades", 25},
      {Medium, 26, "Ace of Hearts", 26},   {Medium, 51, "King of Spades", 51},  {Easy, 0, "Ace of Spades", 0},
      {Easy, 12, "King of Spades", 12},    {Easy, 13, "Ace of Spades", 13},     {Easy, 51, "King of Spades", 51},
  };
  for (const Case& c : cases) {
    CardPile pile;
    switch (c.deck) {
      case Full: pile.addDeck(); break;
      case Medium: pile.addMediumDeck(); break;
      case Easy: pile.addEasyDeck(); break;
      case FullTwice: pile.addDeck(); pile.addDeck(); break;
    }
    ASSERT_EQ(pile.cardCount(), c.deck == FullTwice ? 104 : 52);
    CardPtr card = pile.cardAtIndex(c.index);
    ASSERT_TRUE(card);
    EXPECT_EQ(cardName(*card), c.name) << "deck " << c.deck << " index " << c.index;
    EXPECT_EQ(card->tag(), c.tag) << "deck " << c.deck << " index " << c.index;
  }
}

// A deck's tags start at the number of cards already in the pile. Here one card lies below, so the
// first deck gets tags 1 to 52 and the next starts at 53. The earlier card keeps its own tag 77
// and its face, which is why the loop starts at index 1.
TEST(CardPileDecks, EveryCardFaceDownTaggedWithItsIndexAfterEarlierCards) {
  CardPile pile;
  CardPtr first = Card::initSuit(CardSuitHearts, 3, true, 77);
  pile.addCard(first);
  pile.addDeck();
  pile.addMediumDeck();
  pile.addEasyDeck();
  ASSERT_EQ(pile.cardCount(), 1 + 3 * 52);
  EXPECT_EQ(pile.cardAtIndex(0)->tag(), 77);
  for (int i = 1; i < pile.cardCount(); ++i) {
    EXPECT_EQ(pile.cardAtIndex(i)->tag(), i);
    EXPECT_FALSE(pile.cardAtIndex(i)->faceUp());
  }
  // The Easy deck holds only Spades.
  for (int i = 1 + 2 * 52; i < pile.cardCount(); ++i) EXPECT_EQ(pile.cardAtIndex(i)->suit(), CardSuitSpades);
}

TEST(CardPileReading, OutOfRangeIndexesGiveNull) {
  CardPile empty;
  // TOP_OF_PILE is a marker value, not a real index. On an empty pile there is no top card for it
  // to stand for, so it gives null as well.
  for (int index : {TOP_OF_PILE, 0, -1, -5}) EXPECT_EQ(empty.cardAtIndex(index), nullptr) << index;
  EXPECT_EQ(empty.topCard(), nullptr);
  EXPECT_EQ(empty.bottomCard(), nullptr);

  CardPile pile;
  auto cards = fill(pile, {Card(0, 1, false, 0), Card(1, 2, false, 1), Card(2, 3, true, 2)});
  // Reading never throws: the count itself (3), negative numbers and the neighbours of the marker
  // all give null. Only the exact marker value means the top card.
  for (int index : {-1, -5, 3, 4, TOP_OF_PILE - 1, TOP_OF_PILE + 1}) EXPECT_EQ(pile.cardAtIndex(index), nullptr) << index;
  EXPECT_EQ(pile.cardAtIndex(TOP_OF_PILE), cards[2]);
  EXPECT_EQ(pile.topCard(), cards[2]);
  EXPECT_EQ(pile.bottomCard(), cards[0]);
  EXPECT_EQ(pile.cardAtIndex(1), cards[1]);
}

TEST(CardPileReading, CardWithTagAndIndexOfCard) {
  CardPile pile;
  // The first two cards share suit, value and face and differ in tag; the last two share a tag.
  // Each lookup therefore has a near match that it must not confuse with the right card.
  auto cards = fill(pile, {Card(0, 0, false, 5), Card(0, 0, false, 9), Card(3, 3, false, 9)});
  EXPECT_EQ(pile.cardWithTag(9), cards[1]);  // the lower of two
  EXPECT_EQ(pile.cardWithTag(5), cards[0]);
  EXPECT_EQ(pile.cardWithTag(4), nullptr);

  EXPECT_EQ(pile.indexOfCard(cards[2]), 2);
  EXPECT_EQ(pile.indexOfCard(cards[1]), 1);  // equal to cards[0] by value, told apart by identity
  // Matches the bottom card in suit, value, face and tag, so only object identity can keep it from
  // being found.
  CardPtr lookalike = Card::initSuit(0, 0, false, 5);
  EXPECT_EQ(pile.indexOfCard(lookalike), -1);
  EXPECT_EQ(pile.indexOfCard(nullptr), -1);
}

TEST(CardPileRemoving, ByIdentityNeverByValue) {
  CardPile pile;
  auto cards = fill(pile, {Card(CardSuitHearts, CardValueQueen, true, 10), Card(0, 4, true, 20),
                           Card(CardSuitHearts, CardValueQueen, true, 62)});
  // A card that lies in another pile, equal by suit, value, face and tag.
  CardPile other;
  auto elsewhere = fill(other, {Card(CardSuitHearts, CardValueQueen, true, 10)});
  // Removing a card that is not in this pile changes nothing, although an equal card lies at the
  // bottom. With two decks in play, removal by value could take the wrong one of two equal cards.
  pile.removeCard(elsewhere[0]);
  EXPECT_EQ(objects(pile), (std::vector<Card*>{cards[0].get(), cards[1].get(), cards[2].get()}));
  pile.removeCard(nullptr);
  EXPECT_EQ(pile.cardCount(), 3);

  // The upper of two equal Queens goes; the lower stays.
  pile.removeCard(cards[2]);
  EXPECT_EQ(objects(pile), (std::vector<Card*>{cards[0].get(), cards[1].get()}));
  pile.removeCard(cards[0]);
  EXPECT_EQ(objects(pile), (std::vector<Card*>{cards[1].get()}));
}

TEST(CardPileRemoving, OneObjectTwiceLosesTheLowerOccurrence) {
  CardPile pile;
  auto cards = fill(pile, {Card(0, 0, false, 0), Card(1, 1, false, 1)});
  // The same object now lies at the bottom and on top. Removal takes one occurrence, the lowest,
  // so A B A becomes B A.
  pile.addCard(cards[0]);
  ASSERT_EQ(objects(pile), (std::vector<Card*>{cards[0].get(), cards[1].get(), cards[0].get()}));
  pile.removeCard(cards[0]);
  EXPECT_EQ(objects(pile), (std::vector<Card*>{cards[1].get(), cards[0].get()}));
}

TEST(CardPileRemoving, DealTopCard) {
  CardPile empty;
  EXPECT_EQ(empty.dealTopCard(), nullptr);
  EXPECT_EQ(empty.cardCount(), 0);

  CardPile pile;
  // A weak pointer observes the card without keeping it alive, which lets the test see when the
  // last owner lets go.
  std::weak_ptr<Card> watch;
  CardPtr dealt;
  {
    // The returned vector also owns the cards. Ending its block here leaves the pile as their only
    // owner; otherwise the expiry check at the end would fail.
    auto cards = fill(pile, {Card(0, 1, false, 0), Card(2, 11, true, 1)});
    watch = cards[1];
  }
  dealt = pile.dealTopCard();
  ASSERT_TRUE(dealt);
  EXPECT_EQ(dealt.get(), watch.lock().get());
  EXPECT_EQ(cardName(*dealt), "Queen of Hearts");
  EXPECT_EQ(pile.cardCount(), 1);
  EXPECT_EQ(pile.indexOfCard(dealt), -1);
  // Drops what should be the last reference. If the pile still held the card, the weak pointer
  // would not expire.
  dealt.reset();
  EXPECT_TRUE(watch.expired()) << "the pile let go of the dealt card";
}

TEST(CardPileAdding, NullCardsAreIgnored) {
  CardPile pile;
  auto cards = fill(pile, {Card(0, 1, false, 0)});
  // For each of these calls null means "do nothing". For insertCard that check comes before the
  // range check, since index 57 would throw with a real card. In setToCard null leaves the slot as
  // it is and does not put the placeholder there.
  pile.addCard(nullptr);
  pile.insertCard(nullptr, 0);
  pile.insertCard(nullptr, 57);  // ignored before the index is looked at
  pile.addCopyOfCard(nullptr);
  pile.setToCard(nullptr, 0);
  EXPECT_EQ(objects(pile), (std::vector<Card*>{cards[0].get()}));
}

TEST(CardPileAdding, InsertCardAtIndexAndOnTop) {
  CardPile pile;
  auto cards = fill(pile, {Card(0, 1, false, 0), Card(0, 2, false, 1)});
  CardPtr x = Card::initSuit(3, 3);
  CardPtr y = Card::initSuit(3, 4);
  CardPtr z = Card::initSuit(3, 5);
  // From bottom to top, A B becomes A x B, then y A x B, then y A x B z. An index names the slot
  // the new card takes, and the cards from there up move one place higher.
  pile.insertCard(x, 1);
  pile.insertCard(y, 0);
  pile.insertCard(z, pile.cardCount());  // at the count: on top
  EXPECT_EQ(objects(pile), (std::vector<Card*>{y.get(), cards[0].get(), x.get(), cards[1].get(), z.get()}));
}

// The index is where the run's bottom card lands: at 1, A B C with the run X Y becomes A X Y B C.
// The count (3) and TOP_OF_PILE both put the run on top. The run is not emptied, so afterwards
// both piles share the same card objects.
TEST(CardPileAdding, InsertPileKeepsTheRunsOrderAndObjects) {
  struct Case {
    int index;
    std::vector<int> expected;  // 0-2 the cards A, B, C; 3-4 X, Y
  };
  const Case cases[] = {
      {1, {0, 3, 4, 1, 2}}, {0, {3, 4, 0, 1, 2}}, {3, {0, 1, 2, 3, 4}}, {TOP_OF_PILE, {0, 1, 2, 3, 4}}};
  for (const Case& c : cases) {
    CardPile pile;
    CardPile run;
    auto abc = fill(pile, {Card(0, 0, false, 0), Card(0, 1, false, 1), Card(0, 2, false, 2)});
    auto xy = fill(run, {Card(1, 0, true, 3), Card(1, 1, true, 4)});
    // One lookup table for both sets of cards, so that the numbers in the expected order can be
    // turned into objects: 0 to 2 find A, B, C and 3 to 4 find X, Y.
    std::vector<CardPtr> all = abc;
    all.insert(all.end(), xy.begin(), xy.end());
    pile.insertPile(run, c.index);
    std::vector<Card*> expected;
    for (int i : c.expected) expected.push_back(all[static_cast<std::size_t>(i)].get());
    EXPECT_EQ(objects(pile), expected) << "index " << c.index;
    EXPECT_EQ(objects(run), (std::vector<Card*>{xy[0].get(), xy[1].get()})) << "the run is unchanged";
  }
}

// When source and target are the same pile, the result must be as if the source had been read
// before the first insertion: A B with A B put in at 1 gives A A B B. Adding the pile to itself
// then doubles the four cards to eight.
TEST(CardPileAdding, InsertPileIntoItself) {
  CardPile pile;
  auto ab = fill(pile, {Card(0, 0, false, 0), Card(0, 1, false, 1)});
  pile.insertPile(pile, 1);
  EXPECT_EQ(objects(pile), (std::vector<Card*>{ab[0].get(), ab[0].get(), ab[1].get(), ab[1].get()}));
  pile.addPile(pile);
  EXPECT_EQ(pile.cardCount(), 8);
}

TEST(CardPileAdding, CopiesAreNewObjectsWithSameSuitValueFaceAndTag) {
  CardPile source;
  auto cards = fill(source, {Card(2, 11, true, 62), Card(1, 3, false, 7)});
  // A position other than 0 on the original gives the check that copies have position 0 something
  // to detect.
  cards[0]->setPos(9);

  CardPile kept;
  kept.addCard(Card::initSuit(0, 0));
  kept.insertCopyOfPile(source, 0);
  kept.addCopyOfPile(source);
  kept.addCopyOfCard(cards[1]);
  ASSERT_EQ(kept.cardCount(), 6);
  // The source card expected behind each slot. The copies inserted at 0 push the pile's own card
  // up to index 2, marked -1 and skipped; then come the copied pile and the single copied card.
  const int fromSource[] = {0, 1, -1, 0, 1, 1};
  for (int i = 0; i < 6; ++i) {
    const int k = fromSource[i];
    if (k < 0) continue;
    const CardPtr& copy = kept.cards()[static_cast<std::size_t>(i)];
    const CardPtr& original = cards[static_cast<std::size_t>(k)];
    EXPECT_NE(copy, original) << i;
    EXPECT_EQ(copy->suit(), original->suit()) << i;
    EXPECT_EQ(copy->value(), original->value()) << i;
    EXPECT_EQ(copy->faceUp(), original->faceUp()) << i;
    EXPECT_EQ(copy->tag(), original->tag()) << i;
    EXPECT_EQ(copy->pos(), 0) << i;
  }
  EXPECT_EQ(source.cardCount(), 2);
}

// Flipping acts like turning over a whole stack: the order is reversed and each face is toggled,
// not set. The face-up top card ends at the bottom face down, and the two face-down cards end face
// up.
TEST(CardPileFlip, ReversesAndTurnsEveryCard) {
  CardPile pile;
  auto cards = fill(pile, {Card(0, 0, false, 0), Card(0, 1, false, 1), Card(0, 2, true, 2)});
  pile.flip();
  EXPECT_EQ(objects(pile), (std::vector<Card*>{cards[2].get(), cards[1].get(), cards[0].get()}));
  EXPECT_FALSE(cards[2]->faceUp());
  EXPECT_TRUE(cards[1]->faceUp());
  EXPECT_TRUE(cards[0]->faceUp());

  CardPile empty;
  empty.flip();
  EXPECT_EQ(empty.cardCount(), 0);
}

// Inserting may use the count itself as index, so its bound is 3 for three cards. Replacing needs
// an existing slot, so its bound is 2. The pile versions of insert report the same text as
// insertCard. setToCard does not accept TOP_OF_PILE as a marker and rejects it as the plain number
// 9999.
TEST(CardPileErrors, IndexOutsideThePileThrowsWithTheBound) {
  struct Case {
    const char* what;
    void (*act)(CardPile&, const CardPtr&);
    const char* message;
  };
  const Case cases[] = {
      {"insert above the count", [](CardPile& p, const CardPtr& c) { p.insertCard(c, 4); },
       "***insertCard:at:: index (4) beyond bounds (3)"},
      {"insert below 0", [](CardPile& p, const CardPtr& c) { p.insertCard(c, -1); },
       "***insertCard:at:: index (-1) beyond bounds (3)"},
      {"insert a pile above the count", [](CardPile& p, const CardPtr& c) {
         CardPile run;
         run.addCard(c);
         p.insertPile(run, 5);
       },
       "***insertCard:at:: index (5) beyond bounds (3)"},
      {"insert copies below 0", [](CardPile& p, const CardPtr& c) {
         CardPile run;
         run.addCard(c);
         p.insertCopyOfPile(run, -2);
       },
       "***insertCard:at:: index (-2) beyond bounds (3)"},
      {"nil at the count", [](CardPile& p, const CardPtr&) { p.setToNil(3); },
       "***setToNil:: index (3) beyond bounds (2)"},
      {"nil below 0", [](CardPile& p, const CardPtr&) { p.setToNil(-1); },
       "***setToNil:: index (-1) beyond bounds (2)"},
      {"card at the top marker", [](CardPile& p, const CardPtr& c) { p.setToCard(c, TOP_OF_PILE); },
       "***setToCard:at:: index (9999) beyond bounds (2)"},
  };
  for (const Case& c : cases) {
    CardPile pile;
    auto cards = fill(pile, {Card(0, 0, false, 0), Card(0, 1, false, 1), Card(0, 2, false, 2)});
    // A real card is needed here, because a null one would be ignored before the index is checked
    // and nothing would be thrown.
    CardPtr extra = Card::initSuit(3, 3);
    try {
      c.act(pile, extra);
      ADD_FAILURE() << "no exception: " << c.what;
    } catch (const std::out_of_range& e) {
      EXPECT_STREQ(e.what(), c.message) << c.what;
    }
    // A rejected call must leave the pile's cards and their order as they were.
    EXPECT_EQ(objects(pile), (std::vector<Card*>{cards[0].get(), cards[1].get(), cards[2].get()})) << c.what;
  }
}

// The placeholder has the suit, value, face and tag of an ordinary face-down Ace of Clubs, so
// nothing in its fields tells it apart. Code that asks whether a slot is empty has to use
// isNilCard, which compares the object.
TEST(CardPileNil, OnePlaceholderRecognisedByIdentity) {
  CardPtr nil = CardPile::getNilCard();
  ASSERT_TRUE(nil);
  EXPECT_EQ(CardPile::getNilCard(), nil);
  EXPECT_EQ(cardName(*nil), "Ace of Clubs");
  EXPECT_FALSE(nil->faceUp());
  EXPECT_EQ(nil->tag(), 0);
  EXPECT_TRUE(CardPile::isNilCard(nil));
  EXPECT_FALSE(CardPile::isNilCard(Card::init()));  // equal by value, not the placeholder
  EXPECT_FALSE(CardPile::isNilCard(nullptr));

  // A 28-slot pile as the pyramid keeps it.
  CardPile pyramid(28);
  // The 28 passed to the constructor adds no cards, so the slots have to be filled here. All of
  // them share the one placeholder object.
  for (int i = 0; i < 28; ++i) pyramid.addCard(nil);
  CardPtr king = Card::initSuit(CardSuitSpades, CardValueKing, true, 51);
  king->setPos(7);
  // Replacing a slot, rather than inserting or removing, keeps the count at 28, so each card's
  // position remains its index in the pile.
  pyramid.setToCard(king, king->pos());
  EXPECT_EQ(pyramid.cardAtIndex(7), king);
  pyramid.setToNil(7);
  EXPECT_TRUE(CardPile::isNilCard(pyramid.cardAtIndex(7)));
  EXPECT_EQ(pyramid.cardCount(), 28);
  EXPECT_EQ(pyramid.indexOfCard(king), -1);
}

TEST(CardPileNil, CleanupReleasesThePlaceholderAndALaterUseMakesANewOne) {
  // The pointer returned by getNilCard is gone at the end of this statement, so the class's own
  // reference is what keeps the placeholder alive until cleanup. A CardPtr held here would stop it
  // from expiring.
  std::weak_ptr<Card> old = CardPile::getNilCard();
  CardPile::cleanup();
  EXPECT_TRUE(old.expired());
  CardPtr fresh = CardPile::getNilCard();
  ASSERT_TRUE(fresh);
  // The identity check follows the new placeholder, so recognition works again after a cleanup.
  EXPECT_TRUE(CardPile::isNilCard(fresh));
}

TEST(CardPileArchive, RoundTripOfSuitsValuesAndFaces) {
  CardPile pile;
  // The tags 4 and 62 are not compared after reading, because a card's archive holds only suit,
  // value and face.
  fill(pile, {Card(0, 0, false, 4), Card(2, 11, true, 62)});
  QByteArray data;
  {
    QDataStream out(&data, QIODevice::WriteOnly);
    pile.encodeWithCoder(out);
  }
  QDataStream in(data);
  auto read = CardPile::initWithCoder(in);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->cardCount(), 2);
  EXPECT_EQ(cardName(*read->cardAtIndex(0)), "Ace of Clubs");
  EXPECT_FALSE(read->cardAtIndex(0)->faceUp());
  EXPECT_EQ(cardName(*read->cardAtIndex(1)), "Queen of Hearts");
  EXPECT_TRUE(read->cardAtIndex(1)->faceUp());

  // Losing just the last byte makes the whole read fail with null; the cards that were still
  // complete are not returned as a shorter pile.
  QByteArray cut = data.left(data.size() - 1);
  QDataStream shortStream(cut);
  EXPECT_EQ(CardPile::initWithCoder(shortStream), nullptr);
}

}  // namespace
