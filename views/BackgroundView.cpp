#include "views/BackgroundView.h"

#include <QCheckBox>
#include <QChildEvent>
#include <QComboBox>
#include <QLabel>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QPropertyAnimation>
#include <QRadialGradient>
#include <QToolButton>
#include <algorithm>
#include <vector>
#include <cmath>

#include "platform/Canvas.h"
#include "platform/Display.h"
#include "platform/Wait.h"
#include "settings/Preferences.h"
#include "views/CardPileView.h"
#include "views/ViewGeometry.h"
#include "views/WinAnimation.h"

namespace {

// The divisor of the colour steps of the band gradient.
const float bands = 255.0f;
// The relative centre of the shading of pictures.
const QPointF center(-0.5, 0.7);

// A radial gradient over bounds (w x h, Qt coordinates of an image of that
// height) about a centre given relative to the middle (-1 to 1 on each axis,
// y upward), reaching its outer colour half a diagonal away.
QRadialGradient radialAbout(qreal w, qreal h, const QPointF& relative, const QColor& inner, const QColor& outer) {
  // The centre is worked out with y upward and flipped for Qt on the next line. For 800 x 600 and
  // a relative centre of (-0.5, 0.7), c is (200, 510), which becomes (200, 90) in Qt, near the top
  // left; the radius is 500.
  const QPointF c(w / 2 + relative.x() * w / 2, h / 2 + relative.y() * h / 2);
  QRadialGradient g(QPointF(c.x(), h - c.y()), std::hypot(w, h) / 2);
  g.setColorAt(0, inner);
  g.setColorAt(1, outer);
  return g;
}

QImage newCache(const QSizeF& size, qreal dpr) {
  QImage image(QSize(std::max(1, static_cast<int>(std::ceil(size.width() * dpr))),
                     std::max(1, static_cast<int>(std::ceil(size.height() * dpr)))),
               QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr);
  return image;
}

}  // namespace

// -------------------------------------------------------------- drag image

DragImageView::DragImageView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  hide();
}

// A null image leaves the widget's size alone and simply makes paintEvent draw nothing. Fractional
// sizes are rounded up so that the last row and column are not cut off.
void DragImageView::setImage(const QImage& image) {
  image_ = image;
  if (!image.isNull()) {
    resize(static_cast<int>(std::ceil(platform::imageWidth(image))),
           static_cast<int>(std::ceil(platform::imageHeight(image))));
  }
  update();
}

QPointF DragImageView::frameOrigin() const { return frame().topLeft(); }

// A widget's position holds whole numbers only, so the exact origin is kept beside it, with the
// position it led to. frame() can then give back the fractional origin.
void DragImageView::setFrameOrigin(const QPointF& origin) {
  views::setFrameOriginOf(this, origin);
  origin_ = origin;
  originSetAt_ = pos();
}

QRectF DragImageView::frame() const {
  QRectF f = views::frameOf(this);
  // The stored origin counts only while the widget is still where it was put; after a plain move()
  // the real position wins.
  if (pos() == originSetAt_) f.moveTopLeft(origin_);  // moveTopLeft moves the lower-left origin here
  return f;
}

void DragImageView::setFrame(const QRectF& frame) {
  views::setFrameOf(this, frame);
  origin_ = frame.topLeft();
  originSetAt_ = pos();
}

void DragImageView::paintEvent(QPaintEvent*) {
  if (image_.isNull()) return;
  QPainter painter(this);
  platform::Canvas canvas(painter, height());
  canvas.drawImage(QPointF(0, 0), image_);
}

// ------------------------------------------------------------------- table

BackgroundView::BackgroundView(QWidget* parent) : QWidget(parent) {
  // Qt does not clear the area before painting, so drawRect has to cover the whole dirty rectangle
  // on every path.
  setAttribute(Qt::WA_OpaquePaintEvent);
  animationDelay_ = 0.01f;
  dragImageView_ = new DragImageView(this);
  setCursor(Qt::ArrowCursor);
}

BackgroundView::~BackgroundView() {
  if (animationRunning_) animationRunning_ = false;
  // A flight cut short still runs its completion, so nobody waits for it.
  finishFlight();
}

