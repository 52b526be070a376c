/*
 * Builds the window that lists the games and turns clicks, keys and menu choices into signals or
 * into panels it opens itself. List row numbers are GameRegistry row numbers throughout, so a
 * selected row can be passed on unchanged. A request to open a game leaves as gameSelectRequested
 * with its sender, because the controller switches games only when that sender is the list. Keys
 * pass through handleListKey before the list sees them. Moves, resizes and closing feed saveFrame,
 * which stores nothing until setFrameAutosaveName has supplied a name.
 */
#include "app/shell/GameListWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/GameRegistry.h"
#include "app/shell/HelpViewer.h"
#include "app/shell/Info.h"
#include "app/shell/StatsDrawer.h"
#include "app/shell/TipoftheDay.h"
#include "platform/Bundle.h"
#include "platform/Strings.h"
#include "platform/WindowFrames.h"
#include "settings/Preferences.h"

using platform::L;

namespace {
constexpr int kPictureWidth = 200;
constexpr int kPictureHeight = 150;
}  // namespace

GameListWindow::GameListWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName("MainMenu");
  setWindowTitle(QStringLiteral("Cardolino!"));

  auto* central = new QWidget(this);
  auto* row = new QHBoxLayout(central);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  auto* main = new QWidget(central);
  auto* mainRow = new QHBoxLayout(main);

  gameTableView_ = new QListWidget(main);
  gameTableView_->setObjectName("gameTableView");
  gameTableView_->setSelectionMode(QAbstractItemView::SingleSelection);
  gameTableView_->setUniformItemSizes(true);
  gameTableView_->setMinimumWidth(190);
  // Rows are added in registry order with no header or gap, so item index and registry row stay
  // equal; sorting or filtering the list would break selectedRow and selectRow.
  for (int i = 0; i < numberOfRows(); ++i) gameTableView_->addItem(objectValueForRow(i));
  // The list normally has the focus and would use typed letters for its own search, so its key
  // presses are taken here first.
  gameTableView_->installEventFilter(this);
  mainRow->addWidget(gameTableView_, 1);

  auto* side = new QVBoxLayout;
  gameImage_ = new QLabel(main);
  gameImage_->setObjectName("gameImage");
  gameImage_->setFixedSize(kPictureWidth, kPictureHeight);
  gameImage_->setAlignment(Qt::AlignCenter);
  gameImage_->setFrameShape(QFrame::StyledPanel);
  side->addWidget(gameImage_, 0, Qt::AlignHCenter);

  auto button = [main, side](const char* text, const char* name, const char* tip) {
    auto* b = new QPushButton(L(text), main);
    b->setObjectName(name);
    b->setToolTip(L(tip));
    b->setAutoDefault(false);
    // Without focus on the buttons, the list keeps the keyboard after a button is clicked and the
    // single-key commands go on working.
    b->setFocusPolicy(Qt::NoFocus);
    side->addWidget(b);
    return b;
  };
  playButton_ = button("Play", "playButton", "Open the selected game");
  statisticsButton_ = button("Statistics", "statisticsButton", "Show the statistics drawer");
  optionsButton_ = button("Options...", "optionsButton", "Change the cards, the table, the sounds and the behaviour");
  helpButton_ = button("Help", "helpButton", "Open Cardolino! Help");
  infoButton_ = button("About", "infoButton", "About Cardolino!");
  side->addStretch(1);

  jesterImage_ = new QLabel(main);
  jesterImage_->setObjectName("jesterImage");
  jesterImage_->setAlignment(Qt::AlignCenter);
  const QImage jester = platform::imageNamed("JesterPicture");
  if (!jester.isNull()) jesterImage_->setPixmap(QPixmap::fromImage(jester));
  side->addWidget(jesterImage_, 0, Qt::AlignHCenter);
  mainRow->addLayout(side);
  row->addWidget(main, 1);

  statsDrawer_ = new StatsDrawer(central);
  row->addWidget(statsDrawer_);
  setCentralWidget(central);
  buildMenus();

  // The list is named as sender, not the item: the controller compares this pointer with
  // gameTableView() to tell a switch of games from a mere request to bring the open one forward.
  connect(gameTableView_, &QListWidget::itemClicked, this, [this](QListWidgetItem*) { emit gameSelectRequested(gameTableView_); });
  // Moving through the list with the arrow keys changes only the picture; opening takes a click or
  // Return. A current row of -1 keeps the last picture.
  connect(gameTableView_, &QListWidget::currentRowChanged, this, [this](int r) {
    if (r >= 0) showGamePicture(r);
  });
  connect(playButton_, &QPushButton::clicked, this, [this] { emit gameSelectRequested(playButton_); });
  connect(statisticsButton_, &QPushButton::clicked, this, [this] { showStatsPanel(); });
  connect(optionsButton_, &QPushButton::clicked, this, [this] { emit optionsRequested(optionsButton_); });
  connect(helpButton_, &QPushButton::clicked, this, [this] { showAppHelp(); });
  connect(infoButton_, &QPushButton::clicked, this, [this] { showInfoPanel(); });

  resize(470, 520);
}

