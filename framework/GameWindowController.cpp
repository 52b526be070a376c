// The game window controller's construction: the window, its layout loaded by name, its outlets and controls, and the pile views' delegate.
#include "framework/GameWindowController.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QToolBar>
#include <cstdio>
#include <utility>

#include "cards/Card.h"
#include "framework/LayoutReader.h"
#include "platform/Bundle.h"
#include "platform/Strings.h"
#include "platform/Wait.h"
#include "settings/Preferences.h"
#include "settings/SoundManager.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"
#include "views/DiscardPileView.h"

using platform::L;

// Queued, so the quit takes effect only after the calls now on the stack have returned to the
// event loop; windowWillClose may be among them. Without an application object nothing happens.
void GameHost::terminate(QObject* sender) {
  (void)sender;
  if (auto* app = QCoreApplication::instance()) QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

namespace {

// A static inside the function is built on first use, so classes can be registered even while
// other static objects are being initialized.
QHash<QString, GameWindowController::LayoutWidgetFactory>& layoutClasses() {
  static QHash<QString, GameWindowController::LayoutWidgetFactory> classes;
  return classes;
}

}  // namespace

// ---------------------------------------------------------------------------
// The game window: a main window that hands its close requests and key
// presses to its controller.

class GameWindow : public QMainWindow {
 public:
  GameWindow() = default;
  // Not owned. Null while the layout is being read and again once the controller has let go; the
  // window then acts as a plain main window and accepts any close.
  GameWindowController* controller = nullptr;

 protected:
  // The controller accepts or ignores the event itself, and an ignored close leaves the window
  // open.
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
  // After this each callback returns without reaching the controller, and those with an answer
  // give false, 0 or null.
  void detach() { c_ = nullptr; }

  // A plain query that starts nothing, so it is not marked as an operation; the same holds for
  // getDragView.
  int delegateCapabilities() const override { return c_ ? c_->delegateCapabilities() : 0; }
  void clickedCard(const CardPtr& card, CardPileView* in) override {
    if (!c_) return;
    GameWindowController::BusyScope busy;
    c_->clickedCard(card, in);
  }
  void doubleClickedCard(const CardPtr& card, CardPileView* in) override {
    if (!c_) return;
    GameWindowController::BusyScope busy;
    c_->doubleClickedCard(card, in);
  }
  void optionClickedCard(const CardPtr& card, CardPileView* in) override {
    if (!c_) return;
    GameWindowController::BusyScope busy;
    c_->optionClickedCard(card, in);
  }
  bool draggedPile(CardPile* pile, CardPileView* from) override {
    if (!c_) return false;
    GameWindowController::BusyScope busy;
    // The answer is worked out while the scope is still alive, so the controller's whole method
    // counts as busy.
    return c_->draggedPile(pile, from);
  }
  bool canAcceptPile(CardPile* pile, CardPileView* from, CardPileView* in) override {
    if (!c_) return false;
    GameWindowController::BusyScope busy;
    return c_->canAcceptPile(pile, from, in);
  }
  void acceptPile(CardPile* pile, CardPileView* in) override {
    if (!c_) return;
    GameWindowController::BusyScope busy;
    c_->acceptPile(pile, in);
  }
  bool canMatchCard(CardPile* pile, CardPileView* from, PyramidPileView* in) override {
    if (!c_) return false;
    GameWindowController::BusyScope busy;
    return c_->canMatchCard(pile, from, in);
  }
  void startDrag(CardPile* pile) override {
    if (!c_) return;
    GameWindowController::BusyScope busy;
    c_->startDrag(pile);
  }
  CardPileView* getDragView() override { return c_ ? c_->getDragView() : nullptr; }

 private:
  // The controller owns this relay through relay_, so a bare pointer back is enough.
  GameWindowController* c_;
};

namespace {

// Makes the program's own widget classes by the class names of the layout.
QWidget* makeLayoutWidget(const QString& className, QWidget* parent) {
  // Only the top-level main window becomes a GameWindow, and initWithWindowLayout refuses a layout
  // without one.
  if (className == QLatin1String("QMainWindow") && !parent) return new GameWindow();
  if (className == QLatin1String("CardPileView")) return new CardPileView(parent);
  if (className == QLatin1String("DiscardPileView")) return new DiscardPileView(parent);
  if (className == QLatin1String("BackgroundView")) return new BackgroundView(parent);
  if (className == QLatin1String("DragImageView")) return new DragImageView(parent);
  // Looked up last, so a registered maker cannot replace the classes above. A name registered with
  // an empty function counts as unknown.
  if (auto it = layoutClasses().constFind(className); it != layoutClasses().constEnd() && *it) return (*it)(parent);
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

GameWindowController::GameWindowController() : relay_(std::make_unique<PileDelegateRelay>(this)) {}

GameWindowController::~GameWindowController() {
  // A close held back when the window went another way hurries nothing more.
  if (closePending_) platform::setHurry(false);
  // Silenced first, because deleting the window destroys the pile views and a callback from them
  // must not reach a controller that is half gone.
  static_cast<PileDelegateRelay*>(relay_.get())->detach();
  // The history names the pile views: it goes first.
  undoList.reset();
  // For the same reason the window forgets its controller before it is deleted.
  if (auto* gameWindow = dynamic_cast<GameWindow*>(window_)) gameWindow->controller = nullptr;
  // Takes the menus, the pile views and any open sheet with it. The relay is a member and is
  // destroyed only after this body, so the views never hold a dangling delegate.
  delete window_;
  window_ = nullptr;
}

void GameWindowController::registerLayoutClass(const QString& className, LayoutWidgetFactory factory) {
  // A second registration under the same name replaces the first.
  layoutClasses().insert(className, std::move(factory));
}

QString GameWindowController::pathForLayout(const QString& name) const { return platform::pathForResource(name, "ui"); }

Preferences* GameWindowController::prefs() { return Preferences::sharedPreferences(); }

SoundManager* GameWindowController::sounds() { return SoundManager::sharedManager(); }

// Never answers null, so callers can test the first character alone, as windowWillClose does.
const char* GameWindowController::iniFile() const {
  const char* path = gameSelectWindow ? gameSelectWindow->iniFile() : nullptr;
  return path ? path : "";
}

// Each failure writes its own line to the standard error stream and answers null. The caller owns
// the widget that is returned.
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
  QString why;
  QWidget* widget = layout::readLayout(&file, &makeLayoutWidget, &why);
  if (!widget)
    std::fprintf(stderr, "Cardolino: window layout \"%s\" does not load (%s)\n", path.toUtf8().constData(),
                 why.toUtf8().constData());
  return widget;
}

GameWindowController* GameWindowController::initWithWindowLayout(const QString& name) {
  // Covers the whole set-up, the first deal included, so a close arriving during it waits until
  // this has returned.
  BusyScope busy;
  // With a non-zero card size "Klondike" becomes "LargeKlondike". There is no fallback to the
  // small layout when the large one is missing.
  QString layout = prefs()->getCardSize() != 0 ? QStringLiteral("Large") + name : name;
  QWidget* widget = loadLayout(layout);
  // Catches both a layout that did not load and one whose top level is no GameWindow; deleting a
  // null widget does nothing.
  auto* gameWindow = dynamic_cast<GameWindow*>(widget);
  if (!gameWindow) {
    delete widget;
    return nullptr;
  }
  // Set before findOutlets, since outlet() searches window_ and finds nothing without it.
  window_ = gameWindow;
  findOutlets();
  // The table is the one outlet a layout must have; the other outlets may stay null and are tested
  // where they are optional.
  if (!backgroundView) {
    std::fprintf(stderr, "Cardolino: window layout \"%s\" has no table\n", layout.toUtf8().constData());
    delete window_;
    window_ = nullptr;
    return nullptr;
  }
  // From here on close requests and keys reach the controller. This has to precede windowDidLoad,
  // which shows the window.
  gameWindow->controller = this;
  connectControls();
  installMenus();
  awakeFromNib();
  windowDidLoad();
  return this;
}

// An outlet must match in both object name and class, otherwise it stays null. The toolbar entries
// are actions, while the Autoplay box is a button.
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
  stockField = outlet<QLabel>("stockField");
  autoplayButton = outlet<QAbstractButton>("autoplayButton");
}

// Runs after findOutlets, whose results it connects, and before installMenus, so the loop over the
// actions does not translate menu items that are already localized.
void GameWindowController::connectControls() {
  // Texts of the layout go through the localized strings.
  for (QAction* action : window_->findChildren<QAction*>()) action->setText(platform::localizedString(action->text()));
  for (QAbstractButton* button : window_->findChildren<QAbstractButton*>()) {
    if (!button->text().isEmpty()) button->setText(platform::localizedString(button->text()));
  }

  // Passes the action as the sender and calls the method through the object, so a game's override
  // is the one that runs. An action the layout lacks is skipped.
  auto wire = [this](QAction* action, void (GameWindowController::*method)(QObject*)) {
    if (!action) return;
    connect(action, &QAction::triggered, this,
            [this, action, method] { runCommand([this, action, method] { (this->*method)(action); }); });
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
    // Listens to clicked, which Qt does not emit when the box is set from code, so restoring the
    // option does not toggle it again.
    connect(autoplayButton, &QAbstractButton::clicked, this,
            [this] { runCommand([this] { autoPlayClick(autoplayButton); }); });
  }

  if (toolbar) {
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    // Keeps the main window's own context menu, which could hide the toolbar, from opening here.
    toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
  }
  // Buttons, check boxes and pop-ups take no keyboard focus, so every key
  // (the space bar above all) reaches the game.
  for (QAbstractButton* button : window_->findChildren<QAbstractButton*>()) button->setFocusPolicy(Qt::NoFocus);
  for (QComboBox* box : window_->findChildren<QComboBox*>()) box->setFocusPolicy(Qt::NoFocus);

  // The views get the relay, not the controller, so one detach silences them all. Pile views made
  // later by a game need pileDelegate() set on them.
  for (CardPileView* view : window_->findChildren<CardPileView*>()) view->setDelegate(relay_.get());
}

// Called by windowWillClose, when the window still exists and the controller waits for its
// deferred deletion. The destructor repeats the first two steps, which does no harm.
void GameWindowController::detachFromWindow() {
  static_cast<PileDelegateRelay*>(relay_.get())->detach();
  if (auto* gameWindow = dynamic_cast<GameWindow*>(window_)) gameWindow->controller = nullptr;
  if (window_) {
    // Input still queued for the closed window (it came during the close's
    // wait) finds pile views that answer nothing and start no drag.
    for (CardPileView* view : window_->findChildren<CardPileView*>()) view->setDelegate(nullptr);
    // Cuts only the connections that lead to this controller. The search goes through all levels,
    // so the menu items are included as well as the toolbar's actions.
    for (QAction* action : window_->findChildren<QAction*>()) action->disconnect(this);
    for (QAbstractButton* button : window_->findChildren<QAbstractButton*>()) button->disconnect(this);
  }
}