// Children are stored as plain QObjects because the added event can arrive while a child is still
// being constructed, before its real type can be asked. The type is tested when the list is read.
// The list keeps the order of adding, which raise() and lower() do not change.
void BackgroundView::childEvent(QChildEvent* event) {
  if (event->added()) {
    subviews_.append(QPointer<QObject>(event->child()));
  } else if (event->removed()) {
    QObject* child = event->child();
    subviews_.removeIf([child](const QPointer<QObject>& p) { return p.isNull() || p.data() == child; });
  }
  // A new widget on the table (a label, say) is coloured at the next paint;
  // other children (a flight's animation) change nothing there.
  if (event->type() == QEvent::ChildPolished) labelColourKey_.clear();
  QWidget::childEvent(event);
}

QList<QWidget*> BackgroundView::subviews() const {
  QList<QWidget*> result;
  for (const QPointer<QObject>& p : subviews_) {
    QObject* o = p.data();
    if (!o || !o->isWidgetType()) continue;
    QWidget* w = static_cast<QWidget*>(o);
    if (w == dragImageView_ || w->parentWidget() != this) continue;
    result.append(w);
  }
  return result;
}

QList<CardPileView*> BackgroundView::pileViews() const {
  QList<CardPileView*> result;
  for (QWidget* w : subviews()) {
    if (auto* pile = qobject_cast<CardPileView*>(w)) result.append(pile);
  }
  return result;
}

// Where views overlap, the one added first wins, whatever the stacking on screen. skip leaves out
// one view, and the result is null when nothing suitable holds the point.
QWidget* BackgroundView::firstSubviewAt(const QPointF& point, const QWidget* skip) const {
  for (const QPointer<QObject>& p : subviews_) {
    QObject* o = p.data();
    if (!o || !o->isWidgetType()) continue;
    QWidget* w = static_cast<QWidget*>(o);
    if (w == dragImageView_ || w == skip || w->parentWidget() != this) continue;
    // Views that let the mouse through (overlays) are no drop targets.
    if (w->testAttribute(Qt::WA_TransparentForMouseEvents)) continue;
    if (views::rectHoldsPoint(views::frameOf(w), point)) return w;
  }
  return nullptr;
}

void BackgroundView::resetCursorRects() {
  setCursor(InputState::matchIsActive() ? Qt::OpenHandCursor : Qt::ArrowCursor);
  for (CardPileView* pile : pileViews()) pile->resetCursorRects();
}

// -------------------------------------------------------------- drag image

void BackgroundView::setDragImageView(DragImageView* view) {
  // Without this return, passing the current view would schedule it for deletion and still keep it
  // as the drag image.
  if (view == dragImageView_) return;
  if (dragImageView_ && dragImageView_->parentWidget() == this) dragImageView_->deleteLater();
  dragImageView_ = view;
}

void BackgroundView::setDragImage(const QImage& image, const QRectF& rect) {
  DragImageView* view = dragImageView_;
  if (!view) return;
  view->setImage(QImage());
  view->setImage(image);
  // The frame is set after the image because setImage resizes the view to the picture; the size in
  // rect has the last word.
  view->setFrame(rect);
  view->raise();
  view->show();
}

void BackgroundView::display() { platform::display(this); }

bool BackgroundView::isFlightRunning() const { return !flight_.isNull(); }

void BackgroundView::landFlight() {
  if (flight_) finishFlight();
}

// Ends a flight early as if it had arrived. The members are emptied before the completion is
// called, because the completion may start a new flight that fills them again.
void BackgroundView::finishFlight() {
  QPropertyAnimation* animation = flight_.data();
  flight_ = nullptr;
  std::function<void()> completion = std::move(flightCompletion_);
  flightCompletion_ = nullptr;
  if (animation) {
    animation->disconnect(this);
    const QPointF end = animation->endValue().toPointF();
    animation->stop();
    // Stopping leaves the view wherever the last animation step put it, so it is moved to the
    // target by hand before the completion runs.
    if (dragImageView_) dragImageView_->setFrameOrigin(end);
    animation->deleteLater();
  }
  if (completion) completion();
}

