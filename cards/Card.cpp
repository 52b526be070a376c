// The card as a value: construction, fields, comparisons, names, text and
// archiving. The painter (class-level images and drawing) is in
// CardArtwork.cpp.
#include "cards/Card.h"

#include <QDataStream>
#include <cstdio>
#include <stdexcept>

// Indexed by the CardSuit numbers. The painter also builds the names of its court picture files
// from these words, so changing one here stops those pictures from loading.
const char* const cardSuitStrings[4] = {"Clubs", "Diamonds", "Hearts", "Spades"};
// Indexed by value, which starts at 0 for the Ace: the card "2" has value 1.
const char* const cardValueStrings[13] = {"Ace", "2", "3", "4", "5", "6", "7",
                                          "8", "9", "10", "Jack", "Queen", "King"};
const char* const cardColorStrings[2] = {"Black", "Red"};

namespace {

// The name at index of a table whose highest valid index is maxIndex; any
// other index (a negative one included) throws.
const char* nameAt(const char* const* table, int index, int maxIndex, const char* selector) {
  // As unsigned, -1 becomes a huge number, so one comparison rejects both ends.
  if (static_cast<unsigned>(index) > static_cast<unsigned>(maxIndex)) {
    char message[128];
    std::snprintf(message, sizeof message, "***%s: index (%d) beyond bounds (%d)", selector, index, maxIndex);
    throw std::out_of_range(message);
  }
  return table[index];
}

}  // namespace

CardPtr Card::initSuit(int suit, int value, bool faceUp, int tag) {
  return std::make_shared<Card>(suit, value, faceUp, tag);
}

CardPtr Card::initSuit(int suit, int value) { return std::make_shared<Card>(suit, value, false, 0); }

CardPtr Card::init() { return std::make_shared<Card>(); }

CardPtr Card::copy() const { return std::make_shared<Card>(suit_, value_, faceUp_, tag_); }

void Card::setPos(int p) {
  pos_ = p;
  // The row is the number of times 1, 2, 3 ... can be taken off p in turn.
  int row = 0;
  // For p = 5, taking off 1 and 2 leaves 2, which is less than 3, so the row is 2. Slot 0 is row
  // 0, slots 1-2 row 1, slots 3-5 row 2; a negative p gives row 0.
  for (int remainder = p, step = 1; remainder - step >= 0; remainder -= step, ++step) ++row;
  row_ = row;
}

// Face and tag don't count, so equal cards from two decks match here although their pointers
// differ.
bool Card::isEqual(const Card* other) const {
  if (other == this) return true;
  return other && other->value_ == value_ && other->suit_ == suit_;
}

bool Card::isOneLargerThan(const Card* other, bool wrap) const {
  if (!other) return false;
  if (value_ == other->value_ + 1) return true;
  // A King is 12 and an Ace 0, so the plus-one test can't join them. Suit and colour are left to
  // the caller.
  return wrap && value_ == CardValueAce && other->value_ == CardValueKing;
}

bool Card::isOneSmallerThan(const Card* other, bool wrap) const {
  if (!other) return false;
  if (other->value_ == value_ + 1) return true;
  return wrap && value_ == CardValueKing && other->value_ == CardValueAce;
}

const char* Card::stringForCardSuit(int suit) { return nameAt(cardSuitStrings, suit, 3, "stringForCardSuit:"); }

const char* Card::stringForCardValue(int value) {
  return nameAt(cardValueStrings, value, 12, "stringForCardValue:");
}

const char* Card::stringForCardColor(int color) {
  return nameAt(cardColorStrings, color, 1, "stringForCardColor:");
}

// Throws std::out_of_range through the name functions when suit or value is outside its table.
std::string Card::description() const {
  char object[64];
  std::snprintf(object, sizeof object, "<Card: %p>", static_cast<const void*>(this));
  std::string text(object);
  text += " : face ";
  text += faceUp_ ? "up" : "down";
  text += ' ';
  text += stringForCardValue(value_);
  text += " of ";
  text += stringForCardSuit(suit_);
  return text;
}

// The order and the integer widths must stay the same as in initWithCoder. The tag isn't written,
// so a card read back has tag 0.
void Card::encodeWithCoder(QDataStream& out) const {
  out << qint32(suit_) << qint32(value_) << qint8(faceUp_ ? 1 : 0);
}

CardPtr Card::initWithCoder(QDataStream& in) {
  qint32 suit = 0;
  qint32 value = 0;
  qint8 faceUp = 0;
  in >> suit >> value >> faceUp;
  // One check covers all three reads, because the stream keeps its first error status.
  if (in.status() != QDataStream::Ok) return nullptr;
  return std::make_shared<Card>(suit, value, faceUp != 0, 0);
}
