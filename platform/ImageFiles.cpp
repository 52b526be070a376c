#include "platform/ImageFiles.h"

#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <cstring>

namespace platform {
namespace {

constexpr char kMagic[8] = {'C', 'D', 'L', 'A', 'R', 'G', 'B', '1'};
constexpr qint64 kHeaderSize = 16;
// Larger than any picture of the bundle by far; a header beyond it is damage.
constexpr quint32 kLargestSide = 16384;

}  // namespace

QImage readPngImage(const QString& path) {
  QImageReader reader(path, "PNG");
  // Without this the reader asks every image format plugin whether it reads
  // PNGs too, loading each one (and the libraries under it).
  reader.setAutoDetectImageFormat(false);
  QImage image = reader.read();
  if (!image.isNull() && image.format() != QImage::Format_ARGB32_Premultiplied)
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return image;
}

QImage readReadyImage(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QImage();
  char header[kHeaderSize];
  if (file.read(header, kHeaderSize) != kHeaderSize || std::memcmp(header, kMagic, sizeof kMagic) != 0) return QImage();
  const quint32 width = qFromLittleEndian<quint32>(header + 8);
  const quint32 height = qFromLittleEndian<quint32>(header + 12);
  if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide) return QImage();
  const qint64 bytes = qint64(width) * height * 4;
  if (file.size() != kHeaderSize + bytes) return QImage();
  QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return QImage();
  // 32-bit rows have no padding: the pixels are one block.
  if (image.bytesPerLine() != qsizetype(width) * 4 ||
      file.read(reinterpret_cast<char*>(image.bits()), bytes) != bytes)
    return QImage();
  if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN) {
    quint32* pixel = reinterpret_cast<quint32*>(image.bits());
    for (qint64 i = 0; i < qint64(width) * height; ++i) pixel[i] = qFromLittleEndian(pixel[i]);
  }
  return image;
}

QByteArray readyImageBytes(const QImage& image) {
  if (image.isNull()) return QByteArray();
  const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QByteArray out(kHeaderSize + qsizetype(pixels.width()) * pixels.height() * 4, Qt::Uninitialized);
  char* p = out.data();
  std::memcpy(p, kMagic, sizeof kMagic);
  qToLittleEndian<quint32>(quint32(pixels.width()), p + 8);
  qToLittleEndian<quint32>(quint32(pixels.height()), p + 12);
  p += kHeaderSize;
  for (int y = 0; y < pixels.height(); ++y) {
    const quint32* row = reinterpret_cast<const quint32*>(pixels.constScanLine(y));
    for (int x = 0; x < pixels.width(); ++x, p += 4) qToLittleEndian<quint32>(row[x], p);
  }
  return out;
}

}  // namespace platform
