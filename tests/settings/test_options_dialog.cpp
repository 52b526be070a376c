// The options dialog, run for real: what each control holds and writes, what
// acts at once, the card back and background wells, refusing files that are
// not pictures, help pages, and leaving the dialog without OK.
#include <QCheckBox>
#include <QColorDialog>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include "settings/PreviewViews.h"
#include "tests/settings/OptionsFixture.h"
#include "tests/support/PaintedPixels.h"
#include "views/CardPileView.h"

using namespace optionstest;

namespace {

QByteArray golden(const char* name, const QString& dir) {
  QFile f(QStringLiteral(OPTIONS_TEST_SOURCE_DIR "/") + QString::fromLatin1(name));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
  QByteArray text = f.readAll();
  text.replace("@DIR@", dir.toUtf8());
  return text;
}

void click(QObject* dialog, const char* name) { control<QAbstractButton>(dialog, name)->click(); }
bool checked(QObject* dialog, const char* name) { return control<QAbstractButton>(dialog, name)->isChecked(); }

// Picks a colour for a well through the shared colour panel.
void pickColor(PreferencesDialog& d, const char* well, const QColor& color) {
  click(&d, well);
  ASSERT_NE(d.colorPanel(), nullptr);
  ASSERT_TRUE(d.colorPanel()->isVisible());
  d.colorPanel()->setCurrentColor(color);
}

// A settings file with another section and two keys the dialog never writes.
const QByteArray kOtherKeys = "[Klondike]\nDrawCount=3\n[Preferences]\nLastGame=4\nCurrentTip=2\n";

}  // namespace

// Every control changed, then OK: the file holds exactly the keys OK writes,
// in its order (each new key goes in under the header), beside the keys and
// sections that were there.
TEST_F(OptionsTest, OkWritesEveryKeyFromItsControl) {
  put(kOtherKeys);
  const QString back = writePicture("back.png", QSize(90, 140));
  const QString table = writePicture("table.png", QSize(300, 200), QColor(30, 60, 160));
  const QString startup = copySound("Shuffle", "startup.wav");

  runDialog([&](PreferencesDialog& d) {
    Preferences& p = prefs();
    // Card back: a picture of one's own, then a built-in back; both act at once.
    nextChosenFile = back;
    click(&d, "cardBackBrowseButton");
    EXPECT_EQ(Card::currentBack(), BackIndexCustom);
    EXPECT_TRUE(checked(&d, "cardBackImage4"));
    click(&d, "cardBackCell3");
    EXPECT_EQ(Card::currentBack(), 3);
    EXPECT_EQ(p.backIndex(), BackIndexCustom) << "the held index changes only on OK";

    // Card faces: the preview follows the boxes; nothing else until OK.
    click(&d, "cardSizeCheckBox");
    click(&d, "agedCheckBox");
    click(&d, "threeDCheckBox");
    EXPECT_EQ(control<QLabel>(&d, "cardPrevImage")->property("previewName").toString(), "AgedLargePreview_3d");
    EXPECT_FALSE(p.getAged());
    click(&d, "foundationCell1");

    // Spacing (held at once) and speed.
    control<QSlider>(&d, "cardSlider")->setValue(40);
    EXPECT_EQ(p.cardSpacing(), 40);
    EXPECT_EQ(control<CardPileView>(&d, "spacingPileView")->getYOffset(), 40.0f);
    control<QSlider>(&d, "speedSlider")->setValue(22);

    // Table: colours through the shared panel, linear style, gradient off.
    pickColor(d, "solidColorWell", QColor(10, 20, 30));
    pickColor(d, "gradientColorWell", QColor(200, 100, 50));
    EXPECT_EQ(p.getBackgroundColor(), QColor(10, 20, 30)) << "the table reads the wells at once";
    click(&d, "gradientStyleSegment0");
    EXPECT_EQ(p.getGradientStyle(), GradientStyleLinear);
    click(&d, "gradientCheckBox");
    // Your picture, stretched; then a built-in picture, picked at random.
    auto* kinds = control<QTabWidget>(&d, "backgroundPageControl");
    kinds->setCurrentIndex(2);
    EXPECT_FALSE(d.colorPanel()->isVisible()) << "a tab change lets the colour panel go";
    nextChosenFile = table;
    click(&d, "backgroundBrowseButton");
    click(&d, "stretchCheckBox");
    kinds->setCurrentIndex(1);
    click(&d, "backgroundImageCell4");
    click(&d, "randomCheckBox");
    EXPECT_EQ(p.getBackgroundIndex(), BackgroundIndexImage);

    // Sounds: boxes, custom startup sound, volume (at once), then all off (at once).
    click(&d, "shuffleCheckBox");
    click(&d, "redoCheckBox");
    click(&d, "cardUpCheckBox");
    click(&d, "customStartupCheckBox");
    nextChosenFile = startup;
    click(&d, "customSoundBrowseButton");
    EXPECT_EQ(control<QLineEdit>(&d, "customSoundFileName")->text(), startup);
    control<QSlider>(&d, "volumeSlider")->setValue(35);
    EXPECT_FLOAT_EQ(p.getVolume(), 0.35f);
    EXPECT_TRUE(p.isSoundEnabled(SoundIndexShuffle)) << "the sound boxes count only after OK";
    click(&d, "soundCheckBox");
    EXPECT_FALSE(p.getDoSound());
    EXPECT_FALSE(p.isSoundEnabled(SoundIndexWin));
    EXPECT_FALSE(control<QGroupBox>(&d, "soundView")->isEnabled());
    EXPECT_FALSE(control<QWidget>(&d, "customSoundBrowseButton")->isEnabled());

    // Behaviour.
    click(&d, "vegasCheckBox");
    click(&d, "smartCheckBox");
    EXPECT_FALSE(control<QWidget>(&d, "oneClickCheckBox")->isEnabled());
    click(&d, "animationCheckBox");
    click(&d, "commandKeyCheckBox");
    click(&d, "useWebBrowserCheckBox");
    click(&d, "showTipsCheckBox");
    EXPECT_FALSE(control<QWidget>(&d, "skipConfirmsCheckBox")->isEnabled());
    EXPECT_FALSE(control<QWidget>(&d, "skipWinAnimationCheckBox")->isEnabled());
  });

  EXPECT_EQ(content().toStdString(), golden("golden_every_control.ini", dir).toStdString());
  Preferences& p = prefs();
  EXPECT_EQ(p.backIndex(), 3);
  EXPECT_EQ(p.soundMask(), 6909);
  EXPECT_EQ(Card::getCardSize(), CardSizeSmall) << "a new card size waits for the next game";
  EXPECT_EQ(p.getCardSpacing(), 40.0f);
  EXPECT_TRUE(p.getVegasScoring());
  EXPECT_FALSE(p.getShowTips());
}

