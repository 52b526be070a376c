// The card pile: deck building, adding and removing by identity, turning
// over and the two reproducible shuffles.
#include "cards/CardPile.h"

#include <QDataStream>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include "cards/DeckGenerators.h"

namespace {

// State shared by all piles. cleanup empties nilCard but leaves the struct alive, so a null
// placeholder is a normal condition here.
struct ClassState {
  CardPtr nilCard;
};

// Made on the first use of the class: the clock seeds random() (game numbers
// and the random background) once, and the placeholder card is made.
ClassState& classState() {
  // A function-local static is initialised once, so calls after cleanup don't seed random() a
  // second time.
  static ClassState state = [] {
    srandom(static_cast<unsigned>(std::time(nullptr)));
    return ClassState{Card::init()};
  }();
  return state;
}

// The caller chooses the bound to print: the insert methods pass cardCount(), as an index equal to
// the count is legal there, while the replacing methods pass cardCount() - 1.
[[noreturn]] void throwRange(const char* selector, int index, int bound) {
  char message[128];
  std::snprintf(message, sizeof message, "***%s: index (%d) beyond bounds (%d)", selector, index, bound);
  throw std::out_of_range(message);
}

}  // namespace

void CardPile::initialize() { classState(); }

CardPtr CardPile::getNilCard() {
  ClassState& state = classState();
  // Null only after cleanup. Slots filled before cleanup don't match the new placeholder in
  // isNilCard.
  if (!state.nilCard) state.nilCard = Card::init();
  return state.nilCard;
}

// The first test keeps a null card from matching the null placeholder left by cleanup.
bool CardPile::isNilCard(const Card* card) { return card && card == classState().nilCard.get(); }

void CardPile::cleanup() { classState().nilCard.reset(); }

CardPile::CardPile() { initialize(); }

CardPile::CardPile(std::uint64_t numItems) {
  initialize();
  cards_.reserve(numItems);
}

CardPile::~CardPile() { empty(); }

void CardPile::insertCard(const CardPtr& card, int index) {
  if (!card) return;
  // Tested before the range check, which would reject 9999 in a smaller pile.
  if (index == TOP_OF_PILE) {
    cards_.push_back(card);
    return;
  }
  // An index equal to the count appends. With 3 cards, 0 to 3 are accepted and 4 throws.
  if (index < 0 || index > cardCount()) throwRange("insertCard:at:", index, cardCount());
  cards_.insert(cards_.begin() + index, card);
}

void CardPile::addCard(const CardPtr& card) { insertCard(card, TOP_OF_PILE); }

void CardPile::addCopyOfCard(const CardPtr& card) {
  if (card) cards_.push_back(card->copy());
}

void CardPile::insertPile(const CardPile& other, int index) {
  // Returns before the index is looked at, so an empty source never throws.
  if (other.cards_.empty()) return;
  // A pile inserted into itself is read from a snapshot.
  std::vector<CardPtr> snapshot;
  // vector::insert must not read from the vector it grows, as its iterators may become invalid.
  // The assignment yields snapshot itself, so the reference binds to that or to the other pile's
  // vector, which is not copied.
  const std::vector<CardPtr>& source = (&other == this) ? (snapshot = other.cards_) : other.cards_;
  if (index == TOP_OF_PILE) {
    cards_.insert(cards_.end(), source.begin(), source.end());
    return;
  }
  if (index < 0 || index > cardCount()) throwRange("insertCard:at:", index, cardCount());
  cards_.insert(cards_.begin() + index, source.begin(), source.end());
}

void CardPile::addPile(const CardPile& other) { insertPile(other, TOP_OF_PILE); }

void CardPile::insertCopyOfPile(const CardPile& other, int index) {
  if (other.cards_.empty()) return;
  std::vector<CardPtr> copies;
  copies.reserve(other.cards_.size());
  // All copies are made before cards_ changes, so a pile can be its own source, and a bad index
  // throws with the pile still unchanged.
  for (const CardPtr& card : other.cards_) copies.push_back(card->copy());
  if (index == TOP_OF_PILE) {
    cards_.insert(cards_.end(), copies.begin(), copies.end());
    return;
  }
  if (index < 0 || index > cardCount()) throwRange("insertCard:at:", index, cardCount());
  cards_.insert(cards_.begin() + index, copies.begin(), copies.end());
}

void CardPile::addCopyOfPile(const CardPile& other) { insertCopyOfPile(other, TOP_OF_PILE); }

namespace {

// Appends a new face-down card tagged with its index in the pile.
inline void appendTagged(std::vector<CardPtr>& cards, int suit, int value) {
  CardPtr card = Card::initSuit(suit, value);
  // Read before the push, so the tag equals the card's index. A second deck added to 52 cards gets
  // tags from 52 up, which keeps tags unique in a pile built only from decks.
  card->setTag(static_cast<int>(cards.size()));
  cards.push_back(std::move(card));
}

}  // namespace

void CardPile::addDeck() {
  cards_.reserve(cards_.size() + 52);
  // Suits vary fastest: in an empty pile the third value of the second suit gets index 2 * 4 + 1 =
  // 9. Changing the loop order changes the deal for every seed.
  for (int value = CardValueAce; value <= CardValueKing; ++value)
    for (int suit = CardSuitClubs; suit <= CardSuitSpades; ++suit) appendTagged(cards_, suit, value);
}

