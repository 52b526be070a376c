// Card flights of the game window: a card (or a run of cards) moved by the
// program flies across the table in the table's drag image view, then the
// event loop runs for a fixed wait with the pile views' mouse handling off,
// so moves play one after another at a fixed pace.
#include <QPainter>
#include <QPointer>
#include <cmath>

#include "framework/GameWindowController.h"
#include "platform/Canvas.h"
#include "platform/Wait.h"
#include "settings/Preferences.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"

namespace {

// The frame of a view in the table's coordinates; a null view is a zero frame.
QRectF frameOf(const CardPileView* view) { return view ? view->frame() : QRectF(); }

}  // namespace

double GameWindowController::moveDuration(bool autoPlay) {
  return autoPlay ? prefs()->getAutoplaySpeed() : CardPileView::duration();
}

QRectF GameWindowController::startRectForCard(const CardPtr& card, const CardPileView* from) const {
  QRectF frame = frameOf(from);
  float left = card ? card->left() : 0;
  float top = card ? card->top() : 0;
  return QRectF(frame.x() + left, frame.y() + top, Card::getCardWidth(), Card::getCardHeight());
}

void GameWindowController::flyImage(const QImage& image, const QRectF& start, const QPointF& destination,
                                    double duration) {
  BusyScope busy;
  // Nested flights inside a longer operation keep the mouse off until the
  // outermost one ends.
  const bool disabledHere = !InputState::isMouseDisabled();
  if (disabledHere) InputState::disableMouse();
  if (backgroundView) {
    backgroundView->setDragImage(image, start);
    QPointer<DragImageView> imageView = backgroundView->getDragImageView();
    backgroundView->moveDragImage(destination, duration, [imageView] {
      if (imageView) imageView->hide();
    });
  }
  platform::runEventLoopFor(animationWaitFactor * duration);
  // The animation timer ticks at its own pace, so the flight may not have
  // quite ended with the wait, nor when the wait was cut short: it is over
  // before the caller goes on (a drag starting next must not have its image
  // moved or hidden by it).
  if (backgroundView) backgroundView->landFlight();
  if (disabledHere) InputState::enableMouse();
}

void GameWindowController::animateDealtCard(const CardPtr& card, CardPileView* from, CardPileView* to) {
  if (!card) return;
  QRectF target = frameOf(to);
  const int count = to ? to->cardPile()->cardCount() : 0;
  QPointF destination;
  if (count >= 2) {
    // Onto the place of the card the new one now covers; the redraw that
    // follows shows it one fan step further.
    CardPtr covered = to->cardPile()->cardAtIndex(count - 2);
    destination = QPointF(target.x() + covered->left(), target.y() + covered->top());
  } else {
    destination = QPointF(target.x(), target.y() + target.height() - Card::getCardHeight());
  }
  flyImage(card->image(), startRectForCard(card, from), destination, _dealDuration);
}

void GameWindowController::animateCard(const CardPtr& card, CardPileView* from, CardPileView* to, bool autoPlay) {
  if (!card) return;
  QRectF target = frameOf(to);
  flyImage(card->image(), startRectForCard(card, from), QPointF(target.x(), target.y()), moveDuration(autoPlay));
}

void GameWindowController::animatePyramidCard(const CardPtr& card, CardPileView* from, const QPointF& to) {
  if (!card) return;
  flyImage(card->image(), startRectForCard(card, from), to, moveDuration(true));
}

void GameWindowController::flyOntoPile(const CardPtr& card, CardPileView* from, CardPileView* to, double duration) {
  if (!card || !to || to->cardPile()->indexOfCard(card) < 0) return;
  // Where the view draws the card now that it lies there.
  to->layOutCards();
  const QRectF frame = to->frame();
  flyImage(card->image(), startRectForCard(card, from), QPointF(frame.x() + card->left(), frame.y() + card->top()),
           duration);
}

void GameWindowController::animateCardPile(const CardPile& pile, CardPileView* from, CardPileView* to, bool autoPlay) {
  const int n = pile.cardCount();
  if (n == 0 || !from) return;
  // The run as the source view fans it: bottom card at the top left, each
  // next card one step to the right and down.
  const float xOff = from->getXOffset();
  const float yOff = from->getYOffset();
  const float spreadX = static_cast<float>(n - 1) * xOff;
  const float spreadY = static_cast<float>(n - 1) * yOff;
  QRectF bottom = from->getRectForCard(pile.cardAtIndex(0));
  QRectF run(bottom.x(), bottom.y() - spreadY, bottom.width() + spreadX, bottom.height() + spreadY);

  QImage image(static_cast<int>(std::ceil(run.width())), static_cast<int>(std::ceil(run.height())),
               QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    platform::Canvas canvas(painter, run.height());
    QPointF point(0, spreadY);
    for (const CardPtr& card : pile.cards()) {
      card->drawCardAt(canvas, point);
      point += QPointF(xOff, -yOff);
    }
  }
  QRectF source = frameOf(from);
  QRectF start = run.translated(source.x(), source.y());
  QRectF target = frameOf(to);
  flyImage(image, start, QPointF(target.x(), target.y()), moveDuration(autoPlay));
}
