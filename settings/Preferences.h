#pragma once
// The program's one settings object. At start-up it reads section
// "Preferences" of the settings file, repairs references to custom image files
// that have gone, pushes the card size and back into the card painter, and from
// then on answers everybody's questions about the settings.
//
// The options dialog (a class of its own, with Qt Widgets) edits the held
// values through the setters below, registers itself as the
// PreferencesDialogHooks so the colour getters can answer from its colour wells,
// and writes every key on OK. Nothing here needs Qt Widgets.
//
// Everything runs on the main thread.
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

class QObject;

// The numbering of the sound tests; isSoundEnabled maps each to its SoundMask bit.
enum SoundIndex : int {
  SoundIndexStartup = 0,
  SoundIndexCustomStartup = 1,
  SoundIndexShuffle = 2,
  SoundIndexDeal = 3,
  SoundIndexStock = 4,
  SoundIndexRestart = 5,
  SoundIndexAutoplay = 6,
  SoundIndexUndo = 7,
  SoundIndexRedo = 8,
  SoundIndexCardUp = 9,
  SoundIndexCardDown = 10,
  SoundIndexWin = 11,
  SoundIndexSpringy = 12,
};
constexpr int SoundIndexCount = 13;

// The bits of the "SoundMask" setting (their order differs from SoundIndex).
enum SoundMask : int {
  SoundMaskStartup = 0x1,
  SoundMaskShuffle = 0x2,
  SoundMaskDeal = 0x4,
  SoundMaskStock = 0x8,
  SoundMaskAutoplay = 0x10,
  SoundMaskRestart = 0x20,
  SoundMaskUndo = 0x40,
  SoundMaskCardUp = 0x80,
  SoundMaskCardDown = 0x100,
  SoundMaskWin = 0x200,
  SoundMaskRedo = 0x400,
  SoundMaskSpringy = 0x800,
  SoundMaskCustomStartup = 0x1000,
};
constexpr int SoundMaskDefault = 3711;  // 0xE7F

enum BackIndex : int { BackIndexCustom = 9 };
enum BackgroundIndex : int { BackgroundIndexColor = 0, BackgroundIndexImage = 1, BackgroundIndexCustomImage = 2 };
enum GradientStyle : int { GradientStyleLinear = 0, GradientStyleRadial = 1 };

// What the settings object asks of the options dialog once the dialog exists.
class PreferencesDialogHooks {
 public:
  virtual ~PreferencesDialogHooks() = default;
  // The colours of the solid and gradient colour wells.
  virtual QColor solidWellColor() const = 0;
  virtual QColor gradientWellColor() const = 0;
  // Selects the cell with that tag in the built-in background matrix.
  virtual void selectBackgroundImageCell(int tag) = 0;
  // Sets the "show tips" check box.
  virtual void setShowTipsCheckBox(bool on) = 0;
};

class Preferences {
 public:
  // The section of the settings file that holds these settings.
  static constexpr const char* kSection = "Preferences";
  // The settings file's name inside the user's Preferences folder.
  static constexpr const char* kSettingsFileName = "com.vantorel.cardolino.ini";

  // The shared instance, made (and the settings file read) on first use and
  // kept for the life of the program.
  static Preferences* sharedPreferences();

  // The settings file path the shared instance uses. The application
  // controller sets it before the first sharedPreferences(); by default it is
  // platform::preferencesFolder() + "/com.vantorel.cardolino.ini". Setting it
  // while the instance exists also changes the instance's path.
  static void setIniFilePath(const QString& path);
  static QString defaultIniFilePath();

  // Makes a settings object over the file at path and reads it (start-up
  // reading). The program uses the shared instance only.
  explicit Preferences(const QString& iniFilePath);
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  // Start-up reading: every key with its default, the repairs of custom images
  // that have gone, the card size and back into the card painter. Run by the
  // constructor; the file is written only after a repair.
  void init();

  const QString& iniFilePath() const { return iniFilePath_; }
  // The path as the settings file store takes it (UTF-8).
  QByteArray iniFilePathBytes() const { return iniFilePath_.toUtf8(); }

