/*
 * Builds the modal options window, fills it from the held settings and writes them to the settings
 * file when the window is left. One dialog is kept for reuse; it is tied to one Preferences object
 * and stands behind that object's colour getters while it exists. Some controls act at once on
 * Preferences, the card painter or the sound manager, so that previews and the open table follow;
 * the rest are read when OK runs. The tabs must be built before they are filled, and filled before
 * the tab signals and the colour hooks are connected. Each opening first refreshes the parts that
 * depend on the card size now drawn.
 */
#include "settings/PreferencesDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "cards/Card.h"
#include "cards/CardPile.h"
#include "platform/Bundle.h"
#include "platform/Canvas.h"
#include "platform/ModalWindows.h"
#include "platform/Sound.h"
#include "platform/Strings.h"
#include "platform/Wait.h"
#include "settings/IniStore.h"
#include "settings/PreviewViews.h"
#include "settings/SoundManager.h"
#include "views/CardPileView.h"

using platform::L;

namespace {

// The one dialog, or null. The destructor clears it too, so deleting the dialog by any route
// leaves no dangling pointer here.
PreferencesDialog* g_dialog = nullptr;
// While this is empty, the help button does nothing.
PreferencesDialog::HelpOpener g_helpOpener;
// When set, chooseFile() returns this function's answer and opens no file dialog.
PreferencesDialog::FileChooser g_fileChooser;
// Qt keeps each routine it is given, duplicates included, so this flag holds the registration to
// one even when the dialog is deleted and built again.
bool g_postRoutineAdded = false;

// The section passed to each store call below; it is the one Preferences reads at start-up, so
// what OK writes is found again.
const char* const S = Preferences::kSection;

// A new card back is on the table at once: every pile view on the screen
// (the open game's, the spacing preview's) draws its face-down cards again.
void redrawFaceDownCards() {
  // findChildren searches the whole widget tree under a window, so a pile view is found however
  // deeply it is nested. Hidden windows can be skipped because they paint afresh when shown.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    // update() just queues a repaint, so calling it for many views costs little and several calls
    // for one view merge.
    for (CardPileView* view : window->findChildren<CardPileView*>()) view->update();
  }
}

// A preview never holds the dialog longer than this, whatever the player reports.
constexpr double kLongestPreview = 30.0;

// The spacing slider's range for each card size, in points.
constexpr int kSmallSpacingMin = 10, kSmallSpacingMax = 50;
// QSlider clamps a value to its range, so a stored spacing outside it shows as the nearer end: 90
// for large cards appears as 75, and OK then stores 75.
constexpr int kLargeSpacingMin = 15, kLargeSpacingMax = 75;
// The preview table holds three cards fanned at the widest step.
constexpr int kPreviewMargin = 14;

// The selected cell of a picture choice stands out with the highlight colour.
const char* const kCellStyle =
    "QToolButton { border: 2px solid transparent; border-radius: 8px; background: transparent; padding: 1px; }"
    "QToolButton:hover { border-color: palette(mid); }"
    "QToolButton:checked { border: 3px solid palette(highlight); background: palette(midlight); }";

// The card back cells and the built-in background cells are this big.
constexpr QSize kBackCellSize(92, 137);
// The cells are made 14 points larger than this each way, 110 x 86, which leaves room for the
// border of kCellStyle.
constexpr QSize kPictureIconSize(96, 72);

// Deleting null is harmless, so this may run as the application's post routine after
// resetSharedForTesting() has already removed the dialog.
void deleteSharedDialog() {
  delete g_dialog;
  g_dialog = nullptr;
}

// One of the sound boxes: its SoundIndex, its name in the layout, its label
// and the tag of the preview button beside it.
struct SoundRow {
  // Places the box in soundBoxes and, through soundMaskBit(), picks its bit in the sound mask.
  int index;
  const char* objectName;
  // The untranslated text; checkBox() passes it through L().
  const char* label;
  // A numbering of its own, not the SoundIndex: Shuffle has index 2 but tag 1. playSoundClick()
  // uses it to choose the sound, so its name table must follow these tags.
  int previewTag;
};
// The array order is the layout order: the first six rows fill the left column, the other six the
// right. The custom startup sound has no row, because its box sits outside this grid and is put
// into soundBoxes separately.
constexpr SoundRow kSoundRows[] = {
    {SoundIndexStartup, "startupCheckBox", "Startup", 0},
    {SoundIndexShuffle, "shuffleCheckBox", "Shuffle", 1},
    {SoundIndexDeal, "dealCheckBox", "Deal", 2},
    {SoundIndexStock, "stockCheckBox", "Turn stock cards", 3},
    {SoundIndexAutoplay, "autoPlayCheckBox", "Autoplay", 4},
    {SoundIndexRestart, "restartCheckBox", "Restart", 5},
    {SoundIndexUndo, "undoCheckBox", "Undo", 6},
    {SoundIndexRedo, "redoCheckBox", "Redo", 7},
    {SoundIndexCardUp, "cardUpCheckBox", "Pick up cards", 8},
    {SoundIndexCardDown, "cardDownCheckBox", "Put down cards", 9},
    {SoundIndexWin, "winCheckBox", "Win", 10},
    {SoundIndexSpringy, "springyCheckBox", "Bouncing cards", 11},
};

// The order in which the sound boxes' bits are added up on OK.
constexpr int kSaveOrder[] = {SoundIndexStartup,  SoundIndexShuffle,   SoundIndexDeal,      SoundIndexStock,
                              SoundIndexAutoplay, SoundIndexRestart,   SoundIndexUndo,      SoundIndexCardUp,
                              SoundIndexCardDown, SoundIndexWin,       SoundIndexRedo,      SoundIndexSpringy,
                              SoundIndexCustomStartup};

