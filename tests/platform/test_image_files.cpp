/*
 * Checks the program's raw image files, the "ready form" kept beside the PNGs: that pixels survive
 * writing and reading, that damaged files give a null image, and that a lookup by name prefers the
 * ready file and falls back on the PNG. These tests write small pictures into a folder of their
 * own, which the fixture makes the bundle for as long as a test runs. The last test uses no
 * fixture and compares the files of the real bundle instead.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QtEndian>

#include "platform/Bundle.h"
#include "platform/ImageFiles.h"
#include "tests/support/TestEnvironment.h"

namespace {

// A picture with opaque, half-transparent and clear pixels, as card art has.
QImage sample() {
  // Width and height differ, so mixing them up would show. setPixel stores the value as given,
  // hence the premultiplying: at (1, 0) the alpha is 60, and blue 200 becomes 47.
  QImage image(5, 3, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) image.setPixel(x, y, qPremultiply(qRgba(40 * x, 90 * y, 200, 60 * x + 10 * y)));
  return image;
}

// The file is closed on return, so the bytes are there for the reader. A failed ASSERT leaves only
// this helper, not the test that called it.
void write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

class ImageFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testenv::homeFolder() + "/bundle";
    ASSERT_TRUE(QDir().mkpath(dir_));
    platform::setBundlePath(dir_);
  }
  // The last test asks bundlePath() for the real bundle, so this folder must not stay set.
  void TearDown() override { platform::setBundlePath(QString()); }
  QString path(const QString& file) const { return dir_ + "/" + file; }
  QString dir_;
};

TEST_F(ImageFilesTest, ReadyFormHoldsThePixelsExactly) {
  const QImage image = sample();
  write(path("Sample.argb"), platform::readyImageBytes(image));
  const QImage read = platform::readReadyImage(path("Sample.argb"));
  EXPECT_EQ(read.format(), QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(read, image);
  // Written as little-endian words after the header, whatever the machine.
  const QByteArray bytes = platform::readyImageBytes(image);
  // Eight bytes of mark, width at 8, height at 12, pixels from 16 on: the 5 by 3 sample takes 16 +
  // 15 * 4 = 76 bytes.
  EXPECT_EQ(bytes.left(8), "CDLARGB1");
  EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 8), 5u);
  EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 12), 3u);
  EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 16), image.pixel(0, 0));
  EXPECT_TRUE(platform::readyImageBytes(QImage()).isEmpty());
}

TEST_F(ImageFilesTest, DamagedReadyFileReadsAsNothing) {
  const QByteArray good = platform::readyImageBytes(sample());
  // Patches the size fields in a copy; the good bytes stay as they are for the other cases.
  auto withSize = [&](quint32 w, quint32 h) {
    QByteArray b = good;
    qToLittleEndian<quint32>(w, b.data() + 8);
    qToLittleEndian<quint32>(h, b.data() + 12);
    return b;
  };
  // The file's length must match its header exactly. A width of 4 calls for 64 bytes where 76 are
  // present, and the largest size calls for 2 to the 62nd bytes of pixels, which 32-bit arithmetic
  // would turn into 0.
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"empty", QByteArray()},
      {"header only", good.left(16)},
      {"one byte short", good.chopped(1)},
      {"one byte more", good + 'x'},
      {"another magic", QByteArray("CDLARGB2") + good.mid(8)},
      {"no width", withSize(0, 3)},
      {"a width that is not the file's", withSize(4, 3)},
      {"far too large", withSize(0x40000000, 0x40000000)},
  };
  for (const auto& c : cases) {
    write(path("Damaged.argb"), c.bytes);
    EXPECT_TRUE(platform::readReadyImage(path("Damaged.argb")).isNull()) << c.what;
  }
  EXPECT_TRUE(platform::readReadyImage(path("Missing.argb")).isNull());
}

TEST_F(ImageFilesTest, BundleImagesAreReadInTheReadyFormElseFromThePng) {
  QImage png(4, 4, QImage::Format_ARGB32);
  png.fill(qRgba(10, 200, 30, 128));
  ASSERT_TRUE(png.save(path("Pic.png"), "PNG"));
  const QImage fromPng = platform::readPngImage(path("Pic.png"));
  // The PNG was saved from plain ARGB32, so reading it includes a conversion, and both sources
  // hand out the same format.
  ASSERT_EQ(fromPng.format(), QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(platform::readImageNamed("Pic"), fromPng);

  // A ready file beside it is what is read (a different picture shows it).
  QImage ready(2, 2, QImage::Format_ARGB32_Premultiplied);
  ready.fill(qRgba(0, 0, 90, 255));
  write(path("Pic.argb"), platform::readyImageBytes(ready));
  EXPECT_EQ(platform::readImageNamed("Pic"), ready);

  // A damaged one leaves the PNG to stand in.
  write(path("Pic.argb"), "CDLARGB1");
  // The mark alone, without sizes or pixels, reads as a null image. The same name has now given
  // three answers in turn, so a lookup has to go by the files present at the time.
  EXPECT_EQ(platform::readImageNamed("Pic"), fromPng);
  EXPECT_TRUE(platform::readImageNamed("None").isNull());
}

// Every ready file the art generator wrote into the program's bundle holds
// the very pixels of its PNG, as the program read them before there were
// ready files; and every picture but the desktop icons has one.
TEST(BundleReadyImages, MatchTheirPngsPixelForPixel) {
  const QDir bundle(platform::bundlePath());
  const QStringList pngs = bundle.entryList({"*.png"}, QDir::Files);
  // Guards against a wrong or empty folder, where the loop would compare nothing and pass.
  ASSERT_GT(pngs.size(), 100) << qPrintable(bundle.path());
  int compared = 0;
  for (const QString& png : pngs) {
    const QString name = QFileInfo(png).completeBaseName();
    const QString ready = bundle.filePath(name + ".argb");
    if (name.startsWith("cardolino")) {
      EXPECT_FALSE(QFileInfo::exists(ready)) << qPrintable(name);
      continue;
    }
    ASSERT_TRUE(QFileInfo::exists(ready)) << qPrintable(name);
    QImage old;
    ASSERT_TRUE(old.load(bundle.filePath(png), "PNG")) << qPrintable(name);
    // QImage's comparison also takes the format into account, and the PNG loader may choose
    // another one.
    old = old.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(platform::readReadyImage(ready), old) << qPrintable(name);
    ++compared;
  }
  // Each compared PNG accounts for one ready file, so a ready file left over without its PNG makes
  // the counts differ.
  EXPECT_EQ(compared, bundle.entryList({"*.argb"}, QDir::Files).size());
}

}  // namespace