  // ---- Getters (nothing is read from the file at call time) ----
  int getCardSize() const;  // 1 when the stored size is exactly 1, else 0
  bool getAged() const { return aged_; }
  bool get3D() const { return threeDPips_; }
  int getFoundationIndex() const { return foundationLabelIndex_; }
  // The spacing of the size the cards are drawn at (Card::getCardSize).
  float getCardSpacing() const;
  // Seconds of an automatic card flight: 0.31 - AutoplaySpeed / 100.
  float getAutoplaySpeed() const;
  int getBackgroundIndex() const { return backgroundIndex_; }
  // The held colours, or the dialog's colour wells once the dialog exists.
  QColor getBackgroundColor() const;
  QColor getGradientColor() const;
  bool getDrawGradient() const { return doGradient_; }
  int getGradientStyle() const { return gradientStyle_; }
  // The custom background picture as loaded (null when there is none).
  QImage getBackgroundImage() const { return backgroundImageRep_; }
  bool getStretchSetting() const { return doStretch_; }
  // The bundle image "image%d" of the selected built-in background.
  QImage getSelectedBackgroundImage() const;
  bool getDoAnimation() const { return doAnimation_; }
  bool getVegasScoring() const { return vegasScoring_; }
  bool getSmartDragging() const { return smartDragging_; }
  bool getOneClickMoves() const { return oneClickMoves_; }
  bool getCommandKey() const { return commandKey_; }
  bool getUseWebBrowser() const { return useWebBrowser_; }
  bool getShowTips() const { return showTips_; }
  bool getDoSound() const { return doSound_; }
  float getVolume() const { return volume_; }
  QString getStartupSnd() const { return startupSnd_; }
  bool getDoConfirms() const { return true; }        // SkipConfirms is never consulted
  bool getSkipWinAnimation() const { return false; }  // SkipWinAnimation is never consulted

  // NO when sound is off or the index is outside 0-12, else whether the
  // index's SoundMask bit is set.
  bool isSoundEnabled(int soundIndex) const;
  // The SoundMask bit of a SoundIndex (0 for an index outside 0-12).
  static int soundMaskBit(int soundIndex);

  // Feature tests: the painter draws linear and radial gradients itself.
  static bool isLeopard() { return true; }
  static bool isPanther() { return false; }
  static bool isLion() { return true; }

  // ---- Operations other parts call ----
  // With Random on, picks one of the built-in backgrounds 0-3 with random()
  // (not saved) and selects it in the dialog when the dialog exists.
  void setRandomBackground();
  // Sets ShowTips and writes it at once; an equal value does nothing.
  void setShowTipsPref(bool show);
  // Sets the held card size only; writes nothing.
  void setCardSize(int size) { cardSize_ = size; }
  // Loads the custom card-back file into the back picture scaled for the
  // current card size, and redraws the dialog's 80 x 125 preview.
  void loadCustomBackImage();
  // The user's Preferences folder ("" when it cannot be found).
  QString findSystemFolderType(int folderType, int domain);

  // Runs the options dialog (registered by the dialog's own code with
  // setModalRunner); returns this object once the player pressed OK, or
  // nullptr when no dialog is available.
  Preferences* showModal(QObject* sender = nullptr);
  static void setModalRunner(std::function<void(Preferences&)> runner);

  // ---- For the options dialog ----
  void setDialogHooks(PreferencesDialogHooks* hooks) { dialog_ = hooks; }
  PreferencesDialogHooks* dialogHooks() const { return dialog_; }

  // A custom path counts as empty when it has no characters.
  static bool isEmptyPath(const QString& path);