GameListWindow::~GameListWindow() = default;

void GameListWindow::buildMenus() {
  QMenuBar* bar = menuBar();
  auto item = [this](QMenu* menu, const char* title, const QKeySequence& keys, auto action) {
    QAction* a = menu->addAction(L(title));
    // The object name is the untranslated title, so an action can be found by the same name in
    // every language.
    a->setObjectName(QString::fromLatin1(title));
    if (!keys.isEmpty()) a->setShortcut(keys);
    connect(a, &QAction::triggered, this, [a, action] { action(a); });
    return a;
  };
  QMenu* game = bar->addMenu(L("Game"));
  item(game, "Play", QKeySequence(), [this](QAction* a) { emit gameSelectRequested(a); });
  game->addSeparator();
  item(game, "Options...", QKeySequence(Qt::CTRL | Qt::Key_Comma), [this](QAction* a) { emit optionsRequested(a); });
  item(game, "Statistics...", QKeySequence(Qt::CTRL | Qt::Key_T), [this](QAction*) { showStatsPanel(); });
  game->addSeparator();
  item(game, "Quit Cardolino!", QKeySequence::Quit, [this](QAction*) { emit quitRequested(); });
  QMenu* help = bar->addMenu(L("Help"));
  item(help, "Cardolino! Help", QKeySequence::HelpContents, [this](QAction*) { showAppHelp(); });
  item(help, "Tip of the Day", QKeySequence(), [this](QAction*) { showTipsPanel(); });
  help->addSeparator();
  item(help, "Visit the Cardolino! Web Site", QKeySequence(), [](QAction*) { Info::openWebAddress(Info::makerWebSite()); });
  item(help, "About Cardolino!", QKeySequence(), [this](QAction*) { showInfoPanel(); });
}

// ---- The list's data ----

int GameListWindow::numberOfRows() const { return GameRegistry::kRowCount; }

QString GameListWindow::objectValueForRow(int row) {
  const GameRegistryRow* r = GameRegistry::row(row);
  return r ? platform::localizedString(QString::fromLatin1(r->name)) : QString();
}

// Reads the selection rather than the current row, since clearSelection() leaves the current row
// set and currentRow() would still report it.
int GameListWindow::selectedRow() const {
  const QList<QListWidgetItem*> items = gameTableView_->selectedItems();
  return items.isEmpty() ? -1 : gameTableView_->row(items.first());
}

void GameListWindow::selectRow(int row) {
  if (row < 0 || row >= gameTableView_->count()) {
    gameTableView_->clearSelection();
    return;
  }
  // ClearAndSelect selects the row again even if it is still the current one after a
  // clearSelection(). This emits currentRowChanged when the row differs, but never itemClicked, so
  // selecting from code opens no game.
  gameTableView_->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
  gameTableView_->scrollToItem(gameTableView_->item(row));
}

