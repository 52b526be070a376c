// The bundle's generated sounds: all fifteen are there as 16-bit PCM WAV files
// that the platform's sound players can read, audible and short.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdlib>

#include "platform/Bundle.h"

namespace {

uint32_t le32(const QByteArray& b, int at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t le16(const QByteArray& b, int at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

struct Wav {
  bool ok = false;
  QString error;
  int format = 0, channels = 0, rate = 0, bits = 0;
  double seconds = 0;
  int peak = 0;
};

// Reads a RIFF WAVE file chunk by chunk.
Wav parseWav(const QByteArray& b) {
  Wav w;
  if (b.size() < 12 || b.left(4) != "RIFF" || b.mid(8, 4) != "WAVE") {
    w.error = "not a RIFF WAVE file";
    return w;
  }
  if (le32(b, 4) != uint32_t(b.size() - 8)) {
    w.error = "RIFF size does not match the file";
    return w;
  }
  bool haveFmt = false;
  for (int at = 12; at + 8 <= b.size();) {
    const QByteArray id = b.mid(at, 4);
    const uint32_t size = le32(b, at + 4);
    if (at + 8 + qint64(size) > b.size()) {
      w.error = "chunk " + QString(id) + " runs past the end";
      return w;
    }
    if (id == "fmt " && size >= 16) {
      w.format = le16(b, at + 8);
      w.channels = le16(b, at + 10);
      w.rate = int(le32(b, at + 12));
      w.bits = le16(b, at + 22);
      haveFmt = true;
    } else if (id == "data" && haveFmt && w.bits == 16 && w.channels > 0 && w.rate > 0) {
      const int frames = int(size / (2 * w.channels));
      w.seconds = double(frames) / w.rate;
      for (int i = 0; i < frames * w.channels; ++i) w.peak = std::max(w.peak, std::abs(int(int16_t(le16(b, at + 8 + 2 * i)))));
      w.ok = true;
    }
    at += 8 + int(size) + int(size & 1);
  }
  if (!w.ok && w.error.isEmpty()) w.error = "no fmt and data chunks";
  return w;
}

TEST(BundleSounds, EverySoundIsAShortAudiblePcmWav) {
  const char* const names[] = {"Shuffle", "Deal",    "Open",     "Jester",  "Flip",   "Undo",   "Redo", "Autoplay",
                               "Restart", "Win",     "Cardup",   "Carddown", "Boing1", "Boing2", "Zap"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    QFile f(platform::pathForResource(name, "wav"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "missing sound";
    const Wav w = parseWav(f.readAll());
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    EXPECT_EQ(w.format, 1) << "PCM";
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.rate, 44100);
    EXPECT_EQ(w.bits, 16);
    EXPECT_GT(w.seconds, 0.05);
    EXPECT_LE(w.seconds, QString(name) == "Win" ? 3.0 : 1.5);
    EXPECT_GT(w.peak, 3000) << "nearly silent";
  }
}

TEST(BundleSounds, PacingSoundsAreBrief) {
  // Automatic moves wait for the autoplay sound, each dealt card plays the
  // deal sound and every drop the card-down sound: they must stay short.
  for (const char* name : {"Autoplay", "Deal", "Carddown", "Cardup", "Flip"}) {
    SCOPED_TRACE(name);
    QFile f(platform::pathForResource(name, "wav"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const Wav w = parseWav(f.readAll());
    ASSERT_TRUE(w.ok);
    EXPECT_LE(w.seconds, QString(name) == "Autoplay" ? 0.12 : 0.25);
  }
}

}  // namespace