// A card on its border: the border image, then the picture only where the
// border is opaque (as the custom back's preview is made).
QImage backOnBorder(const QImage& picture) {
  // The format needs an alpha channel, because the picture below is clipped by the alpha of what
  // is already painted.
  QImage card(80, 125, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels; without this fill the transparent parts would show
  // leftovers from memory.
  card.fill(Qt::transparent);
  QPainter painter(&card);
  platform::Canvas canvas(painter, 125);
  const QImage border = platform::imageNamed(QStringLiteral("Border"));
  // A missing border leaves the card fully transparent, and the picture is then clipped away as
  // well, so the cell shows an empty card.
  if (!border.isNull()) canvas.drawImage(QPointF(0, 0), border);
  // SourceAtop keeps the alpha of the destination: where the border image is transparent the
  // picture paints nothing, so a picture of any size stays inside the card's shape.
  if (!picture.isNull()) canvas.drawImage(QPointF(6, 5), picture, QRectF(), QPainter::CompositionMode_SourceAtop);
  return card;
}

// The empty-pile mark and the Ace label of one marks style, on the table colour.
QImage marksPreview(int style, const QColor& table) {
  // Works for styles 0 to 2, the ids of the foundation buttons. A style outside 1 and 2 is drawn
  // like style 0.
  QImage image(80, 125, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  // The marks are drawn over the table colour so that they show up as they would on the table.
  painter.setBrush(table);
  painter.drawRoundedRect(QRectF(0, 0, 80, 125), 7, 7);
  platform::Canvas canvas(painter, 125);
  // Styles 0 and 2 share the "Foundation" mark and differ just in the glyph sheet: 0 takes
  // "glyphs", 2 takes "plainglyphs2".
  const QImage mark = platform::imageNamed(style == 1 ? QStringLiteral("InvertedFoundation") : QStringLiteral("Foundation"));
  if (!mark.isNull()) canvas.drawImage(QPointF(0, 0), mark);
  const QString sheet = style == 1 ? QStringLiteral("plainglyphs") : style == 2 ? QStringLiteral("plainglyphs2")
                                                                              : QStringLiteral("glyphs");
  const QImage glyphs = platform::imageNamed(sheet);
  // Cuts the 30 x 32 piece at the origin of the sheet and places it at x 10, y 83 (125 - 42).
  if (!glyphs.isNull()) canvas.drawImage(QPointF(10, 125 - 42), glyphs, QRectF(0, 0, 30, 32));
  return image;
}

// Gives a Qt name filter such as "Image files (*.png *.jpg);;All files (*)". chooseFile() splits
// it at ";;", so that separator must stay between the two parts.
QString imageFilters() {
  QStringList patterns;
  // The patterns come from the image plugins Qt has loaded, so the dialog offers the formats that
  // this installation can read.
  for (const QByteArray& format : QImageReader::supportedImageFormats())
    patterns << QStringLiteral("*.") + QString::fromLatin1(format);
  return L("Image files") + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QStringLiteral(");;") +
         L("All files") + QStringLiteral(" (*)");
}

// Unlike the image patterns this list is fixed. The "All files" entry lets anything through, so
// customSoundClick() checks the chosen file itself.
QString soundFilters() {
  return L("Sound files") +
         QStringLiteral(" (*.wav *.aif *.aiff *.aifc *.mp3 *.m4a *.aac *.ogg *.oga *.opus *.flac);;") +
         L("All files") + QStringLiteral(" (*)");
}

// The table behind the spacing preview: the table colour of the colour well.
class PreviewTable : public QFrame {
 public:
  // Keeps a reference to the settings, so they have to outlive this widget.
  PreviewTable(Preferences& prefs, QWidget* parent) : QFrame(parent), prefs_(prefs) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  }

 protected:
  // The inner block ends the painter before QFrame::paintEvent starts one of its own; Qt does not
  // allow two active painters on one widget. The frame is painted last and so lies over the table
  // colour.
  void paintEvent(QPaintEvent* event) override {
    {
      QPainter painter(this);
      // The colours come through the Preferences getters, which answer from the colour wells once
      // the dialog is registered; a colour just picked is therefore seen here before OK stores it.
      if (prefs_.getDrawGradient())
        paintGradient(painter, contentsRect(), prefs_.getBackgroundColor(), prefs_.getGradientColor(),
                      prefs_.getGradientStyle());
      else
        painter.fillRect(contentsRect(), prefs_.getBackgroundColor());
    }
    QFrame::paintEvent(event);
  }

 private:
  Preferences& prefs_;
};

// The parent given here owns the label, as for the other helpers below, so nobody deletes it by
// hand.
QLabel* wrappedLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

// The text is the untranslated string; L() is applied here, so callers must not translate it
// first.
QCheckBox* checkBox(const char* objectName, const char* text, QWidget* parent) {
  auto* box = new QCheckBox(L(text), parent);
  box->setObjectName(QString::fromLatin1(objectName));
  return box;
}

QPushButton* chooseButton(const char* objectName, QWidget* parent) {
  auto* button = new QPushButton(L("Choose…"), parent);
  button->setObjectName(QString::fromLatin1(objectName));
  // Push buttons in a QDialog are auto-default: with the focus on one, Enter would press it
  // instead of OK. Turning this off keeps Enter for OK.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

// ------------------------------------------------------------ set-up

void installPreferencesDialog() {
  // Just registers the runner. The dialog itself is built when Preferences::showModal() first
  // calls it, so start-up does not pay for the widgets.
  Preferences::setModalRunner([](Preferences& prefs) { PreferencesDialog::shared(prefs)->runModal(); });
}

// The pages stand in tab order. helpButtonClick() uses a tab's place in its own item array as the
// index here, so a tab added, removed or moved must change in the constructor, in that array and
// in this list together.
const QStringList& PreferencesDialog::helpPages() {
  static const QStringList pages = {QStringLiteral("cardback.html"),  QStringLiteral("cardappearance.html"),
                                    QStringLiteral("cardspacing.html"), QStringLiteral("background.html"),
                                    QStringLiteral("sounds.html"),      QStringLiteral("misc.html")};
  return pages;
}

// Passing an empty function switches the help button off again.
void PreferencesDialog::setHelpOpener(HelpOpener opener) { g_helpOpener = std::move(opener); }
// Passing an empty function brings the normal file dialog back.
void PreferencesDialog::setFileChooser(FileChooser chooser) { g_fileChooser = std::move(chooser); }

// Returns the kept dialog, building it when there is none. The pointer belongs to this code;
// callers must not delete it.
PreferencesDialog* PreferencesDialog::shared(Preferences& prefs) {
  // The dialog holds its settings by reference and cannot be moved to another object, so a call
  // with different settings deletes it and builds a new one.
  if (g_dialog && &g_dialog->prefs_ != &prefs) deleteSharedDialog();
  if (!g_dialog) {
    g_dialog = new PreferencesDialog(prefs);
    if (!g_postRoutineAdded) {
      // The dialog lives as long as the program; it goes with the application.
      qAddPostRoutine(deleteSharedDialog);
      // Stays set after the dialog is deleted, because the routine works on whatever g_dialog
      // holds when the application ends.
      g_postRoutineAdded = true;
    }
  }
  return g_dialog;
}

// Null as long as there is no dialog; unlike shared(), this does not build one.
PreferencesDialog* PreferencesDialog::existing() { return g_dialog; }

// The next shared() call builds a fresh dialog from the values then held in the settings.
void PreferencesDialog::resetSharedForTesting() { deleteSharedDialog(); }

// The order of the steps is fixed: build all tabs, fill them, connect the two tab controls,
// register as the hooks. The dialog has no parent, so shared() and deleteSharedDialog() look after
// its lifetime.
PreferencesDialog::PreferencesDialog(Preferences& prefs) : QDialog(nullptr), prefs_(prefs) {
  setObjectName(QStringLiteral("prefPanel"));
  setWindowTitle(L("Preferences"));
  setModal(true);

  prefPageControl = new QTabWidget(this);
  prefPageControl->setObjectName(QStringLiteral("prefPageControl"));
  prefPageControl->addTab(buildCardBackTab(), L("Card Back"));
  prefPageControl->addTab(buildAppearanceTab(), L("Card Faces"));
  prefPageControl->addTab(buildSpacingTab(), L("Spacing"));
  prefPageControl->addTab(buildBackgroundTab(), L("Table"));
  prefPageControl->addTab(buildSoundsTab(), L("Sounds"));
  prefPageControl->addTab(buildOtherTab(), L("Behaviour"));

  helpButton = new QToolButton(this);
  helpButton->setObjectName(QStringLiteral("helpButton"));
  helpButton->setText(QStringLiteral("?"));
  helpButton->setToolTip(L("Help for this page"));
  helpButton->setFixedSize(28, 28);
  QFont helpFont = helpButton->font();
  helpFont.setBold(true);
  helpButton->setFont(helpFont);
  connect(helpButton, &QToolButton::clicked, this, [this] { helpButtonClick(); });

  okButton = new QPushButton(L("OK"), this);
  okButton->setObjectName(QStringLiteral("okButton"));
  // Enter presses OK. Escape and the close box end in reject(), which runs the same OK code.
  okButton->setDefault(true);
  okButton->setMinimumWidth(90);
  connect(okButton, &QPushButton::clicked, this, [this] { okButtonClick(); });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(helpButton);
  buttons->addStretch(1);
  buttons->addWidget(okButton);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 14, 14, 12);
  layout->setSpacing(12);
  layout->addWidget(prefPageControl);
  layout->addLayout(buttons);
  // The window always takes the size its contents ask for. It cannot be resized by hand, and it
  // follows when prepareForOpening() gives the spacing table another size.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Touches controls on all six tabs, so it must come after the last build function. Slider
  // signals connected by those functions are already live here, which is why the filling blocks
  // some of them.
  awakeFromNib();

  // Connected late on purpose: a QTabWidget reports a change when its first page is added. Had
  // backgroundTabChanged() been connected by then, building the pages would have set the held
  // background kind to 0 before the stored one was shown.
  connect(prefPageControl, &QTabWidget::currentChanged, this, [this] { tabChanged(); });
  connect(backgroundPageControl, &QTabWidget::currentChanged, this,
          [this](int index) { backgroundTabChanged(index); });
  // From here on the colour getters of Preferences ask this dialog, so both wells must exist and
  // already hold the stored colours.
  prefs_.setDialogHooks(this);
}

// The hooks are cleared just when they still point here, so another registered object is left
// alone. After that the colour getters answer with the held colours again.
PreferencesDialog::~PreferencesDialog() {
  if (prefs_.dialogHooks() == this) prefs_.setDialogHooks(nullptr);
  if (g_dialog == this) g_dialog = nullptr;
}

// ------------------------------------------------------------ the tabs

QWidget* PreferencesDialog::buildCardBackTab() {
  // Made without a parent; addTab() in the constructor puts it into the tab control, which then
  // owns it and the widgets under it. The other tabs and pages do the same.
  auto* tab = new QWidget;
  // Kept so that helpButtonClick() can tell which tab is in front.
  cardBackItem = tab;
  tab->setObjectName(QStringLiteral("cardBackItem"));

  // The group is no widget; it links the cells so that one at a time is checked. Its ids are the
  // BackIndex values, so checkedId() can be stored as it is.
  cardBackMatrix = new QButtonGroup(this);
  cardBackMatrix->setObjectName(QStringLiteral("cardBackMatrix"));
  cardBackMatrix->setExclusive(true);
  auto* grid = new QGridLayout;
  grid->setSpacing(8);
  // Cell i shows the bundle picture "Back" plus i + 1, so ids 0 to 8 show Back1 to Back9.
  for (int i = 0; i < 9; ++i) {
    auto* cell = new QToolButton(tab);
    cell->setObjectName(QStringLiteral("cardBackCell%1").arg(i));
    cell->setCheckable(true);
    cell->setFixedSize(kBackCellSize);
    cell->setIconSize(QSize(80, 125));
    cell->setIcon(QPixmap::fromImage(backOnBorder(platform::imageNamed(QStringLiteral("Back%1").arg(i + 1)))));
    cell->setToolTip(L("Card back %1").arg(i + 1));
    cardBackMatrix->addButton(cell, i);
    // Five cells to a row: cell 7 goes to row 1, column 2. The nine cells leave row 1, column 4
    // free for the custom back.
    grid->addWidget(cell, i / 5, i % 5);
  }
  cardBackImage4 = new CardBackImageView(tab);
  cardBackImage4->setFixedSize(kBackCellSize);
  // The handler's result tells the view whether the dropped file was accepted.
  cardBackImage4->setDropHandler([this](const QString& path) { return cardBackImageDrop(path); });
  // Id 9 follows the nine built-in cells, so the custom back is chosen, stored and restored like
  // any other cell.
  cardBackMatrix->addButton(cardBackImage4, BackIndexCustom);
  grid->addWidget(cardBackImage4, 1, 4);
  // idClicked comes from the user's clicks and not from setChecked(), so filling the dialog does
  // not touch the card painter.
  connect(cardBackMatrix, &QButtonGroup::idClicked, this, [this] { cardBackSelect(); });

  cardBackBrowseButton = chooseButton("cardBackBrowseButton", tab);
  connect(cardBackBrowseButton, &QPushButton::clicked, this, [this] { cardBackBrowseClick(); });
  auto* custom = new QHBoxLayout;
  custom->addWidget(
      wrappedLabel(L("To use a picture of your own, drop it on the last card or choose a file."), tab), 1);
  custom->addWidget(cardBackBrowseButton, 0, Qt::AlignTop);

  tab->setStyleSheet(QString::fromLatin1(kCellStyle));
  auto* layout = new QVBoxLayout(tab);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(14);
  layout->addWidget(new QLabel(L("Choose the back of the cards:"), tab));
  layout->addLayout(grid);
  layout->addLayout(custom);
  layout->addStretch(1);
  return tab;
}

// The controls on this tab change nothing but the preview picture while the dialog is open;
// okButtonClick() reads them.
QWidget* PreferencesDialog::buildAppearanceTab() {
  auto* tab = new QWidget;
  appearanceItem = tab;
  tab->setObjectName(QStringLiteral("appearanceItem"));

  auto* faces = new QGroupBox(L("Cards"), tab);
  cardSizeCheckBox = checkBox("cardSizeCheckBox", "Large cards", faces);
  agedCheckBox = checkBox("agedCheckBox", "Aged card faces", faces);
  threeDCheckBox = checkBox("threeDCheckBox", "3-D pips and pictures", faces);
  // All three boxes share one handler because the name of the preview picture is put together from
  // all of them.
  for (QCheckBox* box : {cardSizeCheckBox, agedCheckBox, threeDCheckBox})
    connect(box, &QCheckBox::clicked, this, [this] { cardTypeClick(); });
  auto* facesLayout = new QVBoxLayout(faces);
  facesLayout->addWidget(cardSizeCheckBox);
  auto* sizeNote = wrappedLabel(L("A new card size is used from the next game on."), faces);
  sizeNote->setContentsMargins(24, 0, 0, 4);
  QFont small = sizeNote->font();
  small.setPointSizeF(small.pointSizeF() * 0.9);
  sizeNote->setFont(small);
  facesLayout->addWidget(sizeNote);
  facesLayout->addWidget(agedCheckBox);
  facesLayout->addWidget(threeDCheckBox);

  auto* marks = new QGroupBox(L("Empty pile marks"), tab);
  foundationLabelMatrix = new QButtonGroup(this);
  foundationLabelMatrix->setObjectName(QStringLiteral("foundationLabelMatrix"));
  // The order gives the FoundationIndex values, and marksPreview() draws by the same numbers.
  const char* const styles[] = {"Outlined", "Inverted", "Plain"};
  auto* marksLayout = new QHBoxLayout(marks);
  marksLayout->setSpacing(18);
  for (int i = 0; i < 3; ++i) {
    auto* cell = new QRadioButton(L(styles[i]), marks);
    cell->setObjectName(QStringLiteral("foundationCell%1").arg(i));
    cell->setIconSize(QSize(40, 62));
    // The held colour is used because the colour wells do not exist yet: the table tab is built
    // after this one.
    cell->setIcon(QPixmap::fromImage(marksPreview(i, prefs_.heldBackgroundColor())
                                         .scaled(40, 62, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    foundationLabelMatrix->addButton(cell, i);
    marksLayout->addWidget(cell);
  }
  marksLayout->addStretch(1);

  // Stays empty until cardTypeClick() sets the first picture during the filling.
  cardPrevImage = new QLabel(tab);
  cardPrevImage->setObjectName(QStringLiteral("cardPrevImage"));
  cardPrevImage->setFixedSize(140, 208);
  cardPrevImage->setAlignment(Qt::AlignCenter);
  cardPrevImage->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);

  auto* left = new QVBoxLayout;
  left->setSpacing(12);
  left->addWidget(faces);
  left->addWidget(marks);
  left->addStretch(1);
  auto* layout = new QHBoxLayout(tab);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(16);
  layout->addLayout(left, 1);
  layout->addWidget(cardPrevImage, 0, Qt::AlignTop);
  return tab;
}

QWidget* PreferencesDialog::buildSpacingTab() {
  auto* tab = new QWidget;
  spacingItem = tab;
  tab->setObjectName(QStringLiteral("spacingItem"));

  // Label, low end, slider, high end: one grid, so both sliders line up.
  auto* form = new QGridLayout;
  form->setHorizontalSpacing(8);
  form->setVerticalSpacing(18);
  // Adds one full row to the grid and returns the slider. The range is left to the caller, since
  // the card slider's depends on the card size in use.
  auto slider = [tab, form](int row, const char* label, const char* objectName, const char* lowText,
                            const char* highText) {
    auto* out = new QSlider(Qt::Horizontal, tab);
    out->setObjectName(QString::fromLatin1(objectName));
    out->setTickPosition(QSlider::TicksBelow);
    out->setMinimumWidth(200);
    form->addWidget(new QLabel(L(label), tab), row, 0, Qt::AlignRight);
    form->addWidget(new QLabel(L(lowText), tab), row, 1, Qt::AlignRight);
    form->addWidget(out, row, 2);
    form->addWidget(new QLabel(L(highText), tab), row, 3);
    return out;
  };
  form->setColumnStretch(2, 1);
  form->setColumnMinimumWidth(0, 0);
  cardSlider = slider(0, "Card spacing:", "cardSlider", "Tight", "Wide");
  cardSlider->setTickInterval(5);
  cardSlider->setPageStep(5);
  speedSlider = slider(1, "Autoplay speed:", "speedSlider", "Slow", "Fast");
  // Higher is faster: Preferences turns the value into 0.31 - value / 100 seconds, so 0 gives 0.31
  // s and 30 gives 0.01 s. A maximum of 31 or more would bring the time of a card flight down to
  // zero or below.
  speedSlider->setRange(0, 30);
  speedSlider->setTickInterval(5);
  speedSlider->setPageStep(5);
  // valueChanged also fires when code moves the slider, so the places that set it from stored
  // values block its signals. The speed slider needs no handler; it is read on OK.
  connect(cardSlider, &QSlider::valueChanged, this, [this] { cardSpacingClick(); });

  auto* note = wrappedLabel(
      L("The spacing is how far apart the face-up cards of a column lie, for the card size now in use."), tab);

  spacingTable = new PreviewTable(prefs_, tab);
  spacingTable->setObjectName(QStringLiteral("spacingTable"));
  // A starting size for small cards, 124 x 253. prepareForOpening() replaces it with one that fits
  // the cards actually drawn.
  spacingTable->setFixedSize(80 + 2 * kPreviewMargin + 16, 125 + 2 * kSmallSpacingMax + 2 * kPreviewMargin);
  spacingPileView = new CardPileView(spacingTable);
  spacingPileView->setObjectName(QStringLiteral("spacingPileView"));
  // The preview uses the real pile view of the game; letting the mouse pass through keeps the
  // player from picking up its cards.
  spacingPileView->setAttribute(Qt::WA_TransparentForMouseEvents);
  spacingPileView->setPileType(CardPileTypeTableau);

  auto* left = new QVBoxLayout;
  left->addLayout(form);
  left->addSpacing(6);
  left->addWidget(note);
  left->addStretch(1);
  auto* layout = new QHBoxLayout(tab);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(18);
  layout->addLayout(left, 1);
  layout->addWidget(spacingTable, 0, Qt::AlignTop);
  return tab;
}

QWidget* PreferencesDialog::buildColorPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("colorPage"));

  solidColorWell = new ColorWell(page);
  solidColorWell->setObjectName(QStringLiteral("solidColorWell"));
  gradientColorWell = new ColorWell(page);
  gradientColorWell->setObjectName(QStringLiteral("gradientColorWell"));
  // Each connection captures its own well by value, so the one shared colour panel knows which
  // well it is to serve.
  for (ColorWell* well : {solidColorWell, gradientColorWell})
    connect(well, &ColorWell::clicked, this, [this, well] { attachColorPanel(well); });

  gradientCheckBox = checkBox("gradientCheckBox", "Shade the table with a gradient", page);
  connect(gradientCheckBox, &QCheckBox::clicked, this, [this] { gradientClick(); });
  gradientColorLabel = new QLabel(L("Gradient color:"), page);
  gradientColorLabel->setObjectName(QStringLiteral("gradientColorLabel"));

  // A plain container round the two segments, so that one call enables, disables or hides both.
  gradientStyleControl = new QWidget(page);
  gradientStyleControl->setObjectName(QStringLiteral("gradientStyleControl"));
  gradientStyleGroup = new QButtonGroup(this);
  gradientStyleGroup->setObjectName(QStringLiteral("gradientStyleGroup"));
  auto* segments = new QHBoxLayout(gradientStyleControl);
  segments->setContentsMargins(0, 0, 0, 0);
  segments->setSpacing(0);
  const char* const styleNames[] = {"Linear", "Radial"};
  // The ids are the GradientStyle values, 0 for linear and 1 for radial, and are stored as they
  // are.
  for (int i = 0; i < 2; ++i) {
    auto* segment = new QPushButton(L(styleNames[i]), gradientStyleControl);
    segment->setObjectName(QStringLiteral("gradientStyleSegment%1").arg(i));
    segment->setCheckable(true);
    segment->setAutoDefault(false);
    segment->setMinimumWidth(72);
    gradientStyleGroup->addButton(segment, i);
    segments->addWidget(segment);
  }
  connect(gradientStyleGroup, &QButtonGroup::idClicked, this, [this] { gradientStyleClick(); });
  gradientStyleLabel = new QLabel(L("Style:"), page);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(12);
  grid->addWidget(new QLabel(L("Table color:"), page), 0, 0, Qt::AlignRight);
  grid->addWidget(solidColorWell, 0, 1, Qt::AlignLeft);
  grid->addWidget(gradientCheckBox, 1, 0, 1, 2);
  grid->addWidget(gradientColorLabel, 2, 0, Qt::AlignRight);
  grid->addWidget(gradientColorWell, 2, 1, Qt::AlignLeft);
  grid->addWidget(gradientStyleLabel, 3, 0, Qt::AlignRight);
  grid->addWidget(gradientStyleControl, 3, 1, Qt::AlignLeft);
  grid->setRowStretch(4, 1);

  // gradientClick() hides the whole box when the gradient is off, title included.
  gradientViewBox = new QGroupBox(L("Preview"), page);
  gradientViewBox->setObjectName(QStringLiteral("gradientViewBox"));
  gradientPreview = new GradientView(&prefs_, gradientViewBox);
  gradientPreview->setFixedSize(200, 150);
  auto* boxLayout = new QVBoxLayout(gradientViewBox);
  boxLayout->addWidget(gradientPreview);

  auto* layout = new QHBoxLayout(page);
  layout->setContentsMargins(14, 14, 14, 14);
  layout->setSpacing(18);
  layout->addLayout(grid, 1);
  layout->addWidget(gradientViewBox, 0, Qt::AlignTop);
  return page;
}

QWidget* PreferencesDialog::buildPicturePage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("picturePage"));
  backgroundImageMatrix = new QButtonGroup(this);
  backgroundImageMatrix->setObjectName(QStringLiteral("backgroundImageMatrix"));
  auto* grid = new QGridLayout;
  grid->setSpacing(8);
  // Cell i shows "image" plus i, and its id is stored as SelectedImage. The random choice picks
  // from 0 to 3, which is why the check box below speaks of the first four pictures.
  for (int i = 0; i < 6; ++i) {
    auto* cell = new QToolButton(page);
    cell->setObjectName(QStringLiteral("backgroundImageCell%1").arg(i));
    cell->setCheckable(true);
    cell->setIconSize(kPictureIconSize);
    cell->setFixedSize(kPictureIconSize + QSize(14, 14));
    const QImage picture = platform::imageNamed(QStringLiteral("image%1").arg(i));
    // A picture missing from the bundle leaves a cell without an icon that can still be chosen.
    if (!picture.isNull()) {
      // The top-left corner of the tile, as much as the cell shows.
      const QImage part = picture.copy(QRect(QPoint(0, 0), picture.size().boundedTo(QSize(192, 144))));
      // A full 192 x 144 part is halved exactly to 96 x 72. A smaller tile is scaled until it
      // covers the icon both ways: a 512 x 128 tile gives a 192 x 128 part, which becomes 108 x
      // 72.
      cell->setIcon(QPixmap::fromImage(part.scaled(kPictureIconSize, Qt::KeepAspectRatioByExpanding,
                                                   Qt::SmoothTransformation)));
    }
    backgroundImageMatrix->addButton(cell, i);
    grid->addWidget(cell, i / 3, i % 3);
  }
  randomCheckBox = checkBox("randomCheckBox", "Pick one of the first four pictures at random for each game", page);

  page->setStyleSheet(QString::fromLatin1(kCellStyle));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(14, 14, 14, 14);
  layout->setSpacing(12);
  layout->addLayout(grid);
  layout->addWidget(randomCheckBox);
  layout->addStretch(1);
  return page;
}

