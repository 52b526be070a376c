#include "app/SolitaireWindow.h"

#include "app/shell/GameListWindow.h"
#include "framework/GameRegistry.h"
#include "app/shell/HelpViewer.h"
#include "app/shell/StatsDrawer.h"
#include "app/shell/TipoftheDay.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QScreen>
#include <QSessionManager>
#include <QSettings>
#include <QTimer>

#include "cards/Card.h"
#include "cards/CardPile.h"
#include "framework/Statistics.h"
#include "platform/Bundle.h"
#include "platform/Files.h"
#include "platform/FirstFrame.h"
#include "platform/Memory.h"
#include "platform/QuitSignals.h"
#include "platform/Strings.h"
#include "platform/Wait.h"
#include "settings/IniStore.h"
#include "settings/Preferences.h"
#include "settings/SoundManager.h"
#include "settings/SupportFolder.h"

SolitaireWindow::SolitaireWindow() = default;

SolitaireWindow::~SolitaireWindow() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
  HelpViewer::setQuitCommand({});
  // A game still open at teardown (the program did not quit through
  // terminate) goes without saving.
  delete gameWindow.data();
  delete mainWindow_;
  CardPile::cleanup();
}

// ---------------------------------------------------------------------------
// Paths

QString SolitaireWindow::findSystemFolderType(int folderType, int domain) {
  if (folderType != kPreferencesFolderType || domain != kUserDomain) return QString();
  QString folder = platform::preferencesFolder();
  if (folder.isEmpty()) return QString();
  // A fresh account may have no such folder yet; without it no setting and
  // no statistics could ever be kept.
  if (!QDir(folder).exists() && !QDir().mkpath(folder)) return QString();
  url = folder;
  return folder;
}

void SolitaireWindow::setAbsolutePath(const QString& path) {
  absolutePath = path;
  iniFileBytes_ = path.toUtf8();
}

const char* SolitaireWindow::iniFile() const { return iniFileBytes_.constData(); }

// ---------------------------------------------------------------------------
// Start-up

void SolitaireWindow::awakeFromNib() {
  QGuiApplication::setQuitOnLastWindowClosed(false);
  QString folder = findSystemFolderType(kPreferencesFolderType, kUserDomain);
  if (!folder.isEmpty()) setAbsolutePath(QDir(folder).filePath(QString::fromLatin1(Preferences::kSettingsFileName)));
  browserHelpPath_ = HelpViewer::helpFolder();
  HelpViewer::installAsGameHelpViewer();
  HelpViewer::setQuitCommand([this] { terminate(nullptr); });

  Preferences::setIniFilePath(absolutePath);
  Preferences* prefs = Preferences::sharedPreferences();
  SupportFolder::sharedController()->createSupportFolder();
  removeStrayTemporaryFiles();

  listWindow_ = new GameListWindow();
  mainWindow_ = listWindow_;
  mainWindow_->setObjectName(QStringLiteral("GameSelectWindow"));
  mainWindow_->setWindowTitle(platform::L("Cardolino!"));
  mainWindow_->installEventFilter(this);
  listWindow_->setHost(this);
  if (StatsDrawer* drawer = listWindow_->statsDrawer()) {
    drawer->setIniFilePath(absolutePath);
    QObject::connect(drawer, &StatsDrawer::statsCleared, this, [this] {
      if (gameWindow) {
        gameWindow->updateVegasScore(nullptr);
        gameWindow->score(false);
      }
    });
  }
  QObject::connect(listWindow_, &GameListWindow::gameSelectRequested, this,
                   [this](QObject* sender) { gameSelectClick(sender); });
  QObject::connect(listWindow_, &GameListWindow::optionsRequested, this, [this](QObject*) {
    TipoftheDay::shared()->closeTips();
    Preferences::sharedPreferences()->showModal(listWindow_);
    Preferences* p = Preferences::sharedPreferences();
    Card::drawCardImages(p->getAged(), p->get3D(), lastCardSize);
    if (gameWindow) gameWindow->prefUpdate(nullptr);
  });
  QObject::connect(listWindow_, &GameListWindow::quitRequested, this, [this] { terminate(mainWindow_); });
  QScreen* screen = QGuiApplication::primaryScreen();
  QRect full = screen ? screen->geometry() : QRect();
  listWindow_->setFrameAutosaveName(GameListWindow::frameAutosaveNameForScreen(full.size()));

  numGames = kNumGames;
  // The card faces are rendered when the first game opens: the list window
  // does not show them.
  lastCardSize = prefs->getCardSize();
  // The platform's own quit requests (the session's end, a signal handler
  // asking the application to quit) take the road of the Quit command.
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
  // The end of the desktop session: the open game is saved and LastGame
  // kept, as at Quit, before the session manager closes the windows.
  if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    QObject::connect(gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { terminate(nullptr); });
  // The program made active again (its icon clicked, a window switched to).
  if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    QObject::connect(gui, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
      if (state == Qt::ApplicationActive) applicationDidBecomeActive();
    });
  mainWindow_->show();
}

