#include "platform/Display.h"

#include <QWidget>

namespace platform {

void display(QWidget* view) {
  if (!view || !view->isVisible()) return;
  QWidget* window = view->window();
  // Every view of this window inside `view` is marked first; the repaint
  // then paints all the marked views at once and puts them on the screen.
  view->update();
  for (QWidget* child : view->findChildren<QWidget*>()) {
    if (child->window() == window && child->isVisible()) child->update();
  }
  view->repaint();
}

}  // namespace platform