QWidget* PreferencesDialog::buildCustomPicturePage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("customPicturePage"));
  backgroundImageView = new BackgroundImageView(page);
  backgroundImageView->setFixedSize(240, 170);
  backgroundImageView->setDropHandler([this](const QString& path) { return backgroundImageDrop(path); });
  backgroundBrowseButton = chooseButton("backgroundBrowseButton", page);
  connect(backgroundBrowseButton, &QPushButton::clicked, this, [this] { backgroundBrowseClick(); });
  // Read on OK; ticking it has no effect before that.
  stretchCheckBox = checkBox("stretchCheckBox", "Stretch the picture over the table", page);

  auto* right = new QVBoxLayout;
  right->setSpacing(12);
  right->addWidget(wrappedLabel(L("Drop a picture on the well, or choose a picture file."), page));
  right->addWidget(backgroundBrowseButton, 0, Qt::AlignLeft);
  right->addWidget(stretchCheckBox);
  right->addWidget(wrappedLabel(L("Without stretching, the picture is repeated like tiles."), page));
  right->addStretch(1);
  auto* layout = new QHBoxLayout(page);
  layout->setContentsMargins(14, 14, 14, 14);
  layout->setSpacing(18);
  layout->addWidget(backgroundImageView, 0, Qt::AlignTop);
  layout->addLayout(right, 1);
  return page;
}

