// The deck generators and the reproducible deals built on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cards/CardPile.h"
#include "cards/DeckGenerators.h"
#include "tests/cards/CardNames.h"

using cardtest::cardName;
using cardtest::topNames;

namespace {

TEST(DeckGenerators, SeedingRunsTheWarmUpSteps) {
  struct Case {
    int seed;
    std::uint64_t state;
  };
  // Zero and a negative number are valid seeds too, and the state read back is the one after the
  // warm-up, not the seed.
  const Case cases[] = {{11, 1627346517u}, {0, 1958052594u}, {-1, 1719276529u}};
  for (const Case& c : cases) {
    set_CS_seed64(c.seed);
    EXPECT_EQ(CS_seed64_state(), c.state) << "seed " << c.seed;
  }
  // The 32-bit generator has no warm-up: its state is the seed exactly as given, sign included.
  set_CS_seed(-12345);
  EXPECT_EQ(CS_seed_state(), -12345);
}

TEST(DeckGenerators, FirstDrawsAfterSeeding) {
  set_CS_seed64(11);
  // Each draw advances the state, so these values hold only in this order straight after seeding.
  EXPECT_EQ(CS_rand64int(0, 51), 35);
  EXPECT_EQ(CS_rand64int(0, 50), 14);
  EXPECT_EQ(CS_rand64int(0, 49), 22);
  EXPECT_EQ(CS_seed64_state(), 2033066359u);

  set_CS_seed(11);
  EXPECT_EQ(CS_randint(0, 51), 22);
  EXPECT_EQ(CS_seed_state(), 4885154);
}

TEST(DeckGenerators, DrawsStayInRangeAndTheStatesInBounds) {
  set_CS_seed64(-987654321);
  set_CS_seed(2147483647);  // the multiply wraps around
  for (int i = 0; i < 2000; ++i) {
    // The low end runs from -3 to 3 and the range spans 1 to 60 values. At i = 0 both ends are -3,
    // so a range of a single value is covered as well.
    const int lo = (i % 7) - 3;
    const int hi = lo + i % 60;
    const int a = CS_rand64int(lo, hi);
    const int b = CS_randint(lo, hi);
    ASSERT_GE(a, lo);
    ASSERT_LE(a, hi);
    ASSERT_GE(b, lo);
    ASSERT_LE(b, hi);
    ASSERT_LT(CS_seed64_state(), CS_MODULUS);
    // A seed may be negative, but after a draw the state no longer is.
    ASSERT_GE(CS_seed_state(), 0);
  }
}

enum Generator { Bits64, Bits32 };

// Each shuffle draws from its own generator, so the seed must go to the matching one; otherwise
// the deal would depend on whatever state was left over.
void seedAndShuffle(CardPile& pile, Generator generator, int number) {
  if (generator == Bits64) {
    set_CS_seed64(number);
    pile.shuffle();
  } else {
    set_CS_seed(number);
    pile.freeCellShuffle();
  }
}

TEST(DeckGenerators, DealsFromAGameNumber) {
  struct Case {
    Generator generator;
    int number;
    std::vector<std::string> fromTop;
  };
  const Case cases[] = {
      {Bits64, 11,
       {"Nine of Spades", "Four of Hearts", "Six of Hearts", "Three of Clubs", "Ace of Hearts", "Ace of Diamonds",
        "Eight of Hearts", "Five of Diamonds"}},
      {Bits64, 30,
       {"Seven of Diamonds", "Eight of Diamonds", "Ten of Spades", "Eight of Spades", "Five of Hearts",
        "Nine of Hearts", "Seven of Hearts", "Nine of Spades"}},
      {Bits32, 1,
       {"Jack of Diamonds", "Two of Diamonds", "Nine of Hearts", "Jack of Clubs", "Five of Diamonds",
        "Seven of Hearts", "Seven of Clubs", "Five of Hearts", "King of Diamonds", "King of Clubs", "Nine of Spades",
        "Five of Spades", "Ace of Diamonds", "Queen of Clubs", "King of Hearts", "Three of Hearts"}},
      {Bits32, 11,
       {"Six of Hearts", "Two of Hearts", "Ten of Clubs", "Jack of Clubs", "Three of Spades", "Ten of Spades",
        "King of Diamonds", "King of Clubs"}},
  };
  for (const Case& c : cases) {
    CardPile pile;
    pile.addDeck();
    seedAndShuffle(pile, c.generator, c.number);
    // Looking at the names leaves the pile whole, which the dealing loop below relies on.
    EXPECT_EQ(topNames(pile, static_cast<int>(c.fromTop.size())), c.fromTop)
        << (c.generator == Bits64 ? "64-bit " : "32-bit ") << c.number;
    // Dealing from the top gives the same cards in that order.
    for (const std::string& name : c.fromTop) EXPECT_EQ(cardName(*pile.dealTopCard()), name);
  }
  CardPile eleven;
  eleven.addDeck();
  seedAndShuffle(eleven, Bits64, 11);
  EXPECT_EQ(cardName(*eleven.bottomCard()), "Queen of Diamonds");
}

TEST(DeckGenerators, ShuffleLeavesFacesAndTagsAndIsAPermutation) {
  for (Generator generator : {Bits64, Bits32}) {
    CardPile pile;
    pile.addDeck();
    pile.addDeck();
    pile.cardAtIndex(5)->setFaceUp(true);
    // Kept as a pointer because after the shuffle index 5 holds some other card.
    CardPtr marked = pile.cardAtIndex(5);
    seedAndShuffle(pile, generator, 424242);
    std::vector<int> tags;
    for (const CardPtr& card : pile.cards()) {
      tags.push_back(card->tag());
      // The tag still names the card's place in the deck as built.
      EXPECT_EQ(card->value(), (card->tag() % 52) / 4);
      EXPECT_EQ(card->suit(), card->tag() % 4);
      EXPECT_EQ(card->faceUp(), card == marked);
    }
    // Sorted, the tags must be exactly 0 to 103, so no card was lost or doubled.
    std::sort(tags.begin(), tags.end());
    for (int i = 0; i < 104; ++i) ASSERT_EQ(tags[static_cast<std::size_t>(i)], i);
  }
}

TEST(DeckGenerators, AShuffleDrawsOncePerCard) {
  struct Case {
    Generator generator;
    int cards;
  };
  const Case cases[] = {{Bits64, 52}, {Bits32, 52}, {Bits64, 104}, {Bits64, 1}, {Bits32, 1}, {Bits64, 0}, {Bits32, 0}};
  for (const Case& c : cases) {
    CardPile pile;
    for (int i = 0; i < c.cards; ++i) pile.addCard(Card::initSuit(i % 4, i % 13, false, i));
    std::vector<Card*> before;
    for (const CardPtr& card : pile.cards()) before.push_back(card.get());

    seedAndShuffle(pile, c.generator, 17);
    // Both states are saved now because the replay below seeds and steps the generators again.
    const std::uint64_t after64 = CS_seed64_state();
    const std::int32_t after32 = CS_seed_state();
    if (c.generator == Bits64) {
      set_CS_seed64(17);
      // A draw steps the state whatever its range, so one draw from 0 to 0 per card must arrive at
      // the same state as the shuffle. This also holds for piles of one card and of none.
      for (int i = 0; i < c.cards; ++i) CS_rand64int(0, 0);
      EXPECT_EQ(after64, CS_seed64_state()) << c.cards << " cards";
    } else {
      set_CS_seed(17);
      for (int i = 0; i < c.cards; ++i) CS_randint(0, 0);
      EXPECT_EQ(after32, CS_seed_state()) << c.cards << " cards";
    }
    if (c.cards <= 1) {
      std::vector<Card*> now;
      for (const CardPtr& card : pile.cards()) now.push_back(card.get());
      EXPECT_EQ(now, before);
    }
  }
}

TEST(DeckGenerators, ASecondShuffleWithoutReseedingContinuesTheSequence) {
  for (Generator generator : {Bits64, Bits32}) {
    CardPile first;
    first.addDeck();
    seedAndShuffle(first, generator, 11);
    const auto firstOrder = topNames(first, 52);

    // The new deck starts in the same order as the first, so a different result can only come from
    // the generator having moved on.
    CardPile second;
    second.addDeck();
    if (generator == Bits64)
      second.shuffle();
    else
      second.freeCellShuffle();
    EXPECT_NE(topNames(second, 52), firstOrder);

    // Reseeding with the same number repeats the deal card for card.
    CardPile again;
    again.addDeck();
    seedAndShuffle(again, generator, 11);
    EXPECT_EQ(topNames(again, 52), firstOrder);
  }
}

TEST(DeckGenerators, NewGameNumbersRunFromOneToAMillion) {
  int above30 = 0;
  for (int i = 0; i < 2000; ++i) {
    const int number = newGameNumber();
    ASSERT_GE(number, 1);
    ASSERT_LE(number, 1000000);
    // With numbers spread evenly up to a million, 30 or less comes up about 0.06 times in 2000
    // draws. The limit of 1900 therefore leaves ample room and fails only if the numbers cluster
    // at the low end.
    if (number > 30) ++above30;
  }
  EXPECT_GT(above30, 1900);
}

}  // namespace
