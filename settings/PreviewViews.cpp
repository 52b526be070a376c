/*
 * Draws the options dialog's gradient preview, picture wells and colour swatches, and tests
 * whether a file is a picture that can be decoded. A drop goes from the Qt event through the
 * helpers of ImageWellSupport to the installed handler, whose answer decides whether the drag
 * source sees a copy or a refusal; the picture shown changes only through setImage. The wells
 * paint from values they hold, while the gradient preview asks the settings object again at each
 * paint.
 */
#include "settings/PreviewViews.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QLinearGradient>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QStyleOptionFrame>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QUrl>
#include <cmath>

#include "platform/Canvas.h"
#include "platform/Strings.h"
#include "settings/Preferences.h"

// ------------------------------------------------------------ file checks

bool isReadableImageFile(const QString& path) {
  if (path.isEmpty()) return false;
  const QFileInfo info(path);
  // Only plain files: a folder, a device or a pipe is never opened.
  if (!info.isFile() || !info.isReadable()) return false;
  QImageReader reader(path);
  // The content decides the format, so a PNG file named .jpg still passes. canRead judges by the
  // beginning of the file; the full read below also catches a good header followed by broken data,
  // at the price of decoding the picture once just for the check.
  reader.setDecideFormatFromContent(true);
  if (!reader.canRead()) return false;
  return !reader.read().isNull();
}

// ------------------------------------------------------------ gradient preview

void paintGradient(QPainter& painter, const QRectF& rect, const QColor& table, const QColor& gradient, int style) {
  const qreal w = rect.width(), h = rect.height();
  // A style value other than GradientStyleLinear, an unknown one included, is drawn as radial.
  if (style == GradientStyleLinear) {
    QLinearGradient g(rect.bottomLeft(), rect.topLeft());
    g.setColorAt(0, gradient);
    g.setColorAt(1, table);
    painter.fillRect(rect, g);
  } else {
    // The rim is half a diagonal away from the middle.
    QRadialGradient g(rect.center(), std::hypot(w, h) / 2);
    // For a 300 x 400 rectangle the radius is hypot(300, 400) / 2 = 250, the distance from the
    // middle to a corner. The pure table colour is therefore reached only in the corners, and the
    // edges between them still show a mix.
    g.setColorAt(0, gradient);
    g.setColorAt(1, table);
    painter.fillRect(rect, g);
  }
}

GradientView::GradientView(Preferences* prefs, QWidget* parent) : QWidget(parent), prefs_(prefs) {
  setObjectName(QStringLiteral("gradientPreview"));
}

void GradientView::renderGradient() {
  const qreal w = width(), h = height();
  const qreal dpr = devicePixelRatioF();
  // The cache is measured in device pixels: a 101 x 50 view at ratio 1.5 gets ceil(151.5) = 152 by
  // 75. The minimum of 1 keeps the image valid for painting when the view has no size yet.
  cachedBackgroundImage_ = QImage(QSize(std::max(1, static_cast<int>(std::ceil(w * dpr))),
                                        std::max(1, static_cast<int>(std::ceil(h * dpr)))),
                                  QImage::Format_ARGB32_Premultiplied);
  // Set before the painter is opened, so that the painter works in the view's logical units and w
  // x h covers the larger pixel grid.
  cachedBackgroundImage_.setDevicePixelRatio(dpr);
  const QColor table = prefs_->getBackgroundColor();
  const QColor gradient = prefs_->getGradientColor();
  // A new QImage holds undefined pixels, and after rounding up the last row or column may be only
  // partly covered by the gradient.
  cachedBackgroundImage_.fill(table);
  QPainter painter(&cachedBackgroundImage_);
  paintGradient(painter, QRectF(0, 0, w, h), table, gradient, prefs_->getGradientStyle());
}

void GradientView::paintEvent(QPaintEvent* event) {
  // Nothing tells this view that a colour or the style has changed, so it renders anew here; an
  // update() is enough to show new settings.
  renderGradient();
  QPainter painter(this);
  const QRect r = event->rect();
  // The target point is in logical units but the source rectangle in image pixels: at ratio 2 an
  // exposed area at (10, 20) of 30 x 40 is read from (20, 40) with 60 x 80.
  painter.drawImage(r.topLeft(), cachedBackgroundImage_,
                    QRectF(r.x() * cachedBackgroundImage_.devicePixelRatio(),
                           r.y() * cachedBackgroundImage_.devicePixelRatio(),
                           r.width() * cachedBackgroundImage_.devicePixelRatio(),
                           r.height() * cachedBackgroundImage_.devicePixelRatio()));
}

// ------------------------------------------------------------ image wells

QString ImageWellSupport::firstLocalFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return QString();
  const QList<QUrl> urls = data->urls();
  // Only the first URL counts: if it is a web address, the drag is refused even when a local file
  // follows it.
  if (urls.isEmpty() || !urls.first().isLocalFile()) return QString();
  return urls.first().toLocalFile();
}

