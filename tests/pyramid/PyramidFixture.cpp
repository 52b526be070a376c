/*
 * Turns pile names and short card codes into real views and cards, and back, so that a test can
 * set up a table, play on it with the mouse and compare it as text. Piles are looked up through
 * pileNamed: describe reads one out, arrange fills it, and the mouse helpers find their points on
 * it. A Table has the same form as input and as result, so two of them compare directly. arrange
 * moves the cards the game already holds and makes no new ones, so it needs a game with all 52 on
 * its piles. playMoveCase ties these together: arrange, perform, describe, undo.
 */
#include "tests/pyramid/PyramidFixture.h"

#include <QAction>
#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>

#include "cards/CardPile.h"
#include "cards/DeckGenerators.h"
#include "settings/Preferences.h"
#include "tests/pyramid/PyramidSolvers.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"
#include "views/PyramidPileView.h"
#include "views/ViewGeometry.h"

namespace pyramidtest {

namespace {

gametest::DesktopScreen desktopScreen;

// Splits at white space; a run of spaces counts as one, and an empty text gives no tokens.
std::vector<std::string> tokens(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  std::string token;
  while (in >> token) out.push_back(token);
  return out;
}

}  // namespace

PyramidPileView* pyramidOf(GameWindowController* game) {
  if (auto* g = dynamic_cast<PyramidPairGame*>(game)) return g->pyramidPile;
  if (auto* g = dynamic_cast<PyramidGolf*>(game)) return g->pyramidPile;
  return nullptr;
}

CardPileView* pileNamed(GameWindowController* game, const std::string& name) {
  if (name == "stock") return game->stockPile;
  if (name == "discard") return game->discardPile;
  if (name == "pyramid") return pyramidOf(game);
  if (auto* p = dynamic_cast<Pyramid*>(game)) {
    if (name == "play") return p->playPile;
    if (name == "heap") return p->wastePile;
  }
  // "t3" gives index 2. "t0" or a name without digits gives -1, which becomes a huge unsigned
  // value, fails the bound check and ends as nullptr.
  if (name.size() >= 2 && name[0] == 't') {
    const std::size_t index = static_cast<std::size_t>(std::atoi(name.c_str() + 1) - 1);
    if (index < game->tableau.size()) return game->tableau[index];
  }
  return nullptr;
}

// pileNamed's nullptr is what tells that a game lacks a pile, so a new fixed name must be added
// both there and in this list.
std::vector<std::string> pileNamesOf(GameWindowController* game) {
  std::vector<std::string> names;
  for (const char* name : {"stock", "discard", "pyramid", "play", "heap"}) {
    if (pileNamed(game, name)) names.push_back(name);
  }
  for (std::size_t i = 0; i < game->tableau.size(); ++i) names.push_back("t" + std::to_string(i + 1));
  return names;
}

std::string describe(GameWindowController* game, const std::string& name) {
  CardPileView* view = pileNamed(game, name);
  if (!view) return "<none>";
  std::string text;
  for (const CardPtr& card : view->cardPile()->cards()) {
    if (!text.empty()) text += ' ';
    text += CardPile::isNilCard(card) ? std::string("--") : gametest::code(card);
  }
  return text;
}

Table describeAll(GameWindowController* game) {
  Table table;
  for (const std::string& name : pileNamesOf(game)) table[name] = describe(game, name);
  return table;
}

// Goes pile by pile and drops no duplicates: a card lying on two piles comes twice, which
// expectWholeDeck relies on to notice it.
std::vector<CardPtr> cardsOnTable(GameWindowController* game) {
  std::vector<CardPtr> cards;
  for (const std::string& name : pileNamesOf(game)) {
    for (const CardPtr& card : pileNamed(game, name)->cardPile()->cards()) {
      if (card && !CardPile::isNilCard(card)) cards.push_back(card);
    }
  }
  return cards;
}

// Compares suit and value only; the face written in the code plays no part.
CardPtr cardNamed(GameWindowController* game, const std::string& code) {
  const gametest::ParsedCode p = gametest::parseCode(code);
  for (const CardPtr& card : cardsOnTable(game)) {
    if (card->suit() == p.suit && card->value() == p.value) return card;
  }
  return nullptr;
}

// The three counts catch different mistakes. If one card object lay on two piles and another were
// lost, the total would still be 52 but the objects only 51; two objects of the same face show up
// only in the faces.
void expectWholeDeck(GameWindowController* game) {
  std::set<const Card*> objects;
  std::set<int> faces;
  for (const CardPtr& card : cardsOnTable(game)) {
    objects.insert(card.get());
    faces.insert(card->suit() * 13 + card->value());
  }
  EXPECT_EQ(cardsOnTable(game).size(), 52u);
  EXPECT_EQ(objects.size(), 52u) << "no card object twice";
  EXPECT_EQ(faces.size(), 52u) << "every card of the deck";
  if (PyramidPileView* pyramid = pyramidOf(game)) {
    const CardPile* pile = pyramid->cardPile();
    // Placeholders keep the places of removed cards, so a pyramid in play stays at 28 entries
    // however few cards are left; 0 is a pyramid not filled.
    EXPECT_TRUE(pile->cardCount() == 0 || pile->cardCount() == 28) << pile->cardCount() << " cells";
    for (int i = 0; i < pile->cardCount(); ++i) {
      CardPtr card = pile->cardAtIndex(i);
      if (!CardPile::isNilCard(card)) {
        EXPECT_EQ(card->pos(), i) << "the card of slot " << i;
      }
    }
  }
}

// Works on a deck of its own, without a game. The seed is set right before the shuffle, and the
// deck is read from its last index down because the last card is the top one.
std::vector<std::string> dealOrder(int gameNumber) {
  CardPile deck;
  deck.addDeck();
  set_CS_seed64(gameNumber);
  deck.shuffle();
  std::vector<std::string> order;
  for (int i = deck.cardCount() - 1; i >= 0; --i) {
    CardPtr card = deck.cardAtIndex(i);
    card->setFaceUp(true);
    order.push_back(gametest::code(card));
  }
  return order;
}

std::string pyramidSlots(std::initializer_list<std::pair<int, const char*>> cards) {
  // Slots must be 0 to 27. {{0, "KH"}, {27, "5C"}} gives "KH", 26 times "--", then "5C"; a slot
  // named twice keeps the later code.
  std::vector<std::string> codes(28, "--");
  for (const auto& [slot, code] : cards) codes[static_cast<std::size_t>(slot)] = code;
  std::string text;
  for (const std::string& c : codes) text += (text.empty() ? "" : " ") + c;
  return text;
}

// ---------------------------------------------------------------------------
// The fixture

void PyramidTest::SetUp() {
  GameTest::SetUp();
  prefs->setCardSize(CardSizeSmall);
  Card::drawCardImages(prefs->getAged(), prefs->get3D(), CardSizeSmall);
  gametest::forgetSavedState(host->iniPath, {"Pyramid", "Giza", "Pyramid Golf", "Golf", "Aces Up"});
}

void PyramidTest::arrange(GameWindowController* game, const Table& table, const std::string& rest) {
  // The pool holds on to the cards while the piles are emptied below; collected afterwards, it
  // would be empty.
  std::vector<CardPtr> pool = cardsOnTable(game);
  ASSERT_EQ(pool.size(), 52u) << "the table holds the whole deck before it is arranged";
  for (const std::string& name : pileNamesOf(game)) pileNamed(game, name)->cardPile()->empty();
  // Takes the card out of the pool, so a code written twice in a table finds nothing the second
  // time and the caller's assertion reports it.
  auto take = [&pool](const std::string& code) -> CardPtr {
    const gametest::ParsedCode p = gametest::parseCode(code);
    for (auto it = pool.begin(); it != pool.end(); ++it) {
      if ((*it)->suit() == p.suit && (*it)->value() == p.value) {
        CardPtr card = *it;
        pool.erase(it);
        card->setFaceUp(p.faceUp);
        return card;
      }
    }
    return nullptr;
  };
  if (PyramidPileView* pyramid = pyramidOf(game)) {
    std::vector<std::string> cells = tokens(table.count("pyramid") ? table.at("pyramid") : std::string());
    // Fills all 28 slots even when the table names fewer or no pyramid cards. Each card's pos is
    // set to its slot, which expectWholeDeck checks.
    for (int i = 0; i < 28; ++i) {
      const std::string code = i < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(i)] : "--";
      CardPtr card = code == "--" ? nullptr : take(code);
      if (code != "--") {
        ASSERT_NE(card, nullptr) << "no card " << code << " for slot " << i;
      }
      if (card) {
        card->setPos(i);
        pyramid->cardPile()->addCard(card);
      } else {
        pyramid->cardPile()->addCard(CardPile::getNilCard());
      }
    }
    pyramid->clearDragIndex();
  }
  for (const auto& [name, cards] : table) {
    if (name == "pyramid") continue;
    CardPileView* view = pileNamed(game, name);
    ASSERT_NE(view, nullptr) << "no pile " << name;
    for (const std::string& code : tokens(cards)) {
      CardPtr card = take(code);
      ASSERT_NE(card, nullptr) << "no card " << code << " left for " << name;
      view->cardPile()->addCard(card);
    }
  }
  CardPileView* restView = pileNamed(game, rest);
  ASSERT_NE(restView, nullptr) << rest;
  // Each card goes in at index 0, beneath what is there. With "5H" named for this pile and A, B
  // left in the pool, the pile reads B, A, 5H from the bottom, so the named cards stay on top.
  for (const CardPtr& card : pool) {
    card->setFaceUp(rest != "stock");
    restView->cardPile()->insertCard(card, 0);
  }
  // Comes after the piles are filled, so the history starts empty at this table; hint and score
  // are refreshed once the counters are reset.
  game->undoList->clearUndo();
  game->moveCount = 0;
  game->isWon = false;
  if (auto* p = dynamic_cast<Pyramid*>(game)) p->passCount = 1;
  game->setHintText();
  game->score(false);
  layOut(game);
}