// The file written above, read at a new start: every control shows its value.
TEST_F(OptionsTest, ReopeningShowsTheWrittenValues) {
  writePicture("back.png", QSize(90, 140));
  writePicture("table.png", QSize(300, 200), QColor(30, 60, 160));
  copySound("Shuffle", "startup.wav");
  put(golden("golden_every_control.ini", dir));

  runDialog([&](PreferencesDialog& d) {
    EXPECT_TRUE(checked(&d, "cardBackCell3"));
    EXPECT_FALSE(control<CardBackImageView>(&d, "cardBackImage4")->image().isNull())
        << "the custom back's preview is shown though it is not selected";
    EXPECT_TRUE(checked(&d, "cardSizeCheckBox"));
    EXPECT_TRUE(checked(&d, "agedCheckBox"));
    EXPECT_TRUE(checked(&d, "threeDCheckBox"));
    EXPECT_EQ(control<QLabel>(&d, "cardPrevImage")->property("previewName").toString(), "AgedLargePreview_3d");
    EXPECT_TRUE(checked(&d, "foundationCell1"));
    // The stored size is large, so this start draws large cards: the slider
    // and the preview are those of the large size.
    EXPECT_EQ(control<QSlider>(&d, "cardSlider")->value(), 46);
    EXPECT_EQ(control<CardPileView>(&d, "spacingPileView")->cardSize(), QSizeF(120, 188));
    EXPECT_EQ(control<QSlider>(&d, "speedSlider")->value(), 22);
    EXPECT_EQ(control<QTabWidget>(&d, "backgroundPageControl")->currentIndex(), 1);
    EXPECT_TRUE(checked(&d, "backgroundImageCell4"));
    EXPECT_TRUE(checked(&d, "randomCheckBox"));
    EXPECT_TRUE(checked(&d, "stretchCheckBox"));
    EXPECT_FALSE(control<BackgroundImageView>(&d, "backgroundImageView")->image().isNull());
    EXPECT_EQ(control<ColorWell>(&d, "solidColorWell")->color(), QColor(10, 20, 30));
    EXPECT_EQ(control<ColorWell>(&d, "gradientColorWell")->color(), QColor(200, 100, 50));
    EXPECT_FALSE(checked(&d, "gradientCheckBox"));
    EXPECT_TRUE(checked(&d, "gradientStyleSegment0"));
    EXPECT_TRUE(control<QGroupBox>(&d, "gradientViewBox")->isHidden());
    EXPECT_TRUE(checked(&d, "soundCheckBox"));
    EXPECT_FALSE(control<QGroupBox>(&d, "soundView")->isEnabled());
    EXPECT_EQ(control<QSlider>(&d, "volumeSlider")->value(), 35);
    EXPECT_FALSE(checked(&d, "shuffleCheckBox"));
    EXPECT_FALSE(checked(&d, "redoCheckBox"));
    EXPECT_TRUE(checked(&d, "cardUpCheckBox"));
    EXPECT_FALSE(checked(&d, "cardDownCheckBox"));
    EXPECT_TRUE(checked(&d, "winCheckBox"));
    EXPECT_TRUE(checked(&d, "customStartupCheckBox"));
    EXPECT_EQ(control<QLineEdit>(&d, "customSoundFileName")->text(), dir + "/startup.wav");
    EXPECT_TRUE(checked(&d, "vegasCheckBox"));
    EXPECT_FALSE(checked(&d, "smartCheckBox"));
    EXPECT_TRUE(checked(&d, "oneClickCheckBox"));
    EXPECT_FALSE(control<QWidget>(&d, "oneClickCheckBox")->isEnabled());
    EXPECT_FALSE(checked(&d, "animationCheckBox"));
    EXPECT_FALSE(checked(&d, "commandKeyCheckBox"));
    EXPECT_TRUE(checked(&d, "useWebBrowserCheckBox"));
    EXPECT_FALSE(checked(&d, "showTipsCheckBox"));
  });
  // Nothing changed: OK writes the same values again, and the spacing of
  // the large cards now drawn.
  EXPECT_EQ(content().toStdString(), golden("golden_every_control.ini", dir)
                                         .replace("[Preferences]\n", "[Preferences]\nLargeCardSpacing=46\n")
                                         .toStdString());
  EXPECT_EQ(Preferences::sharedPreferences()->cardSpacing(), 40);
}

