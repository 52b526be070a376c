#pragma once
// What a window really shows, for checks of the screen in GUI tests: the
// pixels its views last painted into the window's backing store (the
// offscreen platform's window image), read without painting anything, and
// the same window after every one of its views has painted itself anew.
// Comparing the two finds views that were left showing an old state. A fresh
// render (QWidget::grab) would paint everything afresh and hide exactly that.
#include <QImage>
#include <string>

class QWidget;

namespace gametest {

// The pixels last painted into the top-level window of `widget`; a null
// image when the window has not been painted yet.
QImage paintedPixels(QWidget* widget);
// Every view of that window repainted, one after another (each view repaints
// itself, so none is skipped behind an opaque one), then its painted pixels.
QImage repaintedPixels(QWidget* widget);
// Where two images differ, in words ("" when they are equal): how many
// pixels and the rectangle that holds them.
std::string pixelDifference(const QImage& expected, const QImage& actual);

}  // namespace gametest