void PyramidTest::newGameWithSeed(GameWindowController* game, unsigned seed) {
  CardPile::initialize();
  // Seeded directly before the trigger, so that no other draw from the generator comes between the
  // seed and the deal.
  srandom(seed);
  game->newGameButton->trigger();
  layOut(game);
}

void PyramidTest::layOut(GameWindowController* game) {
  for (CardPileView* view : game->window()->findChildren<CardPileView*>()) gametest::layOut(view);
}

QPointF PyramidTest::pointOn(CardPileView* view, const CardPtr& card) {
  const QPointF corner = gametest::cardCorner(view, card);
  // The corner is in the view's own coordinates, while the mouse helpers take points of the table.
  return views::convertPoint(corner, view, view->table());
}

QPointF PyramidTest::pointOn(GameWindowController* game, const std::string& pile, const std::string& code) {
  CardPileView* view = pileNamed(game, pile);
  // ASSERT_NE works only in functions returning void, so a failure is recorded here and the point
  // (0, 0) returned.
  EXPECT_NE(view, nullptr) << pile;
  if (!view) return QPointF();
  if (code.empty()) return gametest::pointOver(view);
  CardPtr card = cardNamed(game, code);
  EXPECT_NE(card, nullptr) << code;
  return card ? pointOn(view, card) : QPointF();
}

