// Pictures of the dialog for looking at: every tab, every background kind and
// every preview, saved as PNG files in the build folder (tests/settings/grabs).
#include <QColorDialog>
#include <QDir>
#include <QPixmap>
#include <QSlider>
#include <QTabWidget>

#include "settings/PreviewViews.h"
#include "tests/settings/OptionsFixture.h"

using namespace optionstest;

namespace {

void save(QWidget* widget, const QString& name) {
  // The folder is a macro set by the build, so the pictures land in the same place whatever the
  // working directory.
  const QString folder = QStringLiteral(OPTIONS_GRAB_DIR);
  QDir().mkpath(folder);
  const QPixmap picture = widget->grab();
  // EXPECT lets the run go on after a failure, so one bad picture does not cost the rest.
  EXPECT_FALSE(picture.isNull()) << name.toStdString();
  EXPECT_TRUE(picture.save(folder + "/" + name + ".png")) << name.toStdString();
}

}  // namespace

// Checks that the pictures can be made and saved, not how they look; that is left to the person
// viewing them.
TEST_F(OptionsTest, GrabsEveryTabAndPreview) {
  const QString back = writePicture("back.png", QSize(120, 180));
  const QString table = writePicture("table.png", QSize(320, 220), QColor(30, 60, 160), QColor(90, 160, 230));
  runDialog([&](PreferencesDialog& d) {
    auto* tabs = control<QTabWidget>(&d, "prefPageControl");
    static const char* const names[] = {"1-cardback", "2-cardfaces", "3-spacing", "4-table", "5-sounds", "6-behaviour"};
    // The names are indexed by tab, so a seventh tab would read past the end of the array.
    ASSERT_EQ(tabs->count(), 6);
    for (int i = 0; i < tabs->count(); ++i) {
      tabs->setCurrentIndex(i);
      save(&d, QString::fromLatin1(names[i]));
    }

    // The card back tab with a picture of one's own.
    tabs->setCurrentIndex(0);
    ASSERT_TRUE(drop(control<CardBackImageView>(&d, "cardBackImage4"), {QUrl::fromLocalFile(back)}));
    save(&d, "1-cardback-custom");
    save(control<CardBackImageView>(&d, "cardBackImage4"), "preview-custom-back");

    // Card faces with every box on.
    tabs->setCurrentIndex(1);
    // A click toggles the box and runs what a player's click runs, so the card preview follows
    // before it is saved.
    for (const char* box : {"cardSizeCheckBox", "agedCheckBox", "threeDCheckBox"})
      control<QAbstractButton>(&d, box)->click();
    save(&d, "2-cardfaces-large-aged-3d");
    save(control<QWidget>(&d, "cardPrevImage"), "preview-card");

    tabs->setCurrentIndex(2);
    control<QSlider>(&d, "cardSlider")->setValue(55);
    save(control<QWidget>(&d, "spacingTable"), "preview-spacing-55");

    // The three kinds of table background, and the gradient in both styles.
    tabs->setCurrentIndex(3);
    auto* kinds = control<QTabWidget>(&d, "backgroundPageControl");
    // Saved before the click on segment 0, which switches the preview from radial to linear.
    save(control<QWidget>(&d, "gradientPreview"), "preview-gradient-radial");
    control<QAbstractButton>(&d, "gradientStyleSegment0")->click();
    save(control<QWidget>(&d, "gradientPreview"), "preview-gradient-linear");
    kinds->setCurrentIndex(1);
    save(&d, "4-table-picture");
    kinds->setCurrentIndex(2);
    ASSERT_TRUE(drop(control<BackgroundImageView>(&d, "backgroundImageView"), {QUrl::fromLocalFile(table)}));
    save(&d, "4-table-custom");
    // The kind is changed before the well is clicked, as a tab change hides the colour panel.
    kinds->setCurrentIndex(0);
    control<QAbstractButton>(&d, "solidColorWell")->click();
    // The panel is a window apart from the dialog, so it is saved on its own.
    save(d.colorPanel(), "colour-panel");
    control<QAbstractButton>(&d, "gradientCheckBox")->click();
    save(&d, "4-table-colour-no-gradient");

    tabs->setCurrentIndex(4);
    control<QAbstractButton>(&d, "soundCheckBox")->click();
    save(&d, "5-sounds-off");
  });
}
