#pragma once
// The base class of every game controller: one instance per open game window,
// living as long as its window.
//
// A game class derives from GameWindowController (directly or through another
// game class), answers initFrom() and fills in only what is its own:
// constants, layout, deal pattern, rules, score and extra saved state. The
// base class does everything the games share:
//
// - loads the game's window layout by name ("Klondike", or "LargeKlondike"
//   with large cards) and finds its outlets by name, fits the window to the
//   screen, titles it, installs its toolbar and menus and validates them;
// - the common bodies of every hook (window set-up, deal, score, win test,
//   New Game and Restart with their sheets, options, statistics, help, keys,
//   drag and drop, click moves, undo), each virtual and called through the
//   object, so a game overrides exactly what its rules change;
// - card flights over the table's drag image view;
// - statistics bookkeeping and the saved game of the unfinished deal;
// - closing: saves an unfinished deal, waits closeSettleDelay and tells the
//   host. A close or quit that arrives while an operation runs (a deal, a
//   flight, an automatic move chain, a drop) is held back until that
//   operation has ended; the controller is destroyed only once its last
//   operation has returned. The input rules behind it, and those for
//   commands given in the middle of a gesture: views/InputState.h.
//
// Window layouts are Qt Designer files "<name>.ui" in the bundle. The
// top-level widget is a QMainWindow; the outlets the base class finds by
// object name are: the table "backgroundView" (BackgroundView, the central
// widget), the toolbar "toolbar" with the actions "undoButton", "redoButton",
// "newGameButton", "redealButton", "selectGameButton", "prefsButton",
// "rulesButton", "statsButton"; the pile views "stockPile", "discardPile",
// "tableauPile1"..., "foundPile1"..., "freePile1"... (children of the table);
// the labels "gameNumberField", "scoreField" and "stockField" (the stock's
// count, in the games that show one); the check box
// "autoplayButton" (only in games with the Autoplay option). A game finds
// any other outlet of its own with outlet<T>("name").
//
// Everything runs on the main thread.
#include <QImage>
#include <QMainWindow>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "cards/CardPile.h"
#include "cards/CardUndo.h"
#include "framework/Games.h"
#include "views/CardPileViewDelegate.h"
#include "views/InputState.h"

class BackgroundView;
class CardPileView;
class Preferences;
class SoundManager;
class QAbstractButton;
class QAction;
class QCloseEvent;
class QKeyEvent;
class QLabel;
class QMenu;
class QMessageBox;
class QToolBar;
class QWidget;
class SaveReader;
class SaveWriter;
struct SavedTable;
struct UndoBlock;

// Seconds of a dealt card's flight.
inline constexpr double _dealDuration = 0.08;
// The wait after a flight is this factor times the flight's duration.
inline constexpr double animationWaitFactor = 1.2;
// Seconds the event loop runs when a game window closes, and again when the
// host switches games, and after the win animation stops for a new deal.
inline constexpr double closeSettleDelay = 0.25;

class GameWindowController : public QObject, public Games, public CardPileViewDelegate {
  Q_OBJECT

 public:
  GameWindowController();
  ~GameWindowController() override;
  GameWindowController(const GameWindowController&) = delete;
  GameWindowController& operator=(const GameWindowController&) = delete;

  // ======== Construction ========

  // Each game class: stores the host in gameSelectWindow, sets gameName,
  // winningScore and COUNTS_FOR_CONFIRM, and answers
  // initWithWindowLayout("<its layout>"), so the window is on screen with a
  // dealt or restored table when it returns. nullptr when the layout could
  // not be loaded (the caller then deletes the object).
  virtual GameWindowController* initFrom(GameHost* host) = 0;

  // Loads the layout `name`, or "Large" + name when the settings' card size
  // is large; finds the outlets, connects the toolbar, the menus and the pile
  // views, then runs awakeFromNib() and windowDidLoad(). Answers this, or
  // nullptr (with a line on the standard error stream) when the layout
  // cannot be loaded or has no table.
  GameWindowController* initWithWindowLayout(const QString& name);

  // The file of a layout name ("Klondike.ui" in the bundle); empty when none.
  virtual QString pathForLayout(const QString& name) const;