// The page order gives the BackgroundIndex values: 0 colour, 1 built-in picture, 2 the player's
// own. The page in front is itself the setting, so adding or moving a page changes what stored
// numbers mean.
QWidget* PreferencesDialog::buildBackgroundTab() {
  auto* tab = new QWidget;
  backgroundItem = tab;
  tab->setObjectName(QStringLiteral("backgroundItem"));
  backgroundPageControl = new QTabWidget(tab);
  backgroundPageControl->setObjectName(QStringLiteral("backgroundPageControl"));
  backgroundPageControl->addTab(buildColorPage(), L("Color"));
  backgroundPageControl->addTab(buildPicturePage(), L("Picture"));
  backgroundPageControl->addTab(buildCustomPicturePage(), L("Your Picture"));
  auto* layout = new QVBoxLayout(tab);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(10);
  layout->addWidget(new QLabel(L("The table shows the kind of background whose tab is chosen:"), tab));
  layout->addWidget(backgroundPageControl);
  layout->addStretch(1);
  return tab;
}

QWidget* PreferencesDialog::buildSoundsTab() {
  auto* tab = new QWidget;
  soundsItem = tab;
  tab->setObjectName(QStringLiteral("soundsItem"));

  // The box says the opposite of the DoSound setting: ticked means sound off. Each place that
  // fills or reads it has to negate.
  soundCheckBox = checkBox("soundCheckBox", "Turn off all sounds", tab);
  connect(soundCheckBox, &QCheckBox::clicked, this, [this] { disableSoundClick(); });

  soundView = new QGroupBox(L("Play these sounds"), tab);
  soundView->setObjectName(QStringLiteral("soundView"));
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(6);
  // The layout relies on an even number of rows. With 13, half would still be 6 and the last row
  // would land on the first place of the right column, over another button.
  const int half = static_cast<int>(std::size(kSoundRows)) / 2;
  for (int i = 0; i < static_cast<int>(std::size(kSoundRows)); ++i) {
    const SoundRow& row = kSoundRows[i];
    auto* play = new QToolButton(soundView);
    play->setObjectName(QStringLiteral("playSoundButton%1").arg(row.previewTag));
    play->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    play->setToolTip(L("Play this sound"));
    play->setAutoRaise(true);
    const int tag = row.previewTag;
    connect(play, &QToolButton::clicked, this, [this, tag] { playSoundClick(tag); });
    QCheckBox* box = checkBox(row.objectName, row.label, soundView);
    // Filed by SoundIndex and not by row, because loading and saving walk the indexes. All 13
    // places must be filled before loadSoundStates() runs; the twelve rows and the custom startup
    // box below do that.
    soundBoxes[row.index] = box;
    // Columns 0 and 1 hold the left half, 3 and 4 the right, and 2 is the gap. Row 7 (Redo) goes
    // to grid row 1, columns 3 and 4.
    const int column = i < half ? 0 : 3;
    grid->addWidget(play, i % half, column);
    grid->addWidget(box, i % half, column + 1);
  }
  grid->setColumnMinimumWidth(2, 24);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(4, 1);

  volumeSlider = new QSlider(Qt::Horizontal, soundView);
  volumeSlider->setObjectName(QStringLiteral("volumeSlider"));
  // The slider works in whole percent, while the setting is a fraction from 0 to 1; filling and
  // reading convert by a factor of 100.
  volumeSlider->setRange(0, 100);
  volumeSlider->setPageStep(10);
  connect(volumeSlider, &QSlider::valueChanged, this, [this] { volumeClick(); });
  auto* volume = new QHBoxLayout;
  volume->addWidget(new QLabel(L("Volume:"), soundView));
  auto* quiet = new QLabel(soundView);
  quiet->setPixmap(style()->standardIcon(QStyle::SP_MediaVolumeMuted).pixmap(16, 16));
  auto* loud = new QLabel(soundView);
  loud->setPixmap(style()->standardIcon(QStyle::SP_MediaVolume).pixmap(16, 16));
  volume->addSpacing(6);
  volume->addWidget(quiet);
  volume->addWidget(volumeSlider, 1);
  volume->addWidget(loud);

  auto* soundLayout = new QVBoxLayout(soundView);
  soundLayout->setSpacing(12);
  soundLayout->addLayout(grid);
  soundLayout->addLayout(volume);

  // A child of the tab and not of soundView, so greying out soundView does not reach it;
  // disableSoundClick() switches it and its neighbours one by one.
  customStartupCheckBox = checkBox("customStartupCheckBox", "My own startup sound:", tab);
  soundBoxes[SoundIndexCustomStartup] = customStartupCheckBox;
  customSoundFileName = new QLineEdit(tab);
  customSoundFileName->setObjectName(QStringLiteral("customSoundFileName"));
  // Typing is shut off so that the path changes just through customSoundClick(), which checks the
  // file first.
  customSoundFileName->setReadOnly(true);
  customSoundFileName->setPlaceholderText(L("No sound file chosen"));
  customSoundBrowseButton = chooseButton("customSoundBrowseButton", tab);
  connect(customSoundBrowseButton, &QPushButton::clicked, this, [this] { customSoundClick(); });
  auto* custom = new QHBoxLayout;
  custom->addWidget(customStartupCheckBox);
  custom->addWidget(customSoundFileName, 1);
  custom->addWidget(customSoundBrowseButton);

  auto* layout = new QVBoxLayout(tab);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(12);
  layout->addWidget(soundCheckBox);
  layout->addWidget(soundView);
  layout->addLayout(custom);
  layout->addStretch(1);
  return tab;
}

