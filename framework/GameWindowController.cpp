#include "framework/GameWindowController.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QToolBar>
#include <QUiLoader>
#include <QUrl>
#include <cstdio>

#include "cards/Card.h"
#include "cards/DeckGenerators.h"
#include "framework/GameRegistry.h"
#include "framework/SavedGameFile.h"
#include "framework/Statistics.h"
#include "platform/Bundle.h"
#include "platform/Strings.h"
#include "platform/Wait.h"
#include "settings/IniStore.h"
#include "settings/Preferences.h"
#include "settings/SoundManager.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"
#include "views/DiscardPileView.h"

using platform::L;

void GameHost::terminate(QObject* sender) {
  (void)sender;
  if (auto* app = QCoreApplication::instance()) QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

namespace {

QHash<QString, GameWindowController::LayoutWidgetFactory>& layoutClasses() {
  static QHash<QString, GameWindowController::LayoutWidgetFactory> classes;
  return classes;
}

GameWindowController::HelpViewer& helpViewer() {
  static GameWindowController::HelpViewer viewer;
  return viewer;
}

Preferences* prefs() { return Preferences::sharedPreferences(); }
SoundManager* sounds() { return SoundManager::sharedManager(); }

QString frameKey(const QString& name) { return QStringLiteral("WindowFrames/") + name; }

PileBlock blockOf(const CardPileView* view) {
  PileBlock block;
  for (const CardPtr& card : view->cardPile()->cards()) block.cards.push_back(CardLine{card->tag(), card->faceUp(), card->pos()});
  return block;
}

std::vector<PileBlock> blocksOf(const std::vector<CardPileView*>& views) {
  std::vector<PileBlock> blocks;
  for (const CardPileView* view : views) blocks.push_back(blockOf(view));
  return blocks;
}

}  // namespace

// ---------------------------------------------------------------------------
// The game window: a main window that hands its close requests and key
// presses to its controller.

class GameWindow : public QMainWindow {
 public:
  GameWindow() = default;
  GameWindowController* controller = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (controller)
      controller->handleCloseRequest(event);
    else
      event->accept();
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (controller)
      controller->handleKeyPress(event);
    else
      QMainWindow::keyPressEvent(event);
  }
};

// Every pile view's delegate: passes each callback on to the controller as an
// operation of it, so a close that arrives meanwhile waits. After the window
// has closed it passes nothing on.
class PileDelegateRelay : public CardPileViewDelegate {
 public:
  explicit PileDelegateRelay(GameWindowController* controller) : c_(controller) {}
  void detach() { c_ = nullptr; }

  int delegateCapabilities() const override { return c_ ? c_->delegateCapabilities() : 0; }
  void clickedCard(const CardPtr& card, CardPileView* in) override {
    if (!c_) return;
    GameWindowController::BusyScope busy(c_);
    c_->clickedCard(card, in);
  }
  void doubleClickedCard(const CardPtr& card, CardPileView* in) override {
    if (!c_) return;
    GameWindowController::BusyScope busy(c_);
    c_->doubleClickedCard(card, in);
  }
  void optionClickedCard(const CardPtr& card, CardPileView* in) override {
    if (!c_) return;
    GameWindowController::BusyScope busy(c_);
    c_->optionClickedCard(card, in);
  }
  bool draggedPile(CardPile* pile, CardPileView* from) override {
    if (!c_) return false;
    GameWindowController::BusyScope busy(c_);
    return c_->draggedPile(pile, from);
  }
  bool canAcceptPile(CardPile* pile, CardPileView* from, CardPileView* in) override {
    if (!c_) return false;
    GameWindowController::BusyScope busy(c_);
    return c_->canAcceptPile(pile, from, in);
  }
  void acceptPile(CardPile* pile, CardPileView* in) override {
    if (!c_) return;
    GameWindowController::BusyScope busy(c_);
    c_->acceptPile(pile, in);
  }
  bool canMatchCard(CardPile* pile, CardPileView* from, PyramidPileView* in) override {
    if (!c_) return false;
    GameWindowController::BusyScope busy(c_);
    return c_->canMatchCard(pile, from, in);
  }
  void startDrag(CardPile* pile) override {
    if (!c_) return;
    GameWindowController::BusyScope busy(c_);
    c_->startDrag(pile);
  }
  CardPileView* getDragView() override { return c_ ? c_->getDragView() : nullptr; }

 private:
  GameWindowController* c_;
};

