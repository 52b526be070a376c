/*
 * Reads the player's settings from the INI file into one shared object and hands the card size and
 * card back on to Card. Reading, done once in the constructor, falls back to defaults and repairs
 * entries whose picture file is gone; the file is written back then only if something was
 * repaired. The INI functions share a single loaded copy, so each operation here opens it, reads
 * or writes, and closes it before another may begin. While a dialog is attached, the colour
 * getters answer from its wells instead of the stored values.
 */
#include "settings/Preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cards/Card.h"
#include "platform/Bundle.h"
#include "platform/Canvas.h"
#include "platform/Files.h"
#include "settings/IniStore.h"

namespace {

// Made at the first sharedPreferences call; the destructor clears it, so it does not point at a
// deleted object.
Preferences* theInstance = nullptr;
QString g_iniFilePath;  // empty: the default path
// Run by showModal; while it is empty, showModal answers null.
std::function<void(Preferences&)> g_modalRunner;
// A default QSize is invalid, so mainScreenSize asks the real screen until a test sets a size.
QSize g_screenSizeOverride;

const char* const S = Preferences::kSection;

// SoundIndex -> SoundMask bit.
constexpr int kSoundMaskOfIndex[SoundIndexCount] = {
    SoundMaskStartup,   // 0 SoundIndexStartup
    SoundMaskCustomStartup,  // 1 SoundIndexCustomStartup
    SoundMaskShuffle,   // 2 SoundIndexShuffle
    SoundMaskDeal,      // 3 SoundIndexDeal
    SoundMaskStock,     // 4 SoundIndexStock
    SoundMaskRestart,   // 5 SoundIndexRestart
    SoundMaskAutoplay,  // 6 SoundIndexAutoplay
    SoundMaskUndo,      // 7 SoundIndexUndo
    SoundMaskRedo,      // 8 SoundIndexRedo
    SoundMaskCardUp,    // 9 SoundIndexCardUp
    SoundMaskCardDown,  // 10 SoundIndexCardDown
    SoundMaskWin,       // 11 SoundIndexWin
    SoundMaskSpringy,   // 12 SoundIndexSpringy
};

// Limits each channel to the range 0 to 1, since the file can be edited by hand: 1.5 becomes 1 and
// -0.2 becomes 0. The colour is always opaque.
QColor calibratedColor(double r, double g, double b) {
  auto clamp = [](double v) { return v < 0 ? 0.0 : (v > 1 ? 1.0 : v); };
  return QColor::fromRgbF(static_cast<float>(clamp(r)), static_cast<float>(clamp(g)), static_cast<float>(clamp(b)), 1.0f);
}

// A missing key and an empty value both come back as an empty path, so callers need only one test.
QString readPath(const char* key) { return QString::fromUtf8(ReadString(S, key, "").c_str()); }

// Loads a picture from a file the settings name. Only ever read as an image:
// the reader is told nothing but the file's content decides the format.
QImage loadImageFile(const QString& path) {
  // An empty path, a missing file and an unreadable picture all give a null image, which is what
  // callers test for.
  if (path.isEmpty()) return QImage();
  QFileInfo info(path);
  if (!info.isFile()) return QImage();
  QImageReader reader(path);
  reader.setDecideFormatFromContent(true);
  QImage image = reader.read();
  if (image.isNull()) return QImage();
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The format goes straight to fprintf, so it must be a literal with exactly one %s. A percent sign
// inside the path is printed as it stands.
void warn(const char* format, const QString& path) {
  std::fprintf(stderr, format, path.toLocal8Bit().constData());
}

}  // namespace

// ---- Creation ----

namespace {
QString expandTilde(QString path) {
  if (path.startsWith(QLatin1Char('~'))) path.replace(0, 1, QDir::homePath());
  return path;
}
}  // namespace

// The constructor reads the file at once, so a path meant for that first reading must be set
// before this is first called.
Preferences* Preferences::sharedPreferences() {
  if (!theInstance) theInstance = new Preferences(g_iniFilePath.isEmpty() ? defaultIniFilePath() : g_iniFilePath);
  return theInstance;
}

void Preferences::setIniFilePath(const QString& path) {
  g_iniFilePath = path;
  // An object that already exists only changes its path: its settings are not read again, but
  // later saves go to the new file.
  if (theInstance) theInstance->iniFilePath_ = expandTilde(path.isEmpty() ? defaultIniFilePath() : path);
}

QString Preferences::defaultIniFilePath() {
  QString folder = platform::preferencesFolder();
  // Without a folder the answer is empty; joining anyway would name a file in the root folder.
  if (folder.isEmpty()) return QString();
  return folder + QLatin1Char('/') + QLatin1String(kSettingsFileName);
}

void Preferences::resetSharedForTesting() {
  // The next sharedPreferences call builds a new object and reads the file again, from whatever
  // path was last set.
  delete theInstance;
  theInstance = nullptr;
}

void Preferences::setScreenSizeForTesting(const QSize& size) { g_screenSizeOverride = size; }

Preferences::Preferences(const QString& iniFilePath) : iniFilePath_(expandTilde(iniFilePath)) {
  init();
}

Preferences::~Preferences() {
  // An object constructed apart from the shared one must leave the shared pointer alone.
  if (theInstance == this) theInstance = nullptr;
}

QString Preferences::findSystemFolderType(int /*folderType*/, int /*domain*/) {
  // The only folder asked for is the user's Preferences folder.
  url_ = platform::preferencesFolder();
  return url_;
}

QSize Preferences::mainScreenSize() {
  if (g_screenSizeOverride.isValid()) return g_screenSizeOverride;
  // Screens can be asked for only under a QGuiApplication. The 0 x 0 answer makes init default to
  // small cards.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return QSize(0, 0);
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().size() : QSize(0, 0);
}

bool Preferences::isEmptyPath(const QString& path) { return path.isEmpty(); }

// ---- Start-up reading ----

void Preferences::init() {
  if (url_.isEmpty()) findSystemFolderType(0x70726566 /* 'pref' */, -32763);
  const QByteArray path = iniFilePathBytes();
  // Set by the two settle functions when they have changed the loaded copy.
  bool repair = false;

  // The answer is not needed: if nothing could be read, the copy is empty and each read below
  // gives its default.
  OpenIniFile(path.constData());

  // Large cards at first only on a screen where every large window fits: the
  // large layouts are made for 1920 x 1040, a full HD screen less a panel
  // and a title bar.
  const QSize screen = mainScreenSize();
  // The screen matters only when the key is missing: 1920 x 1080 gives 1, 1366 x 768 gives 0.
  cardSize_ = ReadInt(S, "CardSize", screen.width() >= 1920 && screen.height() >= 1080 ? 1 : 0);
  // Must come before settleCardBack, which scales a custom back to the size Card reports.
  Card::setCardSize(cardSize_);

  backIndex_ = ReadInt(S, "BackIndex", 7);
  customBackImage_ = readPath("CustomImage");
  // Needs the index and path just read, and the copy still open, since it may write to it.
  settleCardBack(repair);

  aged_ = ReadBool(S, "Aged", false);
  threeDPips_ = ReadBool(S, "3DPips", false);
  foundationLabelIndex_ = ReadInt(S, "FoundationIndex", 2);
  cardSpacing_ = ReadInt(S, "CardSpacing", 31);
  largeCardSpacing_ = ReadInt(S, "LargeCardSpacing", 46);
  autoplaySpeed_ = static_cast<float>(ReadDouble(S, "AutoplaySpeed", 15));
  backgroundIndex_ = ReadInt(S, "BackgroundIndex", 0);

  {
    // The file holds fractions of 1, while the defaults are 8-bit levels: 28 of 255 is about
    // 0.110.
    double r = ReadDouble(S, "RedColor", 28.0 / 255);
    double g = ReadDouble(S, "GreenColor", 37.0 / 255);
    double b = ReadDouble(S, "BlueColor", 12.0 / 255);
    backgroundColor_ = calibratedColor(r, g, b);
  }
  doGradient_ = ReadBool(S, "Gradient", true);
  // When isLeopard answers false the key is not read, and its line in the file stays as it is.
  gradientStyle_ = isLeopard() ? ReadInt(S, "GradientStyle", 1) : 0;
  {
    double r = ReadDouble(S, "GradientRedColor", 96.0 / 255);
    double g = ReadDouble(S, "GradientGreenColor", 125.0 / 255);
    double b = ReadDouble(S, "GradientBlueColor", 40.0 / 255);
    gradientColor_ = calibratedColor(r, g, b);
  }

  backgroundImage_ = readPath("BackgroundImage");
  settleBackground(repair);

  selectedBackgroundTag_ = ReadInt(S, "SelectedImage", 1);
  // A stored 5 is kept; 6 becomes 0, in memory only.
  if (selectedBackgroundTag_ > 5) selectedBackgroundTag_ = 0;

  randomBackground_ = ReadBool(S, "Random", false);
  doStretch_ = ReadBool(S, "Stretch", false);
  doSound_ = ReadBool(S, "DoSound", true);
  volume_ = static_cast<float>(ReadDouble(S, "Volume", 0.8));
  soundMask_ = ReadInt(S, "SoundMask", SoundMaskDefault);
  startupSnd_ = readPath("StartupSnd");

  doAnimation_ = ReadBool(S, "DoAnimation", true);
  smartDragging_ = ReadBool(S, "SmartDragging", true);
  oneClickMoves_ = ReadBool(S, "OneClickMoves", true);
  vegasScoring_ = ReadBool(S, "VegasScoring", false);
  commandKey_ = ReadBool(S, "CtrlKey", true);
  skipConfirms_ = ReadBool(S, "SkipConfirms", false);
  skipWinAnimation_ = ReadBool(S, "SkipWinAnimation", false);
  useWebBrowser_ = ReadBool(S, "UseWebBrowser", false);
  showTips_ = ReadBool(S, "ShowTips", true);

  // Must come before CloseIniFile, which discards the repaired copy. An ordinary start leaves the
  // file untouched.
  if (repair) WriteIniFile(path.constData());
  CloseIniFile();
}

// Handles three cases: no path, a path to an existing file, and a path to nothing. Each ends by
// giving Card an index and an image together. Only the first and last may change the settings; a
// picture that exists but cannot be read costs the player no setting.
void Preferences::settleCardBack(bool& repair) {
  if (isEmptyPath(customBackImage_)) {
    customBackImage_.clear();
    // An empty path is an error only when the custom back is chosen; with a standard back nothing
    // needs repair.
    if (backIndex_ == BackIndexCustom) {
      backIndex_ = 0;
      WriteInt(S, "BackIndex", backIndex_);
      repair = true;
      std::fputs("Cardolino: No custom card back image file specified; reverting to standard card back.\n", stderr);
    }
    Card::setCardBack(backIndex_, QImage());
    return;
  }
  // A folder at this path is not a file, so it is treated like a missing picture.
  if (QFileInfo(customBackImage_).isFile()) {
    loadCustomBackImage();
    if (customBackImageRep_.isNull() && backIndex_ == BackIndexCustom) {
      // The file is there but holds no picture we can read: show a standard
      // back for this run, and leave the file's settings as they are.
      warn("Cardolino: Custom card back image %s could not be read; reverting to standard card back.\n",
           customBackImage_);
      backIndex_ = 0;
    }
    Card::setCardBack(backIndex_, customBackImageRep_);
    return;
  }
  // A standard back stays chosen; only the custom index falls back to 0.
  if (backIndex_ == BackIndexCustom) backIndex_ = 0;
  WriteInt(S, "BackIndex", backIndex_);
  DeleteKey(S, "CustomImage");
  repair = true;
  // The warning prints the path, so it has to come before the clear below.
  warn("Cardolino: Custom card back image %s was not found; reverting to standard card back.\n", customBackImage_);
  customBackImage_.clear();
  Card::setCardBack(backIndex_, QImage());
}

// Follows the same three cases as settleCardBack, with the solid colour as fallback. Nothing is
// handed to Card; the picture stays in backgroundImageRep_.
void Preferences::settleBackground(bool& repair) {
  if (isEmptyPath(backgroundImage_)) {
    backgroundImage_.clear();
    if (backgroundIndex_ == BackgroundIndexCustomImage) {
      backgroundIndex_ = BackgroundIndexColor;
      WriteInt(S, "BackgroundIndex", backgroundIndex_);
      repair = true;
      std::fputs("Cardolino: No custom background image filename specified; reverting to solid color background.\n",
                 stderr);
    }
    return;
  }
  if (QFileInfo(backgroundImage_).isFile()) {
    // Loaded whichever background is chosen, but a failure is reported only when this picture is
    // the chosen one.
    backgroundImageRep_ = loadImageFile(backgroundImage_);
    if (backgroundImageRep_.isNull() && backgroundIndex_ == BackgroundIndexCustomImage) {
      warn("Cardolino: Custom background image %s could not be read; reverting to solid color background.\n",
           backgroundImage_);
      backgroundIndex_ = BackgroundIndexColor;
    }
    return;
  }
  if (backgroundIndex_ == BackgroundIndexCustomImage) backgroundIndex_ = BackgroundIndexColor;
  WriteInt(S, "BackgroundIndex", backgroundIndex_);
  DeleteKey(S, "BackgroundImage");
  repair = true;
  warn("Cardolino: Custom background image %s was not found; reverting to solid color background.\n",
       backgroundImage_);
  backgroundImage_.clear();
}

// ---- The custom back ----

void Preferences::loadCustomBackImage() {
  // Builds two images from one picture: the back at the current card size, and a bordered preview
  // whose size never changes. Both stretch the picture to fill their area, whatever its
  // proportions.
  const bool large = Card::getCardSize() == CardSizeLarge;
  const QSize backArea = large ? QSize(104, 173) : QSize(68, 115);
  const QSize smallArea(68, 115);

  // Emptied first, so that a failed load does not leave the previous picture and settleCardBack
  // can tell by isNull.
  customBackImageRep_ = QImage();
  QImage picture = loadImageFile(customBackImage_);
  if (!picture.isNull()) {
    customBackImageRep_ = picture.scaled(backArea, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  // With small cards the back already measures 68 x 115 and serves as the preview too. With large
  // cards the preview is scaled from the full picture, not from the 104 x 173 back, which avoids
  // scaling twice.
  QImage previewPicture;
  if (!picture.isNull()) {
    previewPicture =
        large ? picture.scaled(smallArea, Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : customBackImageRep_;
  }

  if (previewBackImage_.isNull()) {
    previewBackImage_ = QImage(80, 125, QImage::Format_ARGB32_Premultiplied);
  }
  // The image is reused between calls, so the last preview must be wiped before drawing.
  previewBackImage_.fill(Qt::transparent);
  // The border, then the picture only where the border is opaque.
  QPainter painter(&previewBackImage_);
  platform::Canvas canvas(painter, 125);
  const QImage border = platform::imageNamed(QStringLiteral("Border"));
  if (!border.isNull()) canvas.drawImage(QPointF(0, 0), border);
  // The offset centres the picture: 80 - 68 leaves 6 on each side, and 125 - 115 leaves 5 above
  // and below.
  if (!previewPicture.isNull())
    canvas.drawImage(QPointF(6, 5), previewPicture, QRectF(), QPainter::CompositionMode_SourceAtop);
}

// Changes only the object in memory; neither the file nor backgroundIndex_ is touched.
void Preferences::setBackgroundImagePath(const QString& path) {
  backgroundImage_ = path;
  backgroundImageRep_ = loadImageFile(path);
}

// ---- Getters ----

int Preferences::getCardSize() const { return cardSize_ == 1 ? CardSizeLarge : CardSizeSmall; }

// Each card size keeps its own spacing, so changing the size loses neither value.
float Preferences::getCardSpacing() const {
  return static_cast<float>(Card::getCardSize() == CardSizeLarge ? largeCardSpacing_ : cardSpacing_);
}

// The result falls as the stored speed rises: 15 gives 0.16 and 30 gives 0.01. It is above zero
// only for speeds below 31.
float Preferences::getAutoplaySpeed() const {
  return static_cast<float>(0.31 - static_cast<double>(autoplaySpeed_) / 100.0);
}

QColor Preferences::getBackgroundColor() const {
  if (dialog_) return dialog_->solidWellColor().toRgb();
  return backgroundColor_;
}

QColor Preferences::getGradientColor() const {
  if (dialog_) return dialog_->gradientWellColor().toRgb();
  return gradientColor_;
}

QImage Preferences::getSelectedBackgroundImage() const {
  // Tag 1 asks for the picture named "image1".
  return platform::imageNamed(QStringLiteral("image%1").arg(selectedBackgroundTag_));
}

int Preferences::soundMaskBit(int soundIndex) {
  // An index outside the table gives 0, which isSoundEnabled takes as off.
  if (soundIndex < 0 || soundIndex >= SoundIndexCount) return 0;
  return kSoundMaskOfIndex[soundIndex];
}

// A sound needs both the main switch and its own bit in the mask.
bool Preferences::isSoundEnabled(int soundIndex) const {
  if (!doSound_) return false;
  const int bit = soundMaskBit(soundIndex);
  return bit != 0 && (soundMask_ & bit) != 0;
}

// ---- Operations ----

void Preferences::setRandomBackground() {
  if (!randomBackground_) return;
  // Picks a tag from 0 to 3. The choice is not written to the file here.
  selectedBackgroundTag_ = static_cast<int>(random() % 4);
  if (dialog_) dialog_->selectBackgroundImageCell(selectedBackgroundTag_);
}

void Preferences::setShowTipsPref(bool show) {
  // An unchanged value returns here, which saves rewriting the file.
  if (show == showTips_) return;
  showTips_ = show;
  if (dialog_) dialog_->setShowTipsCheckBox(show);
  const QByteArray path = iniFilePathBytes();
  // The file is loaded afresh and only this key is set, so the other lines keep what they hold on
  // disk, even if it differs from the values in memory.
  OpenIniFile(path.constData());
  WriteBool(S, "ShowTips", show);
  WriteIniFile(path.constData());
  CloseIniFile();
}

Preferences* Preferences::showModal(QObject* /*sender*/) {
  // Calling an empty std::function would throw; null tells the caller that nothing was shown.
  if (!g_modalRunner) return nullptr;
  g_modalRunner(*this);
  return this;
}

void Preferences::setModalRunner(std::function<void(Preferences&)> runner) { g_modalRunner = std::move(runner); }