QWidget* PreferencesDialog::buildOtherTab() {
  auto* tab = new QWidget;
  otherItem = tab;
  tab->setObjectName(QStringLiteral("otherItem"));

  auto* playing = new QGroupBox(L("Playing"), tab);
  smartCheckBox = checkBox("smartCheckBox", "Smart dragging: a dragged card finds its place", playing);
  // The one box on this tab that acts on a click, since it governs the one-click box beneath it.
  // The others wait for OK.
  connect(smartCheckBox, &QCheckBox::clicked, this, [this] { smartDraggingClick(); });
  oneClickCheckBox = checkBox("oneClickCheckBox", "One-click moves", playing);
  animationCheckBox = checkBox("animationCheckBox", "Animate dealing and moves", playing);
  vegasCheckBox = checkBox("vegasCheckBox", "Vegas scoring", playing);
  commandKeyCheckBox = checkBox("commandKeyCheckBox", "Shortcuts need the Ctrl key (plain letters do nothing)", playing);
  auto* playingLayout = new QVBoxLayout(playing);
  playingLayout->addWidget(smartCheckBox);
  // The indent shows that one-click moves depend on smart dragging.
  auto* indented = new QHBoxLayout;
  indented->addSpacing(24);
  indented->addWidget(oneClickCheckBox);
  playingLayout->addLayout(indented);
  playingLayout->addWidget(animationCheckBox);
  playingLayout->addWidget(vegasCheckBox);
  playingLayout->addWidget(commandKeyCheckBox);

  auto* program = new QGroupBox(L("Program"), tab);
  skipConfirmsCheckBox = checkBox("skipConfirmsCheckBox", "Don't ask for confirmation", program);
  skipWinAnimationCheckBox = checkBox("skipWinAnimationCheckBox", "Skip the win animation", program);
  useWebBrowserCheckBox = checkBox("useWebBrowserCheckBox", "Show help in the web browser", program);
  showTipsCheckBox = checkBox("showTipsCheckBox", "Show a tip at startup", program);
  auto* programLayout = new QVBoxLayout(program);
  for (QCheckBox* box : {skipConfirmsCheckBox, skipWinAnimationCheckBox, useWebBrowserCheckBox, showTipsCheckBox})
    programLayout->addWidget(box);

  auto* layout = new QVBoxLayout(tab);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(12);
  layout->addWidget(playing);
  layout->addWidget(program);
  layout->addStretch(1);
  return tab;
}

// ------------------------------------------------------------ filling and opening

void PreferencesDialog::awakeFromNib() {
  // Card back: an index without a cell becomes 0.
  if (QAbstractButton* cell = cardBackMatrix->button(prefs_.backIndex())) {
    // Checking a cell from code sends no idClicked, so the table's card back is not set again
    // here.
    cell->setChecked(true);
  } else {
    // The held value is corrected along with the cell, so the two agree even before OK.
    cardBackMatrix->button(0)->setChecked(true);
    prefs_.setBackIndex(0);
  }
  if (!prefs_.previewBackImage().isNull()) cardBackImage4->setImage(prefs_.previewBackImage());

  // Any stored size other than 0 ticks the box. OK writes back 1 or 0, so a stored 2 becomes 1.
  cardSizeCheckBox->setChecked(prefs_.cardSize() != 0);
  agedCheckBox->setChecked(prefs_.getAged());
  threeDCheckBox->setChecked(prefs_.get3D());
  // setChecked() does not send clicked, so the handler is called by hand to show the first
  // preview. The same holds for the other direct handler calls in this function.
  cardTypeClick();

  if (QAbstractButton* cell = foundationLabelMatrix->button(prefs_.getFoundationIndex())) {
    cell->setChecked(true);
  } else {
    foundationLabelMatrix->button(0)->setChecked(true);
    prefs_.setFoundationIndex(0);
  }

  {
    // Without the blocker the stored spacing would be lost: a new slider stands at 0, setRange(10,
    // 50) moves it to 10, and cardSpacingClick() would store that 10 before the next line reads
    // the setting.
    const QSignalBlocker blocker(cardSlider);
    cardSlider->setRange(kSmallSpacingMin, kSmallSpacingMax);
    cardSlider->setValue(prefs_.cardSpacing());
  }
  // The slider takes whole steps, so a stored 15.7 shows as 15. Values outside 0 to 30 are
  // clamped.
  speedSlider->setValue(static_cast<int>(prefs_.autoplaySpeedSetting()));

  // A tag without a cell leaves no cell checked; OK then keeps the stored tag.
  if (QAbstractButton* cell = backgroundImageMatrix->button(prefs_.selectedBackgroundTag())) cell->setChecked(true);
  backgroundPageControl->setCurrentIndex(prefs_.getBackgroundIndex());

  // The held colours are read straight from the settings, not through the getters that are
  // redirected to these wells once the hooks are registered.
  solidColorWell->setColor(prefs_.heldBackgroundColor());
  gradientColorWell->setColor(prefs_.heldGradientColor());
  gradientCheckBox->setChecked(prefs_.getDrawGradient());
  // isLeopard() is fixed to true in Preferences, so the style choice is shown.
  if (Preferences::isLeopard()) {
    if (QAbstractButton* segment = gradientStyleGroup->button(prefs_.getGradientStyle())) segment->setChecked(true);
  } else {
    gradientStyleControl->hide();
    gradientStyleLabel->hide();
  }
  // Brings the well, the style buttons and the preview box into line with the check box just set.
  gradientClick();

  randomCheckBox->setChecked(prefs_.randomBackground());
  stretchCheckBox->setChecked(prefs_.getStretchSetting());
  connect(backgroundImageMatrix, &QButtonGroup::idClicked, this, [this](int id) { backgroundImageSelectClick(id); });
  if (!prefs_.getBackgroundImage().isNull()) backgroundImageView->setImage(prefs_.getBackgroundImage());

  soundCheckBox->setChecked(!prefs_.getDoSound());
  disableSoundClick();
  {
    // Unblocked, this would run volumeClick(), which would replace the stored volume with the
    // slider's whole percent and pass it on to the sound manager.
    const QSignalBlocker blocker(volumeSlider);
    // Rounded, because the float product may lie just under a whole percent and cutting it off
    // would show one percent too little.
    volumeSlider->setValue(qRound(prefs_.getVolume() * 100));
  }
  loadSoundStates();

  vegasCheckBox->setChecked(prefs_.getVegasScoring());
  smartCheckBox->setChecked(prefs_.getSmartDragging());
  // Called after the smart box is set, as it reads that box to decide whether the one-click box is
  // usable.
  smartDraggingClick();
  animationCheckBox->setChecked(prefs_.getDoAnimation());
  commandKeyCheckBox->setChecked(prefs_.getCommandKey());
  skipConfirmsCheckBox->setChecked(prefs_.skipConfirms());
  skipWinAnimationCheckBox->setChecked(prefs_.skipWinAnimation());
  useWebBrowserCheckBox->setChecked(prefs_.getUseWebBrowser());

  // Shown as stored; nothing in the program uses them.
  skipConfirmsCheckBox->setEnabled(false);
  // A disabled box keeps its tick, so OK reads the stored value from it and writes it back
  // unchanged.
  skipWinAnimationCheckBox->setEnabled(false);
}

