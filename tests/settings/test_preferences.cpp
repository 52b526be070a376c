/*
 * Builds Preferences objects over a small settings file in a test folder and checks what their
 * constructor reads, repairs and writes back. A typical test writes the file with put(),
 * constructs Preferences on it, then looks at the getters, at the values handed on to the static
 * Card painter, and at the file through content() or key(). Repairs also print a message, so those
 * tests capture stderr around the constructor. The card size, screen size, bundle path, modal
 * runner and shared instance are static and outlive a test, so whoever changes them has to put
 * them back.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <cmath>
#include <functional>
#include <string>

#include "cards/Card.h"
#include "platform/Bundle.h"
#include "settings/IniStore.h"
#include "settings/Preferences.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Gives each test an empty folder and a settings path at which no file exists yet; a test that
// needs stored values calls put() before it constructs Preferences.
class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testenv::homeFolder() + "/prefs-test";
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    path = dir + "/com.vantorel.cardolino.ini";
    // The default card size depends on the screen, so a fixed size makes the results independent
    // of the machine; 1440x900 yields the small cards (0).
    Preferences::setScreenSizeForTesting(QSize(1440, 900));
  }
  void TearDown() override {
    // Both values are static and would otherwise leak into the next test.
    Preferences::setScreenSizeForTesting(QSize());
    Card::setCardSize(0);
  }

  // Replaces the whole file. The ASSERTs leave just this helper when they fail, not the test that
  // called it.
  void put(const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
  }
  // A missing file and an empty one both read as empty bytes, so tests about creation ask
  // QFileInfo::exists instead.
  QByteArray content() const {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
  }
  // A key of section "Preferences" as the file holds it now ("<none>" when missing).
  std::string key(const char* name) const {
    // Reads the file afresh through the ini functions, so the answer is what was saved and not
    // what a Preferences object holds in memory. The open file has to be closed again before
    // returning.
    OpenIniFile(path.toUtf8().constData());
    std::string value = ReadString("Preferences", name, "<none>");
    CloseIniFile();
    return value;
  }
  // Saves a picture of one solid red and returns its full path. EXPECT is used because ASSERT
  // cannot stand in a function with a return value.
  QString writePng(const QString& name, QSize size) const {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QString file = dir + "/" + name;
    EXPECT_TRUE(image.save(file, "PNG"));
    return file;
  }

  QString dir;
  QString path;
};

using Check = std::function<void(const Preferences&)>;
// Pairs a check with the key's name, which SCOPED_TRACE adds to a failure, as the loops run many
// checks from the same line.
struct KeyCase {
  const char* name;
  Check check;
};

TEST_F(PreferencesTest, EveryKeyHasItsDefaultWithoutAFileAndNoFileIsCreated) {
  Preferences prefs(path);
  const KeyCase cases[] = {
      {"CardSize", [](const Preferences& p) { EXPECT_EQ(p.getCardSize(), 0); }},
      {"BackIndex", [](const Preferences& p) { EXPECT_EQ(p.backIndex(), 7); }},
      {"CustomImage", [](const Preferences& p) { EXPECT_TRUE(p.customBackImage().isEmpty()); }},
      {"Aged", [](const Preferences& p) { EXPECT_FALSE(p.getAged()); }},
      {"3DPips", [](const Preferences& p) { EXPECT_FALSE(p.get3D()); }},
      {"FoundationIndex", [](const Preferences& p) { EXPECT_EQ(p.getFoundationIndex(), 2); }},
      {"CardSpacing", [](const Preferences& p) { EXPECT_EQ(p.cardSpacing(), 31); }},
      {"LargeCardSpacing", [](const Preferences& p) { EXPECT_EQ(p.largeCardSpacing(), 46); }},
      {"AutoplaySpeed", [](const Preferences& p) { EXPECT_FLOAT_EQ(p.autoplaySpeedSetting(), 15.0f); }},
      {"BackgroundIndex", [](const Preferences& p) { EXPECT_EQ(p.getBackgroundIndex(), 0); }},
      {"RedColor/GreenColor/BlueColor",
       [](const Preferences& p) {
         QColor c = p.getBackgroundColor();
         // QColor keeps 16 bits per channel, so a fraction comes back rounded by up to about
         // 0.00001; the tolerance allows for that but not for a neighbouring 8-bit value, which is
         // 0.004 away.
         EXPECT_NEAR(c.redF(), 28.0 / 255, 1e-4);
         EXPECT_NEAR(c.greenF(), 37.0 / 255, 1e-4);
         EXPECT_NEAR(c.blueF(), 12.0 / 255, 1e-4);
         EXPECT_EQ(c.alphaF(), 1.0f);
       }},
      {"Gradient", [](const Preferences& p) { EXPECT_TRUE(p.getDrawGradient()); }},
      {"GradientStyle", [](const Preferences& p) { EXPECT_EQ(p.getGradientStyle(), 1); }},
      {"GradientRedColor/GreenColor/BlueColor",
       [](const Preferences& p) {
         QColor c = p.getGradientColor();
         EXPECT_NEAR(c.redF(), 96.0 / 255, 1e-4);
         EXPECT_NEAR(c.greenF(), 125.0 / 255, 1e-4);
         EXPECT_NEAR(c.blueF(), 40.0 / 255, 1e-4);
       }},
      {"BackgroundImage",
       [](const Preferences& p) {
         EXPECT_TRUE(p.backgroundImagePath().isEmpty());
         EXPECT_TRUE(p.getBackgroundImage().isNull());
       }},
      {"SelectedImage", [](const Preferences& p) { EXPECT_EQ(p.selectedBackgroundTag(), 1); }},
      {"Random", [](const Preferences& p) { EXPECT_FALSE(p.randomBackground()); }},
      {"Stretch", [](const Preferences& p) { EXPECT_FALSE(p.getStretchSetting()); }},
      {"DoSound", [](const Preferences& p) { EXPECT_TRUE(p.getDoSound()); }},
      {"Volume", [](const Preferences& p) { EXPECT_FLOAT_EQ(p.getVolume(), 0.8f); }},
      {"SoundMask", [](const Preferences& p) { EXPECT_EQ(p.soundMask(), 3711); }},
      {"StartupSnd", [](const Preferences& p) { EXPECT_TRUE(p.getStartupSnd().isEmpty()); }},
      {"DoAnimation", [](const Preferences& p) { EXPECT_TRUE(p.getDoAnimation()); }},
      {"SmartDragging", [](const Preferences& p) { EXPECT_TRUE(p.getSmartDragging()); }},
      {"OneClickMoves", [](const Preferences& p) { EXPECT_TRUE(p.getOneClickMoves()); }},
      {"VegasScoring", [](const Preferences& p) { EXPECT_FALSE(p.getVegasScoring()); }},
      {"CtrlKey", [](const Preferences& p) { EXPECT_TRUE(p.getCommandKey()); }},
      {"SkipConfirms",
       [](const Preferences& p) {
         // The two getters are checked side by side because they are not opposites:
         // getDoConfirms() also answers true when SkipConfirms is set, as the test of a written
         // file shows.
         EXPECT_FALSE(p.skipConfirms());
         EXPECT_TRUE(p.getDoConfirms());
       }},
      {"SkipWinAnimation",
       [](const Preferences& p) {
         EXPECT_FALSE(p.skipWinAnimation());
         EXPECT_FALSE(p.getSkipWinAnimation());
       }},
      {"UseWebBrowser", [](const Preferences& p) { EXPECT_FALSE(p.getUseWebBrowser()); }},
      {"ShowTips", [](const Preferences& p) { EXPECT_TRUE(p.getShowTips()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(prefs);
  }
  // The constructor itself passes card size and back on to the painter; no setter has been called
  // here.
  EXPECT_EQ(Card::getCardSize(), 0);
  EXPECT_EQ(Card::currentBack(), 7);
  // The speed setting is turned into a shorter value the higher it is. The tested values fit 0.31
  // - setting / 100: 15 gives 0.16, 30 gives 0.01 and 0 gives 0.31.
  EXPECT_FLOAT_EQ(prefs.getAutoplaySpeed(), 0.16f);
  // Checked last, so that reading any of the defaults above would also be caught if it wrote the
  // file.
  EXPECT_FALSE(QFileInfo::exists(path)) << "start-up must not create the settings file";
}

TEST_F(PreferencesTest, CardSizeDefaultIsLargeOnlyWhereTheLargeWindowsFitAndReachesThePainter) {
  // Large cards need at least 1920 in width and 1080 in height together: 1919x1200 fails by one in
  // width, 1920x1079 by one in height. A size of 0x0 gives small cards.
  struct {
    QSize screen;
    int expected;
  } cases[] = {{QSize(1366, 768), 0}, {QSize(1600, 900), 0}, {QSize(1680, 1050), 0}, {QSize(1919, 1200), 0},
               {QSize(1920, 1079), 0}, {QSize(1920, 1080), 1}, {QSize(1920, 1200), 1}, {QSize(2560, 1440), 1},
               {QSize(0, 0), 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.width()) + "x" + std::to_string(c.screen.height()));
    // The painter starts with the opposite size, so the check below passes just when the
    // constructor really sets it.
    Card::setCardSize(c.expected ? 0 : 1);
    Preferences::setScreenSizeForTesting(c.screen);
    Preferences prefs(path);
    EXPECT_EQ(prefs.getCardSize(), c.expected);
    EXPECT_EQ(Card::getCardSize(), c.expected);
  }
}

TEST_F(PreferencesTest, ValuesAreReadBackFromAWrittenFile) {
  // The section [Other] comes first with another CardSize, so a lookup that ignored sections would
  // read 0. Numbers appear both in exponent form and plain, as "0.0" and "1", and both have to
  // parse.
  put("[Other]\nCardSize=0\n"
      "[Preferences]\n"
      "CardSize=1\nBackIndex=4\nAged=1\n3DPips=1\nFoundationIndex=1\n"
      "CardSpacing=25\nLargeCardSpacing=40\nAutoplaySpeed=3.0000000000E+01\nBackgroundIndex=1\n"
      "RedColor=1.0000000000E+00\nGreenColor=5.0000000000E-01\nBlueColor=0.0000000000E+00\n"
      "Gradient=0\nGradientStyle=0\n"
      "GradientRedColor=2.5000000000E-01\nGradientGreenColor=0.0\nGradientBlueColor=1\n"
      "SelectedImage=5\nRandom=1\nStretch=1\nDoSound=0\nVolume=2.5000000000E-01\nSoundMask=4096\n"
      "StartupSnd=/nowhere/sound.wav\n"
      "DoAnimation=0\nSmartDragging=0\nOneClickMoves=0\nVegasScoring=1\nCtrlKey=0\n"
      "SkipConfirms=1\nSkipWinAnimation=1\nUseWebBrowser=1\nShowTips=0\n");
  // Kept for the comparison at the end: valid values must not lead to a rewrite, not even in
  // another number format.
  const QByteArray before = content();
  Preferences prefs(path);
  const KeyCase cases[] = {
      {"CardSize", [](const Preferences& p) { EXPECT_EQ(p.getCardSize(), 1); }},
      {"BackIndex", [](const Preferences& p) { EXPECT_EQ(p.backIndex(), 4); }},
      {"Aged", [](const Preferences& p) { EXPECT_TRUE(p.getAged()); }},
      {"3DPips", [](const Preferences& p) { EXPECT_TRUE(p.get3D()); }},
      {"FoundationIndex", [](const Preferences& p) { EXPECT_EQ(p.getFoundationIndex(), 1); }},
      {"CardSpacing", [](const Preferences& p) { EXPECT_EQ(p.cardSpacing(), 25); }},
      {"LargeCardSpacing", [](const Preferences& p) { EXPECT_EQ(p.largeCardSpacing(), 40); }},
      {"AutoplaySpeed", [](const Preferences& p) { EXPECT_NEAR(p.getAutoplaySpeed(), 0.01f, 1e-6); }},
      {"BackgroundIndex", [](const Preferences& p) { EXPECT_EQ(p.getBackgroundIndex(), 1); }},
      {"colour",
       [](const Preferences& p) {
         QColor c = p.getBackgroundColor();
         EXPECT_NEAR(c.redF(), 1.0, 1e-4);
         EXPECT_NEAR(c.greenF(), 0.5, 1e-4);
         EXPECT_NEAR(c.blueF(), 0.0, 1e-4);
       }},
      {"Gradient", [](const Preferences& p) { EXPECT_FALSE(p.getDrawGradient()); }},
      {"GradientStyle", [](const Preferences& p) { EXPECT_EQ(p.getGradientStyle(), 0); }},
      {"gradient colour",
       [](const Preferences& p) {
         QColor c = p.getGradientColor();
         EXPECT_NEAR(c.redF(), 0.25, 1e-4);
         EXPECT_NEAR(c.greenF(), 0.0, 1e-4);
         EXPECT_NEAR(c.blueF(), 1.0, 1e-4);
       }},
      {"SelectedImage", [](const Preferences& p) { EXPECT_EQ(p.selectedBackgroundTag(), 5); }},
      {"Random", [](const Preferences& p) { EXPECT_TRUE(p.randomBackground()); }},
      {"Stretch", [](const Preferences& p) { EXPECT_TRUE(p.getStretchSetting()); }},
      {"DoSound", [](const Preferences& p) { EXPECT_FALSE(p.getDoSound()); }},
      {"Volume", [](const Preferences& p) { EXPECT_FLOAT_EQ(p.getVolume(), 0.25f); }},
      {"SoundMask", [](const Preferences& p) { EXPECT_EQ(p.soundMask(), 4096); }},
      {"StartupSnd", [](const Preferences& p) { EXPECT_EQ(p.getStartupSnd(), "/nowhere/sound.wav"); }},
      {"DoAnimation", [](const Preferences& p) { EXPECT_FALSE(p.getDoAnimation()); }},
      {"SmartDragging", [](const Preferences& p) { EXPECT_FALSE(p.getSmartDragging()); }},
      {"OneClickMoves", [](const Preferences& p) { EXPECT_FALSE(p.getOneClickMoves()); }},
      {"VegasScoring", [](const Preferences& p) { EXPECT_TRUE(p.getVegasScoring()); }},
      {"CtrlKey", [](const Preferences& p) { EXPECT_FALSE(p.getCommandKey()); }},
      {"SkipConfirms",
       [](const Preferences& p) {
         // With the key at 1, skipConfirms() reports the stored value while getDoConfirms() still
         // answers true, so callers must not take one for the negation of the other.
         EXPECT_TRUE(p.skipConfirms());
         EXPECT_TRUE(p.getDoConfirms());
       }},
      {"SkipWinAnimation",
       [](const Preferences& p) {
         // The same split holds here: skipWinAnimation() gives the stored value, and
         // getSkipWinAnimation() stays false.
         EXPECT_TRUE(p.skipWinAnimation());
         EXPECT_FALSE(p.getSkipWinAnimation());
       }},
      {"UseWebBrowser", [](const Preferences& p) { EXPECT_TRUE(p.getUseWebBrowser()); }},
      {"ShowTips", [](const Preferences& p) { EXPECT_FALSE(p.getShowTips()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(prefs);
  }
  EXPECT_EQ(Card::getCardSize(), 1);
  EXPECT_EQ(Card::currentBack(), 4);
  EXPECT_EQ(content(), before) << "a start-up without repairs writes nothing";
}

TEST_F(PreferencesTest, OddStoredValues) {
  // Values outside the usual range are not treated alike: a SelectedImage of 6 becomes 0 but -1 is
  // kept, and a BackIndex of 12 is kept as well.
  struct {
    const char* text;
    Check check;
  } cases[] = {
      {"SelectedImage=6\n", [](const Preferences& p) { EXPECT_EQ(p.selectedBackgroundTag(), 0); }},
      {"SelectedImage=-1\n", [](const Preferences& p) { EXPECT_EQ(p.selectedBackgroundTag(), -1); }},
      {"CardSize=2\n",
       [](const Preferences& p) {
         // getCardSize() gives a size the program can use, here 0, while cardSize() returns the
         // stored 2 unchanged.
         EXPECT_EQ(p.getCardSize(), 0);
         EXPECT_EQ(p.cardSize(), 2);
       }},
      {"AutoplaySpeed=0\n", [](const Preferences& p) { EXPECT_FLOAT_EQ(p.getAutoplaySpeed(), 0.31f); }},
      {"BackIndex=12\n", [](const Preferences& p) { EXPECT_EQ(p.backIndex(), 12); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // put() replaces the file, so each case sees its own key and defaults for the rest.
    put(QByteArray("[Preferences]\n") + c.text);
    Preferences prefs(path);
    c.check(prefs);
  }
}

TEST_F(PreferencesTest, CustomBackWithoutAPathRevertsToTheFirstBack) {
  // Back 9 is the custom picture and needs a CustomImage path; without one there is nothing to
  // draw.
  put("[Preferences]\nBackIndex=9\n");
  // The message is printed by the constructor, so the capture has to start before it.
  testing::internal::CaptureStderr();
  Preferences prefs(path);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Cardolino: No custom card back image file specified; reverting to standard card back.\n"),
            std::string::npos)
      << err;
  EXPECT_EQ(prefs.backIndex(), 0);
  EXPECT_EQ(Card::currentBack(), 0);
  // The repair reaches the file as well, so the next start finds a valid back and has nothing to
  // report.
  EXPECT_EQ(key("BackIndex"), "0");
}

TEST_F(PreferencesTest, CustomBackThatHasGoneIsRepairedInTheFile) {
  // A missing picture costs the user the back only if it was in use: index 3 is kept although its
  // stored path is dropped, index 9 falls back to 0.
  struct {
    int backIndex;
    int expected;
  } cases[] = {{3, 3}, {9, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.backIndex);
    const QString gone = dir + "/gone-back.png";
    // The [Klondike] section stands for data that is not the preferences' own; a repair that wrote
    // a new file with one section would lose the statistics.
    put(QStringLiteral("[Preferences]\nBackIndex=%1\nCustomImage=%2\n[Klondike]\nGamesWon=3\n")
            .arg(c.backIndex)
            .arg(gone)
            .toUtf8());
    testing::internal::CaptureStderr();
    Preferences prefs(path);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Cardolino: Custom card back image " + gone.toStdString() +
                       " was not found; reverting to standard card back.\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(prefs.backIndex(), c.expected);
    EXPECT_EQ(Card::currentBack(), c.expected);
    EXPECT_TRUE(prefs.customBackImage().isEmpty());
    EXPECT_EQ(key("BackIndex"), std::to_string(c.expected));
    EXPECT_EQ(key("CustomImage"), "<none>");
    EXPECT_TRUE(content().contains("[Klondike]\nGamesWon=3\n")) << "other sections stay";
  }
}

TEST_F(PreferencesTest, CustomBackThatExistsIsLoadedAtTheBackAreaOfTheCardSize) {
  const QString file = writePng("back.png", QSize(50, 50));
  // The 50x50 source is square and smaller than both areas, so the expected sizes show that the
  // picture is stretched to the area without keeping its proportions.
  struct {
    int cardSize;
    QSize area;
  } cases[] = {{0, QSize(68, 115)}, {1, QSize(104, 173)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cardSize);
    put(QStringLiteral("[Preferences]\nCardSize=%1\nBackIndex=9\nCustomImage=%2\n").arg(c.cardSize).arg(file).toUtf8());
    const QByteArray before = content();
    Preferences prefs(path);
    EXPECT_EQ(prefs.backIndex(), 9);
    EXPECT_EQ(Card::currentBack(), 9);
    EXPECT_EQ(prefs.customBackImageRep().size(), c.area);
    // The preview has one fixed size, whichever card size is stored.
    EXPECT_EQ(prefs.previewBackImage().size(), QSize(80, 125));
    EXPECT_EQ(content(), before);
  }
}

TEST_F(PreferencesTest, PreviewShowsTheBackOnlyWhereTheBorderIsOpaque) {
  const QString bundle = dir + "/bundle";
  QDir().mkpath(bundle);
  QImage border(80, 125, QImage::Format_ARGB32);
  border.fill(Qt::transparent);
  // Only the left 40 columns are opaque, so one image tests both outcomes: picture or border on
  // the left, nothing on the right.
  for (int y = 0; y < 125; ++y)
    for (int x = 0; x < 40; ++x) border.setPixelColor(x, y, Qt::white);  // left half opaque
  ASSERT_TRUE(border.save(bundle + "/Border.png"));
  // The border is taken from the bundle folder, so the path has to point to the test's own image
  // before Preferences is constructed.
  platform::setBundlePath(bundle);
  const QString file = writePng("back.png", QSize(10, 10));  // all red
  put(QStringLiteral("[Preferences]\nBackIndex=9\nCustomImage=%1\n").arg(file).toUtf8());
  Preferences prefs(path);
  const QImage& preview = prefs.previewBackImage();
  ASSERT_EQ(preview.size(), QSize(80, 125));
  EXPECT_EQ(preview.pixelColor(20, 60), QColor(Qt::red)) << "picture over the opaque border";
  EXPECT_EQ(preview.pixelColor(2, 60), QColor(Qt::white)) << "border left of the picture at x 6";
  // pixelColor() counts rows from the top, so 124 - 2 = 122 lies near the lower edge, inside the 5
  // rows the picture leaves free.
  EXPECT_EQ(preview.pixelColor(2, 124 - 2), QColor(Qt::white)) << "border below the picture at y 5";
  // Column 20 showed the picture at row 60; at row 122 it shows the border, so the lower margin
  // holds across the picture's width and not just in the corner.
  EXPECT_EQ(preview.pixelColor(20, 124 - 2), QColor(Qt::white));
  // The source picture is red all over, so a clear pixel here proves that the border's alpha cuts
  // it off.
  EXPECT_EQ(preview.pixelColor(60, 60).alpha(), 0) << "nothing where the border is clear";
  // The bundle path is static; an empty one ends the test's override.
  platform::setBundlePath(QString());
}

// Paths are UTF-8 like every other path of the program.
TEST_F(PreferencesTest, CustomPathsWithNonAsciiLettersWork) {
  // The letters are written as escapes so that the test does not depend on the encoding of this
  // source file; toUtf8() below puts them into the settings as UTF-8 bytes.
  const QString back = writePng(QStringLiteral("r\u00fcckseite.png"), QSize(20, 20));
  const QString table = writePng(QStringLiteral("tisch \u00e9t\u00e9.png"), QSize(7, 9));
  put(QStringLiteral("[Preferences]\nBackIndex=9\nCustomImage=%1\nBackgroundIndex=2\nBackgroundImage=%2\n")
          .arg(back, table)
          .toUtf8());
  Preferences prefs(path);
  EXPECT_EQ(prefs.customBackImage(), back);
  EXPECT_EQ(prefs.backIndex(), 9);
  EXPECT_FALSE(prefs.customBackImageRep().isNull());
  EXPECT_EQ(prefs.getBackgroundIndex(), 2);
  // The odd size 7x9 identifies the picture, so the check proves that this very file was loaded.
  EXPECT_EQ(prefs.getBackgroundImage().size(), QSize(7, 9));
}

TEST_F(PreferencesTest, TildeInTheSettingsPathMeansHome) {
  // The fixture's folder lies directly in the test's home folder, so the expanded path must equal
  // the fixture's full path.
  Preferences prefs(QStringLiteral("~/prefs-test/com.vantorel.cardolino.ini"));
  EXPECT_EQ(prefs.iniFilePath(), path);
}

TEST_F(PreferencesTest, CustomBackThatIsNoPictureFallsBackForThisRunOnly) {
  const QString file = dir + "/not-a-picture.png";
  {
    // The block closes the file before Preferences reads it, so the text is fully written by then.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file exists but does not decode as an image, which separates this case from the missing
    // file above.
    f.write("#!/bin/sh\necho hello\n");
  }
  put(QStringLiteral("[Preferences]\nBackIndex=9\nCustomImage=%1\n").arg(file).toUtf8());
  const QByteArray before = content();
  testing::internal::CaptureStderr();
  Preferences prefs(path);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Cardolino: Custom card back image " + file.toStdString() + " could not be read"),
            std::string::npos)
      << err;
  EXPECT_TRUE(prefs.customBackImageRep().isNull());
  // The fallback to back 0 holds in memory alone. The path and the stored index stay, so a picture
  // that can be read again is used at a later start; a missing file, in contrast, is repaired on
  // disk.
  EXPECT_EQ(prefs.backIndex(), 0);
  EXPECT_EQ(Card::currentBack(), 0);
  EXPECT_EQ(prefs.customBackImage(), file) << "the path is kept for the dialog";
  EXPECT_EQ(content(), before);
}

TEST_F(PreferencesTest, CustomBackgroundRepairs) {
  const QString gone = dir + "/gone-table.png";
  // The "@" in a case's text is replaced by the path of the missing picture, which is known only
  // at run time. For those cases the message is matched from after the path on.
  struct {
    const char* text;
    int expectedIndex;
    const char* message;
    const char* backgroundImageKey;
  } cases[] = {
      {"BackgroundIndex=2\n", 0,
       "Cardolino: No custom background image filename specified; reverting to solid color background.\n", "<none>"},
      {"BackgroundIndex=2\nBackgroundImage=@\n", 0, " was not found; reverting to solid color background.\n", "<none>"},
      {"BackgroundIndex=1\nBackgroundImage=@\n", 1, " was not found; reverting to solid color background.\n", "<none>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    put("[Preferences]\n" + QString::fromLatin1(c.text).replace("@", gone).toUtf8());
    testing::internal::CaptureStderr();
    Preferences prefs(path);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    // Index 2 needs the picture and falls back to 0. Index 1 does not, so it stays although the
    // missing path is dropped and reported.
    EXPECT_EQ(prefs.getBackgroundIndex(), c.expectedIndex);
    EXPECT_EQ(key("BackgroundIndex"), std::to_string(c.expectedIndex));
    EXPECT_EQ(key("BackgroundImage"), c.backgroundImageKey);
    EXPECT_TRUE(prefs.backgroundImagePath().isEmpty());
  }
}

TEST_F(PreferencesTest, BothRepairsAtOneStartUpPrintTwoMessagesAndWriteOnce) {
  // Both settings ask for a custom picture without naming one. Neither repair may keep the other
  // from being reported or saved.
  put("[Preferences]\nBackIndex=9\nBackgroundIndex=2\n");
  testing::internal::CaptureStderr();
  Preferences prefs(path);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("No custom card back image file specified"), std::string::npos);
  EXPECT_NE(err.find("No custom background image filename specified"), std::string::npos);
  EXPECT_EQ(key("BackIndex"), "0");
  EXPECT_EQ(key("BackgroundIndex"), "0");
}

TEST_F(PreferencesTest, CustomBackgroundThatExistsIsLoadedUnscaled) {
  const QString file = writePng("table.png", QSize(33, 21));
  put(QStringLiteral("[Preferences]\nBackgroundIndex=2\nBackgroundImage=%1\n").arg(file).toUtf8());
  Preferences prefs(path);
  EXPECT_EQ(prefs.getBackgroundIndex(), 2);
  // The background keeps the file's own size, unlike the card back, which is scaled to the back
  // area.
  EXPECT_EQ(prefs.getBackgroundImage().size(), QSize(33, 21));
}

TEST_F(PreferencesTest, SoundMaskTableFromSoundIndexToBit) {
  // Ties each sound index to its bit and to its state in the default mask. The rows marked true
  // add up to 0x7F + 0xE00 = 0xE7F, which is 3711; card up, card down and the custom startup sound
  // are off.
  struct {
    int index;
    int bit;
    bool inDefault;
  } cases[] = {
      {SoundIndexStartup, 0x1, true},       {SoundIndexCustomStartup, 0x1000, false},
      {SoundIndexShuffle, 0x2, true},       {SoundIndexDeal, 0x4, true},
      {SoundIndexStock, 0x8, true},         {SoundIndexRestart, 0x20, true},
      {SoundIndexAutoplay, 0x10, true},     {SoundIndexUndo, 0x40, true},
      {SoundIndexRedo, 0x400, true},        {SoundIndexCardUp, 0x80, false},
      {SoundIndexCardDown, 0x100, false},   {SoundIndexWin, 0x200, true},
      {SoundIndexSpringy, 0x800, true},
  };
  Preferences prefs(path);
  ASSERT_EQ(prefs.soundMask(), 3711);
  int all = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(Preferences::soundMaskBit(c.index), c.bit);
    prefs.setSoundMask(SoundMaskDefault);
    EXPECT_EQ(prefs.isSoundEnabled(c.index), c.inDefault);
    prefs.setSoundMask(c.bit);  // only this sound's bit
    // With a single bit set, exactly the sound of that row may answer true; two indexes sharing a
    // bit would show up here.
    for (const auto& other : cases) EXPECT_EQ(prefs.isSoundEnabled(other.index), other.index == c.index);
    all |= c.bit;
  }
  // The rows together cover all 13 bits of the mask, so a bit without an index would be noticed.
  EXPECT_EQ(all, 0x1FFF);
  prefs.setSoundMask(0x1FFF);
  // All bits are set at this point, so the false answers come from the range check on the index
  // and not from the mask.
  for (int index : {-1, 13, 100}) {
    EXPECT_FALSE(prefs.isSoundEnabled(index)) << index;
    EXPECT_EQ(Preferences::soundMaskBit(index), 0);
  }
}

TEST_F(PreferencesTest, SoundOffSilencesEveryIndex) {
  // 8191 is 0x1FFF, every sound bit set, so the silence below can come from DoSound alone.
  put("[Preferences]\nDoSound=0\nSoundMask=8191\n");
  Preferences prefs(path);
  for (int index = -1; index <= 13; ++index) EXPECT_FALSE(prefs.isSoundEnabled(index)) << index;
  // Switching the sound on again brings back every sound, which shows that DoSound=0 left the mask
  // untouched.
  prefs.setDoSound(true);
  for (int index = 0; index <= 12; ++index) EXPECT_TRUE(prefs.isSoundEnabled(index)) << index;
}

TEST_F(PreferencesTest, CardSpacingFollowsThePainterSizeNotTheStoredOne) {
  put("[Preferences]\nCardSize=0\nCardSpacing=20\nLargeCardSpacing=50\n");
  Preferences prefs(path);
  EXPECT_FLOAT_EQ(prefs.getCardSpacing(), 20);
  prefs.setCardSize(1);
  // setCardSize() changes the held preference but not the painter, so the spacing for small cards
  // still applies. It switches to 50 once the painter itself draws large cards.
  EXPECT_FLOAT_EQ(prefs.getCardSpacing(), 20);
  Card::setCardSize(1);
  EXPECT_FLOAT_EQ(prefs.getCardSpacing(), 50);
}

TEST_F(PreferencesTest, ShowTipsPrefWritesOnlyAChange) {
  Preferences prefs(path);
  prefs.setShowTipsPref(true);
  // The default is already true, so the call is no change, and the missing file shows that nothing
  // was saved.
  EXPECT_FALSE(QFileInfo::exists(path)) << "an equal value writes nothing";
  prefs.setShowTipsPref(false);
  EXPECT_FALSE(prefs.getShowTips());
  // A real change is written at once, without a separate save call, and creates the file.
  EXPECT_EQ(key("ShowTips"), "0");
}

// Stands in for the dialog: it answers with fixed colours and records what it is told. The -1 in
// both fields means that the hook has not been called.
class FakeDialog : public PreferencesDialogHooks {
 public:
  // An HSV colour on purpose: QColor's equality also compares the colour model, so the test can
  // tell whether Preferences converts it to RGB. Hue 0.5 at full saturation and value is (0, 255,
  // 255).
  QColor solidWellColor() const override { return QColor::fromHsvF(0.5f, 1.0f, 1.0f); }
  QColor gradientWellColor() const override { return QColor(1, 2, 3); }
  void selectBackgroundImageCell(int tag) override { selected = tag; }
  void setShowTipsCheckBox(bool on) override { tips = on ? 1 : 0; }
  int selected = -1;
  int tips = -1;
};

TEST_F(PreferencesTest, DialogHooksAnswerColoursAndFollowChanges) {
  put("[Preferences]\nRandom=1\nSelectedImage=5\n");
  Preferences prefs(path);
  FakeDialog dialog;
  prefs.setRandomBackground();  // before the dialog exists: the held value only
  // The stored tag 5 lies outside 0 to 3, so the range shows that the random choice did replace
  // it.
  EXPECT_GE(prefs.selectedBackgroundTag(), 0);
  EXPECT_LE(prefs.selectedBackgroundTag(), 3);

  prefs.setDialogHooks(&dialog);
  // With a dialog attached, the colours come from its wells; the file stores none in this test.
  QColor solid = prefs.getBackgroundColor();
  EXPECT_EQ(solid, solid.toRgb()) << "held as plain RGB (QColor equality compares the colour model)";
  EXPECT_EQ(solid, QColor(0, 255, 255));
  EXPECT_EQ(prefs.getGradientColor(), QColor(1, 2, 3));
  // The choice is random, so it is repeated to make a tag out of range, or a dialog out of step
  // with the held value, likely to show.
  for (int i = 0; i < 20; ++i) {
    prefs.setRandomBackground();
    EXPECT_EQ(dialog.selected, prefs.selectedBackgroundTag());
    EXPECT_GE(dialog.selected, 0);
    EXPECT_LE(dialog.selected, 3);
  }
  prefs.setShowTipsPref(false);
  EXPECT_EQ(dialog.tips, 0);
  // The dialog is declared after prefs and therefore destroyed first, so prefs must let go of the
  // pointer before that.
  prefs.setDialogHooks(nullptr);
}

TEST_F(PreferencesTest, RandomOffKeepsTheSelectedBackground) {
  put("[Preferences]\nSelectedImage=5\n");
  Preferences prefs(path);
  // Random is not in the file and defaults to off, so each of these calls must leave the tag
  // alone; 5 is a value the random choice would not give.
  for (int i = 0; i < 10; ++i) prefs.setRandomBackground();
  EXPECT_EQ(prefs.selectedBackgroundTag(), 5);
}

TEST_F(PreferencesTest, SharedInstanceUsesThePathItIsGiven) {
  // An instance left by earlier code would keep its old path, so it is dropped before a new path
  // is set.
  Preferences::resetSharedForTesting();
  EXPECT_EQ(Preferences::defaultIniFilePath(), testenv::homeFolder() + "/.config/com.vantorel.cardolino.ini");
  put("[Preferences]\nVegasScoring=1\n");
  Preferences::setIniFilePath(path);
  Preferences* shared = Preferences::sharedPreferences();
  // The second call must return the same object, as callers share its state through the pointer.
  EXPECT_EQ(Preferences::sharedPreferences(), shared);
  EXPECT_EQ(shared->iniFilePath(), path);
  EXPECT_TRUE(shared->getVegasScoring());
  // The instance goes first and the path after it, so later users start from neither.
  Preferences::resetSharedForTesting();
  Preferences::setIniFilePath(QString());
}

TEST_F(PreferencesTest, ShowModalWithoutADialogReturnsNothing) {
  Preferences prefs(path);
  // Without a runner there is no dialog to show, and the null result tells the caller so.
  EXPECT_EQ(prefs.showModal(), nullptr);
  int runs = 0;
  // The runner receives the object showModal() was called on, and showModal() then returns that
  // object.
  Preferences::setModalRunner([&](Preferences& p) {
    ++runs;
    EXPECT_EQ(&p, &prefs);
  });
  EXPECT_EQ(prefs.showModal(), &prefs);
  EXPECT_EQ(runs, 1);
  // The runner is static and its lambda refers to local variables of this test, so it must be
  // removed before they go out of scope.
  Preferences::setModalRunner(nullptr);
}

}  // namespace
