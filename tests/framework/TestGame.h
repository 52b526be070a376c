#pragma once
// A tiny one-deck game that exists only to exercise the game framework: a
// stock turned one card at a time onto a waste, four foundations built up in
// suit from the Ace, and four tableau piles of two cards each (one face down,
// one face up) on which any card goes one lower than the top card, in runs.
// It keeps one number of extra state (the stock turns) in its saved game,
// and records what the framework asks of it.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "framework/GameWindowController.h"
#include "tests/support/GameTestSupport.h"

// A host that records what the games tell it, the terminate requests
// included.
class FakeHost : public gametest::RecordingHost {
 public:
  void terminate(QObject* sender) override;

  int terminated = 0;
};

// One recorded flight.
struct Flight {
  QRectF start;
  QPointF destination;
  double duration = 0;
  QSize imageSize;
  bool mouseDisabledDuring = false;
};

class TestGame : public GameWindowController {
  Q_OBJECT

 public:
  GameWindowController* initFrom(GameHost* host) override;
  // The layout's name (a subclass may use another).
  virtual QString layoutName() const { return QStringLiteral("TestGame"); }
  QString pathForLayout(const QString& name) const override;

  int delegateCapabilities() const override;
  void dealCards(bool animate) override;
  void deal(bool newDeal, bool firstDeal) override;
  void clickedCard(const CardPtr& card, CardPileView* in) override;
  void doubleClickedCard(const CardPtr& card, CardPileView* in) override;
  bool canDragRun(CardPileView* from, int index) override;
  void tableauTest(CardPile* pile, CardPileView* dest) override;
  void autoplay() override;
  int undoSelectedMove() override;
  void customSaveGame(SaveWriter& file, int tag) override;
  bool customRestoreGame(SaveReader& file) override;
  QString helpPage() const override { return QStringLiteral("testgame.html"); }
  QString variantSection() const override { return QStringLiteral("Test Game Plain"); }
  void selectGame(QObject* sender) override;
  void redoMove(QObject* sender) override;
  void flyImage(const QImage& image, const QRectF& start, const QPointF& destination, double duration) override;

  // A stock turn: the top card face up onto the waste, one counted move.
  void drawFromStock();
  // The foundation a card may go to, or nullptr.
  CardPileView* foundationFor(const CardPtr& card) const;
  // Every card of the deck on the foundations except the King of Spades,
  // which lies face up on the waste; no history; the given move count.
  void arrangeNearWin(int moves);
  // Tableau piles 1 to 3 emptied onto the waste, and a face-up card other
  // than an Ace on top of pile 0 (so a smart drag from it marks pile 1);
  // answers that card.
  CardPtr clearForDrag();
  // The cards of a pile view as "tag:up" items, bottom first.
  static QStringList describe(const CardPileView* view);
  QStringList describeTable() const;

  int stockTurns = 0;
  int deals = 0;
  bool lastDealWasNew = false;
  int selectGameCalls = 0;
  int redoCalls = 0;
  std::vector<Flight> flights;
  int flightsEnded = 0;
  // Runs inside the next flight's wait (once).
  std::function<void()> duringNextFlight;
};

// Layouts that do not fit the screen.
class TallTestGame : public TestGame {
  Q_OBJECT
 public:
  QString layoutName() const override { return QStringLiteral("TallTestGame"); }
};

class WideTestGame : public TestGame {
  Q_OBJECT
 public:
  QString layoutName() const override { return QStringLiteral("WideTestGame"); }
};