void PreferencesDialog::prepareForOpening() {
  // The spacing preview: three face-up cards at the spacing of the size the
  // cards are drawn at.
  const bool large = Card::getCardSize() == CardSizeLarge;
  // The size in use on the table decides, not the "Large cards" box, because a newly ticked size
  // first applies to the next game.
  const int spacing = large ? prefs_.largeCardSpacing() : prefs_.cardSpacing();
  // The dialog and its pile live on between openings; without clearing, each opening would add
  // three more cards.
  spacingPileView->cardPile()->empty();
  const CardPtr king = Card::initSuit(CardSuitClubs, CardValueKing, true, 0);
  const CardPtr queen = Card::initSuit(CardSuitClubs, CardValueQueen, true, 0);
  const CardPtr jack = Card::initSuit(CardSuitClubs, CardValueJack, true, 0);
  spacingPileView->setSizeDefaults();
  spacingPileView->setOffsetX(0, static_cast<float>(spacing));
  {
    // Changing between the ranges can move the slider by itself. The blocker keeps that passing
    // value from reaching cardSpacingClick(), which would store it as the spacing.
    const QSignalBlocker blocker(cardSlider);
    if (large)
      cardSlider->setRange(kLargeSpacingMin, kLargeSpacingMax);
    else
      cardSlider->setRange(kSmallSpacingMin, kSmallSpacingMax);
    cardSlider->setValue(spacing);
  }
  // The table fits the cards of the size drawn, fanned at the widest step.
  const int cardWidth = static_cast<int>(Card::getCardWidth());
  // Three fanned cards show two steps, so the height is one card plus twice the widest spacing:
  // 100 more for small cards, 150 for large ones.
  const int pileHeight = static_cast<int>(Card::getCardHeight()) + 2 * cardSlider->maximum();
  spacingTable->setFixedSize(cardWidth + 2 * kPreviewMargin + 16, pileHeight + 2 * kPreviewMargin);
  // The 16 added to the table's width is split evenly: a card 80 wide gives a table of 124, with
  // 14 + 8 = 22 free on either side.
  spacingPileView->setGeometry(kPreviewMargin + 8, kPreviewMargin, cardWidth, pileHeight);
  spacingPileView->cardPile()->addCard(king);
  spacingPileView->cardPile()->addCard(queen);
  spacingPileView->cardPile()->addCard(jack);
  spacingPileView->update();

  // ShowTips may have changed in the tip panel since the last opening.
  const QByteArray path = prefs_.iniFilePathBytes();
  // A read-only use of the store: nothing was changed, so it is closed without writing. With no
  // file, or no such key, the tips count as on.
  OpenIniFile(path.constData());
  prefs_.setShowTips(ReadBool(S, "ShowTips", true));
  CloseIniFile();
  showTipsCheckBox->setChecked(prefs_.getShowTips());
}

// The entry point for each opening, the first and the later ones alike.
void PreferencesDialog::runModal() {
  prepareForOpening();
  // The last OK left this flag set; if it stayed so, okButtonClick() would return at once and the
  // dialog could not be closed.
  finishing_ = false;
  platform::runModal(this, [this] { return exec(); });
}

// ------------------------------------------------------------ hooks

QColor PreferencesDialog::solidWellColor() const { return solidColorWell->color(); }
// Answers while the dialog is closed too, since it stays registered between openings.
QColor PreferencesDialog::gradientWellColor() const { return gradientColorWell->color(); }

void PreferencesDialog::selectBackgroundImageCell(int tag) {
  // A tag without a cell is ignored. Checking from code does not run backgroundImageSelectClick(),
  // but okButtonClick() later stores whichever cell is checked.
  if (QAbstractButton* cell = backgroundImageMatrix->button(tag)) cell->setChecked(true);
}

void PreferencesDialog::setShowTipsCheckBox(bool on) { showTipsCheckBox->setChecked(on); }

// ------------------------------------------------------------ card back

void PreferencesDialog::cardBackSelect() {
  // Shows the chosen back on the table at once, before OK. The held BackIndex is not changed here;
  // okButtonClick() takes it from the checked cell.
  const int tag = cardBackMatrix->checkedId();
  // checkedId() is -1 when nothing is checked, which falls back to the first back.
  Card::setCardBack(tag < 0 ? 0 : tag, prefs_.customBackImageRep());
  redrawFaceDownCards();
}

// With a dialog for these settings, its custom cell gets the new preview and its checked cell
// decides the back, since the player's choice there may be newer than the held index. Without one,
// the held index is used.
void PreferencesDialog::cardBackSelectAfterSizeChange(Preferences& prefs) {
  if (g_dialog && &g_dialog->prefs_ == &prefs) {
    if (!prefs.previewBackImage().isNull()) g_dialog->cardBackImage4->setImage(prefs.previewBackImage());
    g_dialog->cardBackSelect();
    return;
  }
  Card::setCardBack(prefs.backIndex(), prefs.customBackImageRep());
}

void PreferencesDialog::cardBackBrowseClick() {
  const QString path = chooseFile(L("Select a Custom Card Back Image"), prefs_.customBackImage(), imageFilters());
  if (path.isEmpty()) return;
  // Checked before anything changes, so a refused file leaves the present card back as it was.
  if (!isReadableImageFile(path)) {
    refuseFile(path, L("“%1” is not a picture that can be used as a card back. Please choose an image file, "
                       "such as a PNG or JPEG picture."));
    return;
  }
  applyCustomBack(path);
}

bool PreferencesDialog::cardBackImageDrop(const QString& path) {
  if (!isReadableImageFile(path)) {
    refuseFile(path, L("“%1” is not a picture that can be used as a card back. Please drop an image file, "
                       "such as a PNG or JPEG picture."));
    // Tells the view that the drop was not accepted.
    return false;
  }
  applyCustomBack(path);
  return true;
}

// Shared by browsing and dropping. The path must be held before loadCustomBackImage(), which loads
// from it, and the custom cell must be checked before cardBackSelect(), which takes the back from
// the checked cell.
void PreferencesDialog::applyCustomBack(const QString& path) {
  prefs_.setCustomBackImage(path);
  prefs_.setBackIndex(BackIndexCustom);
  prefs_.loadCustomBackImage();
  cardBackImage4->setImage(prefs_.previewBackImage());
  cardBackImage4->repaint();
  cardBackMatrix->button(BackIndexCustom)->setChecked(true);
  cardBackSelect();
}

// ------------------------------------------------------------ card faces and spacing

void PreferencesDialog::cardTypeClick() {
  // Builds the bundle name from the three boxes. "Aged" goes in front of "Large", so all three
  // give "AgedLargePreview_3d" and none gives "Preview". The bundle needs a picture for each of
  // the eight combinations.
  QString name = QStringLiteral("Preview");
  if (cardSizeCheckBox->isChecked()) name = QStringLiteral("Large") + name;
  if (agedCheckBox->isChecked()) name = QStringLiteral("Aged") + name;
  if (threeDCheckBox->isChecked()) name += QStringLiteral("_3d");
  cardPrevImage->setPixmap(QPixmap::fromImage(platform::imageNamed(name)));
  // A pixmap does not carry the name of its source, so the name is kept beside it.
  cardPrevImage->setProperty("previewName", name);
}

void PreferencesDialog::cardSpacingClick() {
  // The value goes to the setting of the size now drawn and leaves the other size's spacing alone.
  // The held value changes at once, the file on OK.
  const int value = cardSlider->value();
  if (Card::getCardSize() == CardSizeLarge)
    prefs_.setLargeCardSpacing(value);
  else
    prefs_.setCardSpacing(value);
  spacingPileView->setOffsetX(0, static_cast<float>(value));
  spacingPileView->update();
}

// ------------------------------------------------------------ background

void PreferencesDialog::gradientClick() {
  // Runs on a click and once while the dialog is filled, so it works from the state of the box
  // rather than toggling anything.
  const bool on = gradientCheckBox->isChecked();
  prefs_.setDrawGradient(on);
  gradientColorWell->setEnabled(on);
  gradientStyleControl->setEnabled(on);
  gradientStyleLabel->setEnabled(on);
  // The label greys out with its well.
  gradientColorLabel->setEnabled(on);
  gradientViewBox->setVisible(on);
  spacingTable->update();
  // The well has just been disabled; an open panel still attached to it would go on changing its
  // colour.
  if (!on && colorPanelWell_ == gradientColorWell) closeColorPanel();
}

void PreferencesDialog::gradientStyleClick() {
  // With no segment checked the id is -1, which becomes 0, the linear style.
  prefs_.setGradientStyle(Preferences::isLeopard() ? std::max(0, gradientStyleGroup->checkedId()) : 0);
  gradientPreview->update();
  spacingTable->update();
}

void PreferencesDialog::colorChanged() {
  // The preview box is hidden while the gradient is off, so it needs no repaint then. The spacing
  // table shows the table colour either way.
  if (prefs_.getDrawGradient()) gradientPreview->update();
  spacingTable->update();
}

void PreferencesDialog::attachColorPanel(ColorWell* well) {
  // Visibility is tested as well, because the panel object is kept and merely hidden after use.
  if (colorPanel_ && colorPanel_->isVisible() && colorPanelWell_ == well) {
    // Pressing the active well again lets the panel go.
    closeColorPanel();
    return;
  }
  // Made on first use and then kept, so its signals are connected once.
  if (!colorPanel_) {
    colorPanel_ = new QColorDialog(this);
    colorPanel_->setObjectName(QStringLiteral("colorPanel"));
    colorPanel_->setWindowTitle(L("Colors"));
    // The panel needs no buttons, as each colour picked goes straight into the well.
    colorPanel_->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
    // It must not block the dialog behind it: the player can press the other well, or change tabs,
    // while it is open.
    colorPanel_->setModal(false);
    connect(colorPanel_, &QColorDialog::currentColorChanged, this, [this](const QColor& color) {
      // With no well attached the signal is ignored; attachColorPanel() relies on this while it
      // loads the panel with a new colour.
      if (!colorPanelWell_ || !color.isValid()) return;
      // The panel may deliver a colour in another model such as HSV; the wells are given RGB, the
      // form in which OK stores the parts.
      colorPanelWell_->setColor(color.toRgb());
      colorChanged();
    });
    // Closing the panel by its own window controls ends here, so the well does not stay pressed.
    connect(colorPanel_, &QColorDialog::finished, this, [this] {
      if (colorPanelWell_) colorPanelWell_->setChecked(false);
      colorPanelWell_ = nullptr;
    });
  }
  // One well at a time is pressed; moving the panel to the other one releases the first.
  if (colorPanelWell_ && colorPanelWell_ != well) colorPanelWell_->setChecked(false);
  colorPanelWell_ = nullptr;  // setting the panel's colour must not change a well
  colorPanel_->setCurrentColor(well->color());
  // Attached after the panel's colour is set, so the panel starts from the well's colour and just
  // later picks change it.
  colorPanelWell_ = well;
  well->setChecked(true);
  colorPanel_->show();
  colorPanel_->raise();
}