void BackgroundView::moveDragImage(const QPointF& origin, double seconds, std::function<void()> completion) {
  if (flight_) finishFlight();
  // Read after the earlier flight has landed, since that flight's completion may have replaced the
  // drag image view.
  DragImageView* view = dragImageView_;
  if (!view) {
    if (completion) completion();
    return;
  }
  const int ms = platform::scaledMs(seconds);
  if (ms <= 0 || platform::hurrying()) {
    // A flight of no duration lands at once, and so does every flight while
    // the program hurries to close the game.
    view->setFrameOrigin(origin);
    if (completion) completion();
    return;
  }
  // As a child of this view the animation also enters subviews_ through childEvent; the
  // isWidgetType tests pass over it there.
  auto* animation = new QPropertyAnimation(view, "frameOrigin", this);
  animation->setStartValue(view->frameOrigin());
  animation->setEndValue(origin);
  animation->setDuration(ms);
  flight_ = animation;
  flightCompletion_ = std::move(completion);
  connect(animation, &QAbstractAnimation::finished, this, [this, animation] {
    // A flight that has been replaced or landed must not clear the members or run the completion
    // of its successor.
    if (flight_ != animation) return;
    flight_ = nullptr;
    std::function<void()> done = std::move(flightCompletion_);
    flightCompletion_ = nullptr;
    animation->deleteLater();
    if (done) done();
  });
  animation->start();
}

// -------------------------------------------------------------- background

void BackgroundView::paintEvent(QPaintEvent* event) {
  Preferences* prefs = Preferences::sharedPreferences();
  // The table's render for this size first, so that the label colours below
  // are worked out once for it, not again at the next paint.
  drawBackground(false);
  // A new render of the cached table, a new plain colour or a new size.
  const QString key = QStringLiteral("%1 %2 %3 %4 %5x%6")
                          .arg(prefs->getBackgroundIndex())
                          .arg(prefs->getBackgroundColor().name())
                          .arg(prefs->getDrawGradient() ? 1 : 0)
                          .arg(renders_)
                          .arg(width())
                          .arg(height());
  if (key != labelColourKey_) {
    labelColourKey_ = key;
    colourLabels();
  }
  QPainter painter(this);
  platform::Canvas canvas(painter, height());
  const QRect r = event->rect();
  // Whole rows of the table are painted straight into the window.
  wholeRows_ = event->region().rectCount() == 1 && r.left() <= 0 && r.right() >= width() - 1;
  drawRect(canvas, QRectF(r.x(), height() - r.y() - r.height(), r.width(), r.height()));
  wholeRows_ = false;
}

namespace {

bool isPictureTable(int index) { return index == BackgroundIndexImage || index == BackgroundIndexCustomImage; }

}  // namespace

void BackgroundView::drawRect(platform::Canvas& canvas, const QRectF& dirty) {
  Preferences* prefs = Preferences::sharedPreferences();
  const int index = prefs->getBackgroundIndex();
  if (!isPictureTable(index) && !prefs->getDrawGradient()) {
    canvas.painter().fillRect(canvas.toQt(dirty), prefs->getBackgroundColor());
    return;
  }
  drawBackground(false);
  if (!isPictureTable(index)) {
    paintGradient(canvas, dirty);
    return;
  }
  if (cachedBackgroundImage_.isNull()) {
    canvas.painter().fillRect(canvas.toQt(dirty), prefs->getBackgroundColor());
    return;
  }
  canvas.drawImage(QPointF(dirty.x(), dirty.y()), cachedBackgroundImage_, dirty);
}

void BackgroundView::drawBackground(bool force) {
  const QRectF bounds(0, 0, width(), height());
  if (!force && bounds == lastBoundsRect_) return;
  const int index = Preferences::sharedPreferences()->getBackgroundIndex();
  // A picture is drawn once into the cache; a gradient costs no more to
  // paint afresh into just the part that changed than to copy, so it has no
  // cache of the table's size.
  if (isPictureTable(index))
    renderPicture(bounds.size(), index);
  else
    cachedBackgroundImage_ = QImage();
  lastBoundsRect_ = bounds;
  ++renders_;
}