  // Window layouts may hold widget classes of their own beyond the pile
  // views and the table; their makers are registered here by class name.
  using LayoutWidgetFactory = std::function<QWidget*(QWidget* parent)>;
  static void registerLayoutClass(const QString& className, LayoutWidgetFactory factory);

  QMainWindow* window() const { return window_; }
  // Redraws the whole window at once: the table, every pile view on it and
  // the rest of the window.
  void displayWindow();
  // The layout's widget of that object name and class, or nullptr.
  template <class T>
  T* outlet(const char* name) const;

  // ======== Window (base operations) ========

  // Title, toolbar, fitting to the screen ("Screen is too small"), centring
  // and the remembered frame. Runs before windowDidLoad.
  virtual void awakeFromNib();
  // Menu validation by the item's title.
  virtual bool validateMenuItem(QAction* item);
  // Always true.
  virtual bool windowShouldClose(QWidget* window);
  // The close: stops the win animation, waits closeSettleDelay, saves an
  // unwon deal, detaches from the window, tells the host, releases this
  // controller, then ends the program (appWantsToExit) or forgets LastGame.
  virtual void windowWillClose();
  // Closes the window as its close button would; quitting: the close is
  // part of quitting the program.
  virtual void closeGame(bool quitting);
  CardPileView* getDragView() override { return dragView; }
  // The pile view carrying that tag among the stock, the waste, the tableau,
  // the foundations and the free cells (in that order), or nullptr. Games
  // with extra piles test theirs first, then answer this.
  virtual CardPileView* viewWithTag(int tag);

  // The frame name under which the window's place and size are remembered:
  // "<gameName> (<screen width> x <screen height>)", with "Large " in front
  // for large cards.
  const QString& frameAutosaveName() const { return frameAutosaveName_; }

  // ======== Card flights ========
  // The caller has already moved the card between the piles. Each flight
  // shows the card's image in the table's drag image view, moves it, and
  // runs the event loop for animationWaitFactor times its duration with the
  // pile views' mouse handling off (left alone when it was off already).

  // A dealt card (0.08 s): to the place of the target's previous top card,
  // or to the target's top-left card place when it held no card before.
  virtual void animateDealtCard(const CardPtr& card, CardPileView* from, CardPileView* to);
  // A moved card: to the target view's lower-left corner; the autoplay
  // speed when autoPlay, else CardPileView::duration().
  virtual void animateCard(const CardPtr& card, CardPileView* from, CardPileView* to, bool autoPlay);
  // A card dealt into a pyramid: to the given point (table coordinates), at
  // the autoplay speed.
  virtual void animatePyramidCard(const CardPtr& card, CardPileView* from, const QPointF& to);
  // A run of cards moving together, drawn fanned as in the source view, to
  // the target view's lower-left corner.
  virtual void animateCardPile(const CardPile& pile, CardPileView* from, CardPileView* to, bool autoPlay);
  // A card that already lies on `to`: to the very place where `to` now
  // draws it (its fan, squeezed or not, and the cards it shows), in
  // `duration` seconds. A card `to` does not hold does not fly.
  void flyOntoPile(const CardPtr& card, CardPileView* from, CardPileView* to, double duration);
  // The duration of a moved card's flight: the autoplay speed with
  // autoPlay, else CardPileView::duration().
  static double moveDuration(bool autoPlay);
  // The frame every flight shares (games with flights of their own call it):
  // image shown at `start` (table coordinates), moved to `destination` (its
  // new lower-left corner) in `duration` seconds, then the wait.
  virtual void flyImage(const QImage& image, const QRectF& start, const QPointF& destination, double duration);
  // Where a card lies on the table: the source view's frame origin plus the
  // card's last drawn left and top, at card size. A null view counts as a
  // zero frame.
  QRectF startRectForCard(const CardPtr& card, const CardPileView* from) const;

  // ======== New Game, Restart, keys ========

  // New Game, or Restart when sender is redealButton; asks first with a
  // "Confirm" sheet past COUNTS_FOR_CONFIRM moves of an unwon deal.
  virtual void newGame(QObject* sender);
  // The shared shortcut keys, matched by the typed text; the action is sent
  // to `from` with this controller as sender.
  virtual void keyDown(QKeyEvent* event, GameWindowController* from);
  virtual void selectGame(QObject* sender);
  virtual void dealSelectedGame(int number);
  // The confirmation sheet now open on the window, if any.
  QMessageBox* currentSheet() const;
  // An application-modal alert panel ("Deal Not Allowed", "Screen is too
  // small"): title, message and button are keys of the localized strings.
  // Returns once the player has answered it.
  void alertPanel(const char* titleKey, const char* messageKey, const char* buttonKey = "OK");

