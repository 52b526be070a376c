#pragma once
// Redrawing now: a view, or a whole window, with everything inside it.
//
// A plain QWidget::repaint() of a window or of a view leaves out every child
// that paints opaquely (the game table does) and, with it, every view lying
// on that child: they keep what they last painted. This is the one way to
// redraw a window whole.
class QWidget;

namespace platform {

// Redraws the view and every view inside it before returning (views in other
// windows, such as a floating panel, are left to their own window).
void display(QWidget* view);

}  // namespace platform
