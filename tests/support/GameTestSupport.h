#pragma once
// What the game tests share: a host that records what a game tells it, the
// quiet settings every game test starts from, a base fixture that opens and
// lets go of game windows, the short card notation with tables laid out in
// it, and real mouse events sent to the pile views at points of the table.
//
// Short card notation: rank "A23456789TJQK" then suit "CDHS" ("KH", "TD"); a
// card whose suit letter is in lower case lies face down ("kh", "7h"). A
// pile is its cards bottom first, separated by spaces. The standard piles
// are named "stock", "waste", "t1"..., "f1"..., and the free cells "c1"....
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/GameWindowController.h"
#include "framework/Statistics.h"

class CardPileView;
class Preferences;
class QAbstractButton;
class QComboBox;
class QMessageBox;

namespace gametest {

// A host that records what the games tell it.
class RecordingHost : public GameHost {
 public:
  RecordingHost();
  const char* iniFile() const override { return iniPath.constData(); }
  QString browserHelpPath() const override { return QStringLiteral("/nonexistent/help/"); }
  void showStatsFromGameWindow(const QString& section) override { statsSections << section; }
  void currentGameClosed() override {
    ++closed;
    if (onClosed) onClosed();
  }
  void terminate(QObject* sender) override { (void)sender; }

  QByteArray iniPath;
  QStringList statsSections;
  int closed = 0;
  // Runs as a game window closes (the game saved, its table still there).
  std::function<void()> onClosed;
};

// Gives this test binary a screen of desktop size in place of the offscreen
// platform's usual 800 x 600 (the larger game windows need it). Make one as
// a static object, so that it runs before the application object reads the
// platform's name.
struct DesktopScreen {
  DesktopScreen();
};

// ---- Settings ----

// The settings every game test starts from: no waits, the mouse state
// cleared, no sounds, single-letter keys, animation on, Vegas scoring,
// smart dragging and one-click moves off; the support folder made.
Preferences* quietPreferences();
// Removes the settings file, the saved games of those names and the
// remembered window frames (a clean slate when tests share one process).
void forgetSavedState(const QByteArray& iniPath, std::initializer_list<const char*> savedGames);
std::string readIniString(const char* iniFile, const char* section, const char* key);
void writeIniString(const char* iniFile, const char* section, const char* key, const char* value);

// ---- Game windows ----

// A new game window of class G opened on the host (nullptr when it does not
// open); it is remembered in `opened`.
template <class G>
G* openGame(GameHost* host, std::vector<QPointer<GameWindowController>>& opened) {
  auto* game = new G();
  if (!game->initFrom(host)) {
    delete game;
    return nullptr;
  }
  opened.push_back(game);
  return game;
}
// One card flight of a game through the framework's flyImage, in the
// table's coordinates.
struct Flight {
  QRectF start;
  QPointF end;
  double duration = 0;
};
// A game of class G whose card flights are recorded.
template <class G>
class FlightRecording : public G {
 public:
  void flyImage(const QImage& image, const QRectF& start, const QPointF& destination, double duration) override {
    flights.push_back(Flight{start, destination, duration});
    G::flyImage(image, start, destination, duration);
  }
  std::vector<Flight> flights;
};
// The deal of game number `number` laid out anew, quietly (what Restart does
// for that number).
void dealNumber(GameWindowController* game, int number);
// The card size of the next game opened: the layout's and the card
// painter's, as the game list sets them before opening a game.
void useCardSize(Preferences* prefs, int size);
// Deletes the windows that are still there and forgets them all.
void releaseGames(std::vector<QPointer<GameWindowController>>& opened);
// Runs what the event loop has queued (held-back closes included).
void runPending(int rounds = 20);
inline void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
// A key typed into the game window.
void pressKey(GameWindowController* game, const QString& text);
// Chooses an item of a pop-up as the player does: shown and signalled.
void choosePopUpItem(QComboBox* popUp, int item);
// The button of that title on a sheet, or nullptr.
QAbstractButton* buttonTitled(QMessageBox* sheet, const QString& title);

// ---- The short card notation ----

// "KH", or "kh" for a face-down card; "nil" for no card.
std::string code(const CardPtr& card);
struct ParsedCode {
  int suit = -1;  // -1 when the code is no card
  int value = -1;
  bool faceUp = true;
};
ParsedCode parseCode(const std::string& token);
// "A", "2" ... "10", "J", "Q", "K".
const char* rankName(int value);
// "7H", "10S" (the face not shown).
std::string cardName(const Card& card);

// ---- Tables of the standard piles ----

using Layout = std::map<std::string, std::string>;

// The pile view of that name, or nullptr.
CardPileView* view(GameWindowController* game, const std::string& name);
// The names of every pile the game has, stock and waste first.
std::vector<std::string> pileNames(const GameWindowController* game);
// The cards of a view in the notation, bottom first.
std::string describe(const CardPileView* view);
// Every pile of the table.
Layout describeTable(GameWindowController* game);
// The table by card identity: "tag:up" / "tag:down" per card, pile by pile.
std::vector<std::string> snapshot(GameWindowController* game);
// Lays the table out as given: the named piles receive exactly those cards
// (the game's own card objects; with two decks the first free card of a
// code is taken), every other pile is left empty; the cards not named are
// put aside in `spare`. No history, no moves, not won; the stock's hint
// text updated when `hintText` says so.
void arrange(GameWindowController* game, const Layout& layout, std::vector<CardPtr>& spare, bool hintText = false);
// The same, for tables no deal of the game could hold (a card twice in a
// one-deck game): where no free card of a code is left, a new card of that
// code is made (tags from 1000 up).
void arrangeWithCopies(GameWindowController* game, const Layout& layout, std::vector<CardPtr>& spare,
                       bool hintText = false);
// The topmost card of that code on the view, face up or down ("KH" and "kh"
// alike); a failure and nullptr when there is none.
CardPtr cardOn(const CardPileView* view, const std::string& code);

// ---- What the pile views show ----

// Every view of the list holds a whole card (its own card size, or `card`
// when one is given), lies inside the table and overlaps no other; a view
// named as showsNoCard (a stock that shows no card) may be smaller.
void expectPileViewsFit(const GameWindowController* game, const std::vector<CardPileView*>& views,
                        QSizeF card = {}, const CardPileView* showsNoCard = nullptr);

// The cards the window's visible pile views show that do not lie whole
// inside their view, or inside the table, in words; empty when every one
// does. Each view is laid out first (as its next drawing lays it out).
std::string cardsOutOfSight(GameWindowController* game);

// ---- Points and mouse events ----

// Draws a view once, so every card has its drawn place.
void layOut(CardPileView* view);
// The card's top-left corner, which shows in every fan (the top strip of a
// card in a column, the left strip of a card on the waste), in the view's
// coordinates; the view is drawn first.
QPointF cardCorner(CardPileView* view, const CardPtr& card);
// A point of the table over the view, near its top.
QPointF pointOver(CardPileView* view);
// The card's top-left corner (see cardCorner) in the table's coordinates.
QPointF cardPoint(CardPileView* view, const CardPtr& card);

// Mouse events sent straight to a pile view at points of the table, stamped
// on a clock of their own: every press comes a second after what went
// before unless a shorter gap is asked for, every other event 10 ms after.
class TableMouse {
 public:
  void send(CardPileView* target, QEvent::Type type, QPointF tablePoint, Qt::MouseButton button,
            Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = {});
  void press(CardPileView* view, QPointF tablePoint, Qt::KeyboardModifiers mods = {}, quint64 gapMs = 1000);
  void move(CardPileView* view, QPointF tablePoint);
  void release(CardPileView* view, QPointF tablePoint);
  // A press and a release.
  void click(CardPileView* view, QPointF tablePoint);
  // A click, and `gapMs` later a second press (sent as `second`: a press or
  // a double-click event) and its release.
  void doubleClick(CardPileView* view, QPointF tablePoint, quint64 gapMs,
                   QEvent::Type second = QEvent::MouseButtonPress);
  // A press at `start`, the pointer over `via` and then `end`, a release
  // there.
  void drag(CardPileView* from, QPointF start, QPointF via, QPointF end);