  // ======== Statistics ========

  // Records the current deal in `section`: won when isWon, else lost with
  // `currentScore`; nothing below COUNTS_FOR_CONFIRM moves.
  virtual void setStats(const QString& section, int currentScore);
  // vegasScore from section gameName.
  virtual void updateVegasScore(QObject* sender);

  // ======== Saved game ========

  virtual bool hasSavedGame();
  virtual void saveGame();
  // Rebuilds the table and the undo history from the saved game into empty
  // piles. The game's decks are made in redealPile (an empty one) once the
  // standard table has been read and readBeforeDecks has read what decides
  // them.
  virtual bool restoreGame();
  virtual void deleteSavedGame();
  // The game's extra state (its extra piles numbered from `tag` on); the
  // base writes nothing.
  virtual void customSaveGame(SaveWriter& file, int tag);
  // What a game must know of its saved game before its decks are made (the
  // saved options that decide which decks they are), read ahead from the
  // start of its own block; customRestoreGame then reads the whole block
  // again. The decks made afterwards must hold as many cards as those made
  // before. The base reads nothing.
  virtual bool readBeforeDecks(SaveReader& file);
  // Reads back exactly what customSaveGame wrote; the base reads nothing.
  virtual bool customRestoreGame(SaveReader& file);

  // ======== Games ========

  Games* setStatsOnClose() override;
  // The undo frame of every game: the last entry selected, undone with
  // those of the same move (undoSelectedMove), the moves it stood for taken
  // back from the count, the undo sound, afterUndo, the hint and the score.
  void undoMove(QObject* sender) override;
  void redoMove(QObject* sender) override;
  void restartGame(QObject* sender) override;
  void optionsClick(QObject* sender) override;
  void statsClick(QObject* sender) override;
  void helpClick(QObject* sender) override;
  // Empties and redraws the stock, the waste, the tableau, the foundations
  // and the free cells, then deletes the saved game. Games with extra piles
  // empty theirs too.
  void emptyAllPiles() override;
  // beginDeal, dealCards, didDeal, endDeal. A deck holder other than the
  // stock shows none of its cards while the deal runs; the stock lies as a
  // thin stack while it does where thinStockWhileDealing says so.
  void deal(bool newDeal, bool firstDeal) override;

  // ======== The hooks every game fills in (common bodies) ========

  // Window set-up: allocateMemory, tool tips, options (readOptions), the
  // decks, the restore or the quiet first deal, then the window is shown.
  virtual void windowDidLoad();
  // Gathers tableauPile1..., foundPile1..., freePile1... into tableau,
  // foundation and freecell and gives each group its standard settings.
  virtual void allocateMemory();
  // The game's own option keys, read from section gameName while the
  // settings file is open (the base reads "Autoplay" where the game has the
  // check box).
  virtual void readOptions();
  // Writes one option into section gameName of the settings file now: an
  // option is kept the moment the player changes it.
  void writeOption(const char* key, bool value);
  void writeOption(const char* key, int value);
  // Several options at once: write is given the section's name to write
  // into, and the settings file is saved once.
  void writeOptions(const std::function<void(const char* section)>& write);
  // After a successful restore: the controls and pile settings a deal would
  // have made.
  virtual void didRestoreGame();

  // The game's decks in deck order, appended to pile (one deck).
  virtual void addDecks(CardPile& pile);
  // Seeds the game's deck generator with the number and shuffles the pile:
  // used by the new deal and by the restore, so both give the same order.
  virtual void shuffleDeck(CardPile& pile, int number);
  // The pile view whose pile holds the decks while dealing (the stock).
  virtual CardPileView* dealHolder();
  // Steps 1-4 of a deal: state reset, the decks into the holder (new deal:
  // number, shuffle, redealPile; restart: redealPile again), sounds.
  void beginDeal(bool newDeal, bool firstDeal);
  // The deal pattern; animate: a new, not quiet deal with animation on.
  virtual void dealCards(bool animate);
  // The game's settings after the cards are out (fans, marks, controls).
  virtual void didDeal(bool newDeal);
  // The end of a deal: no moves, no history, Restart on, hint, redraw,
  // openingMove, score.
  void endDeal();
  // A counted, undoable move some games make as the last step of every deal
  // (turning the first stock card); the base makes none.
  virtual void openingMove();
  // Takes the holder's top card, turns it face up when asked, appends it to
  // `to` and (animate) flies it there and redraws `to`. The card, or nullptr
  // when the holder is empty.
  CardPtr dealCardTo(CardPileView* to, bool faceUp, bool animate);