// Serves both enter and move events, as QDragEnterEvent derives from QDragMoveEvent. Only the
// presence of a local path is tested here; the file itself is not opened while the drag moves.
void ImageWellSupport::wellDragEnter(QDragMoveEvent* event) {
  if (!firstLocalFile(event->mimeData()).isEmpty()) {
    // Copy is set even if the source proposes a move, since a source may delete its file after a
    // move.
    event->setDropAction(Qt::CopyAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void ImageWellSupport::wellDrop(QDropEvent* event) {
  const QString path = firstLocalFile(event->mimeData());
  if (path.isEmpty()) {
    event->ignore();
    return;
  }
  // Recorded before the handler answers, so lastDroppedPath also names a file that was refused.
  mImagename = path;
  // Without a handler the drop counts as refused.
  const bool taken = dropHandler_ && dropHandler_(path);
  if (taken) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
  } else {
    event->ignore();
  }
}

namespace {

// The picture scaled to fit inside the rectangle, keeping its proportions and
// never enlarged beyond twice its size, centred.
QRectF fitted(const QImage& image, const QRectF& box) {
  const QSizeF picture(platform::imageWidth(image), platform::imageHeight(image));
  if (picture.isEmpty()) return QRectF();
  // An 800 x 600 picture in a 200 x 200 box gives min(0.25, 0.33, 2) = 0.25, hence 200 x 150; a 20
  // x 20 picture stops at factor 2, hence 40 x 40. Empty pictures have left above, before these
  // divisions.
  const qreal scale = std::min({box.width() / picture.width(), box.height() / picture.height(), 2.0});
  const QSizeF size = picture * scale;
  return QRectF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(),
                size.height());
}

}  // namespace

BackgroundImageView::BackgroundImageView(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("backgroundImageView"));
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setAcceptDrops(true);
  setFocusPolicy(Qt::StrongFocus);
  setToolTip(platform::L("Drop a picture here to use it as the table"));
}

void BackgroundImageView::setImage(const QImage& image) {
  image_ = image;
  update();
}

void BackgroundImageView::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  const QRectF inside = QRectF(contentsRect()).adjusted(6, 6, -6, -6);
  if (image_.isNull()) {
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(inside, Qt::AlignCenter | Qt::TextWordWrap, platform::L("Drop a picture here"));
    return;
  }
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(fitted(image_, inside), image_);
}

void BackgroundImageView::dragEnterEvent(QDragEnterEvent* event) { wellDragEnter(event); }
void BackgroundImageView::dragMoveEvent(QDragMoveEvent* event) { wellDragEnter(event); }
void BackgroundImageView::dropEvent(QDropEvent* event) { wellDrop(event); }

CardBackImageView::CardBackImageView(QWidget* parent) : QToolButton(parent) {
  setObjectName(QStringLiteral("cardBackImage4"));
  setAcceptDrops(true);
  setCheckable(true);
  setToolTip(platform::L("Your own card back: drop a picture here"));
}

void CardBackImageView::setImage(const QImage& image) {
  image_ = image;
  update();
}

void CardBackImageView::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionToolButton option;
  initStyleOption(&option);
  // The style draws the button with its pressed and checked look; text and icon are blanked
  // because the picture or the hint is painted over it.
  option.text.clear();
  option.icon = QIcon();
  painter.drawComplexControl(QStyle::CC_ToolButton, option);
  const QRectF inside = QRectF(rect()).adjusted(5, 5, -5, -5);
  if (image_.isNull()) {
    // No custom back yet: a dashed card outline with a hint.
    const QSizeF card(80, 125);
    QRectF outline(inside.center().x() - card.width() / 2, inside.center().y() - card.height() / 2, card.width(),
                   card.height());
    QPen pen(palette().color(QPalette::Mid), 1.5, Qt::DashLine);
    painter.setPen(pen);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is 1.5 wide and centred on its path, reaching 0.75 outwards, so the inset of 1 keeps
    // the stroke inside the outline.
    painter.drawRoundedRect(outline.adjusted(1, 1, -1, -1), 6, 6);
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(outline.adjusted(6, 6, -6, -6), Qt::AlignCenter | Qt::TextWordWrap,
                     platform::L("Drop a picture here"));
    return;
  }
  painter.drawImage(fitted(image_, inside), image_);
}

void CardBackImageView::dragEnterEvent(QDragEnterEvent* event) { wellDragEnter(event); }
void CardBackImageView::dragMoveEvent(QDragMoveEvent* event) { wellDragEnter(event); }
void CardBackImageView::dropEvent(QDropEvent* event) { wellDrop(event); }

// ------------------------------------------------------------ colour wells

ColorWell::ColorWell(QWidget* parent) : QToolButton(parent) {
  setCheckable(true);
  setMinimumSize(56, 28);
  setToolTip(platform::L("Click to choose a colour"));
}

void ColorWell::setColor(const QColor& color) {
  // No signal is sent, so a colour set by code cannot come back as a choice by the player.
  color_ = color;
  update();
}

void ColorWell::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionToolButton option;
  initStyleOption(&option);
  option.text.clear();
  option.icon = QIcon();
  painter.drawComplexControl(QStyle::CC_ToolButton, option);
  const QRect swatch = rect().adjusted(6, 6, -6, -6);
  painter.setPen(QPen(palette().color(isEnabled() ? QPalette::Dark : QPalette::Mid), 1));
  QColor fill = color_;
  // Only the painted copy is faded; color() still returns the full colour while the well is
  // disabled.
  if (!isEnabled()) fill.setAlphaF(0.35f);
  painter.setBrush(fill);
  // With a pen 1 wide, drawRect covers one pixel more to the right and below, hence the -1.
  painter.drawRect(swatch.adjusted(0, 0, -1, -1));
}