// The gradient is painted a whole row at a time, from the left edge of the
// table: the painter works out a radial gradient's colours along each row
// step by step, so a row begun elsewhere could come out a shade different
// here and there. Whole rows to paint (the first frame, a new size) go
// straight into the window, parts of rows by way of an image of those rows.
// A linear gradient (from the bottom edge to the top edge) is worked out
// down the whole height at once, in one column, and each row then takes its
// colour from there. Either way the table comes out exactly
// as when it is drawn in one piece.
void BackgroundView::paintGradient(platform::Canvas& canvas, const QRectF& dirty) {
  const qreal w = width(), h = height();
  const QRectF part = canvas.toQt(dirty).intersected(QRectF(0, 0, w, h));
  if (part.isEmpty()) return;
  const int top = static_cast<int>(std::floor(part.top()));
  const int bottom = static_cast<int>(std::ceil(part.bottom()));
  const qreal dpr = devicePixelRatioF();
  Preferences* prefs = Preferences::sharedPreferences();
  const QColor table = prefs->getBackgroundColor();
  const QColor gradient = prefs->getGradientColor();
  const bool linear = !Preferences::isLeopard() || prefs->getGradientStyle() == GradientStyleLinear;
  if (!linear && wholeRows_) {
    canvas.painter().fillRect(QRectF(0, top, w, bottom - top), radialAbout(w, h, QPointF(0, 0), gradient, table));
    return;
  }
  // A linear gradient in one column of the table's height, or the rows of
  // the part in the table's width.
  QImage drawn = linear ? newCache(QSizeF(1, h), dpr) : newCache(QSizeF(w, bottom - top), dpr);
  drawn.fill(table);
  {
    QPainter painter(&drawn);
    if (!linear) painter.translate(0, -top);
    platform::Canvas whole(painter, h);
    const qreal across = linear ? 1 : w;
    if (!Preferences::isLeopard()) {
      // Without the painter's gradients: 256 bands from the bottom.
      const float stepR = (static_cast<float>(table.redF()) - static_cast<float>(gradient.redF())) / bands;
      const float stepG = (static_cast<float>(table.greenF()) - static_cast<float>(gradient.greenF())) / bands;
      const float stepB = (static_cast<float>(table.blueF()) - static_cast<float>(gradient.blueF())) / bands;
      const double bandHeight = std::ceil(h / 256);
      for (int c = 0; c < 256; ++c) {
        QColor colour = QColor::fromRgbF(std::clamp(static_cast<float>(gradient.redF()) + c * stepR, 0.0f, 1.0f),
                                         std::clamp(static_cast<float>(gradient.greenF()) + c * stepG, 0.0f, 1.0f),
                                         std::clamp(static_cast<float>(gradient.blueF()) + c * stepB, 0.0f, 1.0f),
                                         1.0f);
        const double y = c * h / 256;
        painter.fillRect(whole.toQt(QRectF(0, y, across, (c + 1) * bandHeight - y)), colour);
      }
    } else if (linear) {
      QLinearGradient g(QPointF(0, h), QPointF(0, 0));  // from the bottom edge to the top edge
      g.setColorAt(0, gradient);
      g.setColorAt(1, table);
      painter.fillRect(QRectF(0, 0, across, h), g);
    } else {
      painter.fillRect(QRectF(0, 0, w, h), radialAbout(w, h, QPointF(0, 0), gradient, table));
    }
  }
  if (linear) {
    // Each row of the part in its colour of the column.
    QImage rows = newCache(QSizeF(w, bottom - top), dpr);
    const int firstRow = static_cast<int>(std::floor(top * dpr));
    for (int y = 0; y < rows.height(); ++y) {
      const int from = std::clamp(firstRow + y, 0, drawn.height() - 1);
      const QRgb colour = reinterpret_cast<const QRgb*>(drawn.constScanLine(from))[0];
      QRgb* line = reinterpret_cast<QRgb*>(rows.scanLine(y));
      std::fill(line, line + rows.width(), colour);
    }
    drawn = rows;
  }
  // The rows in table coordinates: their bottom edge lies at h - bottom. They
  // are opaque: copied, not blended.
  canvas.drawImage(QPointF(part.left(), h - bottom), drawn, QRectF(part.left(), 0, part.width(), bottom - top),
                   QPainter::CompositionMode_Source);
}

// Lays a grid of whole-point steps from the lower-left corner. A 300 x 200 picture on an 800 x 600
// table gives 4 columns (0, 300, 600, 900) and 5 rows, so 20 tiles: one extra for a cut-off tile
// at the edge and one to spare. A picture under one point gives an empty list, before its size is
// used as a divisor.
QList<QPointF> BackgroundView::tileOrigins(const QSizeF& bounds, const QSizeF& picture) {
  QList<QPointF> origins;
  const int stepX = static_cast<int>(picture.width());
  const int stepY = static_cast<int>(picture.height());
  if (stepX < 1 || stepY < 1) return origins;
  const int columns = static_cast<int>(bounds.width() / picture.width()) + 2;
  const int rows = static_cast<int>(bounds.height() / picture.height()) + 2;
  origins.reserve(columns * rows);
  for (int i = 0; i < columns; ++i) {
    for (int j = 0; j < rows; ++j) origins.append(QPointF(i * stepX, j * stepY));
  }
  return origins;
}