void CardPile::addMediumDeck() {
  cards_.reserve(cards_.size() + 52);
  // Hearts and spades alternate. Each suit and value occurs twice, 26 tags apart, so only tag or
  // identity tells the twins apart.
  for (int round = 0; round < 2; ++round)
    for (int value = CardValueAce; value <= CardValueKing; ++value) {
      appendTagged(cards_, CardSuitHearts, value);
      appendTagged(cards_, CardSuitSpades, value);
    }
}

void CardPile::addEasyDeck() {
  cards_.reserve(cards_.size() + 52);
  for (int round = 0; round < 4; ++round)
    for (int value = CardValueAce; value <= CardValueKing; ++value) appendTagged(cards_, CardSuitSpades, value);
}

void CardPile::removeCard(const Card* card) {
  if (!card) return;
  // The search runs from the bottom. Undoing within one pile relies on this: it appends a card
  // first, and the older, lower entry must be the one to go.
  auto it = std::find_if(cards_.begin(), cards_.end(), [card](const CardPtr& c) { return c.get() == card; });
  if (it != cards_.end()) cards_.erase(it);
}

CardPtr CardPile::dealTopCard() {
  if (cards_.empty()) return nullptr;
  // Taken out before pop_back destroys the entry.
  CardPtr card = std::move(cards_.back());
  cards_.pop_back();
  return card;
}

void CardPile::empty() { cards_.clear(); }

void CardPile::setToNil(int index) {
  // The slot must already exist, so an empty pile throws for each index, TOP_OF_PILE included.
  if (index < 0 || index >= cardCount()) throwRange("setToNil:", index, cardCount() - 1);
  cards_[static_cast<std::size_t>(index)] = getNilCard();
}

void CardPile::setToCard(const CardPtr& card, int index) {
  // Checked before the null test, so a bad index throws even with a null card.
  if (index < 0 || index >= cardCount()) throwRange("setToCard:at:", index, cardCount() - 1);
  if (card) cards_[static_cast<std::size_t>(index)] = card;
}

CardPtr CardPile::cardAtIndex(int index) const {
  if (index == TOP_OF_PILE) index = cardCount() - 1;
  // The cast turns negative indexes into huge ones, so one comparison covers both ends. In an
  // empty pile TOP_OF_PILE becomes -1 and gives null.
  if (static_cast<unsigned>(index) >= cards_.size()) return nullptr;
  return cards_[static_cast<std::size_t>(index)];
}

// The lowest card wins when tags repeat. Entries are used without a null test, which relies on
// insertCard and setToCard turning null cards away.
CardPtr CardPile::cardWithTag(int tag) const {
  for (const CardPtr& card : cards_)
    if (card->tag() == tag) return card;
  return nullptr;
}

int CardPile::indexOfCard(const Card* card) const {
  if (!card) return -1;
  for (std::size_t i = 0; i < cards_.size(); ++i)
    if (cards_[i].get() == card) return static_cast<int>(i);
  return -1;
}

void CardPile::flip() {
  std::reverse(cards_.begin(), cards_.end());
  for (const CardPtr& card : cards_) card->flip();
}

namespace {

// From the top down, each place takes a card drawn from those at or below it;
// every pass draws once, the last one (draw(0, 0)) included.
template <typename Draw>
void shuffleCards(std::vector<CardPtr>& cards, Draw draw) {
  // Place i is final after its pass: with 4 cards, a first draw of 1 swaps indexes 3 and 1, and
  // index 3 isn't touched again. Stopping at i > 0 would leave this deal alone but shift the
  // generator for whatever draws next.
  for (int i = static_cast<int>(cards.size()) - 1; i >= 0; --i) {
    const int r = draw(0, i);
    if (r != i) std::swap(cards[static_cast<std::size_t>(r)], cards[static_cast<std::size_t>(i)]);
  }
}

}  // namespace

// Works on the current order, so a seed repeats a deal only when the pile starts in the same
// order.
void CardPile::shuffle() { shuffleCards(cards_, CS_rand64int); }

// Draws from a separate state, seeded by set_CS_seed and not by set_CS_seed64.
void CardPile::freeCellShuffle() { shuffleCards(cards_, CS_randint); }

void CardPile::encodeWithCoder(QDataStream& out) const {
  out << qint32(cardCount());
  for (const CardPtr& card : cards_) card->encodeWithCoder(out);
}

std::unique_ptr<CardPile> CardPile::initWithCoder(QDataStream& in) {
  qint32 count = 0;
  in >> count;
  // The status is tested as well as the count, so that a failed read isn't taken for an empty
  // pile.
  if (in.status() != QDataStream::Ok || count < 0) return nullptr;
  auto pile = std::make_unique<CardPile>();
  for (qint32 i = 0; i < count; ++i) {
    CardPtr card = Card::initWithCoder(in);
    if (!card) return nullptr;
    pile->cards_.push_back(std::move(card));
  }
  return pile;
}