void GameListWindow::showGamePicture(int row) {
  // The picture shown already is not read again.
  if (row == pictureRow_ && row >= 0) return;
  // Recorded before the image is read, so a row whose image is missing is not looked up again on
  // repeated calls. Row -1 skips the early return above and clears the label.
  pictureRow_ = row;
  const GameRegistryRow* r = GameRegistry::row(row);
  const QImage image = r ? platform::readImageNamed(QString::fromLatin1(r->picture)) : QImage();
  if (image.isNull()) {
    gameImage_->clear();
    return;
  }
  // The picture must fit 196 x 146, two pixels inside the label on each side, and keeps its
  // proportions: a 400 x 200 image becomes 196 x 98.
  gameImage_->setPixmap(QPixmap::fromImage(
      image.scaled(kPictureWidth - 4, kPictureHeight - 4, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

GameWindowController* GameListWindow::openGame(int row, GameHost* host) {
  if (!GameRegistry::row(row)) return nullptr;
  showGamePicture(row);
  if (!GameRegistry::isAvailable(row)) {
    showNotAvailable(row);
    return nullptr;
  }
  return GameRegistry::makeGame(row, host);
}

// open() returns at once, so the box lives on the heap and deletes itself when closed; the caller
// can restore the selection while the message is still showing.
void GameListWindow::showNotAvailable(int row) {
  auto* box = new QMessageBox(QMessageBox::Information, L("Not Available Yet"),
                              L("%1 is not available yet.").arg(objectValueForRow(row)), QMessageBox::Ok, this);
  box->setObjectName("notAvailableMessage");
  box->setInformativeText(L("This game cannot be played in this version of Cardolino! Please choose another game."));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

// ---- Commands ----

void GameListWindow::showStatsPanel() { statsDrawer_->showStatsPanel(); }

void GameListWindow::showAppHelp() {
  TipoftheDay::shared()->closeTips();
  HelpViewer::showHelp();
}

void GameListWindow::showTipsPanel() { TipoftheDay::shared()->showModal(nullptr); }

void GameListWindow::showInfoPanel() {
  TipoftheDay::shared()->closeTips();
  Info::shared()->showModal(this);
}

// ---- Keys ----

bool GameListWindow::handleListKey(QKeyEvent* event) {
  // Shift is left out of the mask on purpose: "?" and capital letters need it on many keyboards
  // and must still count as plain typed keys.
  const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (mods) return false;  // menu shortcuts
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    emit gameSelectRequested(gameTableView_);
    return true;
  }
  const QString text = event->text();
  if (text.isEmpty() || !text.at(0).isPrint()) return false;  // arrows, Home, Tab ... move in the list
  // Return was handled above, so it opens games even with this setting on; only printable
  // characters are swallowed here.
  if (Preferences::sharedPreferences()->getCommandKey()) return true;
  if (text == "p" || text == "P")
    emit optionsRequested(this);
  else if (text == "s" || text == "S")
    showStatsPanel();
  else if (text == "?")
    showAppHelp();
  // Unassigned characters also count as handled, otherwise the list's type-ahead search would move
  // the selection.
  return true;
}

void GameListWindow::keyPressEvent(QKeyEvent* event) {
  if (!handleListKey(event)) QMainWindow::keyPressEvent(event);
}

bool GameListWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == gameTableView_ && event->type() == QEvent::KeyPress)
    return handleListKey(static_cast<QKeyEvent*>(event));
  return QMainWindow::eventFilter(watched, event);
}

// ---- Window ----

void GameListWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
    // The drawer closes before resignedKey() goes out, so listeners find it shut, unless it is
    // asking something, in which case it stays open.
    if (statsDrawer_->isOpen() && !statsDrawer_->isAsking()) statsDrawer_->close();
    emit resignedKey();
  }
}

void GameListWindow::closeEvent(QCloseEvent* event) {
  saveFrame();
  // With a listener, the close is refused and becomes a quit request; with none, the window closes
  // normally. The controller's event filter catches a close before this handler until quitting has
  // begun, and a quit request after that has no further effect.
  if (isSignalConnected(QMetaMethod::fromSignal(&GameListWindow::quitRequested))) {
    event->ignore();
    emit quitRequested();
    return;
  }
  QMainWindow::closeEvent(event);
}

// Each screen size gets its own remembered frame. Fractions are cut off, and changing the format
// would leave frames saved under the old names unused.
QString GameListWindow::frameAutosaveNameForScreen(const QSizeF& screenSize) {
  return QString::asprintf("%s (%d x %d)", "GameSelectWindow", static_cast<int>(screenSize.width()),
                           static_cast<int>(screenSize.height()));
}

void GameListWindow::setFrameAutosaveName(const QString& name) {
  frameAutosaveName_ = name;
  if (name.isEmpty()) return;
  // A frame is taken back only where it still lies on a screen, and inside
  // that screen's free area.
  restoringFrame_ = true;
  // Restoring can move and resize the window, and those events call saveFrame; the flag around
  // this call keeps half-restored frames from being stored.
  platform::restoreWindowFrame(this, name);
  restoringFrame_ = false;
}

void GameListWindow::saveFrame() const {
  // A maximized or full-screen size is not stored, so the last ordinary frame remains the one to
  // come back to.
  if (frameAutosaveName_.isEmpty() || restoringFrame_ || isMaximized() || isFullScreen()) return;
  // The drawer's width is not part of the window's own frame.
  platform::saveWindowFrame(this, frameAutosaveName_, statsDrawer_->width());
}

void GameListWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  // Moves before the window is shown come from set-up, not the user, and must not replace the
  // remembered frame.
  if (isVisible()) saveFrame();
}

void GameListWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (isVisible()) saveFrame();
}