// OK without a change on a file without the section: every key but the four
// that have no value, in the reverse of OK's order under a new header.
TEST_F(OptionsTest, OkOnAFileWithoutTheSectionWritesTheDefaults) {
  put("[Klondike]\nDrawCount=3\n");
  runDialog([](PreferencesDialog&) {});
  EXPECT_EQ(content().toStdString(), golden("golden_defaults.ini", dir).toStdString());
}

// Later openings keep the controls as OK left them; the spacing slider and
// the tips box are set again from the held values.
TEST_F(OptionsTest, ReopeningInOneRunKeepsTheControlsAndRereadsShowTips) {
  runDialog([](PreferencesDialog& d) {
    click(&d, "agedCheckBox");
    click(&d, "foundationCell0");
  });
  prefs().setShowTipsPref(false);  // the tip panel's box, while the dialog is closed
  put(content().replace("ShowTips=0", "ShowTips=1"));  // and the file changed since
  runDialog([](PreferencesDialog& d) {
    EXPECT_TRUE(checked(&d, "agedCheckBox"));
    EXPECT_TRUE(checked(&d, "foundationCell0"));
    EXPECT_TRUE(checked(&d, "showTipsCheckBox")) << "ShowTips is read from the file at each opening";
  });
  EXPECT_EQ(key("ShowTips"), "1");
}