namespace {

// Makes the program's own widget classes by the class names of the layout.
class GameLayoutLoader : public QUiLoader {
 public:
  QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override {
    QWidget* widget = nullptr;
    if (className == QLatin1String("QMainWindow") && !parent)
      widget = new GameWindow();
    else if (className == QLatin1String("CardPileView"))
      widget = new CardPileView(parent);
    else if (className == QLatin1String("DiscardPileView"))
      widget = new DiscardPileView(parent);
    else if (className == QLatin1String("BackgroundView"))
      widget = new BackgroundView(parent);
    else if (className == QLatin1String("DragImageView"))
      widget = new DragImageView(parent);
    else if (auto it = layoutClasses().constFind(className); it != layoutClasses().constEnd() && *it)
      widget = (*it)(parent);
    if (!widget) return QUiLoader::createWidget(className, parent, name);
    widget->setObjectName(name);
    return widget;
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// Operations in progress

GameWindowController::BusyScope::BusyScope(GameWindowController* controller) : controller_(controller) {
  if (controller_) ++controller_->busy_;
}

GameWindowController::BusyScope::~BusyScope() {
  if (controller_ && --controller_->busy_ == 0) controller_->operationEnded();
}

bool GameWindowController::isBusy() const {
  return busy_ > 0 || CardPileView::isAnimating() || CardPileView::isDragging();
}

CardPileViewDelegate* GameWindowController::pileDelegate() const { return relay_.get(); }

void GameWindowController::operationEnded() {
  if (!closePending_ || retryScheduled_) return;
  retryScheduled_ = true;
  QTimer::singleShot(0, this, [this] {
    retryScheduled_ = false;
    retryClose();
  });
}

// A held-back close: done once no operation runs. A drag whose release was
// lost (no button is down any more) is called off first, so its cards go
// back to their pile before the deal is saved.
void GameWindowController::retryClose() {
  if (!closePending_ || closing_) return;
  bool running = busy_ > 0 || CardPileView::isAnimating();
  bool dragging = CardPileView::isDragging();
  bool buttonDown = QGuiApplication::mouseButtons() & Qt::LeftButton;
  if (running || (dragging && buttonDown)) {
    if (!retryScheduled_) {
      retryScheduled_ = true;
      QTimer::singleShot(20, this, [this] {
        retryScheduled_ = false;
        retryClose();
      });
    }
    return;
  }
  if (dragging && dragView && dragView->getDragCardPile() && dragView->getDragCardPile()->cardCount() > 0)
    dragView->draggingEndedAt(QPointF(), false);
  closePending_ = false;
  if (window_) {
    // This close goes through even when the drag's flag was left on.
    ignoreDrag_ = true;
    window_->close();
    ignoreDrag_ = false;
  }
}

// ---------------------------------------------------------------------------
// Construction

GameWindowController::GameWindowController() : relay_(std::make_unique<PileDelegateRelay>(this)) {}

GameWindowController::~GameWindowController() {
  static_cast<PileDelegateRelay*>(relay_.get())->detach();
  // The history names the pile views: it goes first.
  undoList.reset();
  if (auto* gameWindow = dynamic_cast<GameWindow*>(window_)) gameWindow->controller = nullptr;
  delete window_;
  window_ = nullptr;
}

void GameWindowController::registerLayoutClass(const QString& className, LayoutWidgetFactory factory) {
  layoutClasses().insert(className, std::move(factory));
}

void GameWindowController::setHelpViewer(HelpViewer viewer) { helpViewer() = std::move(viewer); }

QString GameWindowController::pathForLayout(const QString& name) const { return platform::pathForResource(name, "ui"); }

const char* GameWindowController::iniFile() const {
  const char* path = gameSelectWindow ? gameSelectWindow->iniFile() : nullptr;
  return path ? path : "";
}

QWidget* GameWindowController::loadLayout(const QString& name) {
  QString path = pathForLayout(name);
  if (path.isEmpty()) {
    std::fprintf(stderr, "Cardolino: no window layout \"%s\"\n", name.toUtf8().constData());
    return nullptr;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "Cardolino: cannot read window layout \"%s\"\n", path.toUtf8().constData());
    return nullptr;
  }
  GameLayoutLoader loader;
  QWidget* widget = loader.load(&file);
  if (!widget) std::fprintf(stderr, "Cardolino: window layout \"%s\" does not load\n", path.toUtf8().constData());
  return widget;
}

GameWindowController* GameWindowController::initWithWindowLayout(const QString& name) {
  BusyScope busy(this);
  QString layout = prefs()->getCardSize() != 0 ? QStringLiteral("Large") + name : name;
  QWidget* widget = loadLayout(layout);
  auto* gameWindow = dynamic_cast<GameWindow*>(widget);
  if (!gameWindow) {
    delete widget;
    return nullptr;
  }
  window_ = gameWindow;
  findOutlets();
  if (!backgroundView) {
    std::fprintf(stderr, "Cardolino: window layout \"%s\" has no table\n", layout.toUtf8().constData());
    delete window_;
    window_ = nullptr;
    return nullptr;
  }
  gameWindow->controller = this;
  connectControls();
  installMenus();
  awakeFromNib();
  windowDidLoad();
  return this;
}

void GameWindowController::findOutlets() {
  backgroundView = outlet<BackgroundView>("backgroundView");
  if (backgroundView) {
    if (auto* image = outlet<DragImageView>("dragImageView")) backgroundView->setDragImageView(image);
  }
  toolbar = outlet<QToolBar>("toolbar");
  undoButton = outlet<QAction>("undoButton");
  redoButton = outlet<QAction>("redoButton");
  newGameButton = outlet<QAction>("newGameButton");
  redealButton = outlet<QAction>("redealButton");
  selectGameButton = outlet<QAction>("selectGameButton");
  prefsButton = outlet<QAction>("prefsButton");
  rulesButton = outlet<QAction>("rulesButton");
  statsButton = outlet<QAction>("statsButton");
  stockPile = outlet<CardPileView>("stockPile");
  discardPile = outlet<CardPileView>("discardPile");
  gameNumberField = outlet<QLabel>("gameNumberField");
  scoreField = outlet<QLabel>("scoreField");
  autoplayButton = outlet<QAbstractButton>("autoplayButton");
}

void GameWindowController::connectControls() {
  // Texts of the layout go through the localized strings.
  for (QAction* action : window_->findChildren<QAction*>()) action->setText(platform::localizedString(action->text()));
  for (QAbstractButton* button : window_->findChildren<QAbstractButton*>()) {
    if (!button->text().isEmpty()) button->setText(platform::localizedString(button->text()));
  }

  auto wire = [this](QAction* action, void (GameWindowController::*method)(QObject*)) {
    if (!action) return;
    connect(action, &QAction::triggered, this, [this, action, method] {
      BusyScope busy(this);
      (this->*method)(action);
    });
  };
  wire(undoButton, &GameWindowController::undoMove);
  wire(redoButton, &GameWindowController::redoMove);
  wire(newGameButton, &GameWindowController::newGame);
  wire(redealButton, &GameWindowController::restartGame);
  wire(selectGameButton, &GameWindowController::selectGame);
  wire(prefsButton, &GameWindowController::optionsClick);
  wire(rulesButton, &GameWindowController::helpClick);
  wire(statsButton, &GameWindowController::statsClick);
  if (autoplayButton) {
    connect(autoplayButton, &QAbstractButton::clicked, this, [this] {
      BusyScope busy(this);
      autoPlayClick(autoplayButton);
    });
  }

  if (toolbar) {
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
  }
  // Buttons, check boxes and pop-ups take no keyboard focus, so every key
  // (the space bar above all) reaches the game.
  for (QAbstractButton* button : window_->findChildren<QAbstractButton*>()) button->setFocusPolicy(Qt::NoFocus);
  for (QComboBox* box : window_->findChildren<QComboBox*>()) box->setFocusPolicy(Qt::NoFocus);

  for (CardPileView* view : window_->findChildren<CardPileView*>()) view->setDelegate(relay_.get());
}

void GameWindowController::installMenus() {
  QMenuBar* bar = window_->menuBar();
  auto item = [this](QMenu* menu, const char* title, const QKeySequence& keys, std::function<void(QAction*)> action) {
    QAction* menuItem = menu->addAction(L(title));
    menuItem->setObjectName(QString::fromLatin1(title));
    if (!keys.isEmpty()) menuItem->setShortcut(keys);
    connect(menuItem, &QAction::triggered, this, [this, menuItem, action] { runMenuItem(menuItem, [&] { action(menuItem); }); });
    return menuItem;
  };
  QMenu* game = bar->addMenu(L("Game"));
  item(game, "New Game", QKeySequence::New, [this](QAction* a) { newGame(a); });
  item(game, "Restart Game", QKeySequence(Qt::CTRL | Qt::Key_R), [this](QAction* a) { restartGame(a); });
  item(game, "Select Game...", QKeySequence(), [this](QAction* a) { selectGame(a); });
  item(game, "Shuffle Remaining", QKeySequence(), [this](QAction* a) { shuffleRemaining(a); });
  game->addSeparator();
  item(game, "Options...", QKeySequence(Qt::CTRL | Qt::Key_Comma), [this](QAction* a) { optionsClick(a); });
  item(game, "Statistics...", QKeySequence(Qt::CTRL | Qt::Key_T), [this](QAction* a) { statsClick(a); });
  game->addSeparator();
  item(game, "Close", QKeySequence::Close, [this](QAction*) { closeGame(false); });
  item(game, "Quit Cardolino!", QKeySequence::Quit, [this](QAction*) {
    if (gameSelectWindow) gameSelectWindow->terminate(this);
  });
  QMenu* edit = bar->addMenu(L("Edit"));
  item(edit, "Undo", QKeySequence::Undo, [this](QAction* a) { undoMove(a); });
  item(edit, "Redo", QKeySequence::Redo, [this](QAction* a) { redoMove(a); });
  QMenu* help = bar->addMenu(L("Help"));
  item(help, "Help/Rules...", QKeySequence::HelpContents, [this](QAction* a) { helpClick(a); });

  for (QMenu* menu : {game, edit, help}) {
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { validateMenu(menu); });
    // Shortcuts must stay live while the menu is shut; runMenuItem checks
    // each item again when it is used.
    connect(menu, &QMenu::aboutToHide, this, [menu] {
      for (QAction* a : menu->actions()) a->setEnabled(true);
    });
  }
}

void GameWindowController::validateMenu(QMenu* menu) {
  for (QAction* a : menu->actions()) {
    if (!a->isSeparator()) a->setEnabled(validateMenuItem(a));
  }
}

void GameWindowController::runMenuItem(QAction* item, const std::function<void()>& action) {
  if (!validateMenuItem(item)) return;
  BusyScope busy(this);
  action();
}

bool GameWindowController::validateMenuItem(QAction* item) {
  if (!item) return false;
  const QString title = item->text();
  if (title == L("Restart Game")) return !isWon;
  if (title == L("Undo")) return !isWon && undoList && undoList->canUndo();
  if (title == L("Redo")) return false;
  if (title == L("Select Game...")) return false;
  if (title == L("Shuffle Remaining")) return allowShuffleRemaining;
  return true;
}

// ---------------------------------------------------------------------------
// Window set-up

void GameWindowController::awakeFromNib() {
  window_->setWindowTitle(platform::localizedString(gameName));
  if (toolbar && !window_->findChildren<QToolBar*>().contains(toolbar)) window_->addToolBar(toolbar);
  fitToScreen();
}

void GameWindowController::fitToScreen() {
  QScreen* screen = QGuiApplication::primaryScreen();
  QRect visible = screen ? screen->availableGeometry() : QRect();
  QRect full = screen ? screen->geometry() : QRect();
  QSize size = window_->size();
  QSize minimum = window_->minimumSize();
  bool tooSmall = false;
  int width = size.width();
  int height = size.height();
  if (width > visible.width()) {
    if (minimum.width() > visible.width()) {
      width = minimum.width();
      tooSmall = true;
    } else {
      width = visible.width();
    }
  }
  if (height > visible.height()) {
    if (minimum.height() > visible.height()) {
      height = minimum.height();
      tooSmall = true;
    } else {
      height = visible.height();
    }
  }
  window_->resize(width, height);
  window_->move(visible.x() + (visible.width() - width) / 2, visible.y() + (visible.height() - height) / 2);

  frameAutosaveName_ = QStringLiteral("%1 (%2 x %3)").arg(gameName).arg(full.width()).arg(full.height());
  if (prefs()->getCardSize() != 0) frameAutosaveName_.prepend(QStringLiteral("Large "));
  QSettings settings;
  QVariant frame = settings.value(frameKey(frameAutosaveName_));
  if (frame.isValid()) window_->restoreGeometry(frame.toByteArray());

  if (tooSmall) {
    alertPanel("Screen is too small",
               Card::getCardSize() == CardSizeSmall ? "Screen too small details" : "Screen too small details for large cards");
  }
}

void GameWindowController::alertPanel(const char* titleKey, const char* messageKey, const char* buttonKey) {
  BusyScope busy(this);
  QMessageBox alert(QMessageBox::Warning, L(titleKey), L(messageKey), QMessageBox::NoButton, window_);
  alert.setWindowModality(Qt::ApplicationModal);
  alert.setText(L(titleKey));
  alert.setInformativeText(L(messageKey));
  alert.addButton(L(buttonKey), QMessageBox::AcceptRole);
  alert.exec();
}

// ---------------------------------------------------------------------------
// Closing

bool GameWindowController::windowShouldClose(QWidget* window) {
  (void)window;
  return true;
}

void GameWindowController::handleCloseRequest(QCloseEvent* event) {
  if (closing_ || !windowShouldClose(window_)) {
    event->ignore();
    return;
  }
  if (busy_ > 0 || CardPileView::isAnimating() || (CardPileView::isDragging() && !ignoreDrag_)) {
    event->ignore();
    closePending_ = true;
    // An operation of the controller retries when it ends; a drag or drop
    // of the pile views is waited for here.
    if (busy_ == 0) retryClose();
    return;
  }
  windowWillClose();
  event->accept();
}

void GameWindowController::closeGame(bool quitting) {
  if (quitting)
    appWantsToExit = true;
  else if (!closePending_ && !closing_)
    appWantsToExit = false;
  if (window_ && !closing_) window_->close();
}

void GameWindowController::windowWillClose() {
  if (closing_) return;
  closing_ = true;
  closePending_ = false;
  BusyScope busy(this);
  if (QMessageBox* sheet = sheet_) {
    sheet->disconnect(this);
    sheet->hide();
    sheet->deleteLater();
    sheet_ = nullptr;
  }
  if (backgroundView) backgroundView->stopAnimation();
  platform::runEventLoopFor(closeSettleDelay);
  if (!isWon) saveGame();
  if (!frameAutosaveName_.isEmpty()) QSettings().setValue(frameKey(frameAutosaveName_), window_->saveGeometry());
  detachFromWindow();
  GameHost* host = gameSelectWindow;
  if (host) host->currentGameClosed();
  deleteLater();
  if (appWantsToExit) {
    if (host) host->terminate(this);
  } else {
    const char* path = iniFile();
    if (*path) {
      OpenIniFile(path);
      DeleteKey(Preferences::kSection, "LastGame");
      WriteIniFile(path);
      CloseIniFile();
    }
  }
}

void GameWindowController::detachFromWindow() {
  static_cast<PileDelegateRelay*>(relay_.get())->detach();
  if (auto* gameWindow = dynamic_cast<GameWindow*>(window_)) gameWindow->controller = nullptr;
  if (window_) {
    for (QAction* action : window_->findChildren<QAction*>()) action->disconnect(this);
    for (QAbstractButton* button : window_->findChildren<QAbstractButton*>()) button->disconnect(this);
  }
}

// ---------------------------------------------------------------------------
// Keys

void GameWindowController::handleKeyPress(QKeyEvent* event) {
  BusyScope busy(this);
  keyDown(event);
}

void GameWindowController::keyDown(QKeyEvent* event) {
  const QString key = event->text();
  if (key == QLatin1String(" ") && stockPile) {
    clickedCard(nullptr, stockPile);
    return;
  }
  if ((key == QLatin1String("a") || key == QLatin1String("A")) && hasAutoplay()) {
    if (!prefs()->getCommandKey()) autoPlayClick(this);
    return;
  }
  keyDown(event, this);
}

void GameWindowController::keyDown(QKeyEvent* event, GameWindowController* from) {
  if (!event || !from) return;
  const QString key = event->text();
  auto is = [&key](const char* a, const char* b) { return key == QLatin1String(a) || (b && key == QLatin1String(b)); };
  if (prefs()->getCommandKey()) {
    if (is("?", nullptr)) from->helpClick(this);
    return;
  }
  if (is("z", "Z")) {
    if (from->undoList && from->undoList->canUndo()) from->undoMove(this);
  } else if (is("r", "R")) {
    if (from->undoList && from->undoList->canRedo()) from->redoMove(this);
  } else if (is("n", "N")) {
    from->newGame(this);
  } else if (is("y", "Y")) {
    from->restartGame(this);
  } else if (is("p", "P")) {
    from->optionsClick(this);
  } else if (is("s", "S")) {
    from->statsClick(this);
  } else if (is("?", nullptr)) {
    from->helpClick(this);
  } else if (is("g", "G")) {
    from->selectGame(this);
  }
}

void GameWindowController::selectGame(QObject* sender) { (void)sender; }

void GameWindowController::dealSelectedGame(int number) { (void)number; }

// ---------------------------------------------------------------------------
// New Game and Restart

QMessageBox* GameWindowController::currentSheet() const { return sheet_; }

void GameWindowController::newGame(QObject* sender) {
  BusyScope busy(this);
  const bool restart = sender && sender == redealButton;
  if (moveCount > COUNTS_FOR_CONFIRM && !isWon) {
    if (sheet_ || !window_) return;
    QString message = L(restart ? "Restart this game of %s?" : "Quit this game of %s?");
    message.replace(QLatin1String("%s"), platform::localizedString(gameName));
    if (prefs()->getDoSound()) QApplication::beep();
    auto* sheet = new QMessageBox(window_);
    sheet->setWindowTitle(L("Confirm"));
    sheet->setText(L("Confirm"));
    sheet->setInformativeText(message);
    QPushButton* defaultButton = sheet->addButton(L(restart ? "OK" : "Quit"), QMessageBox::AcceptRole);
    QPushButton* cancel = sheet->addButton(L("Cancel"), QMessageBox::RejectRole);
    sheet->setDefaultButton(defaultButton);
    sheet->setEscapeButton(cancel);
    sheet->setWindowModality(Qt::WindowModal);
    connect(sheet, &QDialog::finished, this,
            [this, sheet, defaultButton, restart](int) { sheetDidEnd(sheet, defaultButton, restart); });
    sheet_ = sheet;
    sheet->open();
    return;
  }
  if (isWon) {
    if (backgroundView) backgroundView->stopAnimation();
    platform::runEventLoopFor(closeSettleDelay);
    if (window_) window_->repaint();
  }
  emptyAllPiles();
  deal(!restart, false);
}

void GameWindowController::sheetDidEnd(QMessageBox* sheet, QAbstractButton* defaultButton, bool restart) {
  BusyScope busy(this);
  const int returnCode = sheet->clickedButton() == defaultButton ? 1 : 0;
  sheet_ = nullptr;
  sheet->deleteLater();
  if (restart)
    redealDidDismiss(sheet, returnCode, nullptr);
  else
    newGameDidDismiss(sheet, returnCode, nullptr);
}

void GameWindowController::newGameDidDismiss(QObject* sheet, int returnCode, void* contextInfo) {
  (void)sheet;
  (void)contextInfo;
  if (returnCode != 1) return;
  BusyScope busy(this);
  setStatsOnClose();
  emptyAllPiles();
  deal(true, false);
}

void GameWindowController::redealDidDismiss(QObject* sheet, int returnCode, void* contextInfo) {
  (void)sheet;
  (void)contextInfo;
  if (returnCode != 1) return;
  BusyScope busy(this);
  emptyAllPiles();
  deal(false, false);
}

void GameWindowController::restartGame(QObject* sender) {
  (void)sender;
  newGame(redealButton);
}

// ---------------------------------------------------------------------------
// Statistics

void GameWindowController::setStats(const QString& section, int currentScore) {
  Statistics(iniFile()).recordDeal(section.toStdString(), isWon, currentScore, moveCount, COUNTS_FOR_CONFIRM);
}

void GameWindowController::updateVegasScore(QObject* sender) {
  (void)sender;
  vegasScore = Statistics(iniFile()).vegasScore(gameName.toStdString(), winningScore);
}

Games* GameWindowController::setStatsOnClose() {
  if (moveCount > COUNTS_FOR_CONFIRM && !isWon) {
    setStats(gameName, totalCount);
    QString variant = variantSection();
    if (!variant.isEmpty()) setStats(variant, totalCount);
  }
  return this;
}

// ---------------------------------------------------------------------------
// Saved game

bool GameWindowController::hasSavedGame() { return SavedGameFile::exists(gameName); }

void GameWindowController::deleteSavedGame() { SavedGameFile::remove(gameName); }

void GameWindowController::customSaveGame(SaveWriter& file, int tag) {
  (void)file;
  (void)tag;
}

bool GameWindowController::customRestoreGame(SaveReader& file) {
  (void)file;
  return true;
}

void GameWindowController::saveGame() {
  // The new file replaces the old one only once it is complete: a failed
  // save keeps the last good game.
  saveVersion = 1;
  SavedTable table;
  table.saveVersion = saveVersion;
  table.gameNumber = gameNumber;
  table.moveCount = moveCount;
  if (stockPile) table.stock = blockOf(stockPile);
  if (discardPile) table.discard = blockOf(discardPile);
  if (!tableau.empty()) table.tableau = blocksOf(tableau);
  if (!foundation.empty()) table.foundation = blocksOf(foundation);
  if (!freecell.empty()) table.freecell = blocksOf(freecell);
  // The views carry the tags of their blocks, so the history can name them.
  table.numberPiles();
  if (stockPile) stockPile->setTag(table.stock->tag);
  if (discardPile) discardPile->setTag(table.discard->tag);
  auto tagGroup = [](const std::vector<CardPileView*>& views, const std::optional<std::vector<PileBlock>>& blocks) {
    if (!blocks) return;
    for (std::size_t i = 0; i < views.size() && i < blocks->size(); ++i) views[i]->setTag((*blocks)[i].tag);
  };
  tagGroup(tableau, table.tableau);
  tagGroup(foundation, table.foundation);
  tagGroup(freecell, table.freecell);
  std::string text = SavedGameFile::write(
      table, [this](SaveWriter& out, int nextTag) { customSaveGame(out, nextTag); },
      [this](SaveWriter& out) {
        if (undoList) undoList->saveToFile(out.text());
      });
  SavedGameFile::save(gameName, text);
}

bool GameWindowController::restoreGame() {
  if (!redealPile || !undoList) return false;
  QByteArray text;
  if (!SavedGameFile::load(gameName, &text)) return false;
  TableShape shape;
  shape.hasStock = stockPile != nullptr;
  shape.hasDiscard = discardPile != nullptr;
  if (!tableau.empty()) shape.numT = numT;
  if (!foundation.empty()) shape.numF = numF;
  if (!freecell.empty()) shape.numFC = numFC;
  for (const CardPtr& card : redealPile->cards()) shape.deckTags.push_back(card->tag());
  SavedTable table;
  // The standard table is laid out once it has been read whole, before the
  // game's own block (which may look at it) and the history (which names
  // its piles).
  auto custom = [this, &table](SaveReader& in) { return applySavedTable(table) && customRestoreGame(in); };
  auto undo = [this](SaveReader& in) {
    UndoBlock block;
    return in.readUndoBlock(block) && rebuildUndo(block);
  };
  return SavedGameFile::read(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), shape, table,
                             custom, undo);
}