void BackgroundView::renderPicture(const QSizeF& size, int index) {
  Preferences* prefs = Preferences::sharedPreferences();
  const QImage picture = index == BackgroundIndexCustomImage ? prefs->getBackgroundImage()
                                                             : prefs->getSelectedBackgroundImage();
  const QSizeF p(picture.isNull() ? 0 : platform::imageWidth(picture),
                 picture.isNull() ? 0 : platform::imageHeight(picture));
  const qreal w = size.width(), h = size.height();
  cachedBackgroundImage_ = newCache(size, devicePixelRatioF());
  // A picture without a size (or one smaller than a point) cannot cover the
  // table: the table colour stands in for it.
  cachedBackgroundImage_.fill(prefs->getBackgroundColor());
  if (p.width() < 1 || p.height() < 1) return;

  QPainter painter(&cachedBackgroundImage_);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Only the custom picture can be stretched; the built-in ones are tiled whatever the setting
  // says.
  if (index == BackgroundIndexCustomImage && prefs->getStretchSetting()) {
    painter.drawImage(QRectF(0, 0, w, h), picture);  // stretched over the table, aspect not kept
    return;
  }
  platform::Canvas canvas(painter, h);
  for (const QPointF& origin : tileOrigins(size, p)) canvas.drawImage(origin, picture);
  if (Preferences::isLeopard() && prefs->get3D()) {
    painter.fillRect(QRectF(0, 0, w, h), radialAbout(w, h, center, QColor(0, 0, 0, 0), QColor(0, 0, 0, 128)));
  }
}

// ---------------------------------------------------------- win animation

void BackgroundView::startAnimation(int numPiles, CardPileView* const* piles, QObject* sender, bool atBottom) {
  animationRunning_ = WinAnimation::of(this)->startAnimation(numPiles, piles, sender, atBottom);
}

void BackgroundView::stopAnimation() {
  WinAnimation* animation = WinAnimation::find(this);
  // The flag is cleared even when no animation exists; the forced render follows only when one was
  // really stopped.
  animationRunning_ = false;
  if (!animation || !animation->isRunning()) return;
  animation->stopAnimation();
  drawBackground(true);
}

// ---------------------------------------------------------------------------
// Text on the table

namespace {

// Relative luminance: each channel is first turned from its gamma-coded value into linear light.
// The weights add up to 1, so black gives 0 and white gives 1.
double luminance(const QColor& colour) {
  auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// The mean colour of the opaque image (32-bit ARGB) inside r, sampled on a
// grid of at most 64 x 64.
QColor meanColour(const QImage& image, const QRect& r) {
  const QRect area = r.intersected(image.rect());
  if (area.isEmpty()) return QColor();
  const int stepX = std::max(1, area.width() / 64), stepY = std::max(1, area.height() / 64);
  double red = 0, green = 0, blue = 0;
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); y += stepY) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = area.left(); x <= area.right(); x += stepX) {
      // The very fractions QColor's redF() and the others give.
      red += qRed(line[x]) / 255.0;
      green += qGreen(line[x]) / 255.0;
      blue += qBlue(line[x]) / 255.0;
      ++count;
    }
  }
  return QColor::fromRgbF(static_cast<float>(red / count), static_cast<float>(green / count), static_cast<float>(blue / count));
}

}  // namespace