  // Shows "Game #%i" and the score line; answers totalCount.
  virtual int score(bool reset);
  // The game's count: the cards on all foundations.
  virtual int scoreCount();
  // The win test; a deal is recorded as won once.
  virtual void checkForWin();
  // The statistics section of the game's current variant, or empty.
  virtual QString variantSection() const;
  // The piles the win animation throws cards from, and its atBottom flag.
  virtual std::vector<CardPileView*> winAnimationPiles();
  virtual bool winAnimationAtBottom() const;
  // Whether the win test goes on with autoplay (games with Autoplay).
  virtual bool autoplayAfterWinTest();

  // The ends of the two confirmation sheets: code 1 is the default button.
  virtual void newGameDidDismiss(QObject* sheet, int returnCode, void* contextInfo);
  virtual void redealDidDismiss(QObject* sheet, int returnCode, void* contextInfo);
  // After a settings change: background, tableau spacing, score.
  virtual GameWindowController* prefUpdate(QObject* sender);
  // Tableau piles get the fan offsets (0, card spacing) again and redraw.
  virtual void respaceTableau();
  // A key press in the game window: space clicks the stock (where there is
  // one), "a" toggles Autoplay (where the game has it, unless CtrlKey), the
  // rest goes to keyDown(event, this).
  virtual void keyDown(QKeyEvent* event);
  // The game has the Autoplay option (its layout has "autoplayButton").
  virtual bool hasAutoplay() const;
  virtual void autoPlayClick(QObject* sender);
  // The standard autoplay scan, while the option is on: the face-up top card
  // of each of autoplayPiles in turn goes to doubleClickedCard when
  // foundationFor finds it a foundation; then the hint. That move ends in
  // the win test, which comes back here, so the moves go on until none is
  // left.
  virtual void autoplay();
  // The piles the scan offers the top cards of, in its order: the waste,
  // then the tableau piles.
  virtual std::vector<CardPileView*> autoplayPiles() const;
  virtual void setHintText();
  // The game's help page: its row's page in the game registry
  // ("klondike.html"), found by gameName.
  virtual QString helpPage() const;
  // The "Shuffle Remaining" menu item (games that reshuffle).
  virtual void shuffleRemaining(QObject* sender);

  // ======== Moves (the pile views' delegate) ========