bool GameWindowController::applySavedTable(const SavedTable& table) {
  saveVersion = table.saveVersion;
  gameNumber = table.gameNumber;
  moveCount = table.moveCount;
  // The dealt order, which Restart deals again.
  shuffleDeck(*redealPile, gameNumber);
  auto place = [this](CardPileView* view, const PileBlock& block) {
    view->setTag(block.tag);
    for (const CardLine& line : block.cards) {
      CardPtr card = redealPile->cardWithTag(line.tag);
      if (!card) return false;
      card->setFaceUp(line.faceUp);
      card->setPos(line.pos);
      view->cardPile()->addCard(card);
    }
    view->update();
    return true;
  };
  auto placeGroup = [&place](const std::vector<CardPileView*>& views, const std::optional<std::vector<PileBlock>>& blocks) {
    if (views.empty()) return !blocks.has_value();
    if (!blocks || blocks->size() != views.size()) return false;
    for (std::size_t i = 0; i < views.size(); ++i) {
      if (!place(views[i], (*blocks)[i])) return false;
    }
    return true;
  };
  if (stockPile && (!table.stock || !place(stockPile, *table.stock))) return false;
  if (discardPile && (!table.discard || !place(discardPile, *table.discard))) return false;
  return placeGroup(tableau, table.tableau) && placeGroup(foundation, table.foundation) &&
         placeGroup(freecell, table.freecell);
}

