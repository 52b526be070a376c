/*
 * Keeps the pyramid as a card list in which the list index, the slot number and a card's pos are
 * the same number. setUp prepares the view, then deal or read fills it, and both leave exactly 28
 * entries because a placeholder stands in every vacant slot. deal takes its cards from the top of
 * the stock, while read looks them up by tag in the redeal pile.
 */
#include "games/pyramid/PyramidBlock.h"

#include <QRectF>
#include <array>
#include <optional>

#include "cards/CardPile.h"
#include "framework/GameWindowController.h"
#include "framework/SavedGameFile.h"
#include "settings/SoundManager.h"
#include "views/CardPileView.h"
#include "views/PyramidPileView.h"

namespace pyramid {

void registerLayoutClass() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  GameWindowController::registerLayoutClass(QStringLiteral("PyramidPileView"),
                                            [](QWidget* parent) { return new PyramidPileView(parent); });
}

void setUp(PyramidPileView* view) {
  if (!view) return;
  view->setDrawOutline(false);
  view->setPileType(CardPileTypePyramid);
  // The gaps first: the rows and the gaps give the view its size.
  view->setOffsetX(8, -15);
  view->setRows(kRows);
}

void deal(GameWindowController& game, PyramidPileView* view, bool animate) {
  CardPileView* stock = game.stockPile;
  if (!view || !stock) return;
  CardPile* places = view->cardPile();
  // addCard appends, so card i lands at index i only if the old cards and placeholders are gone
  // first.
  places->empty();
  int lastRow = 0;
  for (int i = 0; i < kSlots; ++i) {
    CardPtr card = stock->cardPile()->dealTopCard();
    // A stock of 20 cards fills slots 0 to 19, and the loop at the end then adds 8 placeholders.
    if (!card) break;
    card->flip();
    card->setPos(i);
    places->addCard(card);
    if (!animate) continue;
    if (card->row() != lastRow) game.sounds()->playDealSound();
    lastRow = card->row();
    stock->update();
    const QRectF frame = view->frame();
    // The flight ends at the view's horizontal middle, not at the card's own slot; only the height
    // follows the row. With seven rows, row 4 gives 7 - 4 - 1 = 2 half card heights.
    const QPointF end(frame.x() + frame.width() / 2,
                      frame.y() + (view->getRows() - card->row() - 1) * Card::getCardHeight() / 2);
    game.animatePyramidCard(card, stock, end);
    view->update();
  }
  // A short stock still leaves 28 places: the empty ones hold the placeholder.
  while (places->cardCount() < kSlots) places->addCard(CardPile::getNilCard());
  if (animate) game.sounds()->playDealSound();
}

void empty(PyramidPileView* view) {
  if (!view) return;
  view->cardPile()->empty();
  // A drag index kept from before would name a slot the emptied list no longer has.
  view->clearDragIndex();
  view->display();
}

int slotOf(const PyramidPileView* view, const CardPtr& card) {
  if (!view || !card || CardPile::isNilCard(card)) return -1;
  const int index = view->cardPile()->indexOfCard(card);
  return index >= 0 && index < kSlots ? index : -1;
}

void write(SaveWriter& file, PyramidPileView* view, int tag) {
  // Nothing is written without a view, and read consumes nothing without one, so the two stay in
  // step.
  if (!view) return;
  view->setTag(tag);
  file.field(tag);
  file.line(kSlots);
  const CardPile* places = view->cardPile();
  for (int i = 0; i < kSlots; ++i) {
    CardPtr card = places->cardAtIndex(i);
    if (!card || CardPile::isNilCard(card))
      file.slot(std::nullopt);
    else
      file.slot(CardLine{card->tag(), card->faceUp(), i});
  }
}

bool read(SaveReader& file, PyramidPileView* view, const CardPile& redealPile) {
  if (!view) return true;
  int tag = 0;
  int count = 0;
  if (!file.readPileTag(tag)) return false;
  view->setTag(tag);
  if (!file.readInt(count, kSlots, kSlots)) return false;
  // The whole record is read before the pyramid changes.
  std::array<CardPtr, kSlots> cards{};
  for (int i = 0; i < kSlots; ++i) {
    std::optional<CardLine> line;
    // readSlot refuses a card that is not of the deck or was placed before.
    if (!file.readSlot(line)) return false;
    if (!line) continue;
    if (!line->faceUp || line->pos != i) return false;
    CardPtr card = redealPile.cardWithTag(line->tag);
    if (!card) return false;
    cards[static_cast<std::size_t>(i)] = card;
  }
  // Reached only once all 28 lines have passed; a failed read leaves the cards as they were,
  // though the view may already carry the new tag.
  CardPile* places = view->cardPile();
  places->empty();
  for (int i = 0; i < kSlots; ++i) {
    const CardPtr& card = cards[static_cast<std::size_t>(i)];
    if (card) {
      card->setFaceUp(true);
      card->setPos(i);
      places->addCard(card);
    } else {
      places->addCard(CardPile::getNilCard());
    }
  }
  view->clearDragIndex();
  view->update();
  return true;
}

}  // namespace pyramid