// The order of the colours does not matter. The result runs from 1 for equal luminance to 21 for
// black on white (1.05 / 0.05), and the 0.05 keeps black from causing a division by zero.
double BackgroundView::contrastRatio(const QColor& a, const QColor& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Pure red has a luminance of 0.2126, which gives about 5.3 against black and 4.0 against white,
// so its text is black. A tie goes to black too.
QColor BackgroundView::textColourOn(const QColor& colour) {
  return contrastRatio(colour, Qt::black) >= contrastRatio(colour, Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
}

namespace {

// How a control on the table draws its text: over the table itself (labels,
// check boxes, flat buttons), or on a face of its own (raised buttons, pop-up
// lists). Anything else draws no text.
enum class TextGround { None, Table, OwnFace };

TextGround textGroundOf(const QWidget* widget) {
  if (qobject_cast<const QLabel*>(widget) || qobject_cast<const QCheckBox*>(widget) ||
      qobject_cast<const QRadioButton*>(widget))
    return TextGround::Table;
  if (const auto* button = qobject_cast<const QPushButton*>(widget))
    return button->isFlat() ? TextGround::Table : TextGround::OwnFace;
  if (const auto* button = qobject_cast<const QToolButton*>(widget))
    return button->autoRaise() ? TextGround::Table : TextGround::OwnFace;
  if (qobject_cast<const QComboBox*>(widget)) return TextGround::OwnFace;
  return TextGround::None;
}

// Whether the widget's text shows over this table: the widget lies in it,
// not in a window of its own, a pile view or a container that paints its
// own ground.
bool liesOnTable(const QWidget* widget, const QWidget* table) {
  // widget must be a descendant of table, as those from findChildren are; for any other the walk
  // would run out of parents and could return true.
  for (const QWidget* w = widget; w && w != table; w = w->parentWidget()) {
    if (w->isWindow() || qobject_cast<const CardPileView*>(w)) return false;
    // Only the containers in between count here; a widget's own background fill does not take it
    // off the table.
    if (w != widget && w->autoFillBackground()) return false;
  }
  return true;
}

// Sets both text roles, as labels and buttons may read different ones. With everyState the
// disabled group gets the ink too; without it that group keeps its colours.
void setInk(QWidget* widget, const QColor& ink, bool everyState) {
  QPalette palette = widget->palette();
  bool same = true;
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText})
      same = same && palette.color(group, role) == ink;
  // Setting a palette sends change events and repaints the widget, so an ink already in place is
  // left alone.
  if (same) return;
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText}) {
    if (everyState) {
      palette.setColor(role, ink);
    } else {
      palette.setColor(QPalette::Active, role, ink);
      palette.setColor(QPalette::Inactive, role, ink);
    }
  }
  widget->setPalette(palette);
}

}  // namespace

void BackgroundView::colourLabels() {
  QList<QWidget*> overTable, ownFace;
  for (QWidget* child : findChildren<QWidget*>()) {
    if (!liesOnTable(child, this)) continue;
    switch (textGroundOf(child)) {
      case TextGround::Table: overTable << child; break;
      case TextGround::OwnFace: ownFace << child; break;
      case TextGround::None: break;
    }
  }
  // A button's own face: the ink that stands out from it, while the control
  // is enabled (a disabled one keeps the style's dimmed text).
  for (QWidget* control : ownFace)
    setInk(control, textColourOn(control->palette().color(QPalette::Active, QPalette::Button)), false);
  if (overTable.isEmpty() || width() <= 0 || height() <= 0) return;
  // The table as it is drawn under each text, without what lies on it. A
  // table's rows are drawn whole (see paintGradient), so the rows the texts
  // cover are drawn once for all the texts on them: each band of rows that
  // texts share, in the table's width.
  struct Text {
    QWidget* widget;
    QRect area;
  };
  std::vector<Text> texts;
  const QRect bounds = rect();
  for (QWidget* text : overTable) {
    const QRect area = QRect(text->mapTo(this, QPoint(0, 0)), text->size()).intersected(bounds);
    if (!area.isEmpty()) texts.push_back({text, area});
  }
  std::stable_sort(texts.begin(), texts.end(), [](const Text& a, const Text& b) { return a.area.top() < b.area.top(); });
  const QColor table = Preferences::sharedPreferences()->getBackgroundColor();
  for (size_t first = 0; first < texts.size();) {
    int top = texts[first].area.top(), bottom = texts[first].area.bottom();
    size_t end = first + 1;
    for (; end < texts.size() && texts[end].area.top() <= bottom; ++end) bottom = std::max(bottom, texts[end].area.bottom());
    QImage rows(width(), bottom - top + 1, QImage::Format_ARGB32);
    rows.fill(table);
    {
      QPainter painter(&rows);
      painter.translate(0, -top);
      platform::Canvas canvas(painter, height());
      drawRect(canvas, QRectF(0, height() - bottom - 1, width(), rows.height()));
    }
    for (; first < end; ++first) {
      const QColor under = meanColour(rows, texts[first].area.translated(0, -top));
      if (under.isValid()) setInk(texts[first].widget, textColourOn(under), true);
    }
  }
}