bool GameWindowController::rebuildUndo(const UndoBlock& block) {
  undoList->clearUndo();
  for (const UndoEntryLine& entry : block.entries) {
    CardPileView* source = viewWithTag(entry.sourceTag);
    CardPileView* target = viewWithTag(entry.targetTag);
    if (!source || !target) return false;
    CardPile cards;
    for (int tag : entry.cardTags) {
      CardPtr card = redealPile->cardWithTag(tag);
      if (!card) return false;
      cards.addCard(card);
    }
    undoList->addUndoPile(source, target, cards);
  }
  if (block.undoIndex < 0 || block.undoIndex > undoList->entryCount()) return false;
  undoList->setUndoIndex(block.undoIndex);
  return true;
}

std::vector<CardPileView*> GameWindowController::standardPiles() const {
  std::vector<CardPileView*> piles;
  if (stockPile) piles.push_back(stockPile);
  if (discardPile) piles.push_back(discardPile);
  piles.insert(piles.end(), tableau.begin(), tableau.end());
  piles.insert(piles.end(), foundation.begin(), foundation.end());
  piles.insert(piles.end(), freecell.begin(), freecell.end());
  return piles;
}

CardPileView* GameWindowController::viewWithTag(int tag) {
  for (CardPileView* view : standardPiles()) {
    if (view->tag() == tag) return view;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Window set-up and the deal

void GameWindowController::windowDidLoad() {
  BusyScope busy(this);
  allocateMemory();
  auto tip = [](QAction* action, const char* key) {
    if (action) action->setToolTip(L(key));
  };
  tip(undoButton, "Undo");
  tip(redoButton, "Redo");
  tip(newGameButton, "New Game");
  tip(redealButton, "Restart Game");
  tip(selectGameButton, "Select Game...");
  tip(prefsButton, "Options...");
  tip(rulesButton, "Help/Rules...");
  tip(statsButton, "Statistics...");
  if (selectGameButton) selectGameButton->setEnabled(false);

  OpenIniFile(iniFile());
  if (hasAutoplay()) {
    autoPlay = ReadBool(gameName.toUtf8().constData(), "Autoplay", false);
    autoplayButton->setChecked(autoPlay);
  }
  readOptions();
  CloseIniFile();

  redealPile = std::make_unique<CardPile>();
  undoList = std::make_unique<CardUndo>();
  undoList->setUndoSpeedButton(undoButton);
  undoList->setRedoSpeedButton(redoButton);
  randomGame = true;

  bool restored = false;
  if (hasSavedGame()) {
    addDecks(*redealPile);
    if (restoreGame()) {
      restored = true;
      if (undoButton) undoButton->setEnabled(undoList->canUndo());
      if (redoButton) redoButton->setEnabled(undoList->canRedo());
      didRestoreGame();
      if (redealButton) redealButton->setEnabled(true);
      setHintText();
      updateVegasScore(this);
      score(false);
    } else {
      emptyAllPiles();
    }
  }
  if (!restored) deal(true, true);
  window_->show();
}

void GameWindowController::allocateMemory() {
  auto gather = [this](const char* stem) {
    std::vector<CardPileView*> views;
    for (int i = 1;; ++i) {
      auto* view = outlet<CardPileView>((QByteArray(stem) + QByteArray::number(i)).constData());
      if (!view) break;
      views.push_back(view);
    }
    return views;
  };
  tableau = gather("tableauPile");
  foundation = gather("foundPile");
  freecell = gather("freePile");
  numT = static_cast<int>(tableau.size());
  numF = static_cast<int>(foundation.size());
  numFC = static_cast<int>(freecell.size());
  const float spacing = prefs()->getCardSpacing();
  for (CardPileView* view : tableau) {
    view->setPileType(CardPileTypeTableau);
    view->setDrawOutline(false);
    view->setShowSpace(true);
    view->setOffsetX(0, spacing);
  }
  for (CardPileView* view : foundation) {
    view->setPileType(CardPileTypeFoundation);
    view->setOffsetX(0, 0);
    view->setDrawOutline(true);
    view->setShowGlyph(true);
    view->setGlyph(CardValueAce);
  }
  for (CardPileView* view : freecell) {
    view->setPileType(CardPileTypeFreeCell);
    view->setOffsetX(0, 0);
    view->setDrawOutline(true);
  }
  if (stockPile) stockPile->setPileType(CardPileTypeStock);
}

void GameWindowController::readOptions() {}

void GameWindowController::didRestoreGame() {}

void GameWindowController::addDecks(CardPile& pile) { pile.addDeck(); }

void GameWindowController::shuffleDeck(CardPile& pile, int number) {
  set_CS_seed64(number);
  pile.shuffle();
}

CardPileView* GameWindowController::dealHolder() { return stockPile; }

void GameWindowController::deal(bool newDeal, bool firstDeal) {
  BusyScope busy(this);
  beginDeal(newDeal, firstDeal);
  dealCards(newDeal && !firstDeal && prefs()->getDoAnimation());
  didDeal(newDeal);
  endDeal();
}

void GameWindowController::beginDeal(bool newDeal, bool firstDeal) {
  isWon = false;
  updateVegasScore(this);
  CardPileView* holder = dealHolder();
  if (!holder || !redealPile) return;
  CardPile* pile = holder->cardPile();
  if (newDeal) {
    addDecks(*pile);
    gameNumber = newGameNumber();
    shuffleDeck(*pile, gameNumber);
    randomGame = true;
    score(true);
    redealPile->empty();
    redealPile->insertCopyOfPile(*pile, 0);
    if (!firstDeal) {
      holder->display();
      sounds()->playShuffleSound();
    }
  } else {
    pile->insertCopyOfPile(*redealPile, 0);
    for (const CardPtr& card : pile->cards()) card->setFaceUp(false);
    holder->display();
    sounds()->playRestartSound();
  }
  if (prefs()->getVegasScoring()) score(true);
}

void GameWindowController::dealCards(bool animate) { (void)animate; }

void GameWindowController::didDeal(bool newDeal) { (void)newDeal; }

void GameWindowController::endDeal() {
  moveCount = 0;
  if (undoList) undoList->clearUndo();
  if (redealButton) redealButton->setEnabled(true);
  setHintText();
  if (window_) window_->repaint();
  openingMove();
  score(false);
}

void GameWindowController::openingMove() {}

CardPtr GameWindowController::dealCardTo(CardPileView* to, bool faceUp, bool animate) {
  CardPileView* holder = dealHolder();
  if (!holder || !to) return nullptr;
  CardPtr card = holder->cardPile()->dealTopCard();
  if (!card) return nullptr;
  if (faceUp) card->flip();
  to->cardPile()->addCard(card);
  if (animate) {
    animateDealtCard(card, holder, to);
    to->display();
  }
  return card;
}

// ---------------------------------------------------------------------------
// Score and win

int GameWindowController::score(bool reset) {
  if (gameNumberField) gameNumberField->setText(platform::formatNumber(L("Game #%i"), gameNumber));
  totalCount = reset ? 0 : scoreCount();
  if (scoreField) {
    if (prefs()->getVegasScoring())
      scoreField->setText(platform::formatNumber(L("Score: $%i"), vegasScore + 5 * totalCount - winningScore));
    else
      scoreField->setText(platform::formatNumber(L("Score: %i"), totalCount));
  }
  return totalCount;
}

int GameWindowController::scoreCount() {
  int count = 0;
  for (const CardPileView* view : foundation) count += view->cardPile()->cardCount();
  return count;
}

void GameWindowController::checkForWin() {
  BusyScope busy(this);
  if (isWon) return;
  score(false);
  if (totalCount == winningScore) {
    isWon = true;
    if (undoList) undoList->clearUndo();
    if (redealButton) redealButton->setEnabled(false);
    setStats(gameName, totalCount);
    deleteSavedGame();
    QString variant = variantSection();
    if (!variant.isEmpty()) setStats(variant, totalCount);
    sounds()->playWinSound();
    std::vector<CardPileView*> piles = winAnimationPiles();
    if (backgroundView && !piles.empty())
      backgroundView->startAnimation(static_cast<int>(piles.size()), piles.data(), this, winAnimationAtBottom());
  }
  if (hasAutoplay() && autoplayAfterWinTest()) autoplay();
}

QString GameWindowController::variantSection() const { return QString(); }

std::vector<CardPileView*> GameWindowController::winAnimationPiles() { return foundation; }

bool GameWindowController::winAnimationAtBottom() const { return false; }

bool GameWindowController::autoplayAfterWinTest() { return true; }

// ---------------------------------------------------------------------------
// Options, statistics, help, autoplay

void GameWindowController::optionsClick(QObject* sender) {
  (void)sender;
  Preferences* settings = prefs();
  if (!settings->showModal(this)) return;
  Card::drawCardImages(settings->getAged(), settings->get3D(), Card::getCardSize());
  prefUpdate(this);
}

GameWindowController* GameWindowController::prefUpdate(QObject* sender) {
  (void)sender;
  if (backgroundView) {
    backgroundView->drawBackground(true);
    backgroundView->repaint();
  }
  respaceTableau();
  score(false);
  return this;
}

void GameWindowController::respaceTableau() {
  const float spacing = prefs()->getCardSpacing();
  for (CardPileView* view : tableau) {
    view->setOffsetX(0, spacing);
    view->display();
  }
}

void GameWindowController::statsClick(QObject* sender) {
  (void)sender;
  if (!gameSelectWindow) return;
  QString variant = variantSection();
  gameSelectWindow->showStatsFromGameWindow(variant.isEmpty() ? gameName : variant);
}

QString GameWindowController::helpPage() const {
  const GameRegistryRow* row = GameRegistry::row(GameRegistry::rowOfName(gameName));
  return row ? QString::fromLatin1(row->helpPage) : QString();
}

void GameWindowController::helpClick(QObject* sender) {
  (void)sender;
  const QString page = helpPage();
  if (page.isEmpty()) return;
  if (prefs()->getUseWebBrowser() || !helpViewer()) {
    QString folder = gameSelectWindow ? gameSelectWindow->browserHelpPath() : QString();
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder + page));
  } else {
    helpViewer()(QStringLiteral("Cardolino! Help"), page);
  }
}

