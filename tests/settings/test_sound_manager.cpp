/*
 * Checks which sounds a SoundManager plays, and when it waits, under given settings, judged by its
 * play log and its count of wait steps rather than by audio. The fixture fills a bundle folder
 * with generated WAV files and points the platform code and the Preferences at throwaway paths. A
 * test writes its settings text first and calls sounds() afterwards, because manager and
 * preferences are shared objects that outlive a change of the file. The table kPlayers drives the
 * tests of the mask. The last test starts this same program again as a child process and watches a
 * socket the child must not connect to.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <functional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/Bundle.h"
#include "platform/Wait.h"
#include "settings/Preferences.h"
#include "settings/SoundManager.h"
#include "tests/support/TestEnvironment.h"

namespace {

// SetUp writes one WAV file for each of these names. A name that kPlayers expects has to be here
// too, since a sound without its file is not played.
const char* const kSounds[] = {"Shuffle", "Deal",   "Open",    "Jester",   "Flip",   "Undo",   "Redo",  "Autoplay",
                               "Restart", "Win",    "Cardup",  "Carddown", "Boing1", "Boing2", "Zap"};

// A short, valid PCM WAV file (16-bit mono, 8 kHz).
void writeWav(const QString& path, double seconds) {
  const int rate = 8000;
  // At 0.05 seconds this gives 400 samples, so 800 bytes of sound data.
  const auto samples = static_cast<quint32>(rate * seconds);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QDataStream out(&f);
  // QDataStream writes big-endian by default, while the numbers in a WAV file are little-endian.
  out.setByteOrder(QDataStream::LittleEndian);
  out.writeRawData("RIFF", 4);
  // The size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for the
  // data header, then the samples. For 400 samples that is 836.
  out << quint32(36 + samples * 2);
  out.writeRawData("WAVEfmt ", 8);
  out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
  out.writeRawData("data", 4);
  out << quint32(samples * 2);
  // A square wave with a period of 40 samples, 200 Hz at this rate. The cast matters: the bare
  // expression is an int and would go out as four bytes instead of two.
  for (quint32 i = 0; i < samples; ++i) out << qint16((i % 40) < 20 ? 3000 : -3000);
}

class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bundle = testenv::homeFolder() + "/sound-bundle";
    // AMissingSoundNeverPlaysNorWaits deletes some of the files, so the folder is built anew for
    // each test.
    QDir(bundle).removeRecursively();
    QDir().mkpath(bundle);
    for (const char* name : kSounds) writeWav(bundle + "/" + name + ".wav", 0.05);
    platform::setBundlePath(bundle);
    // With scale 0 the waiting players take no real time, yet their steps are still counted.
    platform::setTimeScale(0);
    iniPath = testenv::homeFolder() + "/sound-settings.ini";
    QFile::remove(iniPath);
    Preferences::resetSharedForTesting();
    Preferences::setIniFilePath(iniPath);
  }
  void TearDown() override {
    // The shared objects are dropped so that the next test gets ones built from its own settings
    // file.
    SoundManager::resetSharedForTesting();
    Preferences::resetSharedForTesting();
    Preferences::setIniFilePath(QString());
    platform::setBundlePath(QString());
    platform::setTimeScale(1);
  }
  // Replaces the whole settings file; callers pass the key lines without the section header. Call
  // it before the first sounds() or prefs() of a test, or after resetting both shared objects as
  // StartupSoundChoice does.
  void settings(const QByteArray& text) {
    QFile f(iniPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[Preferences]\n" + text);
  }
  Preferences* prefs() { return Preferences::sharedPreferences(); }
  SoundManager* sounds() { return SoundManager::sharedManager(); }

  QString bundle;
  QString iniPath;
};

using Play = std::function<void(SoundManager&)>;
// The name in op is more than a label: WithSoundOffNothingPlaysAndOnlyAutoplayWaitsOneStep
// compares it to pick out the one player that waits. The index selects the mask bit that switches
// the player.
struct PlayerCase {
  const char* op;
  Play play;
  const char* sound;
  int index;
};

// Rows may share an index, as both boings and both deal players do. The jester is left out because
// no mask bit silences it.
const PlayerCase kPlayers[] = {
    {"playDealSound", [](SoundManager& s) { s.playDealSound(); }, "Deal", SoundIndexDeal},
    {"playOpenSound", [](SoundManager& s) { s.playOpenSound(); }, "Open", SoundIndexStartup},
    {"playStockSound", [](SoundManager& s) { s.playStockSound(); }, "Flip", SoundIndexStock},
    {"playUndoSound", [](SoundManager& s) { s.playUndoSound(); }, "Undo", SoundIndexUndo},
    {"playRedoSound", [](SoundManager& s) { s.playRedoSound(); }, "Redo", SoundIndexRedo},
    {"asyncPlayAutoplaySound", [](SoundManager& s) { s.asyncPlayAutoplaySound(); }, "Autoplay", SoundIndexAutoplay},
    {"playWinSound", [](SoundManager& s) { s.playWinSound(); }, "Win", SoundIndexWin},
    {"playCardUpSound", [](SoundManager& s) { s.playCardUpSound(); }, "Cardup", SoundIndexCardUp},
    {"playCardDownSound", [](SoundManager& s) { s.playCardDownSound(); }, "Carddown", SoundIndexCardDown},
    {"playBoingSound(1)", [](SoundManager& s) { s.playBoingSound(1); }, "Boing1", SoundIndexSpringy},
    {"playBoingSound(2)", [](SoundManager& s) { s.playBoingSound(2); }, "Boing2", SoundIndexSpringy},
    {"playShuffleSound", [](SoundManager& s) { s.playShuffleSound(); }, "Shuffle", SoundIndexShuffle},
    {"syncPlayDealSound", [](SoundManager& s) { s.syncPlayDealSound(); }, "Deal", SoundIndexDeal},
    {"playRestartSound", [](SoundManager& s) { s.playRestartSound(); }, "Restart", SoundIndexRestart},
    {"syncPlayCardDownSound", [](SoundManager& s) { s.syncPlayCardDownSound(); }, "Carddown", SoundIndexCardDown},
    {"playAutoplaySound", [](SoundManager& s) { s.playAutoplaySound(); }, "Autoplay", SoundIndexAutoplay},
};

TEST_F(SoundManagerTest, EachPlayerPlaysItsSoundUnderItsOwnBitOnly) {
  SoundManager& s = *sounds();
  for (const auto& c : kPlayers) {
    SCOPED_TRACE(c.op);
    // The mask changes while the same manager lives, so a player has to consult it on each call
    // and not just once at the start.
    prefs()->setSoundMask(Preferences::soundMaskBit(c.index));
    s.clearPlayLogForTesting();
    c.play(s);
    EXPECT_EQ(s.playLogForTesting(), QStringList{QString::fromLatin1(c.sound)});

    // 0x1FFF sets all 13 mask bits. For autoplay, whose bit is 0x10, the mask becomes 0x1FEF, and
    // a player that looked at another bit would be heard.
    prefs()->setSoundMask(0x1FFF & ~Preferences::soundMaskBit(c.index));
    s.clearPlayLogForTesting();
    c.play(s);
    EXPECT_TRUE(s.playLogForTesting().isEmpty()) << s.playLogForTesting().join(",").toStdString();
  }
}

TEST_F(SoundManagerTest, DefaultMaskLeavesCardUpAndCardDownSilent) {
  SoundManager& s = *sounds();
  // 3711 is 0xE7F, which leaves 0x80, 0x100 and 0x1000 clear. The last is the switch for a custom
  // startup sound, so two clear bits remain for the two silent sounds.
  ASSERT_EQ(prefs()->soundMask(), 3711);
  for (const auto& c : kPlayers) {
    SCOPED_TRACE(c.op);
    s.clearPlayLogForTesting();
    c.play(s);
    const bool silent = c.index == SoundIndexCardUp || c.index == SoundIndexCardDown;
    EXPECT_EQ(s.playLogForTesting().isEmpty(), silent);
  }
}

TEST_F(SoundManagerTest, WithSoundOffNothingPlaysAndOnlyAutoplayWaitsOneStep) {
  // With every mask bit set, silence can come only from DoSound=0.
  settings("DoSound=0\nSoundMask=8191\n");
  SoundManager& s = *sounds();
  for (const auto& c : kPlayers) {
    SCOPED_TRACE(c.op);
    // The count keeps running over the whole loop, so each player is measured by the difference.
    const int steps = s.waitStepsForTesting();
    c.play(s);
    EXPECT_EQ(s.waitStepsForTesting() - steps, std::string(c.op) == "playAutoplaySound" ? 1 : 0);
  }
  // The log is not cleared in this test, so the one check below covers the jester and every player
  // before it.
  s.playJesterSound();
  EXPECT_TRUE(s.playLogForTesting().isEmpty()) << s.playLogForTesting().join(",").toStdString();
}

TEST_F(SoundManagerTest, AutoplayBitClearStillPacesTheWaitingPlayerOnly) {
  settings("SoundMask=3695\n");  // the default without the autoplay bit 0x10
  SoundManager& s = *sounds();
  // The player that does not wait goes first, so the single step counted later belongs to
  // playAutoplaySound.
  s.asyncPlayAutoplaySound();
  EXPECT_EQ(s.waitStepsForTesting(), 0);
  s.playAutoplaySound();
  EXPECT_EQ(s.waitStepsForTesting(), 1);
  EXPECT_TRUE(s.playLogForTesting().isEmpty());
}

TEST_F(SoundManagerTest, JesterPlaysWithEveryBitClearWhileSoundIsOn) {
  settings("SoundMask=0\n");
  SoundManager& s = *sounds();
  s.playJesterSound();
  EXPECT_EQ(s.playLogForTesting(), QStringList{"Jester"});
}

TEST_F(SoundManagerTest, BoingOtherThanOneOrTwoIsZap) {
  SoundManager& s = *sounds();
  for (int which : {0, 3, -1, 1000}) s.playBoingSound(which);
  EXPECT_EQ(s.playLogForTesting(), (QStringList{"Zap", "Zap", "Zap", "Zap"}));
}

TEST_F(SoundManagerTest, AMissingSoundNeverPlaysNorWaits) {
  QFile::remove(bundle + "/Win.wav");
  QFile::remove(bundle + "/Autoplay.wav");
  QFile::remove(bundle + "/Shuffle.wav");
  settings("SoundMask=8191\n");
  // A missing file differs from a switched-off sound: playAutoplaySound waits one step when its
  // bit is clear, but none when it has no sound. Waits have their real length here.
  platform::setTimeScale(1);
  SoundManager& s = *sounds();
  EXPECT_FALSE(s.hasSoundForTesting("Win"));
  EXPECT_TRUE(s.hasSoundForTesting("Deal"));
  s.playWinSound();
  s.playShuffleSound();
  s.playAutoplaySound();
  EXPECT_TRUE(s.playLogForTesting().isEmpty());
  EXPECT_EQ(s.waitStepsForTesting(), 0);
}

TEST_F(SoundManagerTest, StartupSoundChoice) {
  const QString custom = testenv::homeFolder() + "/my startup.wav";
  writeWav(custom, 0.05);
  const QString playlist = testenv::homeFolder() + "/list.m3u";
  {
    // The block closes the file, so its text is on disk before a manager is built.
    QFile f(playlist);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#EXTM3U\nhttp://example.invalid/a.wav\n");
  }
  // The custom file counts only when bit 0x1000 is set (3711 | 0x1000 is 7807) and the path names
  // a usable sound. Otherwise the bundled Open sound is played.
  struct {
    const char* what;
    QString text;
    bool custom;
  } cases[] = {
      {"switch on, good file", "SoundMask=" + QString::number(3711 | 0x1000) + "\nStartupSnd=" + custom + "\n", true},
      {"switch off, good file", "StartupSnd=" + custom + "\n", false},
      {"switch on, empty path", "SoundMask=" + QString::number(3711 | 0x1000) + "\nStartupSnd=\n", false},
      {"switch on, missing file",
       "SoundMask=" + QString::number(3711 | 0x1000) + "\nStartupSnd=" + testenv::homeFolder() + "/gone.wav\n", false},
      {"switch on, a playlist", "SoundMask=" + QString::number(3711 | 0x1000) + "\nStartupSnd=" + playlist + "\n",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both objects go before the new text is written, or the case would run with the settings of
    // the one before.
    SoundManager::resetSharedForTesting();
    Preferences::resetSharedForTesting();
    settings(c.text.toUtf8());
    testing::internal::CaptureStderr();
    SoundManager& s = *sounds();
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(s.hasSoundForTesting("Open"));
    EXPECT_EQ(s.usesCustomStartupForTesting(), c.custom);
    s.playOpenSound();
    EXPECT_EQ(s.playLogForTesting(), QStringList{c.custom ? "custom:" + custom : QStringLiteral("Open")});
  }
}

TEST_F(SoundManagerTest, SharedInstanceAndVolumeDoNotFail) {
  SoundManager* s = sounds();
  EXPECT_EQ(sounds(), s);
  s->setVolume(0.0f);
  s->setVolume(1.0f);
  s->playShuffleSound();
  EXPECT_EQ(s->playLogForTesting(), QStringList{"Shuffle"});
}

// With waits at their real length the waiting players end too: at once
// without an audio device, else once the short sound has finished.
TEST_F(SoundManagerTest, WaitingPlayersEndAtRealTimeScale) {
  platform::setTimeScale(1);
  SoundManager& s = *sounds();
  s.playShuffleSound();
  s.playRestartSound();
  s.playAutoplaySound();
  EXPECT_EQ(s.playLogForTesting(), (QStringList{"Shuffle", "Restart", "Autoplay"}));
  // The number of steps depends on the audio device, so only an upper bound is checked.
  EXPECT_LT(s.waitStepsForTesting(), 200);
}

// A listening socket standing for the user's own PulseAudio server.
class CallersSoundServer {
 public:
  explicit CallersSoundServer(const QString& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = path.toLocal8Bit();
    // The path and its closing NUL must fit into the fixed array sun_path. A longer path leaves
    // fd_ at -1, which the caller sees through listening().
    if (name.size() >= static_cast<qsizetype>(sizeof address.sun_path)) return;
    qstrcpy(address.sun_path, name.constData());
    // Nonblocking, so that accept() in reached() answers at once when nobody has connected.
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (fd_ >= 0 && (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd_, 16) != 0)) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~CallersSoundServer() {
    if (fd_ >= 0) close(fd_);
  }
  bool listening() const { return fd_ >= 0; }
  // Whether a client has connected (a connection waits here until taken).
  bool reached() {
    const int client = accept(fd_, nullptr, nullptr);
    if (client < 0) return false;
    close(client);
    return true;
  }

 private:
  int fd_ = -1;
};

// A player's desktop names its sound server in the environment `make test`
// starts in. The sounds of a test, Qt's audio devices and the media player
// of the custom startup sound alike, never reach it: a test process that
// plays them is started with such a server named, and nothing connects.
TEST_F(SoundManagerTest, TheCallersSoundServerIsNeverReached) {
  const QString socketPath = testenv::homeFolder() + "/callers-pulse";
  CallersSoundServer server(socketPath);
  ASSERT_TRUE(server.listening());
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("PULSE_SERVER"), "unix:" + socketPath);
  QProcess test;
  test.setProcessEnvironment(environment);
  test.setProcessChannelMode(QProcess::MergedChannels);
  // The chosen test plays both the bundled and the custom startup sound. The filter also keeps the
  // child from running this test again and starting children of its own.
  test.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SoundManagerTest.StartupSoundChoice")});
  ASSERT_TRUE(test.waitForStarted());
  bool reached = false;
  // Each pass of the loop gives the child up to 100 ms and then looks for a connection. It ends at
  // a connection, at the child's exit or after two minutes.
  const QDeadlineTimer deadline(120000);
  while (!reached && !test.waitForFinished(100) && !deadline.hasExpired()) reached = server.reached();
  // A client that connected during the last wait is still queued, so the socket is asked once
  // more.
  reached = reached || server.reached();
  // A child still running here was seen connecting or ran out of time. Killing it makes the exit
  // status differ from NormalExit, so a timeout fails the test as well.
  if (test.state() != QProcess::NotRunning) {
    test.kill();
    test.waitForFinished();
  }
  const std::string output = test.readAll().toStdString();
  EXPECT_FALSE(reached) << output;
  EXPECT_EQ(test.exitStatus(), QProcess::NormalExit) << output;
  EXPECT_EQ(test.exitCode(), 0) << output;
}

}  // namespace