  int cardSize() const { return cardSize_; }  // as stored
  int backIndex() const { return backIndex_; }
  void setBackIndex(int index) { backIndex_ = index; }
  const QString& customBackImage() const { return customBackImage_; }
  void setCustomBackImage(const QString& path) { customBackImage_ = path; }
  const QImage& customBackImageRep() const { return customBackImageRep_; }
  const QImage& previewBackImage() const { return previewBackImage_; }
  void setAged(bool on) { aged_ = on; }
  void set3D(bool on) { threeDPips_ = on; }
  void setFoundationIndex(int index) { foundationLabelIndex_ = index; }
  int cardSpacing() const { return cardSpacing_; }
  void setCardSpacing(int points) { cardSpacing_ = points; }
  int largeCardSpacing() const { return largeCardSpacing_; }
  void setLargeCardSpacing(int points) { largeCardSpacing_ = points; }
  float autoplaySpeedSetting() const { return autoplaySpeed_; }  // the stored value, not seconds
  void setAutoplaySpeedSetting(float value) { autoplaySpeed_ = value; }
  void setBackgroundIndex(int index) { backgroundIndex_ = index; }
  const QColor& heldBackgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(const QColor& color) { backgroundColor_ = color; }
  const QColor& heldGradientColor() const { return gradientColor_; }
  void setGradientColor(const QColor& color) { gradientColor_ = color; }
  void setDrawGradient(bool on) { doGradient_ = on; }
  void setGradientStyle(int style) { gradientStyle_ = style; }
  const QString& backgroundImagePath() const { return backgroundImage_; }
  // Sets the custom background path and loads the picture (null when the file
  // is not a readable image).
  void setBackgroundImagePath(const QString& path);
  int selectedBackgroundTag() const { return selectedBackgroundTag_; }
  void setSelectedBackgroundTag(int tag) { selectedBackgroundTag_ = tag; }
  bool randomBackground() const { return randomBackground_; }
  void setRandomBackgroundSetting(bool on) { randomBackground_ = on; }
  void setStretchSetting(bool on) { doStretch_ = on; }
  void setDoSound(bool on) { doSound_ = on; }
  void setVolume(float volume) { volume_ = volume; }
  int soundMask() const { return soundMask_; }
  void setSoundMask(int mask) { soundMask_ = mask; }
  void setStartupSnd(const QString& path) { startupSnd_ = path; }
  void setDoAnimation(bool on) { doAnimation_ = on; }
  void setSmartDragging(bool on) { smartDragging_ = on; }
  void setOneClickMoves(bool on) { oneClickMoves_ = on; }
  void setVegasScoring(bool on) { vegasScoring_ = on; }
  void setCommandKey(bool on) { commandKey_ = on; }
  bool skipConfirms() const { return skipConfirms_; }
  void setSkipConfirms(bool on) { skipConfirms_ = on; }
  bool skipWinAnimation() const { return skipWinAnimation_; }
  void setSkipWinAnimation(bool on) { skipWinAnimation_ = on; }
  void setUseWebBrowser(bool on) { useWebBrowser_ = on; }
  void setShowTips(bool on) { showTips_ = on; }  // held only; see setShowTipsPref

  // ---- Testing ----
  // Replaces the main screen's size for the CardSize default (an invalid
  // size: use the real screen; 0 x 0: no main screen).
  static void setScreenSizeForTesting(const QSize& size);
  // Forgets the shared instance (it is made afresh on next use).
  static void resetSharedForTesting();

 private:
  void settleCardBack(bool& repair);
  void settleBackground(bool& repair);
  static QSize mainScreenSize();

  QString iniFilePath_;
  QString url_;  // the user's Preferences folder

  int cardSize_ = 0;
  int backIndex_ = 7;
  QString customBackImage_;
  QImage customBackImageRep_;
  QImage previewBackImage_;
  bool aged_ = false;
  bool threeDPips_ = false;
  int foundationLabelIndex_ = 2;
  int cardSpacing_ = 31;
  int largeCardSpacing_ = 46;
  float autoplaySpeed_ = 15;
  int backgroundIndex_ = 0;
  QColor backgroundColor_;
  QColor gradientColor_;
  bool doGradient_ = true;
  int gradientStyle_ = 1;
  QString backgroundImage_;
  QImage backgroundImageRep_;
  int selectedBackgroundTag_ = 1;
  bool randomBackground_ = false;
  bool doStretch_ = false;
  bool doSound_ = true;
  float volume_ = 0.8f;
  int soundMask_ = SoundMaskDefault;
  QString startupSnd_;
  bool doAnimation_ = true;
  bool smartDragging_ = true;
  bool oneClickMoves_ = true;
  bool vegasScoring_ = false;
  bool commandKey_ = true;
  bool skipConfirms_ = false;
  bool skipWinAnimation_ = false;
  bool useWebBrowser_ = false;
  bool showTips_ = true;

  PreferencesDialogHooks* dialog_ = nullptr;
};