bool GameWindowController::hasAutoplay() const { return autoplayButton != nullptr; }

void GameWindowController::autoPlayClick(QObject* sender) {
  (void)sender;
  BusyScope busy(this);
  const char* path = iniFile();
  OpenIniFile(path);
  autoPlay = !autoPlay;
  if (autoplayButton) autoplayButton->setChecked(autoPlay);
  WriteBool(gameName.toUtf8().constData(), "Autoplay", autoPlay);
  if (*path) WriteIniFile(path);
  CloseIniFile();
  autoplay();
}

void GameWindowController::autoplay() {}

void GameWindowController::setHintText() {}

void GameWindowController::shuffleRemaining(QObject* sender) { (void)sender; }

void GameWindowController::redoMove(QObject* sender) { (void)sender; }

// ---------------------------------------------------------------------------
// Clearing and undo

void GameWindowController::emptyAllPiles() {
  for (CardPileView* view : standardPiles()) {
    view->cardPile()->empty();
    view->display();
  }
  deleteSavedGame();
}

void GameWindowController::undoMove(QObject* sender) {
  (void)sender;
  if (!undoList || !undoList->canUndo()) return;
  BusyScope busy(this);
  auto redraw = [this] {
    if (UndoPileView* view = undoList->sourceView()) view->display();
    if (UndoPileView* view = undoList->targetView()) view->display();
  };
  undoList->prepareForUndo();
  if (!undoSpecialEntry()) {
    UndoPileView* source = undoList->sourceView();
    if (source && source == undoList->targetView()) {
      // A turned-up card: turned down again, together with the move that
      // laid it bare.
      undoList->undo();
      if (CardPtr top = source->cardPile()->topCard()) top->setFaceUp(false);
      source->display();
      undoList->finishUndo();
    }
    undoList->undo();
    redraw();
    undoList->finishUndo();
  }
  moveCount -= 1;
  sounds()->playUndoSound();
  setHintText();
  score(false);
}