void PyramidTest::click(GameWindowController* game, const std::string& pile, const std::string& code) {
  // Points come from where the cards are laid out, so the views are drawn before the point is
  // taken, and again afterwards for whatever the test reads next.
  layOut(game);
  CardPileView* view = pileNamed(game, pile);
  ASSERT_NE(view, nullptr) << pile;
  mouse.click(view, pointOn(game, pile, code));
  layOut(game);
}

void PyramidTest::dragTo(GameWindowController* game, const std::string& pile, const std::string& code, QPointF end) {
  layOut(game);
  CardPileView* view = pileNamed(game, pile);
  ASSERT_NE(view, nullptr) << pile;
  const QPointF start = pointOn(game, pile, code);
  mouse.drag(view, start, start + QPointF(6, -6), end);
  layOut(game);
}

void PyramidTest::dragOnto(GameWindowController* game, const std::string& pile, const std::string& code,
                           const std::string& toPile, const std::string& toCode) {
  // The target point is worked out before dragTo starts, so dragTo's own layout would come too
  // late for it.
  layOut(game);
  dragTo(game, pile, code, pointOn(game, toPile, toCode));
}

void PyramidTest::dragAway(GameWindowController* game, const std::string& pile, const std::string& code) {
  const QRectF table = views::frameOf(game->backgroundView);
  // On a table 800 wide this is the point (797, 3).
  dragTo(game, pile, code, QPointF(table.width() - 3, 3));
}

void PyramidTest::perform(GameWindowController* game, const Action& action) {
  if (action.kind == Action::Click)
    click(game, action.pile, action.code);
  else
    dragOnto(game, action.pile, action.code, action.toPile, action.toCode);
}

void PyramidTest::playMoveCase(GameWindowController* game, const MoveCase& c, const std::string& rest) {
  SCOPED_TRACE(c.name);
  arrange(game, c.table, rest);
  const Table before = describeAll(game);
  perform(game, c.action);
  EXPECT_FALSE(InputState::isDragging());
  // Starts from the whole table before the move and overlays the piles the case names, so a change
  // to an unnamed pile fails too. For "*" both sides get the same text, which makes that pile
  // equal whatever it holds.
  Table expected = before;
  Table after = describeAll(game);
  for (const auto& [pile, cards] : c.expected) {
    expected[pile] = cards;
    if (cards == "*") after[pile] = cards;
  }
  EXPECT_EQ(after, expected);
  EXPECT_EQ(game->moveCount, c.moves);
  if (c.entries >= 0) {
    // arrange cleared the history, so the index counts this move's entries alone.
    EXPECT_EQ(game->undoList->undoIndex(), c.entries);
  }
  expectWholeDeck(game);
  // A move that records nothing skips the undo; the table must then still equal the one before it.
  if (game->undoList->canUndo()) game->undoButton->trigger();
  EXPECT_EQ(describeAll(game), before) << "one undo step takes the move back";
  EXPECT_EQ(game->moveCount, 0);
  // Nothing may be left after one step, so a move split into two undo steps fails here.
  EXPECT_FALSE(game->undoList->canUndo());
}

// The limit ends the loop if the history never runs out; an answer equal to limit can mean that
// steps remain.
int PyramidTest::undoAll(GameWindowController* game, int limit) {
  int steps = 0;
  while (game->undoList->canUndo() && steps < limit) {
    game->undoButton->trigger();
    ++steps;
  }
  return steps;
}

}  // namespace pyramidtest
