#pragma once
// Golf: one deck; 35 cards face up in seven columns of five, 17 in the
// stock. A column's top card is clicked onto the waste when its rank is one
// above or one below the waste's top card; ranks do not wrap (only a Two on
// an Ace, only a Queen on a King), and with the option KingStopsSequence on
// nothing goes on a King.
//
// The option lives in the settings file's section "Golf" (key
// "KingStopsSequence", off by default) and is written the moment it
// changes. Its check box is enabled by every new deal and locked by the
// deal's first stock click or any press on a column. Statistics in section
// "Golf". No saved block of its own.
#include "games/pyramid/GolfGame.h"

class QAbstractButton;

class Golf : public GolfGame {
  Q_OBJECT

 public:
  static constexpr int kRows = 5;

  QAbstractButton* kingStopsSequenceButton = nullptr;
  bool kingStopsSequence = false;

  GameWindowController* initFrom(GameHost* host) override;

  void windowDidLoad() override;
  void allocateMemory() override;
  void readOptions() override;
  // A restored stock fans as a dealt one does (Pyramid Golf's keeps the
  // offsets its view was made with).
  void didRestoreGame() override;
  void deal(bool newDeal, bool firstDeal) override;
  void dealCards(bool animate) override;
  // The check box's action: toggles the option and writes it.
  void kingStopsSequenceClick(QObject* sender);

 protected:
  // A press on a column first locks the option.
  void playCard(CardPileView* in) override;
  void stockWasClicked() override;
  bool fitsOnWaste(const Card& card, const Card& top) const override;
  bool liftable(const CardPtr& card, CardPileView* from) const override;
  double flightDuration() const override;
};