  // Draggable, drop tests and drops; games add the click callbacks they
  // implement.
  int delegateCapabilities() const override;
  // A click on the table is taken now: the deal is not won, no flight holds
  // the mouse and no drag runs.
  bool clickAllowed() const;
  // false while won, from the stock, or for a missing or face-down card; the
  // top card alone, or the run from the pressed card when canDragRun says so.
  bool draggedPile(CardPile* pile, CardPileView* from) override;
  // Whether the cards from index up (not the top card alone) move together.
  virtual bool canDragRun(CardPileView* from, int index);
  // The card-up sound, then the smart-drag search while no target is marked.
  void startDrag(CardPile* pile) override;
  // One card of firstFoundationValue to the foundations; non-empty tableau
  // piles; all tableau piles; the foundations; the free cells; stops at the
  // first target marked.
  virtual void smartDrag(CardPile* pile);
  // The smart drag's one step: the drag is offered to each view in turn with
  // the drop test `test` (tableauTest, foundationTest ..., called through the
  // object), passing over the views `skip` names, until one is marked. True
  // once the drag has a target.
  using DropTest = void (GameWindowController::*)(CardPile* pile, CardPileView* dest);
  bool offerDrag(CardPile* pile, const std::vector<CardPileView*>& views, DropTest test,
                 const std::function<bool(const CardPileView*)>& skip = nullptr);
  // The first four steps of the standard smart drag: a lone card of
  // firstFoundationValue to the foundations, the tableau piles with cards,
  // every tableau pile, the foundations. True once the drag has a target.
  bool offerToFoundationsAndTableau(CardPile* pile);
  // The rank that starts a foundation, for the smart drag: the Ace.
  virtual int firstFoundationValue() const;
  // Dispatches by the destination's kind to the tests below; true while the
  // drag has a target marked.
  bool canAcceptPile(CardPile* pile, CardPileView* from, CardPileView* in) override;
  virtual void tableauTest(CardPile* pile, CardPileView* dest);
  // One card: an Ace on an empty foundation, or the next card of the suit.
  virtual void foundationTest(CardPile* pile, CardPileView* dest);
  // One card on an empty free cell.
  virtual void freeCellTest(CardPile* pile, CardPileView* dest);
  // The drop onto the marked target: cards in, sound, history, count,
  // afterDrop, autoFlip of the source, the win test.
  void acceptPile(CardPile* pile, CardPileView* in) override;
  virtual void afterDrop(CardPile* pile, CardPileView* target);
  // The first part of every drop (for a game with its own acceptPile): the
  // cards onto the target, its redraw, the card-down sound, the history
  // entry and the move counted.
  void placeDroppedPile(CardPile* pile, CardPileView* target);
  // Turns a face-down top card up and records the turn.
  virtual void autoFlip(CardPileView* view);
  // The click-move frame: one card from `from` to `to` (placeMovedCard),
  // autoFlip of the source (not the waste), hint, win test.
  virtual void moveCard(const CardPtr& card, CardPileView* from, CardPileView* to, bool autoPlay);
  // The move of the click-move frame, for a game with its own steps after
  // it: the card onto `to` and off `from` (takeCard), flown (at the autoplay
  // speed with autoPlay), the autoplay sound when it goes onto one of the
  // foundations, one counted move and one undo entry.
  void placeMovedCard(const CardPtr& card, CardPileView* from, CardPileView* to, bool autoPlay);
  // Takes a moved card off its pile: removed from it (a pyramid, a pile of
  // fixed slots, leaves the card's slot empty instead).
  void takeCard(const CardPtr& card, CardPileView* from);
  // Whether the view is one of the game's foundations.
  bool isFoundation(const CardPileView* view) const;
  // The foundation a double click sends the card to: the first that takes it
  // by the standard rule (foundationTest's), or nullptr. Games whose
  // foundations start from another rank answer by their own rule.
  virtual CardPileView* foundationFor(const CardPtr& card) const;

  // ======== Undo and the move count ========

  // Undoes the history's selected entry (after prepareForUndo) together
  // with the entries of the same move, and answers how many counted moves
  // that took back (0 for a step that was never counted). The base: an
  // ordinary entry, or a flip record with the move that laid its card bare;
  // one move. A game with entries of its own kinds undoes those and hands
  // every other entry to its base class.
  virtual int undoSelectedMove();
  // The selected entry (selected again first) undone as it stands: its
  // cards back onto the source, into their slots when the source is a
  // pyramid, into their places when it is a bouquet; both views redrawn;
  // the entry finished.
  void undoPlainEntry();
  // The game's own steps after an undo, before the hint and the score; the
  // base has none.
  virtual void afterUndo();
  // Counts a move (delta 1) or takes one back (-1): moveCount changes by
  // delta and stops at the ends of the range a saved game holds.
  void countMove(int delta = 1);

  // ======== Operations in progress ========
  // The rules for input, closes and commands while something is under way:
  // views/InputState.h.

  // Marks an operation of the game as on the stack for its lifetime (one
  // count for the whole program): closes and quits that arrive meanwhile
  // wait until no operation is left.
  using BusyScope = InputState::Operation;
  // A close or quit is waiting for the running operation to end.
  bool isClosePending() const { return closePending_; }
  // Wraps a game's own control action: f runs as a command of the window
  // (runCommand).
  template <class F>
  auto guarded(F f) {
    return [this, f]() { runCommand(f); };
  }
  // A command of the window (a key, a menu item, a toolbar button, a game's
  // own control): the gesture under way ends first (a held drag's cards go
  // home), then `command` runs as an operation; while a release still holds
  // the cards, it runs once they have landed. `allowed`, when given, is
  // asked first, each time: a command refused leaves the gesture alone.
  void runCommand(std::function<void()> command, std::function<bool()> allowed = nullptr);
  // The delegate to give pile views a game makes itself.
  CardPileViewDelegate* pileDelegate() const;