bool GameWindowController::undoSpecialEntry() { return false; }

// ---------------------------------------------------------------------------
// Moves

int GameWindowController::delegateCapabilities() const {
  return CardPileDelegateDraggedPile | CardPileDelegateCanAcceptPile | CardPileDelegateAcceptPile;
}

bool GameWindowController::draggedPile(CardPile* pile, CardPileView* from) {
  if (isWon || !pile || !from || from->pileType() == CardPileTypeStock) return false;
  CardPtr card = from->clickedCard();
  if (!card || !card->faceUp()) return false;
  CardPile* source = from->cardPile();
  int index = source->indexOfCard(card);
  if (index < 0) return false;
  if (index != source->cardCount() - 1 && !canDragRun(from, index)) return false;
  for (int i = index; i < source->cardCount(); ++i) pile->addCard(source->cardAtIndex(i));
  dragView = from;
  startDrag(pile);
  return true;
}

bool GameWindowController::canDragRun(CardPileView* from, int index) {
  (void)from;
  (void)index;
  return false;
}

void GameWindowController::startDrag(CardPile* pile) {
  sounds()->playCardUpSound();
  if (pile && dragView && !dragView->targetView() && prefs()->getSmartDragging()) smartDrag(pile);
}

void GameWindowController::smartDrag(CardPile* pile) {
  auto marked = [this] { return dragView && dragView->targetView(); };
  if (pile->cardCount() == 1 && pile->bottomCard()->value() == firstFoundationValue()) {
    for (CardPileView* view : foundation) {
      foundationTest(pile, view);
      if (marked()) return;
    }
  }
  for (CardPileView* view : tableau) {
    if (view->cardPile()->cardCount() == 0) continue;
    tableauTest(pile, view);
    if (marked()) return;
  }
  for (CardPileView* view : tableau) {
    tableauTest(pile, view);
    if (marked()) return;
  }
  for (CardPileView* view : foundation) {
    foundationTest(pile, view);
    if (marked()) return;
  }
  for (CardPileView* view : freecell) {
    freeCellTest(pile, view);
    if (marked()) return;
  }
}

