#pragma once
// The options dialog "Preferences": card backs, card appearance, card spacing
// and autoplay speed, the table background, sounds and behaviour.
//
// It edits the held values of the settings object (Preferences). A chosen
// card back, the volume and the sound switch act at once; the rest is held
// and written, key by key, when the player presses OK. The dialog has no
// Cancel: closing it by its close box or with Escape counts as OK.
//
// The dialog is made on the first Preferences::showModal and kept (hidden)
// for the rest of the program, so a later opening shows the controls as the
// player left them.
//
// Main thread only.
#include <QColorDialog>
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "settings/Preferences.h"
#include "settings/PreviewViews.h"

namespace platform {
class Sound;
}
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTabWidget;
class QToolButton;
class QWidget;
class CardPileView;

// Makes Preferences::showModal run this dialog. The application calls it
// once at start-up, before the first showModal.
void installPreferencesDialog();

class PreferencesDialog : public QDialog, public PreferencesDialogHooks {
  Q_OBJECT

 public:
  // The help pages of the six tabs, in tab order.
  static const QStringList& helpPages();

  // Opens a help page by its file name ("sounds.html"). The application
  // sets it; by default the help button does nothing. The opener decides
  // between the help viewer and the web browser from the held
  // Preferences::getUseWebBrowser (the box counts only after OK).
  using HelpOpener = std::function<void(const QString& page)>;
  static void setHelpOpener(HelpOpener opener);

  // Asks the player for a file: (title, folder to start in, name filters)
  // -> the chosen path, or "" when the player cancelled. By default a file
  // dialog with the prompt "Choose"; tests put their own in.
  using FileChooser = std::function<QString(const QString& title, const QString& folder, const QString& filters)>;
  static void setFileChooser(FileChooser chooser);

  // The one dialog, made for prefs on first use (and made again when asked
  // for another settings object, which only tests do).
  static PreferencesDialog* shared(Preferences& prefs);
  // The dialog when it has been made, else nullptr.
  static PreferencesDialog* existing();
  // Deletes the dialog (tests; before the settings object goes).
  static void resetSharedForTesting();

  ~PreferencesDialog() override;

  // Runs the dialog modally until OK (or the close box, or Escape).
  void runModal();

  // ---- PreferencesDialogHooks ----
  QColor solidWellColor() const override;
  QColor gradientWellColor() const override;
  void selectBackgroundImageCell(int tag) override;
  void setShowTipsCheckBox(bool on) override;

  // ---- Actions (each also reachable through its control) ----
  void cardBackSelect();
  // After a card-size change (Preferences::loadCustomBackImage has rebuilt
  // the custom back for the new size): applies the back selected in the
  // dialog again, or the held back when the dialog was never opened.
  static void cardBackSelectAfterSizeChange(Preferences& prefs);
  void cardBackBrowseClick();
  // A picture file dropped on the card back well; false (with a message)
  // when the file is not a picture.
  bool cardBackImageDrop(const QString& path);
  void cardTypeClick();
  void cardSpacingClick();
  void gradientClick();
  void gradientStyleClick();
  void colorChanged();
  void backgroundBrowseClick();
  bool backgroundImageDrop(const QString& path);
  void backgroundImageSelectClick(int tag);
  void smartDraggingClick();
  void disableSoundClick();
  void playSoundClick(int tag);
  void customSoundClick();
  void volumeClick();
  void helpButtonClick();
  void okButtonClick();

  // ---- For tests ----
  // The sounds the previews started ("Shuffle", "custom:<path>"), in order.
  const QStringList& previewLogForTesting() const { return previewLog_; }
  // The shared colour panel (null until a well was pressed).
  QColorDialog* colorPanel() const { return colorPanel_; }
  // The message last shown for a refused file ("" when none).
  const QString& lastRefusalForTesting() const { return lastRefusal_; }

 protected:
  void reject() override;  // Escape and the close box act as OK

 private:
  explicit PreferencesDialog(Preferences& prefs);

  // Building the tabs.
  QWidget* buildCardBackTab();
  QWidget* buildAppearanceTab();
  QWidget* buildSpacingTab();
  QWidget* buildBackgroundTab();
  QWidget* buildSoundsTab();
  QWidget* buildOtherTab();
  QWidget* buildColorPage();
  QWidget* buildPicturePage();
  QWidget* buildCustomPicturePage();

