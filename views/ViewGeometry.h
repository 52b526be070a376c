#pragma once
// The views' coordinates: every view has its origin at the lower-left corner
// with y upward, and a view's frame is given in its parent's coordinates by
// its lower-left corner. Qt places widgets by their top-left corner, so the
// conversions between the two live here and nowhere else in views/.
#include <QPointF>
#include <QRectF>
#include <QWidget>

namespace views {

// A Qt point in the widget's own coordinates, in the widget's coordinates.
inline QPointF fromQtPoint(const QWidget* w, const QPointF& qt) { return QPointF(qt.x(), w->height() - qt.y()); }
// A point in the widget's coordinates as a Qt point of the widget.
inline QPointF toQtPoint(const QWidget* w, const QPointF& p) { return QPointF(p.x(), w->height() - p.y()); }

// The widget's frame in its parent's coordinates (lower-left origin). A widget
// without a parent has its origin at (0, 0).
QRectF frameOf(const QWidget* w);
// Places the widget so that its frame in its parent's coordinates is r. The
// geometry is rounded to whole points.
void setFrameOf(QWidget* w, const QRectF& r);
// Moves the widget so that its frame's lower-left corner is at origin,
// keeping its size.
void setFrameOriginOf(QWidget* w, const QPointF& origin);
// Sets the widget's size keeping its frame's origin (its bottom edge).
void setFrameSizeOf(QWidget* w, const QSizeF& size);

// Converts a point given in `from`'s coordinates into `to`'s coordinates;
// the two widgets belong to the same window.
QPointF convertPoint(const QPointF& p, const QWidget* from, const QWidget* to);
// The same for a rectangle given by its lower-left corner.
QRectF convertRect(const QRectF& r, const QWidget* from, const QWidget* to);

// Whether a rectangle given by its lower-left corner holds the point: the
// left and top edges are inside, the right and bottom edges outside.
inline bool rectHoldsPoint(const QRectF& r, const QPointF& p) {
  return p.x() >= r.x() && p.x() < r.x() + r.width() && p.y() > r.y() && p.y() <= r.y() + r.height();
}

}  // namespace views
