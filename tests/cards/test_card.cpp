// The card as a value: rows of slots, copies, comparisons, names and text.
#include <gtest/gtest.h>

#include <QDataStream>
#include <QIODevice>
#include <stdexcept>
#include <string>

#include "cards/Card.h"

namespace {

// What each maker leaves to its defaults: face down, tag 0, the Ace of
// Clubs for the bare maker, and no place on a table yet. What is stored is
// not range-checked.
TEST(Card, EachMakerFillsInItsDefaults) {
  struct Case {
    const char* what;
    CardPtr card;
    int suit, value;
    bool faceUp;
    int tag;
  };
  // After the card come the expected suit, value, face and tag. The last row guards against
  // clamping: suit 9 and value -3 must come back unchanged.
  const Case cases[] = {
      {"every field given", Card::initSuit(CardSuitHearts, CardValueQueen, true, 17), CardSuitHearts, CardValueQueen,
       true, 17},
      {"suit and value only", Card::initSuit(CardSuitSpades, 7), CardSuitSpades, 7, false, 0},
      {"nothing given", Card::init(), CardSuitClubs, CardValueAce, false, 0},
      {"out-of-range numbers kept as given", Card::initSuit(9, -3, false, -1), 9, -3, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.card->suit(), c.suit);
    EXPECT_EQ(c.card->value(), c.value);
    EXPECT_EQ(c.card->faceUp(), c.faceUp);
    EXPECT_EQ(c.card->tag(), c.tag);
    EXPECT_FALSE(c.card->selected());
    EXPECT_EQ(c.card->top(), 0.0f);
    EXPECT_EQ(c.card->left(), 0.0f);
    EXPECT_EQ(c.card->row(), 0);
    EXPECT_EQ(c.card->pos(), 0);
  }
}

// Row r of the pyramid starts at position r * (r + 1) / 2, that is 0, 1, 3, 6, 10, 15, 21, 28.
// Position 14 is past 10 but short of 15, so it is in row 4. Negative positions are stored as
// given and count as row 0.
TEST(Card, SetPosDerivesThePyramidRow) {
  struct Case {
    int pos, row;
  };
  // Mostly the first and last position of a row, where a rounding slip in the row calculation
  // would show.
  const Case cases[] = {{0, 0}, {1, 1}, {2, 1},  {3, 2},  {5, 2},  {6, 3},  {9, 3},  {10, 4},
                        {14, 4}, {15, 5}, {20, 5}, {21, 6}, {27, 6}, {28, 7}, {-4, 0}, {-1, 0}};
  for (const Case& c : cases) {
    Card card;
    card.setPos(c.pos);
    EXPECT_EQ(card.pos(), c.pos) << "pos " << c.pos;
    EXPECT_EQ(card.row(), c.row) << "pos " << c.pos;
  }
}

// A flip turns the face over and touches nothing else: the card keeps its
// identity and its place on the table.
TEST(Card, FlipTurnsTheFaceAndNothingElse) {
  for (bool face : {false, true}) {
    SCOPED_TRACE(face ? "face up" : "face down");
    Card card(CardSuitDiamonds, 4, face, 23);
    // Sets the row as well: 12 lies between 10 and 14, hence the row 4 expected after the flip.
    card.setPos(12);
    card.setTop(40.0f);
    card.setLeft(13.5f);
    card.setSelected(true);
    card.flip();
    EXPECT_EQ(card.faceUp(), !face);
    EXPECT_EQ(card.suit(), CardSuitDiamonds);
    EXPECT_EQ(card.value(), 4);
    EXPECT_EQ(card.tag(), 23);
    EXPECT_EQ(card.pos(), 12);
    EXPECT_EQ(card.row(), 4);
    EXPECT_EQ(card.top(), 40.0f);
    EXPECT_EQ(card.left(), 13.5f);
    EXPECT_TRUE(card.selected());
  }
}

// Every placement field is given a non-zero value first (position 7 also sets row 3), so a copy
// that carried one over would be noticed. Face and tag belong to the identity and must survive.
TEST(Card, CopyKeepsIdentityFieldsAndClearsPlacement) {
  CardPtr card = Card::initSuit(CardSuitDiamonds, 5, true, 12);
  card->setPos(7);
  card->setTop(40.0f);
  card->setLeft(13.5f);
  card->setSelected(true);
  CardPtr copy = card->copy();
  ASSERT_NE(copy, card);
  EXPECT_EQ(copy->suit(), CardSuitDiamonds);
  EXPECT_EQ(copy->value(), 5);
  EXPECT_TRUE(copy->faceUp());
  EXPECT_EQ(copy->tag(), 12);
  EXPECT_EQ(copy->pos(), 0);
  EXPECT_EQ(copy->row(), 0);
  EXPECT_EQ(copy->top(), 0.0f);
  EXPECT_EQ(copy->left(), 0.0f);
  EXPECT_FALSE(copy->selected());
}

TEST(Card, ColourOfEachSuit) {
  const int expected[4] = {CardColorBlack, CardColorRed, CardColorRed, CardColorBlack};
  for (int suit = 0; suit < 4; ++suit) EXPECT_EQ(Card(suit, 0, false, 0).color(), expected[suit]) << suit;
}

// With wrap the values form a ring, so an Ace (0) is one larger than a King (12) and the King one
// smaller than the Ace. Without wrap that pair is not adjacent in either direction. Equal values,
// or values two apart, are neither.
TEST(Card, OneLargerAndOneSmaller) {
  struct Case {
    int mine, other;
    bool wrap, larger, smaller;
  };
  const Case cases[] = {
      {CardValueAce, CardValueKing, false, false, false},  {CardValueAce, CardValueKing, true, true, false},
      {CardValueKing, CardValueQueen, false, true, false}, {CardValueKing, CardValueQueen, true, true, false},
      {CardValueKing, CardValueAce, false, false, false},  {CardValueKing, CardValueAce, true, false, true},
      {4, 5, false, false, true},                          {4, 3, true, true, false},
      {4, 4, true, false, false},                          {4, 6, false, false, false},
  };
  for (const Case& c : cases) {
    // Different suits and tags on purpose: only the values may decide.
    Card mine(CardSuitHearts, c.mine, true, 0);
    Card other(CardSuitClubs, c.other, true, 1);
    EXPECT_EQ(mine.isOneLargerThan(&other, c.wrap), c.larger) << c.mine << " vs " << c.other << " wrap " << c.wrap;
    EXPECT_EQ(mine.isOneSmallerThan(&other, c.wrap), c.smaller) << c.mine << " vs " << c.other << " wrap " << c.wrap;
  }
  Card two(CardSuitHearts, 1, true, 0);
  // A missing card is never a neighbour, even with wrap, so callers may pass the top of an empty
  // pile as null.
  EXPECT_FALSE(two.isOneLargerThan(nullptr, true));
  EXPECT_FALSE(two.isOneSmallerThan(nullptr, true));
}

// Face and tag are ignored: b is face up with tag 52 and still equals a. A null argument gives
// false rather than failing.
TEST(Card, IsEqualComparesSuitAndValueOfDistinctObjects) {
  CardPtr a = Card::initSuit(CardSuitClubs, CardValueAce);
  CardPtr b = Card::initSuit(CardSuitClubs, CardValueAce, true, 52);
  CardPtr c = Card::initSuit(CardSuitSpades, CardValueAce);
  EXPECT_TRUE(a->isEqual(a.get()));
  EXPECT_TRUE(a->isEqual(b.get()));
  EXPECT_FALSE(a->isEqual(c.get()));
  EXPECT_FALSE(a->isEqual(nullptr));
}

TEST(Card, NamesOfTheEncodings) {
  EXPECT_STREQ(Card::stringForCardSuit(0), "Clubs");
  EXPECT_STREQ(Card::stringForCardSuit(3), "Spades");
  EXPECT_STREQ(Card::stringForCardValue(0), "Ace");
  // Values count from 0, so index 9 is the Ten.
  EXPECT_STREQ(Card::stringForCardValue(9), "10");
  EXPECT_STREQ(Card::stringForCardValue(12), "King");
  EXPECT_STREQ(Card::stringForCardColor(0), "Black");
  EXPECT_STREQ(Card::stringForCardColor(1), "Red");
}

TEST(Card, NameIndexOutOfRangeThrowsWithSelectorIndexAndBound) {
  struct Case {
    // The name functions are static members, so an ordinary function pointer holds them and one
    // loop covers all three.
    const char* (*name)(int);
    int index;
    const char* message;
  };
  const Case cases[] = {
      {Card::stringForCardValue, 13, "***stringForCardValue:: index (13) beyond bounds (12)"},
      {Card::stringForCardValue, -1, "***stringForCardValue:: index (-1) beyond bounds (12)"},
      {Card::stringForCardSuit, 4, "***stringForCardSuit:: index (4) beyond bounds (3)"},
      {Card::stringForCardSuit, -2147483647 - 1, "***stringForCardSuit:: index (-2147483648) beyond bounds (3)"},
      {Card::stringForCardColor, 2, "***stringForCardColor:: index (2) beyond bounds (1)"},
      {Card::stringForCardColor, -7, "***stringForCardColor:: index (-7) beyond bounds (1)"},
  };
  for (const Case& c : cases) {
    try {
      c.name(c.index);
      // Reached only when nothing was thrown; it records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << "no exception for " << c.message;
    } catch (const std::out_of_range& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(Card, DescriptionNamesObjectFaceValueAndSuit) {
  Card aceOfSpades(CardSuitSpades, CardValueAce, false, 3);
  const std::string text = aceOfSpades.description();
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(text.rfind("<Card: ", 0), 0u) << text;
  const std::string tail = " : face down Ace of Spades";
  // Stops the test before the subtraction below, which would wrap round in unsigned arithmetic if
  // the text were shorter than the tail.
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);

  Card queen(CardSuitHearts, CardValueQueen, true, 0);
  const std::string queenText = queen.description();
  EXPECT_NE(queenText.find("> : face up Queen of Hearts"), std::string::npos) << queenText;
  // Both cards have the same fields and are alive at the same time, so only the object's identity
  // can make the texts differ.
  EXPECT_NE(queenText, Card(CardSuitHearts, CardValueQueen, true, 0).description()) << "object identity missing";
}

TEST(Card, ArchiveKeepsSuitValueAndFaceOnly) {
  QByteArray data;
  {
    QDataStream out(&data, QIODevice::WriteOnly);
    Card card(CardSuitHearts, CardValueQueen, true, 12);
    card.setPos(5);
    card.encodeWithCoder(out);
  }
  EXPECT_EQ(data.size(), 9);  // two 32-bit ints and one byte
  QDataStream in(data);
  CardPtr read = Card::initWithCoder(in);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->suit(), CardSuitHearts);
  EXPECT_EQ(read->value(), CardValueQueen);
  EXPECT_TRUE(read->faceUp());
  // The card was written with tag 12 and position 5; neither is in the stream, so the reader
  // leaves both at 0.
  EXPECT_EQ(read->tag(), 0);
  EXPECT_EQ(read->pos(), 0);

  // Six bytes hold the whole suit but only half of the value. A truncated archive must give null,
  // not a card with partly read fields.
  QByteArray cut = data.left(6);
  QDataStream shortStream(cut);
  EXPECT_EQ(Card::initWithCoder(shortStream), nullptr);
}

}  // namespace