  // Fills the controls from the held values, once, after building.
  void awakeFromNib();
  // Steps of each opening before the modal run.
  void prepareForOpening();
  void loadSoundStates();
  void saveSoundStates();
  // Applies a custom card back file (checked to be a picture).
  void applyCustomBack(const QString& path);
  // Opens the shared colour panel for the well.
  void attachColorPanel(ColorWell* well);
  void closeColorPanel();
  void tabChanged();
  void backgroundTabChanged(int index);
  // Tells the player that the file cannot be used; changes nothing.
  void refuseFile(const QString& path, const QString& why);
  QString chooseFile(const QString& title, const QString& currentPath, const QString& filters);
  // Plays one preview sound and waits for it to end in steps of `step` s.
  void playPreview(const QString& name, double step);
  void playCustomPreview(const QString& path, double step);
  void playPreviewSound(std::unique_ptr<platform::Sound> sound, double step);

  Preferences& prefs_;
  bool finishing_ = false;  // OK is under way (the close that follows must not write again)

  // Outlets.
  QTabWidget* prefPageControl = nullptr;
  QWidget* cardBackItem = nullptr;
  QWidget* appearanceItem = nullptr;
  QWidget* spacingItem = nullptr;
  QWidget* backgroundItem = nullptr;
  QWidget* soundsItem = nullptr;
  QWidget* otherItem = nullptr;
  QButtonGroup* cardBackMatrix = nullptr;
  CardBackImageView* cardBackImage4 = nullptr;
  QPushButton* cardBackBrowseButton = nullptr;
  QCheckBox* cardSizeCheckBox = nullptr;
  QCheckBox* agedCheckBox = nullptr;
  QCheckBox* threeDCheckBox = nullptr;
  QLabel* cardPrevImage = nullptr;
  QButtonGroup* foundationLabelMatrix = nullptr;
  QSlider* cardSlider = nullptr;
  QWidget* spacingTable = nullptr;
  CardPileView* spacingPileView = nullptr;
  QSlider* speedSlider = nullptr;
  QTabWidget* backgroundPageControl = nullptr;
  ColorWell* solidColorWell = nullptr;
  ColorWell* gradientColorWell = nullptr;
  QCheckBox* gradientCheckBox = nullptr;
  QLabel* gradientColorLabel = nullptr;
  QGroupBox* gradientViewBox = nullptr;
  GradientView* gradientPreview = nullptr;
  QWidget* gradientStyleControl = nullptr;
  QButtonGroup* gradientStyleGroup = nullptr;
  QLabel* gradientStyleLabel = nullptr;
  QButtonGroup* backgroundImageMatrix = nullptr;
  BackgroundImageView* backgroundImageView = nullptr;
  QPushButton* backgroundBrowseButton = nullptr;
  QCheckBox* randomCheckBox = nullptr;
  QCheckBox* stretchCheckBox = nullptr;
  QCheckBox* soundCheckBox = nullptr;
  QGroupBox* soundView = nullptr;
  QCheckBox* soundBoxes[SoundIndexCount] = {};  // by SoundIndex
  QCheckBox* customStartupCheckBox = nullptr;
  QLineEdit* customSoundFileName = nullptr;
  QPushButton* customSoundBrowseButton = nullptr;
  QSlider* volumeSlider = nullptr;
  QCheckBox* vegasCheckBox = nullptr;
  QCheckBox* smartCheckBox = nullptr;
  QCheckBox* oneClickCheckBox = nullptr;
  QCheckBox* animationCheckBox = nullptr;
  QCheckBox* commandKeyCheckBox = nullptr;
  QCheckBox* skipConfirmsCheckBox = nullptr;
  QCheckBox* skipWinAnimationCheckBox = nullptr;
  QCheckBox* useWebBrowserCheckBox = nullptr;
  QCheckBox* showTipsCheckBox = nullptr;
  QToolButton* helpButton = nullptr;
  QPushButton* okButton = nullptr;

  QPointer<QColorDialog> colorPanel_;
  QPointer<ColorWell> colorPanelWell_;
  QStringList previewLog_;
  QString lastRefusal_;
};
