#pragma once
// The two forms a picture of the bundle is kept in. Each is read into the
// form the program paints with, QImage::Format_ARGB32_Premultiplied.
//  - PNG, as drawn by the art generator;
//  - beside it, the same pixels ready to use: a 16-byte header (the eight
//    bytes "CDLARGB1", then the width and the height as little-endian 32-bit
//    numbers) and the rows top to bottom, each pixel a little-endian 32-bit
//    premultiplied ARGB word. Reading it is one file read, where a PNG is
//    inflated, unfiltered and premultiplied row by row.
// The art generator writes the ready form from the PNG read back by
// readPngImage, so both forms read to the very same pixels.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace platform {

// The file type of the ready form ("Border.argb" beside "Border.png").
inline constexpr char kReadyImageType[] = "argb";

// The PNG file read as the program paints it; a null image when it cannot be
// read. Only the PNG reader is asked, never the other image format plugins.
QImage readPngImage(const QString& path);

// The ready form read; a null image when the file is missing, damaged or of
// another size than its header says.
QImage readReadyImage(const QString& path);

// The image in the ready form (converted to premultiplied ARGB first); empty
// for a null image.
QByteArray readyImageBytes(const QImage& image);

}  // namespace platform
