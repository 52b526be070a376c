#pragma once
// An ordered pile of cards: index 0 the bottom card, the last the top card.
// Cards are found and removed by identity, never by suit and value.
#include <cstdint>
#include <memory>
#include <vector>

#include "cards/Card.h"

constexpr int TOP_OF_PILE = 9999;

class CardPile {
 public:
  CardPile();
  explicit CardPile(std::uint64_t numItems);  // initWithNumItems: reserves room
  ~CardPile();
  CardPile(const CardPile&) = delete;
  CardPile& operator=(const CardPile&) = delete;

  // Class initialisation, run once before the first use of the class (every
  // constructor and the class operations run it): seeds the C library's
  // random() from the clock and makes the placeholder card.
  static void initialize();

  // The one shared placeholder that fills empty slots of fixed-slot piles,
  // recognised by identity.
  static CardPtr getNilCard();
  static bool isNilCard(const Card* card);
  static bool isNilCard(const CardPtr& card) { return isNilCard(card.get()); }
  // Releases the placeholder (at quit); a later getNilCard makes a new one.
  static void cleanup();

  // Adding (a null card is ignored). Index TOP_OF_PILE appends; another index
  // outside 0..count throws std::out_of_range.
  void insertCard(const CardPtr& card, int index);
  void addCard(const CardPtr& card);
  void addCopyOfCard(const CardPtr& card);
  void insertPile(const CardPile& other, int index);
  void addPile(const CardPile& other);
  void insertCopyOfPile(const CardPile& other, int index);
  void addCopyOfPile(const CardPile& other);
  void addDeck();        // FullDeckOrder
  void addMediumDeck();  // MediumDeckOrder
  void addEasyDeck();    // EasyDeckOrder

  // Removing and replacing. removeCard takes the lowest occurrence of that
  // very object; a null card or one not in the pile changes nothing.
  // setToNil and setToCard replace the entry at index (0..count-1, else
  // std::out_of_range); setToCard ignores a null card.
  void removeCard(const Card* card);
  void removeCard(const CardPtr& card) { removeCard(card.get()); }
  CardPtr dealTopCard();
  void empty();
  void setToNil(int index);
  void setToCard(const CardPtr& card, int index);

  // Reading: out-of-range indexes give null.
  CardPtr cardAtIndex(int index) const;
  CardPtr topCard() const { return cardAtIndex(TOP_OF_PILE); }
  CardPtr bottomCard() const { return cardAtIndex(0); }
  CardPtr cardWithTag(int tag) const;
  int indexOfCard(const Card* card) const;
  int indexOfCard(const CardPtr& card) const { return indexOfCard(card.get()); }
  int cardCount() const { return static_cast<int>(cards_.size()); }
  const std::vector<CardPtr>& cards() const { return cards_; }

  // Turns the pile over: order reversed, every face turned.
  void flip();
  // Both draw exactly cardCount() numbers from their generator, which the
  // caller seeds just before; faces and tags are untouched.
  void shuffle();          // with the 64-bit deck generator
  void freeCellShuffle();  // with the 32-bit deck generator

  // Archiving of the cards (nothing in the program archives piles). Reading
  // gives null when the stream ends early or is damaged.
  void encodeWithCoder(QDataStream& out) const;
  static std::unique_ptr<CardPile> initWithCoder(QDataStream& in);

 private:
  std::vector<CardPtr> cards_;
};
