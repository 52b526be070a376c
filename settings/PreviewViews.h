#pragma once
// The small views inside the options dialog: the gradient preview, the two
// image wells that take a dropped picture file (the custom card back and the
// custom table background) and the colour wells.
//
// None of them keeps a setting of its own: the gradient preview asks the
// settings object for its colours and style at every drawing, and the wells
// hand a dropped file's path to the dialog, which checks it, loads the picture
// and applies it.
//
// Main thread only.
#include <QColor>
#include <QFrame>
#include <QImage>
#include <QString>
#include <QToolButton>
#include <functional>

class Preferences;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QPainter;

// Whether the file at path is a regular, readable file holding a picture the
// program can decode (decided by the content, not by the file name).
bool isReadableImageFile(const QString& path);

// Fills rect (Qt coordinates of the painter) with the table's gradient of the
// two colours as the table draws it: linear with the gradient colour at the
// bottom edge and the table colour at the top, or radial with the gradient
// colour in the middle and the table colour at the rim.
void paintGradient(QPainter& painter, const QRectF& rect, const QColor& table, const QColor& gradient, int style);

// The preview of the gradient table background. It draws the gradient whatever
// the gradient setting says; the dialog hides it while the gradient is off.
class GradientView : public QWidget {
  Q_OBJECT

 public:
  explicit GradientView(Preferences* prefs, QWidget* parent = nullptr);
  // The picture of the last drawing (rebuilt at every drawing).
  const QImage& cachedBackgroundImage() const { return cachedBackgroundImage_; }
  // Renders the gradient for the view's current size into the cache.
  void renderGradient();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Preferences* prefs_;
  QImage cachedBackgroundImage_;
};

// What a well does with a dropped file: answers whether the drop was taken.
using DropHandler = std::function<bool(const QString& path)>;

// Both image wells: they show a picture, and take the first local file of a
// drop and hand its path to their handler. Only local file URLs are accepted.
class ImageWellSupport {
 public:
  void setDropHandler(DropHandler handler) { dropHandler_ = std::move(handler); }
  // The path of the last drop that carried a local file.
  const QString& lastDroppedPath() const { return mImagename; }

 protected:
  // The first local file of the drag, or "" when it carries none.
  static QString firstLocalFile(const QMimeData* data);
  void wellDragEnter(QDragMoveEvent* event);
  void wellDrop(QDropEvent* event);

 private:
  DropHandler dropHandler_;
  QString mImagename;
};

// The custom table background well: shows the picture scaled to fit.
class BackgroundImageView : public QFrame, public ImageWellSupport {
  Q_OBJECT

 public:
  explicit BackgroundImageView(QWidget* parent = nullptr);
  void setImage(const QImage& image);
  const QImage& image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QImage image_;
};

// The custom card back: the last cell of the card back choice, showing the
// 80 x 125 preview on the card border (or a hint while there is none). A
// picture dropped on it becomes the custom back.
class CardBackImageView : public QToolButton, public ImageWellSupport {
  Q_OBJECT

 public:
  explicit CardBackImageView(QWidget* parent = nullptr);
  void setImage(const QImage& image);
  const QImage& image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QImage image_;
};

// A colour well: a swatch button. Pressing it attaches the dialog's shared
// colour panel to it (the dialog does that; see PreferencesDialog).
class ColorWell : public QToolButton {
  Q_OBJECT

 public:
  explicit ColorWell(QWidget* parent = nullptr);
  QColor color() const { return color_; }
  void setColor(const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_{Qt::black};
};