// May be called with no panel open. The well is let go before the panel is hidden, so a late
// colour signal has nothing to change.
void PreferencesDialog::closeColorPanel() {
  if (colorPanelWell_) colorPanelWell_->setChecked(false);
  colorPanelWell_ = nullptr;
  if (colorPanel_ && colorPanel_->isVisible()) colorPanel_->hide();
}

// The wells are on one page of one tab, so a panel left open elsewhere would change a colour that
// is out of sight.
void PreferencesDialog::tabChanged() { closeColorPanel(); }

void PreferencesDialog::backgroundTabChanged(int index) {
  // The page number is the background kind and is held at once; OK writes it from the settings,
  // not from the tab control.
  prefs_.setBackgroundIndex(index);
  closeColorPanel();
}

void PreferencesDialog::backgroundBrowseClick() {
  const QString path = chooseFile(L("Select a Background Image"), prefs_.backgroundImagePath(), imageFilters());
  if (path.isEmpty()) return;
  if (!isReadableImageFile(path)) {
    refuseFile(path, L("“%1” is not a picture that can be used for the table. Please choose an image file, "
                       "such as a PNG or JPEG picture."));
    return;
  }
  // Loads the picture as well, and the next line shows the loaded copy. The background kind needs
  // no change, because this button can be reached just while its own page, kind 2, is in front.
  prefs_.setBackgroundImagePath(path);
  backgroundImageView->setImage(prefs_.getBackgroundImage());
}

bool PreferencesDialog::backgroundImageDrop(const QString& path) {
  if (!isReadableImageFile(path)) {
    refuseFile(path, L("“%1” is not a picture that can be used for the table. Please drop an image file, "
                       "such as a PNG or JPEG picture."));
    return false;
  }
  prefs_.setBackgroundImagePath(path);
  backgroundImageView->setImage(prefs_.getBackgroundImage());
  return true;
}

// Unlike the card back, this sets the held tag straight away; OK reads the checked cell once more.
void PreferencesDialog::backgroundImageSelectClick(int tag) { prefs_.setSelectedBackgroundTag(tag); }

// ------------------------------------------------------------ behaviour

void PreferencesDialog::smartDraggingClick() {
  // Disabling takes away the use of the box, not its tick, and OK stores the tick either way.
  oneClickCheckBox->setEnabled(smartCheckBox->isChecked());
  oneClickCheckBox->setChecked(prefs_.getOneClickMoves());
}

// ------------------------------------------------------------ sounds

void PreferencesDialog::disableSoundClick() {
  // Holds the new state at once and greys out the controls that have no use while sound is off.
  // The box itself stays enabled, so sound can be turned on again.
  const bool on = !soundCheckBox->isChecked();
  prefs_.setDoSound(on);
  soundView->setEnabled(on);
  customStartupCheckBox->setEnabled(on);
  customSoundFileName->setEnabled(on);
  customSoundBrowseButton->setEnabled(on);
}

void PreferencesDialog::loadSoundStates() {
  // Ticks each box whose bit is set. The default 3711 (0xE7F) lacks 0x80, 0x100 and 0x1000, so it
  // ticks all but "Pick up cards", "Put down cards" and the custom startup sound.
  const int mask = prefs_.soundMask();
  for (int index = 0; index < SoundIndexCount; ++index)
    soundBoxes[index]->setChecked((mask & Preferences::soundMaskBit(index)) != 0);
  customSoundFileName->setText(prefs_.getStartupSnd());
}

void PreferencesDialog::saveSoundStates() {
  // Adding works like OR here because each index stands in kSaveOrder once and has a bit of its
  // own: Startup, Shuffle and Win give 1 + 2 + 512 = 515. An index listed twice would carry into
  // the next bit, and one left out would lose its setting.
  int mask = 0;
  for (int index : kSaveOrder)
    if (soundBoxes[index]->isChecked()) mask += Preferences::soundMaskBit(index);
  prefs_.setSoundMask(mask);
}

void PreferencesDialog::volumeClick() {
  // Position 80 gives 0.8. The sound manager gets the new volume at once, so it applies before OK.
  const float volume = static_cast<float>(volumeSlider->value()) / 100.0f;
  prefs_.setVolume(volume);
  SoundManager::sharedManager()->setVolume(volume);
}

void PreferencesDialog::customSoundClick() {
  const QString path = chooseFile(L("Select a Sound for Startup"), prefs_.getStartupSnd(), soundFilters());
  if (path.isEmpty()) return;
  // The file must pass this check before its path is held, as the path is later handed to the
  // media player.
  if (!isPlainSoundFile(path)) {
    refuseFile(path, L("“%1” is not a sound file that can be played. Please choose a sound file, such as a WAV "
                       "or MP3 file."));
    return;
  }
  prefs_.setStartupSnd(path);
  customSoundFileName->setText(path);
}

void PreferencesDialog::playSoundClick(int tag) {
  // Indexed by the preview tag, so it follows the tags in kSoundRows. Tags 0, 10 and 11 are
  // handled on their own below.
  static const char* const names[] = {"Open", "Shuffle", "Deal", "Flip",     "Autoplay", "Restart",
                                      "Undo", "Redo",    "Cardup", "Carddown", "Win",      "Boing1"};
  // Guards the index into the table of names.
  if (tag < 0 || tag > 11) return;
  switch (tag) {
    case 0:
      // The tick decides, even before OK: the button previews the startup sound as the box now has
      // it.
      if (customStartupCheckBox->isChecked())
        playCustomPreview(prefs_.getStartupSnd(), 0.5);
      else
        playPreview(QStringLiteral("Open"), 0.5);
      return;
    case 10:
      playPreview(QStringLiteral("Win"), 0.5);
      return;
    case 11:
      // playPreview() returns when its sound has ended or has run out of time, so the two sounds
      // follow one another instead of overlapping.
      playPreview(QStringLiteral("Boing1"), 0.2);
      playPreview(QStringLiteral("Boing2"), 0.2);
      return;
    default:
      playPreview(QString::fromLatin1(names[tag]), 0.2);
      return;
  }
}

void PreferencesDialog::playPreview(const QString& name, double step) {
  // Logged before the checks, so a request is recorded even when there is no audio device and
  // nothing is heard.
  previewLog_ << name;
  const QString path = platform::pathForResource(name, QStringLiteral("wav"));
  if (path.isEmpty() || !platform::haveAudioDevice()) return;
  // A player of its own: the volume setting does not apply to previews.
  playPreviewSound(platform::soundSystem()->makeEffect(path), step);
}

void PreferencesDialog::playCustomPreview(const QString& path, double step) {
  // The prefix tells a file of the player's own from a bundle sound in the log.
  previewLog_ << QStringLiteral("custom:") + path;
  // Only ever opened as a sound file; anything else plays nothing.
  if (!isPlainSoundFile(path) || !platform::haveAudioDevice() || !canMakeMediaPlayer()) return;
  playPreviewSound(platform::soundSystem()->makeMediaFile(path), step);
}

// Waits for the sound to load, plays it and waits until it has ended, in
// steps of the given length, for kLongestPreview seconds at most.
void PreferencesDialog::playPreviewSound(std::unique_ptr<platform::Sound> sound, double step) {
  using State = platform::Sound::State;
  // One clock covers loading and playing, so the limit of 30 seconds is for both together.
  QElapsedTimer clock;
  clock.start();
  auto timeLeft = [&clock] { return clock.elapsed() < static_cast<qint64>(kLongestPreview * 1000); };
  // Runs the event loop in short steps, so the window keeps working while this function waits. The
  // wait ends when loading is over, when the time is up or when the event loop call returns false.
  while (sound->state() == State::Loading && timeLeft() && platform::runEventLoopFor(step)) {
  }
  // Covers a sound that failed to load and one still loading when the wait ended; neither is
  // played.
  if (sound->state() != State::Ready) return;
  sound->play();
  // The state is looked at once per step, so the end may be noticed up to one step late: 0.5 s for
  // the longer steps, 0.2 s for the others.
  while (sound->state() != State::Failed && sound->isPlaying() && timeLeft() && platform::runEventLoopFor(step)) {
  }
  // Cuts off a sound that is still playing when the time limit ends the loop.
  sound->stop();
}

// ------------------------------------------------------------ help, files, messages