void SolitaireWindow::applicationDidFinishLaunching() {
  OpenIniFile(iniFile());
  int row = ReadInt(Preferences::kSection, "LastGame", -1);
  CloseIniFile();
  if (row >= 0 && row < numGames && GameRegistry::isAvailable(row)) {
    if (listWindow_) listWindow_->selectRow(row);
    if (listWindow_)
      gameSelectClick(static_cast<QObject*>(nullptr));
    else
      gameSelectClick(row);
  }
  // What the first sight of the window does not need waits for its first
  // frame: the sound system (which loads its module and connects to the
  // audio server) with the startup sound, and the tip of the day with its
  // settings write.
  QWidget* front = gameWindow && gameWindow->window() ? gameWindow->window() : mainWindow_;
  platform::afterFirstFrame(front ? front->windowHandle() : nullptr, this, [this] {
    SoundManager::sharedManager()->playOpenSound();
    // A quit asked for during the start-up opens nothing more.
    if (!quitRequested_) TipoftheDay::shared()->initFrom(this)->showModal(this);
    platform::releaseFreedMemorySoon();
  });
}

void SolitaireWindow::removeStrayTemporaryFiles() {
  // What a save cut short by a kill or a crash left behind. The program runs
  // once per user (see main), so no other program is writing these now.
  if (!url.isEmpty())
    platform::removeStrayTemporaryFiles(url, {QString::fromLatin1(Preferences::kSettingsFileName)});
  QStringList games;
  for (const GameRegistryRow& row : GameRegistry::rows())
    if (row.name) games << QString::fromUtf8(row.name);
  platform::removeStrayTemporaryFiles(SupportFolder::sharedController()->supportFolder(), games);
  QFileInfo frames(QSettings().fileName());
  platform::removeStrayTemporaryFiles(frames.absolutePath(), {frames.fileName()});
}

void SolitaireWindow::applicationDidBecomeActive() {
  if (!gameWindow && mainWindow_ && !QGuiApplication::focusWindow()) mainWindow_->raise();
}

// ---------------------------------------------------------------------------
// Opening and closing games

void SolitaireWindow::bringForward(QWidget* window) {
  if (!window) return;
  window->show();
  window->raise();
  window->activateWindow();
}

void SolitaireWindow::gameSelectClick(QObject* sender) {
  int row = listWindow_ ? listWindow_->selectedRow() : -1;
  if (sender) TipoftheDay::shared()->closeTips();
  // Only the list itself switches games: a button of the list window, or
  // the launch, brings an open game forward and restores its row.
  bool fromList = listWindow_ && sender == static_cast<QObject*>(listWindow_->gameTableView());
  if (!fromList && gameWindow) {
    if (listWindow_) listWindow_->selectRow(lastSelectedRow);
    bringForward(gameWindow->window());
    return;
  }
  gameSelectClick(row);
}

