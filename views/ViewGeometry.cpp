/*
 * Flips widget geometry between Qt's downward y and the views' upward y. Every flip uses a height
 * that is current at the time of the call, so a child's frame read before its parent changes
 * height may no longer name the same place afterwards.
 */
#include "views/ViewGeometry.h"

#include <cmath>

namespace views {

QRectF frameOf(const QWidget* w) {
  const QWidget* parent = w->parentWidget();
  if (!parent || w->isWindow()) return QRectF(0, 0, w->width(), w->height());
  // In a parent 600 high, a widget at Qt y 100 with height 50 gets y 450.
  return QRectF(w->x(), parent->height() - w->y() - w->height(), w->width(), w->height());
}

void setFrameOf(QWidget* w, const QRectF& r) {
  const QWidget* parent = w->parentWidget();
  const int width = static_cast<int>(std::lround(r.width()));
  const int height = static_cast<int>(std::lround(r.height()));
  // Without a parent this sum makes the Qt y below come out as 0, whatever r.y() is.
  const double parentHeight = (parent && !w->isWindow()) ? parent->height() : r.y() + r.height();
  w->setGeometry(static_cast<int>(std::lround(r.x())),
                 static_cast<int>(std::lround(parentHeight - r.y() - r.height())), width, height);
}

void setFrameOriginOf(QWidget* w, const QPointF& origin) {
  setFrameOf(w, QRectF(origin, QSizeF(w->width(), w->height())));
}

void setFrameSizeOf(QWidget* w, const QSizeF& size) {
  QRectF f = frameOf(w);
  setFrameOf(w, QRectF(f.topLeft(), size));  // topLeft() of a lower-left rectangle is its origin
}

QPointF convertPoint(const QPointF& p, const QWidget* from, const QWidget* to) {
  if (from == to) return p;
  QPointF global = from->mapToGlobal(toQtPoint(from, p));
  return fromQtPoint(to, to->mapFromGlobal(global));
}

QRectF convertRect(const QRectF& r, const QWidget* from, const QWidget* to) {
  return QRectF(convertPoint(QPointF(r.x(), r.y()), from, to), r.size());
}

}  // namespace views