TEST_F(OptionsTest, IndexesWithoutACellBecomeZero) {
  put("[Preferences]\nBackIndex=12\nFoundationIndex=7\n");
  runDialog([](PreferencesDialog& d) {
    EXPECT_TRUE(checked(&d, "cardBackCell0"));
    EXPECT_TRUE(checked(&d, "foundationCell0"));
  });
  EXPECT_EQ(key("BackIndex"), "0");
  EXPECT_EQ(key("FoundationIndex"), "0");
}

TEST_F(OptionsTest, WithLargeCardsOnlyTheLargeSpacingIsWritten) {
  put("[Preferences]\nCardSize=1\nCardSpacing=33\nLargeCardSpacing=50\n");
  runDialog([](PreferencesDialog& d) {
    auto* slider = control<QSlider>(&d, "cardSlider");
    EXPECT_EQ(slider->value(), 50);
    slider->setValue(70);
    EXPECT_EQ(control<CardPileView>(&d, "spacingPileView")->getYOffset(), 70.0f);
    EXPECT_EQ(control<CardPileView>(&d, "spacingPileView")->cardSize(), QSizeF(120, 188));
  });
  EXPECT_EQ(key("LargeCardSpacing"), "70");
  EXPECT_EQ(key("CardSpacing"), "33");
}

TEST_F(OptionsTest, SmartDraggingBoxResetsOneClickToTheSavedValue) {
  runDialog([](PreferencesDialog& d) {
    click(&d, "oneClickCheckBox");
    EXPECT_FALSE(checked(&d, "oneClickCheckBox"));
    click(&d, "smartCheckBox");
    EXPECT_TRUE(checked(&d, "oneClickCheckBox"));
    EXPECT_FALSE(control<QWidget>(&d, "oneClickCheckBox")->isEnabled());
    click(&d, "smartCheckBox");
    EXPECT_TRUE(control<QWidget>(&d, "oneClickCheckBox")->isEnabled());
    EXPECT_TRUE(checked(&d, "oneClickCheckBox"));
  });
  EXPECT_EQ(key("OneClickMoves"), "1");
}

TEST_F(OptionsTest, GradientBoxHidesThePreviewAndKeepsBothColours) {
  runDialog([](PreferencesDialog& d) {
    EXPECT_FALSE(control<QGroupBox>(&d, "gradientViewBox")->isHidden());
    click(&d, "gradientCheckBox");
    EXPECT_TRUE(control<QGroupBox>(&d, "gradientViewBox")->isHidden());
    EXPECT_FALSE(control<QLabel>(&d, "gradientColorLabel")->isEnabled());
    EXPECT_FALSE(control<QWidget>(&d, "gradientColorWell")->isEnabled());
    EXPECT_FALSE(control<QWidget>(&d, "gradientStyleControl")->isEnabled());
  });
  EXPECT_EQ(key("Gradient"), "0");
  EXPECT_EQ(key("GradientRedColor"), "3.7647059560E-01");  // 96/255 as the well holds it
  EXPECT_EQ(key("RedColor"), "1.0980392247E-01");          // 28/255
}

// The controls answer the player's actions only: the program setting a box
// or a cell (the tip panel, a random background) changes no other setting.
TEST_F(OptionsTest, ProgramChangesOfControlsActOnNothingElse) {
  put("[Preferences]\nRandom=1\n");
  runDialog([](PreferencesDialog& d) {
    Preferences& p = *Preferences::sharedPreferences();
    d.selectBackgroundImageCell(3);
    EXPECT_TRUE(checked(&d, "backgroundImageCell3"));
    control<QAbstractButton>(&d, "soundCheckBox")->setChecked(true);
    EXPECT_TRUE(p.getDoSound());
    control<QAbstractButton>(&d, "gradientCheckBox")->setChecked(false);
    EXPECT_TRUE(p.getDrawGradient());
    control<QAbstractButton>(&d, "soundCheckBox")->setChecked(false);
    control<QAbstractButton>(&d, "gradientCheckBox")->setChecked(true);
  });
  EXPECT_EQ(key("SelectedImage"), "3");
}

// ---- card back and background files ----

struct CustomBackCase {
  const char* name;
  bool byDrop;
};
void PrintTo(const CustomBackCase& c, std::ostream* os) { *os << c.name; }

class CustomBackTest : public OptionsTest, public ::testing::WithParamInterface<CustomBackCase> {};

