/*
 * Reads a window's backing store as an image and compares two such images. Both readers climb from
 * the widget to its top-level window, and repaintedPixels ends in paintedPixels, so their results
 * match in area and format. Call paintedPixels first: repainting overwrites the pixels it reads.
 */
#include "tests/support/PaintedPixels.h"

#include <QBackingStore>
#include <QPaintDevice>
#include <QRect>
#include <QWidget>

namespace gametest {

QImage paintedPixels(QWidget* widget) {
  QWidget* window = widget ? widget->window() : nullptr;
  QBackingStore* store = window ? window->backingStore() : nullptr;
  // The raster backing stores (offscreen among them) paint into an image.
  const auto* image = store ? dynamic_cast<const QImage*>(store->paintDevice()) : nullptr;
  if (!image) return QImage();
  return image->convertToFormat(QImage::Format_RGB32);
}

QImage repaintedPixels(QWidget* widget) {
  QWidget* window = widget ? widget->window() : nullptr;
  if (!window) return QImage();
  window->repaint();
  for (QWidget* view : window->findChildren<QWidget*>()) {
    // findChildren also returns child windows such as dialogs, which have a backing store of their
    // own.
    if (view->window() == window && view->isVisible()) view->repaint();
  }
  return paintedPixels(window);
}

std::string pixelDifference(const QImage& expected, const QImage& actual) {
  // Two null images count as a difference too, so a missing capture cannot pass as equal.
  if (expected.isNull() || actual.isNull()) return "no painted image";
  if (expected.size() != actual.size()) return "images of different sizes";
  const QImage a = expected.convertToFormat(QImage::Format_RGB32);
  const QImage b = actual.convertToFormat(QImage::Format_RGB32);
  long count = 0;
  QRect box;
  for (int y = 0; y < a.height(); ++y) {
    const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      if (rowA[x] == rowB[x]) continue;
      ++count;
      // The null box takes on the first pixel's rectangle: differences at (2, 3) and (5, 4) give
      // 4x2 at (2, 3).
      box |= QRect(x, y, 1, 1);
    }
  }
  if (count == 0) return "";
  return std::to_string(count) + " pixels differ, within " + std::to_string(box.width()) + "x" +
         std::to_string(box.height()) + " at (" + std::to_string(box.x()) + ", " + std::to_string(box.y()) + ")";
}

}  // namespace gametest