int GameWindowController::firstFoundationValue() const { return CardValueAce; }

bool GameWindowController::canAcceptPile(CardPile* pile, CardPileView* from, CardPileView* in) {
  (void)from;
  if (pile && in) {
    switch (in->pileType()) {
      case CardPileTypeTableau:
        tableauTest(pile, in);
        break;
      case CardPileTypeFoundation:
        foundationTest(pile, in);
        break;
      case CardPileTypeFreeCell:
        freeCellTest(pile, in);
        break;
      default:
        break;
    }
  }
  return dragView && dragView->targetView();
}

void GameWindowController::tableauTest(CardPile* pile, CardPileView* dest) {
  (void)pile;
  (void)dest;
}

void GameWindowController::foundationTest(CardPile* pile, CardPileView* dest) {
  if (!dragView || dest == dragView || pile->cardCount() != 1) return;
  CardPtr card = pile->topCard();
  CardPtr top = dest->cardPile()->topCard();
  bool legal = top ? (card->suit() == top->suit() && card->value() == top->value() + 1) : card->value() == CardValueAce;
  if (legal) dragView->setTargetView(dest);
}

void GameWindowController::freeCellTest(CardPile* pile, CardPileView* dest) {
  if (!dragView || dest == dragView || pile->cardCount() != 1) return;
  if (dest->cardPile()->cardCount() == 0) dragView->setTargetView(dest);
}