TEST_P(CustomBackTest, APictureFileBecomesTheCustomBack) {
  const QString back = writePicture("my back.png", QSize(120, 180));
  runDialog([&](PreferencesDialog& d) {
    auto* well = control<CardBackImageView>(&d, "cardBackImage4");
    EXPECT_TRUE(well->image().isNull());
    if (GetParam().byDrop) {
      // Several files at once: the first one counts.
      const QString other = writePicture("other.png", QSize(50, 50), Qt::blue, Qt::white);
      EXPECT_TRUE(drop(well, {QUrl::fromLocalFile(back), QUrl::fromLocalFile(other)}));
    } else {
      nextChosenFile = back;
      click(&d, "cardBackBrowseButton");
      EXPECT_EQ(chooserTitles.value(0), "Select a Custom Card Back Image");
    }
    Preferences& p = *Preferences::sharedPreferences();
    EXPECT_EQ(p.customBackImage(), back);
    EXPECT_EQ(p.backIndex(), BackIndexCustom);
    EXPECT_TRUE(well->isChecked());
    EXPECT_EQ(Card::currentBack(), BackIndexCustom);
    // The back is the picture, scaled to the back area, at once.
    const QImage rep = p.customBackImageRep();
    ASSERT_EQ(rep.size(), QSize(68, 115));
    bool red = false;
    for (int y = 0; y < rep.height() && !red; ++y)
      for (int x = 0; x < rep.width() && !red; ++x) red = QColor(rep.pixel(x, y)) == QColor(200, 40, 40);
    EXPECT_TRUE(red) << "the back is the chosen picture";
    // The well shows the bordered 80 x 125 preview, not the dropped picture.
    EXPECT_EQ(well->image().size(), QSize(80, 125));
    EXPECT_EQ(well->image(), p.previewBackImage());
    EXPECT_TRUE(takeRefusal(d).isEmpty());
  });
  EXPECT_EQ(key("BackIndex"), "9");
  EXPECT_EQ(key("CustomImage"), (dir + "/my back.png").toStdString());
}