void PreferencesDialog::helpButtonClick() {
  // Finds the front tab by its page widget; its place in this array is its place in helpPages().
  const QWidget* items[] = {cardBackItem, appearanceItem, spacingItem, backgroundItem, soundsItem, otherItem};
  const QWidget* current = prefPageControl->currentWidget();
  for (int i = 0; i < 6; ++i) {
    if (items[i] == current) {
      if (g_helpOpener) g_helpOpener(helpPages()[i]);
      return;
    }
  }
}

QString PreferencesDialog::chooseFile(const QString& title, const QString& currentPath, const QString& filters) {
  // Starts in the folder of the file now in use, or in the home folder when none is set.
  const QString folder = currentPath.isEmpty() ? QDir::homePath() : QFileInfo(currentPath).absolutePath();
  // The replacement chooser gets the same start folder and filters, and its answer still goes
  // through the caller's file check.
  if (g_fileChooser) return g_fileChooser(title, folder, filters);
  QFileDialog panel(this, title, folder);
  panel.setFileMode(QFileDialog::ExistingFile);
  panel.setAcceptMode(QFileDialog::AcceptOpen);
  panel.setLabelText(QFileDialog::Accept, L("Choose"));
  panel.setNameFilters(filters.split(QStringLiteral(";;")));
  // Cancelling gives an empty path, which the callers take to mean that nothing changes.
  if (panel.exec() != QDialog::Accepted) return QString();
  const QStringList files = panel.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

void PreferencesDialog::refuseFile(const QString& path, const QString& why) {
  // The text must contain %1, which is replaced by the bare file name without its folders. The
  // finished message is kept in a member as well.
  lastRefusal_ = why.arg(QFileInfo(path).fileName());
  auto* box = new QMessageBox(QMessageBox::Warning, L("This file cannot be used"), lastRefusal_, QMessageBox::Ok,
                              this);
  box->setObjectName(QStringLiteral("refusedFileMessage"));
  // open() returns at once, so a drop handler can finish while the message is showing. The box is
  // therefore on the heap and deletes itself when closed.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  box->open();
}

// ------------------------------------------------------------ OK

void PreferencesDialog::reject() {
  // No Cancel: leaving the dialog any way at all keeps the changes.
  if (!finishing_) okButtonClick();
}

void PreferencesDialog::okButtonClick() {
  // Saving happens once per opening: if closing the dialog leads back into reject() or here, the
  // second call finds the flag set and leaves.
  if (finishing_) return;
  finishing_ = true;
  const QByteArray path = prefs_.iniFilePathBytes();
  // From here to CloseIniFile() all writes go to the one loaded copy in memory. Nothing in between
  // may open the store again, because that would discard the changes made so far.
  OpenIniFile(path.constData());

  // 1-2. The card back, and the custom picture's path when there is one.
  const int back = std::max(0, cardBackMatrix->checkedId());
  prefs_.setBackIndex(back);
  // Each block first brings the held setting up to date and then writes it, so the running program
  // and the file agree. An empty custom path is not written, and any path already in the file
  // stays.
  WriteInt(S, "BackIndex", back);
  if (!Preferences::isEmptyPath(prefs_.customBackImage()))
    WriteString(S, "CustomImage", prefs_.customBackImage().toUtf8().constData());

  // 3-5. Card faces and marks.
  prefs_.setCardSize(cardSizeCheckBox->isChecked() ? 1 : 0);
  // Just the setting changes; the card painter is not told, in keeping with the note that a new
  // size starts with the next game.
  WriteInt(S, "CardSize", prefs_.cardSize());
  prefs_.setAged(agedCheckBox->isChecked());
  WriteBool(S, "Aged", prefs_.getAged());
  prefs_.set3D(threeDCheckBox->isChecked());
  WriteBool(S, "3DPips", prefs_.get3D());
  prefs_.setFoundationIndex(std::max(0, foundationLabelMatrix->checkedId()));
  WriteInt(S, "FoundationIndex", prefs_.getFoundationIndex());

  // 6. Only the spacing of the size the cards are drawn at.
  if (Card::getCardSize() == CardSizeLarge) {
    // The slider shows one size's spacing, so just that key is written and the other size keeps
    // its value.
    prefs_.setLargeCardSpacing(cardSlider->value());
    WriteInt(S, "LargeCardSpacing", prefs_.largeCardSpacing());
  } else {
    prefs_.setCardSpacing(cardSlider->value());
    WriteInt(S, "CardSpacing", prefs_.cardSpacing());
  }

  // 7. Autoplay speed.
  prefs_.setAutoplaySpeedSetting(static_cast<float>(speedSlider->value()));
  // Written as a floating-point number although the slider gives whole steps: 15 becomes
  // "1.5000000000E+01".
  WriteDouble(S, "AutoplaySpeed", speedSlider->value());

  // 8-11. Background kind, stretching, built-in picture, random pick.
  WriteInt(S, "BackgroundIndex", prefs_.getBackgroundIndex());
  prefs_.setStretchSetting(stretchCheckBox->isChecked());
  WriteBool(S, "Stretch", prefs_.getStretchSetting());
  const int picture = backgroundImageMatrix->checkedId();
  // With no cell checked the id is -1, and the tag held before is written again.
  if (picture >= 0) prefs_.setSelectedBackgroundTag(picture);
  WriteInt(S, "SelectedImage", prefs_.selectedBackgroundTag());
  prefs_.setRandomBackgroundSetting(randomCheckBox->isChecked());
  WriteBool(S, "Random", prefs_.randomBackground());

  // 12-16. Colours, gradient, custom picture.
  const QColor table = prefs_.getBackgroundColor();
  // The getter answers from the colour well; copying the colour into the held value keeps it there
  // once the dialog is gone.
  prefs_.setBackgroundColor(table);
  // Colour parts are stored as fractions: 255 becomes 1.0 and is written as "1.0000000000E+00".
  WriteDouble(S, "RedColor", table.redF());
  WriteDouble(S, "GreenColor", table.greenF());
  WriteDouble(S, "BlueColor", table.blueF());
  // gradientClick() has already put this state into the settings, so no setter is needed here.
  WriteBool(S, "Gradient", gradientCheckBox->isChecked());
  WriteInt(S, "GradientStyle", prefs_.getGradientStyle());
  const QColor gradient = prefs_.getGradientColor();
  prefs_.setGradientColor(gradient);
  WriteDouble(S, "GradientRedColor", gradient.redF());
  WriteDouble(S, "GradientGreenColor", gradient.greenF());
  WriteDouble(S, "GradientBlueColor", gradient.blueF());
  if (!Preferences::isEmptyPath(prefs_.backgroundImagePath()))
    WriteString(S, "BackgroundImage", prefs_.backgroundImagePath().toUtf8().constData());

  // 17-20. Sounds.
  prefs_.setDoSound(!soundCheckBox->isChecked());
  WriteBool(S, "DoSound", prefs_.getDoSound());
  // Worked out as a double for the file. The float held in the settings would turn 0.8 into
  // "8.0000001192E-01", where the double gives "8.0000000000E-01".
  const double volume = volumeSlider->value() / 100.0;
  prefs_.setVolume(static_cast<float>(volume));
  WriteDouble(S, "Volume", volume);
  // Must run before the next line, as it builds the mask that is written there.
  saveSoundStates();
  WriteInt(S, "SoundMask", prefs_.soundMask());
  // Unlike the two picture paths this one is written even when empty; the key then stands with
  // nothing after "=" and reads back as empty text.
  WriteString(S, "StartupSnd", prefs_.getStartupSnd().toUtf8().constData());

  // 21. Behaviour.
  prefs_.setDoAnimation(animationCheckBox->isChecked());
  WriteBool(S, "DoAnimation", prefs_.getDoAnimation());
  prefs_.setSmartDragging(smartCheckBox->isChecked());
  WriteBool(S, "SmartDragging", prefs_.getSmartDragging());
  prefs_.setOneClickMoves(oneClickCheckBox->isChecked());
  WriteBool(S, "OneClickMoves", prefs_.getOneClickMoves());
  prefs_.setVegasScoring(vegasCheckBox->isChecked());
  WriteBool(S, "VegasScoring", prefs_.getVegasScoring());
  prefs_.setCommandKey(commandKeyCheckBox->isChecked());
  // The key's name differs from the setter's: the command key setting is stored as "CtrlKey".
  WriteBool(S, "CtrlKey", prefs_.getCommandKey());
  prefs_.setSkipConfirms(skipConfirmsCheckBox->isChecked());
  WriteBool(S, "SkipConfirms", prefs_.skipConfirms());
  prefs_.setSkipWinAnimation(skipWinAnimationCheckBox->isChecked());
  WriteBool(S, "SkipWinAnimation", prefs_.skipWinAnimation());
  prefs_.setUseWebBrowser(useWebBrowserCheckBox->isChecked());
  WriteBool(S, "UseWebBrowser", prefs_.getUseWebBrowser());
  prefs_.setShowTips(showTipsCheckBox->isChecked());
  WriteBool(S, "ShowTips", prefs_.getShowTips());

  // 22-23.
  WriteIniFile(path.constData());
  // Runs whether or not the write succeeded. A failed write loses the changes in the store's copy,
  // but the held settings keep the new values while the program runs.
  CloseIniFile();
  closeColorPanel();
  // Ends exec() and hides the dialog. The object stays for the next opening, which is why
  // runModal() has to reset finishing_.
  accept();
}
