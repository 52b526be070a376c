#include "app/shell/PieView.h"

#include <QPainter>
#include <algorithm>

PieView::PieView(QWidget* parent) : QWidget(parent) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setRetainSizeWhenHidden(true);  // the drawer keeps its layout while the chart is hidden
  setSizePolicy(policy);
  setMinimumSize(64, 64);
}

QColor PieView::wonColor() { return QColor::fromRgbF(25 / 255.0f, 143 / 255.0f, 48 / 255.0f, 1.0f); }
QColor PieView::lostColor() { return QColor::fromRgbF(158 / 255.0f, 11 / 255.0f, 15 / 255.0f, 1.0f); }

void PieView::setGamesWon(int won, int lost) {
  gamesWon_ = won;
  gamesLost_ = lost;
  setVisible(won != 0 || lost != 0);
  repaint();
}

QPainterPath PieView::slicePath(const QRectF& bounds, double startDegrees, double sweepDegrees) {
  const QPointF centre = bounds.center();
  const double radius = std::min(bounds.width() / 2, bounds.height() / 2);
  const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
  QPainterPath path;
  path.moveTo(centre);
  // Qt's positive angles turn counter-clockwise on the screen, as in the
  // y-up drawing of the chart, so no conversion is needed here.
  path.arcTo(circle, startDegrees, sweepDegrees);
  path.closeSubpath();
  return path;
}

void PieView::paintEvent(QPaintEvent*) {
  const double total = gamesWon_ + gamesLost_;
  if (total == 0) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  const QRectF bounds = rect();
  const double wonSweep = gamesWon_ * 360.0 / total;
  const double lostSweep = gamesLost_ * 360.0 / total;
  painter.fillPath(slicePath(bounds, 0, wonSweep), wonColor());
  painter.fillPath(slicePath(bounds, wonSweep, lostSweep), lostColor());
}