INSTANTIATE_TEST_SUITE_P(Ways, CustomBackTest,
                         ::testing::Values(CustomBackCase{"Dropped", true}, CustomBackCase{"Chosen", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
  const char* name;
  bool cardBack;  // else the table background
  bool byDrop;
  const char* file;  // "text": a text file named .png; "folder": a folder
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RefusedFileTest : public OptionsTest, public ::testing::WithParamInterface<RefusalCase> {};

// A file that is not a picture is refused with a message, and nothing
// changes: not the held path, not the back, not the well, not the file.
TEST_P(RefusedFileTest, AFileThatIsNoPictureIsRefused) {
  const RefusalCase c = GetParam();
  const QString earlier = writePicture("earlier.png", QSize(80, 120));
  put(QByteArray("[Preferences]\nBackIndex=9\nCustomImage=") + earlier.toUtf8() + "\nBackgroundImage=" +
      earlier.toUtf8() + "\n");
  QString bad;
  if (QByteArray(c.file) == "folder") {
    bad = dir + "/pictures.png";
    QDir().mkpath(bad);
  } else {
    bad = writeText("notes.png", "These are not the pictures you are looking for.\n");
  }

  runDialog([&](PreferencesDialog& d) {
    Preferences& p = *Preferences::sharedPreferences();
    QWidget* well = c.cardBack ? static_cast<QWidget*>(control<CardBackImageView>(&d, "cardBackImage4"))
                               : control<BackgroundImageView>(&d, "backgroundImageView");
    const QImage wellBefore = c.cardBack ? control<CardBackImageView>(&d, "cardBackImage4")->image()
                                         : control<BackgroundImageView>(&d, "backgroundImageView")->image();
    const QImage backBefore = p.customBackImageRep();
    ASSERT_FALSE(wellBefore.isNull());
    click(&d, "cardBackCell2");
    const int indexBefore = p.getBackgroundIndex();

    if (c.byDrop) {
      EXPECT_FALSE(drop(well, {QUrl::fromLocalFile(bad)}));
    } else {
      nextChosenFile = bad;
      click(&d, c.cardBack ? "cardBackBrowseButton" : "backgroundBrowseButton");
    }
    const QString message = takeRefusal(d);
    EXPECT_TRUE(message.contains("pictures.png") || message.contains("notes.png")) << message.toStdString();
    EXPECT_TRUE(message.contains("not a picture")) << message.toStdString();

    EXPECT_EQ(p.customBackImage(), earlier);
    EXPECT_EQ(p.backgroundImagePath(), earlier);
    EXPECT_EQ(p.customBackImageRep(), backBefore);
    EXPECT_EQ(Card::currentBack(), 2);
    EXPECT_TRUE(checked(&d, "cardBackCell2"));
    EXPECT_EQ(p.getBackgroundIndex(), indexBefore);
    const QImage wellAfter = c.cardBack ? control<CardBackImageView>(&d, "cardBackImage4")->image()
                                        : control<BackgroundImageView>(&d, "backgroundImageView")->image();
    EXPECT_EQ(wellAfter, wellBefore);
  });
  EXPECT_EQ(key("CustomImage"), earlier.toStdString());
  EXPECT_EQ(key("BackgroundImage"), earlier.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedFileTest,
    ::testing::Values(RefusalCase{"BackDroppedText", true, true, "text"},
                      RefusalCase{"BackChosenText", true, false, "text"},
                      RefusalCase{"BackDroppedFolder", true, true, "folder"},
                      RefusalCase{"TableDroppedText", false, true, "text"},
                      RefusalCase{"TableChosenText", false, false, "text"},
                      RefusalCase{"TableChosenFolder", false, false, "folder"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionsTest, DropsOfOtherThanLocalFilesAreNotTaken) {
  runDialog([&](PreferencesDialog& d) {
    auto* well = control<CardBackImageView>(&d, "cardBackImage4");
    EXPECT_FALSE(drop(well, {QUrl("https://example.com/back.png")}));
    EXPECT_FALSE(drop(well, {}));
    EXPECT_TRUE(takeRefusal(d).isEmpty());
    EXPECT_TRUE(Preferences::sharedPreferences()->customBackImage().isEmpty());
  });
  EXPECT_EQ(key("CustomImage"), "<none>");
}

TEST_F(OptionsTest, ADroppedTablePictureKeepsTheBackgroundKind) {
  const QString table = writePicture("table.png", QSize(300, 200));
  runDialog([&](PreferencesDialog& d) {
    auto* well = control<BackgroundImageView>(&d, "backgroundImageView");
    EXPECT_TRUE(drop(well, {QUrl::fromLocalFile(table)}));
    Preferences& p = *Preferences::sharedPreferences();
    EXPECT_EQ(p.backgroundImagePath(), table);
    EXPECT_EQ(p.getBackgroundImage().size(), QSize(300, 200));
    EXPECT_EQ(well->image().size(), QSize(300, 200));
    EXPECT_EQ(p.getBackgroundIndex(), BackgroundIndexColor);
  });
  EXPECT_EQ(key("BackgroundImage"), table.toStdString());
  EXPECT_EQ(key("BackgroundIndex"), "0");
}

TEST_F(OptionsTest, AFileThatIsNoSoundIsRefusedForTheStartupSound) {
  const QString picture = writePicture("tune.wav.png", QSize(10, 10));
  runDialog([&](PreferencesDialog& d) {
    nextChosenFile = picture;
    click(&d, "customSoundBrowseButton");
    EXPECT_TRUE(takeRefusal(d).contains("not a sound file"));
    EXPECT_TRUE(control<QLineEdit>(&d, "customSoundFileName")->text().isEmpty());
  });
  EXPECT_EQ(key("StartupSnd"), "");
}

TEST_F(OptionsTest, OpenPanelsStartInTheFolderOfTheHeldPath) {
  const QString back = writePicture("back.png", QSize(90, 140));
  put(QByteArray("[Preferences]\nCustomImage=") + back.toUtf8() + "\n");
  runDialog([&](PreferencesDialog& d) {
    nextChosenFile.clear();  // the player cancels
    click(&d, "cardBackBrowseButton");
    click(&d, "backgroundBrowseButton");
    EXPECT_EQ(Preferences::sharedPreferences()->backIndex(), 7);
  });
  ASSERT_EQ(chooserFolders.size(), 2);
  EXPECT_EQ(chooserFolders[0], dir);
  EXPECT_EQ(chooserFolders[1], QDir::homePath());
  EXPECT_EQ(chooserTitles[1], "Select a Background Image");
  EXPECT_EQ(key("BackIndex"), "7");
}

// ---- sounds, help, leaving ----

TEST_F(OptionsTest, SoundPreviewsPlayTheirOwnSounds) {
  const QString startup = copySound("Win", "startup.wav");
  runDialog([&](PreferencesDialog& d) {
    click(&d, "playSoundButton11");
    click(&d, "playSoundButton3");
    click(&d, "playSoundButton0");
    nextChosenFile = startup;
    click(&d, "customSoundBrowseButton");
    click(&d, "customStartupCheckBox");
    click(&d, "startupCheckBox");  // previews play whatever the switches say
    click(&d, "playSoundButton0");
    EXPECT_EQ(d.previewLogForTesting(),
              QStringList({"Boing1", "Boing2", "Flip", "Open", "custom:" + startup}));
  });
}

TEST_F(OptionsTest, HelpButtonOpensThePageOfTheSelectedTab) {
  QStringList opened;
  PreferencesDialog::setHelpOpener([&](const QString& page) { opened << page; });
  runDialog([](PreferencesDialog& d) {
    auto* tabs = control<QTabWidget>(&d, "prefPageControl");
    for (int i = 0; i < tabs->count(); ++i) {
      tabs->setCurrentIndex(i);
      click(&d, "helpButton");
    }
  });
  EXPECT_EQ(opened, QStringList({"cardback.html", "cardappearance.html", "cardspacing.html", "background.html",
                                 "sounds.html", "misc.html"}));
}

// The cards on the table take a new back while the dialog is still open, as
// the Card Back help page says: a back picked with the keyboard, and a
// picture of the player's own dropped on the last cell. What the table's
// window shows is what it painted.
TEST_F(OptionsTest, TheCardsOnTheTableTakeANewBackAtOnce) {
  prefs();
  CardPileView::initialize();
  QWidget table;  // a game's table: a pile of face-down cards
  table.resize(200, 220);
  auto* pile = new CardPileView(QRectF(20, 20, 100, 150), &table);
  pile->cardPile()->addDeck();
  table.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
  const QString picture = writePicture("own-back.png", QSize(160, 250));
  struct Case {
    const char* what;
    std::function<void(PreferencesDialog&)> pick;
  };
  const Case cases[] = {
      {"a built-in back picked with the keyboard",
       [](PreferencesDialog& d) {
         auto* cell = control<QAbstractButton>(&d, "cardBackCell2");
         ASSERT_FALSE(cell->isChecked());
         cell->setFocus();
         QTest::keyClick(cell, Qt::Key_Space);
         EXPECT_TRUE(cell->isChecked());
       }},
      {"a picture dropped on the last cell",
       [&picture](PreferencesDialog& d) {
         EXPECT_TRUE(drop(control<CardBackImageView>(&d, "cardBackImage4"), {QUrl::fromLocalFile(picture)}));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    runDialog([&](PreferencesDialog& d) {
      QCoreApplication::processEvents();
      const QImage before = gametest::paintedPixels(&table);
      ASSERT_FALSE(before.isNull());
      c.pick(d);
      QCoreApplication::processEvents();
      const QImage shown = gametest::paintedPixels(&table);
      EXPECT_NE(gametest::pixelDifference(before, shown), "") << "the table still shows the old back";
      EXPECT_EQ(gametest::pixelDifference(gametest::repaintedPixels(&table), shown), "");
    });
  }
}

// Escape and the close box leave the dialog as OK does.
TEST_F(OptionsTest, EscapeAndTheCloseBoxActAsOk) {
  runDialog([](PreferencesDialog& d) {
    click(&d, "vegasCheckBox");
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&d, &escape);
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_EQ(key("VegasScoring"), "1");
  runDialog([](PreferencesDialog& d) {
    click(&d, "vegasCheckBox");
    EXPECT_TRUE(d.close());
  });
  EXPECT_EQ(key("VegasScoring"), "0");
}

TEST_F(OptionsTest, ShowModalWithoutTheDialogInstalledAnswersNothing) {
  Preferences::setModalRunner({});
  EXPECT_EQ(prefs().showModal(nullptr), nullptr);
  EXPECT_TRUE(content().isEmpty());
}
