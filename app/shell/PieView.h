#pragma once
// The statistics drawer's pie chart: won games against lost games, a green
// slice and a red one, starting at angle 0 and turning counter-clockwise.
#include <QColor>
#include <QPainterPath>
#include <QWidget>

class PieView : public QWidget {
  Q_OBJECT

 public:
  explicit PieView(QWidget* parent = nullptr);

  // Stores both counts, hides the view when both are 0 and shows it
  // otherwise, and redraws it at once.
  void setGamesWon(int won, int lost);
  double gamesWon() const { return gamesWon_; }
  double gamesLost() const { return gamesLost_; }

  static QColor wonColor();   // (25, 143, 48)
  static QColor lostColor();  // (158, 11, 15)

  // The slice from startDegrees sweeping sweepDegrees counter-clockwise
  // around the centre of bounds, with the radius the smaller half side.
  static QPainterPath slicePath(const QRectF& bounds, double startDegrees, double sweepDegrees);

  QSize sizeHint() const override { return {96, 96}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double gamesWon_ = 0;
  double gamesLost_ = 0;
};