  // ======== State every game shares ========

  QString gameName;
  int moveCount = 0;
  int totalCount = 0;
  bool isWon = false;
  bool randomGame = false;
  int COUNTS_FOR_CONFIRM = 5;
  int winningScore = 52;
  int vegasScore = 0;
  bool appWantsToExit = false;
  bool allowShuffleRemaining = false;
  GameHost* gameSelectWindow = nullptr;
  CardPileView* dragView = nullptr;
  BackgroundView* backgroundView = nullptr;
  QToolBar* toolbar = nullptr;
  QAction* redealButton = nullptr;
  int gameNumber = 0;
  std::unique_ptr<CardPile> redealPile;
  std::unique_ptr<CardUndo> undoList;
  std::vector<CardPileView*> tableau;
  std::vector<CardPileView*> foundation;
  std::vector<CardPileView*> freecell;
  CardPileView* stockPile = nullptr;
  // The waste: a DiscardPileView in most layouts, a plain pile view in some.
  CardPileView* discardPile = nullptr;
  int numT = 0;
  int numF = 0;
  int numFC = 0;
  int saveVersion = 0;
  // The deal running (or the last one) is the quiet first deal of the
  // window: no flights, no sounds.
  bool quietDeal = false;
  // The stock lies as a thin stack, offsets (0.25, 0.1), while a deal fills
  // and empties it: set by the games whose stock spreads out once dealt.
  bool thinStockWhileDealing = false;

  // The outlets every game layout has.
  QAction* undoButton = nullptr;
  QAction* redoButton = nullptr;
  QAction* newGameButton = nullptr;
  QAction* selectGameButton = nullptr;
  QAction* prefsButton = nullptr;
  QAction* rulesButton = nullptr;
  QAction* statsButton = nullptr;
  QLabel* gameNumberField = nullptr;
  QLabel* scoreField = nullptr;
  // The stock's count "Stock: %i" (games that show one).
  QLabel* stockField = nullptr;
  // Games with the Autoplay option.
  QAbstractButton* autoplayButton = nullptr;
  bool autoPlay = false;

  // The settings file path of the host ("" without a host).
  const char* iniFile() const;
  // The settings and the sounds of the program, for every game.
  static Preferences* prefs();
  static SoundManager* sounds();

  // Opens the help book's page in the in-program help viewer; registered by
  // the application (without one, help opens in the web browser).
  using HelpViewer = std::function<void(const QString& book, const QString& page)>;
  static void setHelpViewer(HelpViewer viewer);

 private:
  friend class GameWindow;
  friend class PileDelegateRelay;

  QWidget* loadLayout(const QString& name);
  void findOutlets();
  void connectControls();
  void installMenus();
  void validateMenu(QMenu* menu);
  void runMenuItem(QAction* item, std::function<void()> action);
  void fitToScreen();
  void handleCloseRequest(QCloseEvent* event);
  void handleKeyPress(QKeyEvent* event);
  void retryClose();
  void detachFromWindow();
  void sheetDidEnd(QMessageBox* sheet, QAbstractButton* defaultButton, bool restart);
  bool applySavedTable(const SavedTable& table);
  bool rebuildUndo(const UndoBlock& block);
  std::vector<CardPileView*> standardPiles() const;

  QMainWindow* window_ = nullptr;
  std::unique_ptr<CardPileViewDelegate> relay_;
  QPointer<QMessageBox> sheet_;
  QString frameAutosaveName_;
  bool closePending_ = false;
  bool closing_ = false;
};

template <class T>
T* GameWindowController::outlet(const char* name) const {
  return window_ ? window_->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

// A new game window of class G opened for the host (dealt or restored), or
// nullptr when it cannot open: the body of every game's create function.
template <class G>
GameWindowController* openGameWindow(GameHost* host) {
  auto* game = new G();
  if (!game->initFrom(host)) {
    delete game;
    return nullptr;
  }
  return game;
}