void GameWindowController::acceptPile(CardPile* pile, CardPileView* in) {
  (void)in;
  CardPileView* target = dragView ? dragView->targetView() : nullptr;
  if (!target || !pile) return;
  BusyScope busy(this);
  placeDroppedPile(pile, target);
  afterDrop(pile, target);
  autoFlip(dragView);
  checkForWin();
}

void GameWindowController::placeDroppedPile(CardPile* pile, CardPileView* target) {
  for (const CardPtr& card : pile->cards()) target->cardPile()->insertCard(card, TOP_OF_PILE);
  target->display();
  sounds()->playCardDownSound();
  undoList->addUndoPile(dragView, target, pile);
  moveCount += 1;
}

void GameWindowController::afterDrop(CardPile* pile, CardPileView* target) {
  (void)pile;
  (void)target;
}

void GameWindowController::autoFlip(CardPileView* view) {
  if (!view) return;
  CardPtr top = view->cardPile()->topCard();
  if (!top || top->faceUp()) return;
  top->setFaceUp(true);
  view->update();
  undoList->addUndoCard(view, view, top);
}

void GameWindowController::moveCard(const CardPtr& card, CardPileView* from, CardPileView* to, bool autoPlay) {
  if (isWon || !card || !from || !to) return;
  BusyScope busy(this);
  to->cardPile()->addCard(card);
  from->cardPile()->removeCard(card);
  from->update();
  animateCard(card, from, to, autoPlay);
  to->update();
  if (autoPlay || to->pileType() == CardPileTypeFoundation) sounds()->playAutoplaySound();
  moveCount += 1;
  undoList->addUndoCard(from, to, card);
  if (from != discardPile) autoFlip(from);
  setHintText();
  checkForWin();
}
