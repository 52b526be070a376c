#pragma once
// One playing card, and (class side) the card painter that renders faces and
// the face-down card at the current card size.
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <memory>
#include <string>

class QDataStream;

namespace platform {
class Canvas;
}

enum CardSuit : int { CardSuitClubs = 0, CardSuitDiamonds = 1, CardSuitHearts = 2, CardSuitSpades = 3 };
enum CardValue : int { CardValueAce = 0, CardValueJack = 10, CardValueQueen = 11, CardValueKing = 12 };
enum CardColor : int { CardColorBlack = 0, CardColorRed = 1 };
enum CardSize : int { CardSizeSmall = 0, CardSizeLarge = 1 };

extern const char* const cardSuitStrings[4];
extern const char* const cardValueStrings[13];
extern const char* const cardColorStrings[2];

class Card;
// Cards are shared: the same object lies on the table, in undo entries and in
// restored piles at once. Piles find cards by identity (the pointer).
using CardPtr = std::shared_ptr<Card>;

class Card {
 public:
  Card() = default;
  Card(int suit, int value, bool faceUp, int tag) : suit_(suit), value_(value), faceUp_(faceUp), tag_(tag) {}

  // Construction: each returns a new card.
  static CardPtr initSuit(int suit, int value, bool faceUp, int tag);
  static CardPtr initSuit(int suit, int value);  // face down, tag 0
  static CardPtr init();                         // the Ace of Clubs, face down, tag 0
  // Same suit, value, face and tag; selected, top, left, row and pos are 0.
  CardPtr copy() const;

  int suit() const { return suit_; }
  void setSuit(int s) { suit_ = s; }
  int value() const { return value_; }
  void setValue(int v) { value_ = v; }
  bool faceUp() const { return faceUp_; }
  void setFaceUp(bool f) { faceUp_ = f; }
  bool selected() const { return selected_; }
  void setSelected(bool s) { selected_ = s; }
  float top() const { return top_; }
  void setTop(float t) { top_ = t; }
  float left() const { return left_; }
  void setLeft(float l) { left_ = l; }
  int pos() const { return pos_; }
  int row() const { return row_; }
  // Stores the slot and derives its triangular row.
  void setPos(int p);
  int tag() const { return tag_; }
  void setTag(int t) { tag_ = t; }

  void flip() { faceUp_ = !faceUp_; }
  int color() const { return (suit_ == CardSuitDiamonds || suit_ == CardSuitHearts) ? CardColorRed : CardColorBlack; }

  // true for this very object, otherwise when value and suit are equal.
  bool isEqual(const Card* other) const;
  // This value is the other's plus one (with wrap also an Ace on a King).
  // A null other card gives false.
  bool isOneLargerThan(const Card* other, bool wrap) const;
  // The other's value is this one's plus one (with wrap also a King under an Ace).
  bool isOneSmallerThan(const Card* other, bool wrap) const;

  // Names; an index out of range throws std::out_of_range with
  // "***<selector>: index (<i>) beyond bounds (<max>)".
  static const char* stringForCardSuit(int suit);
  static const char* stringForCardValue(int value);
  static const char* stringForCardColor(int color);

  // "<object> : face up Queen of Hearts"
  std::string description() const;

  // Archiving of suit, value and faceUp (nothing in the program archives
  // cards). Reading gives null when the stream ends early or is damaged.
  void encodeWithCoder(QDataStream& out) const;
  static CardPtr initWithCoder(QDataStream& in);

  // ---- The card painter (class-level state) ----
  static void initialize();                 // loads the art of the current size
  static void setCardSize(int size);
  static int getCardSize();
  static float getCardWidth();
  static float getCardHeight();
  static bool getUseAged();
  static bool getUse3DPips();
  static void drawCardImages(bool aged, bool pips3D, int cardSize);
  static void freeCardImages();
  // Forgets the faces drawn so far (each is drawn again at its next use);
  // the style, the size and the back stay as they are.
  static void releaseDrawnFaces();
  // index 0-8 the built-in backs, 9 the custom image (may be null).
  static void setCardBack(int index, const QImage& customImage);
  static bool preDrawnImagesAvailable();
  static int currentBack();

  // Drawing into a canvas whose coordinates are the table's (lower-left origin).
  void drawCardAt(platform::Canvas& canvas, QPointF point) const;
  void drawOutlineAt(platform::Canvas& canvas, QPointF point) const;
  void drawContentsAt(platform::Canvas& canvas, QPointF point) const;
  void preDrawCard(QImage& destination) const;
  void drawCardRect(platform::Canvas& canvas, const QRectF& source, QPointF point) const;
  // The card's current picture: the face-down image or the rendered face.
  QImage image() const;

 private:
  int suit_ = 0;
  int value_ = 0;
  bool faceUp_ = false;
  bool selected_ = false;
  float top_ = 0;
  float left_ = 0;
  int row_ = 0;
  int pos_ = 0;
  int tag_ = 0;
};
