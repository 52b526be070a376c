#pragma once
// A drawing destination in the table's own coordinates: origin at the
// lower-left corner, y upward. Qt paints top-down, so every place and every
// source rectangle is converted here, and nowhere else.
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>

namespace platform {

class Canvas {
 public:
  // height: the height of the destination in points (a view's or an image's).
  Canvas(QPainter& painter, qreal height) : painter_(painter), height_(height) {}

  QPainter& painter() { return painter_; }
  qreal height() const { return height_; }

  // The Qt rectangle of a rectangle given by its lower-left corner.
  QRectF toQt(const QRectF& r) const { return QRectF(r.x(), height_ - r.y() - r.height(), r.width(), r.height()); }
  QPointF toQt(const QPointF& lowerLeft, qreal h) const { return QPointF(lowerLeft.x(), height_ - lowerLeft.y() - h); }

  // Draws the part `source` of the image (in the image's own lower-left
  // coordinates; an empty rectangle means the whole image) with its lower-left
  // corner at `at`, with the given compositing and opacity.
  void drawImage(const QPointF& at, const QImage& image, const QRectF& source = QRectF(),
                 QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver, qreal opacity = 1.0);

 private:
  QPainter& painter_;
  qreal height_;
};

// The image's own height in points (its device pixel ratio taken into account).
inline qreal imageHeight(const QImage& image) { return image.height() / image.devicePixelRatio(); }
inline qreal imageWidth(const QImage& image) { return image.width() / image.devicePixelRatio(); }

}  // namespace platform
