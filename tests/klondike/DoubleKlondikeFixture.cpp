/*
 * Links a real game window to the solver's plain-number model, so a test can deal, search for a
 * win and play it with the mouse. findWinnableDeal seeds and deals, stateOf reads the table into a
 * solver::State, and the search returns moves that playMove turns into clicks and drags on the
 * pile views. The moves name columns and card indexes, so they hold only when played in order from
 * the table the search started on.
 */
#include "tests/klondike/DoubleKlondikeFixture.h"

#include <QAbstractButton>
#include <QFile>
#include <QMessageBox>
#include <cstdlib>

#include "games/klondike/DoubleKlondike.h"
#include "settings/Preferences.h"
#include "tests/support/Solver.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"
#include "views/ViewGeometry.h"

namespace {

// Two-deck windows are larger than the offscreen platform's usual screen.
const gametest::DesktopScreen desktopScreen;

}  // namespace

namespace doubleklondiketest {

// The State is a copy, so later play in the window does not change it. Pile order is kept as
// cards() gives it, and the model takes the last card as the top one.
solver::State stateOf(Klondike* game) {
  solver::State s;
  auto card = [](const CardPtr& c) { return solver::makeCard(c->suit(), c->value()); };
  for (const CardPtr& c : game->stockPile->cardPile()->cards()) s.stock.push_back(card(c));
  for (const CardPtr& c : game->discardPile->cardPile()->cards()) s.waste.push_back(card(c));
  for (CardPileView* column : game->tableau) {
    solver::Column col;
    bool faceUpSeen = false;
    for (const CardPtr& c : column->cardPile()->cards()) {
      col.cards.push_back(card(c));
      // faceDown counts just the leading face-down cards: down, down, up gives 2. The model cannot
      // express a face-down card above a face-up one, so such a table is reported as a failure.
      if (c->faceUp())
        faceUpSeen = true;
      else if (!faceUpSeen)
        ++col.faceDown;
      else
        ADD_FAILURE() << "a face-down card above a face-up one: " << describe(column);
    }
    s.tableau.push_back(col);
  }
  for (CardPileView* home : game->foundation) {
    solver::Foundation f;
    const CardPile* pile = home->cardPile();
    f.count = pile->cardCount();
    // An empty foundation has no bottom card to ask and keeps suit -1, which the model reads as
    // open to any Ace.
    if (f.count > 0) f.suit = pile->bottomCard()->suit();
    s.foundations.push_back(f);
  }
  // For any other Klondike game passes stays 0.
  if (auto* dk = dynamic_cast<DoubleKlondike*>(game)) s.passes = dk->passCount;
  return s;
}

// ---------------------------------------------------------------------------
// The fixture

void DblTest::SetUp() {
  GameTest::SetUp();
  // The size is held both in the preferences and in the Card class, so the two are set together to
  // agree.
  prefs->setCardSize(CardSizeSmall);
  Card::setCardSize(CardSizeSmall);
  gametest::forgetSavedState(host->iniPath, {"Double Klondike", "Australian Patience"});
}

void DblTest::TearDown() {
  GameTest::TearDown();
  spare.clear();
  prefs->setCardSize(CardSizeSmall);
  Card::setCardSize(CardSizeSmall);
}

void DblTest::answerSheet(GameWindowController* game, const QString& button) {
  QMessageBox* sheet = game->currentSheet();
  // A failed ASSERT leaves only this function; the calling test runs on with the failure recorded.
  ASSERT_NE(sheet, nullptr);
  QAbstractButton* b = gametest::buttonTitled(sheet, button);
  ASSERT_NE(b, nullptr) << "no button " << button.toStdString();
  b->click();
  runPending();
}

bool DblTest::hasSection(const char* section) const {
  QFile file(QString::fromUtf8(host->iniPath));
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QString wanted = QStringLiteral("[%1]").arg(QString::fromLatin1(section));
  for (const QByteArray& line : file.readAll().split('\n')) {
    // The whole trimmed line must match, so a key or a longer section name containing the same
    // words does not count. A file that cannot be opened counts as having no section.
    if (QString::fromUtf8(line).trimmed().compare(wanted, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Mouse events

void DblTest::dragCard(CardPileView* from, const CardPtr& card, CardPileView* dest) {
  mouse_.dragCard(from, card, dest);
}

void DblTest::clickView(CardPileView* view) { mouse_.clickPile(view); }

void DblTest::doubleClickCard(CardPileView* view, const CardPtr& card) { mouse_.doubleClickCard(view, card, 40); }

void DblTest::playMove(Klondike* game, const solver::Move& move, bool dragHome) {
  using solver::Move;
  auto column = [game](int i) { return game->tableau[static_cast<std::size_t>(i)]; };
  auto home = [game](int i) { return game->foundation[static_cast<std::size_t>(i)]; };
  switch (move.kind) {
    case Move::StockClick:
      clickView(game->stockPile);
      break;
    case Move::WasteToTableau:
      dragCard(game->discardPile, game->discardPile->cardPile()->topCard(), column(move.to));
      break;
    case Move::TableauToTableau:
      dragCard(column(move.from), column(move.from)->cardPile()->cardAtIndex(move.index), column(move.to));
      break;
    case Move::WasteToFoundation:
    case Move::TableauToFoundation: {
      CardPileView* from = move.kind == Move::WasteToFoundation ? game->discardPile : column(move.from);
      CardPtr card = from->cardPile()->topCard();
      // A drag aims at the foundation the model chose; a double click leaves the choice to the
      // game and move.to goes unused.
      if (dragHome)
        dragCard(from, card, home(move.to));
      else
        doubleClickCard(from, card);
      break;
    }
  }
}

// ---------------------------------------------------------------------------
// Deals

void DblTest::newGameWithSeed(Klondike* game, unsigned seed) {
  // Seed directly before the deal, so that no other draw from the generator comes between and the
  // same seed gives the same deal.
  srandom(seed);
  game->newGame(game->newGameButton);
}

std::vector<solver::Move> DblTest::findWinnableDeal(Klondike* game, const solver::Options& options, int tries,
                                                    int budget, int firstSeed) {
  const solver::Model model(options);
  for (int seed = firstSeed; seed < firstSeed + tries; ++seed) {
    newGameWithSeed(game, static_cast<unsigned>(seed));
    // The budget is given afresh to each deal. With firstSeed 5 and tries 3, seeds 5, 6 and 7 are
    // tried; if none is won, the deal of seed 7 stays on the table.
    gametest::Solver<solver::Model> search(model, budget, solver::kMaxDepth);
    gametest::SearchResult result;
    std::vector<solver::Move> moves = search.solve(stateOf(game), &result);
    if (result.solved) return moves;
  }
  return {};
}

}  // namespace doubleklondiketest