  // The same gestures on cards, each pressed at its cardPoint.
  // Presses the card, moves the pointer a little and then over `to`, and
  // lets go there (near the top of `to`).
  void dragCard(CardPileView* from, const CardPtr& card, CardPileView* to);
  // Presses the card and lets go over `tablePoint`, wherever that is.
  void dragCardTo(CardPileView* from, const CardPtr& card, QPointF tablePoint);
  void clickCard(CardPileView* view, const CardPtr& card);
  // A click on the view's top card, or on its middle when it is empty.
  void clickPile(CardPileView* view);
  void doubleClickCard(CardPileView* view, const CardPtr& card, quint64 gapMs = 40,
                       QEvent::Type second = QEvent::MouseButtonPress);

  quint64 now = 1000000;
};

// ---- The base fixture of the game tests ----

class GameTest : public ::testing::Test {
 protected:
  // Quiet settings and a new host.
  void SetUp() override;
  // Lets every window the test opened go.
  void TearDown() override;

  template <class G>
  G* open() {
    return openGame<G>(host.get(), opened);
  }
  // Closes the window as its close button does and lets the controller go.
  void closeGame(GameWindowController* game);
  static void runPending() { gametest::runPending(); }
  static void flushDeletes() { gametest::flushDeletes(); }
  // A key typed into the game window.
  static void press(GameWindowController* game, const QString& text) { pressKey(game, text); }

  StatsRecord stats(const char* section) const { return Statistics(host->iniFile()).read(section); }
  std::string readOption(const char* section, const char* key) const;
  void writeOption(const char* section, const char* key, const char* value) const;

  Preferences* prefs = nullptr;
  std::unique_ptr<RecordingHost> host;
  std::vector<QPointer<GameWindowController>> opened;
};

}  // namespace gametest
