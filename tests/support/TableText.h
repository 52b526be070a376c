#pragma once
// Reads the text of the controls on a table as the window really shows it
// (the offscreen platform's backing store): for each label, check box,
// button or pop-up list, the colour its text is painted in and the colour
// of what it is painted on, the table under it or the control's own face.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "views/BackgroundView.h"

namespace tabletext {

struct Reading {
  QWidget* control = nullptr;
  QColor ink;     // the colour its text is painted in
  QColor ground;  // what the text is painted on
  int inkPixels = 0;  // pixels of the control's area painted in about the ink
  double ratio() const { return BackgroundView::contrastRatio(ink, ground); }
  std::string describe() const {
    return control->objectName().toStdString() + " (" + control->metaObject()->className() + "): " +
           ink.name().toStdString() + " on " + ground.name().toStdString() + ", " + std::to_string(ratio()) + ":1";
  }
};

// The window's pixels as painted on the screen.
inline QImage painted(QWidget* widget) {
  QWidget* window = widget->window();
  window->repaint();
  QCoreApplication::processEvents();
  window->repaint();
  return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether a control draws its text on a face of its own.
inline bool hasOwnFace(const QWidget* control) {
  if (const auto* push = qobject_cast<const QPushButton*>(control)) return !push->isFlat();
  if (const auto* tool = qobject_cast<const QToolButton*>(control)) return !tool->autoRaise();
  return qobject_cast<const QComboBox*>(control) != nullptr;
}

inline QString textOf(const QWidget* control) {
  if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
  if (const auto* combo = qobject_cast<const QComboBox*>(control)) return combo->currentText();
  return QString();
}

// The controls with text that lie on the table and show.
inline std::vector<QWidget*> controlsOn(BackgroundView* table) {
  std::vector<QWidget*> found;
  for (QWidget* child : table->findChildren<QWidget*>()) {
    if (child->window() != table->window() || !child->isVisibleTo(table->window())) continue;
    if (!textOf(child).trimmed().isEmpty()) found.push_back(child);
  }
  return found;
}

// The per-channel median colour of the image inside r.
inline QColor medianColour(const QImage& image, const QRect& r) {
  std::vector<int> red, green, blue;
  const QRect area = r.intersected(image.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb p = image.pixel(x, y);
      red.push_back(qRed(p));
      green.push_back(qGreen(p));
      blue.push_back(qBlue(p));
    }
  if (red.empty()) return QColor();
  auto median = [](std::vector<int>& v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  return QColor(median(red), median(green), median(blue));
}

inline QColor meanColour(const QImage& image, const QRect& r) {
  double red = 0, green = 0, blue = 0;
  int n = 0;
  const QRect area = r.intersected(image.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb p = image.pixel(x, y);
      red += qRed(p), green += qGreen(p), blue += qBlue(p), ++n;
    }
  if (n == 0) return QColor();
  return QColor(int(red / n + 0.5), int(green / n + 0.5), int(blue / n + 0.5));
}

// Reads every control on the table: the table as painted without them, then
// with them.
inline std::vector<Reading> readControls(BackgroundView* table) {
  const std::vector<QWidget*> controls = controlsOn(table);
  for (QWidget* control : controls) control->hide();
  const QImage bare = painted(table);
  for (QWidget* control : controls) control->show();
  const QImage shown = painted(table);
  QWidget* window = table->window();
  std::vector<Reading> readings;
  for (QWidget* control : controls) {
    Reading r;
    r.control = control;
    const QRect area(control->mapTo(window, QPoint(0, 0)), control->size());
    r.ink = control->palette().color(control->foregroundRole());
    // A face is what the control paints inside its border; text over the
    // table lies on the table as it is without the control.
    r.ground = hasOwnFace(control) ? medianColour(shown, area.adjusted(4, 4, -4, -4)) : meanColour(bare, area);
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) {
        if (!shown.rect().contains(x, y)) continue;
        const QColor c = shown.pixelColor(x, y);
        const bool near = std::abs(c.red() - r.ink.red()) <= 40 && std::abs(c.green() - r.ink.green()) <= 40 &&
                          std::abs(c.blue() - r.ink.blue()) <= 40;
        if (near && (hasOwnFace(control) || shown.pixel(x, y) != bare.pixel(x, y))) ++r.inkPixels;
      }
    readings.push_back(r);
  }
  return readings;
}

}  // namespace tabletext
