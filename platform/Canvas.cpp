/*
 * Draws part of an image in bottom-up coordinates by flipping both source and destination
 * rectangles for Qt, then puts the painter's mode and opacity back.
 */
#include "platform/Canvas.h"

namespace platform {

void Canvas::drawImage(const QPointF& at, const QImage& image, const QRectF& source,
                       QPainter::CompositionMode mode, qreal opacity) {
  if (image.isNull()) return;
  const qreal dpr = image.devicePixelRatio();
  // In points: 100 pixel rows at ratio 2 are 50, so a source at y 10, height 20 starts at pixel
  // row (50 - 10 - 20) * 2 = 40.
  const qreal iw = image.width() / dpr, ih = image.height() / dpr;
  QRectF src = source.isEmpty() ? QRectF(0, 0, iw, ih) : source;
  // Source rectangle in the image's pixels, rows counted from the top.
  QRectF srcPixels((src.x()) * dpr, (ih - src.y() - src.height()) * dpr, src.width() * dpr, src.height() * dpr);
  QRectF dst(at.x(), height_ - at.y() - src.height(), src.width(), src.height());
  auto oldMode = painter_.compositionMode();
  qreal oldOpacity = painter_.opacity();
  painter_.setCompositionMode(mode);
  painter_.setOpacity(opacity);
  painter_.drawImage(dst, image, srcPixels);
  painter_.setCompositionMode(oldMode);
  painter_.setOpacity(oldOpacity);
}

}  // namespace platform