void SolitaireWindow::gameSelectClick(int row) {
  if (gameWindow && row == currentGame) {
    bringForward(gameWindow->window());
    return;
  }
  // A game not built yet says so and leaves the open game as it is.
  if (row >= 0 && row < numGames && listWindow_ && !GameRegistry::isAvailable(row)) {
    listWindow_->showNotAvailable(row);
    listWindow_->selectRow(lastSelectedRow);
    return;
  }
  if (gameWindow) {
    appWantsToExit = false;
    gameWindow->closeGame(false);
    platform::runEventLoopFor(closeSettleDelay);
    // A close the game holds back (an operation of it still runs) leaves
    // it open; nothing else opens meanwhile.
    if (gameWindow) return;
    // The faces the closed game drew go with it: the next game draws the
    // ones it shows.
    Card::releaseDrawnFaces();
  }
  Preferences* prefs = Preferences::sharedPreferences();
  prefs->setRandomBackground();
  if (lastCardSize != prefs->getCardSize()) {
    Card::drawCardImages(prefs->getAged(), prefs->get3D(), prefs->getCardSize());
    lastCardSize = prefs->getCardSize();
    prefs->loadCustomBackImage();
    Card::setCardBack(prefs->backIndex(), prefs->customBackImageRep());
  }
  Card::drawCardImages(prefs->getAged(), prefs->get3D(), lastCardSize);
  if (row >= 0 && row < numGames) {
    if (listWindow_) {
      listWindow_->showGamePicture(row);
      if (const GameRegistryRow* entry = GameRegistry::row(row); entry && listWindow_->statsDrawer())
        listWindow_->statsDrawer()->setCurrentStats(entry->statsIndex);
    }
    if (GameRegistry::isAvailable(row)) {
      currentGame = row;
      gameWindow = GameRegistry::makeGame(row, this);
      platform::releaseFreedMemorySoon();
    }
  }
  lastSelectedRow = row;
}

void SolitaireWindow::currentGameClosed() { gameWindow = nullptr; }

void SolitaireWindow::showStatsFromGameWindow(const QString& section) {
  // The statistics drawer shows the section's entry: a variant section
  // selects its own, any other keeps the open game's.
  bringForward(mainWindow_);
  if (listWindow_ && listWindow_->statsDrawer()) listWindow_->statsDrawer()->showStatsFromGameWindow(section);
}

// ---------------------------------------------------------------------------
// Quit

int SolitaireWindow::applicationShouldTerminate() {
  if (!gameWindow) return TerminateNow;
  OpenIniFile(iniFile());
  WriteInt(Preferences::kSection, "LastGame", currentGame);
  WriteIniFile(iniFile());
  CloseIniFile();
  bringForward(gameWindow->window());
  appWantsToExit = true;
  // The game closes (now, or once its running operation has ended), saves,
  // and sends terminate again.
  gameWindow->closeGame(true);
  return TerminateLater;
}

void SolitaireWindow::terminate(QObject* sender) {
  (void)sender;
  if (quitting_) return;
  if (applicationShouldTerminate() == TerminateNow) quitNow();
}

void SolitaireWindow::quitNow() {
  quitting_ = true;
  if (listWindow_) listWindow_->saveFrame();
  QCoreApplication::exit(0);
}

// ---------------------------------------------------------------------------
// Quit signals

void SolitaireWindow::closeModalWindows() {
  // Innermost first; each one closed lets the loop under it end in turn.
  for (int guard = 0; guard < 32; ++guard) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    modal->close();
    if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible()) dialog->reject();
    if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible()) dialog->done(QDialog::Rejected);
    if (modal->isVisible()) modal->hide();
    if (QApplication::activeModalWidget() == modal) return;
  }
}

void SolitaireWindow::quitSignalReceived() {
  quitRequested_ = true;
  // The quit first: a game's close puts away its own sheet without acting on
  // it. What stays open (an alert or dialog under a running operation, which
  // holds the close back until it ends) is closed next.
  if (mainLoopRunning_) terminate(nullptr);
  closeModalWindows();
}

void SolitaireWindow::mainLoopStarted() {
  mainLoopRunning_ = true;
  if (quitRequested_ || platform::quitSignalReceived()) quitSignalReceived();
}

bool SolitaireWindow::eventFilter(QObject* watched, QEvent* event) {
  // Once a quit signal has come, a modal window that opens (an alert of the
  // start-up, of a game closing) closes again at once.
  if (quitRequested_ && event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->isWindow() && widget->isModal()) QTimer::singleShot(0, this, [] { closeModalWindows(); });
  }
  if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
    terminate(nullptr);
    return true;
  }
  if (event->type() == QEvent::Close && watched == mainWindow_) {
    // Closing the list window is quitting.
    if (!quitting_) {
      event->ignore();
      terminate(mainWindow_);
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}
