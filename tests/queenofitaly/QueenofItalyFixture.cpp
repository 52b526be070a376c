/*
 * Lays out tables from short card codes, plays on them with mouse events and reads them back in
 * the same notation. Pile names are resolved by pile(), which names(), table(), cardsOnTable() and
 * arrange() build on. Cards that arrange() leaves off the table wait in spare, and cardsOnTable()
 * counts them there, so no card may be missing from both. The gestures on a card get their point
 * from at(), which asks where the card is drawn, so the views have to be laid out again after
 * piles were filled directly.
 */
#include "tests/queenofitaly/QueenofItalyFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <sstream>

#include "cards/CardPile.h"
#include "cards/DeckGenerators.h"
#include "framework/SavedGameFile.h"
#include "games/queenofitaly/Nestor.h"
#include "games/queenofitaly/QueenofItaly.h"
#include "views/CardPileView.h"
#include "views/BackgroundView.h"
#include "views/ViewGeometry.h"

namespace queenofitalytest {

namespace {
// The larger windows need a screen of desktop size.
const gametest::DesktopScreen desktopScreen;
}  // namespace

void FamilyTest::SetUp() {
  GameTest::SetUp();
  gametest::forgetSavedState(host->iniPath, {"Queen of Italy", "La Belle Lucie", "Montana", "Nestor"});
}

void FamilyTest::TearDown() {
  spare.clear();
  GameTest::TearDown();
}

CardPileView* FamilyTest::pile(GameWindowController* game, const std::string& name) {
  if (name == "reserve") {
    auto* queen = dynamic_cast<QueenofItaly*>(game);
    return queen ? queen->reservePile : nullptr;
  }
  // A number has to follow the p, since std::stoi throws on anything else. The name p1 gives index
  // 0; p0 wraps round to the largest size_t, fails the bounds check and gives nullptr.
  if (name.size() >= 2 && name[0] == 'p') {
    auto* nestor = dynamic_cast<Nestor*>(game);
    const std::size_t index = static_cast<std::size_t>(std::stoi(name.substr(1)) - 1);
    return nestor && index < nestor->playpile.size() ? nestor->playpile[index] : nullptr;
  }
  return gametest::view(game, name);
}

// Lists only names that pile() can resolve in this game, so table() and cardsOnTable() use its
// result without a null check.
std::vector<std::string> FamilyTest::names(GameWindowController* game) {
  std::vector<std::string> all;
  for (const std::string& name : gametest::pileNames(game)) {
    if (pile(game, name)) all.push_back(name);
  }
  if (pile(game, "reserve")) all.push_back("reserve");
  for (const char* name : {"p1", "p2", "p3", "p4"}) {
    if (pile(game, name)) all.push_back(name);
  }
  return all;
}

gametest::Layout FamilyTest::table(GameWindowController* game) {
  gametest::Layout layout;
  for (const std::string& name : names(game)) layout[name] = gametest::describe(pile(game, name));
  return layout;
}

int FamilyTest::cardsOnTable(GameWindowController* game) const {
  int count = static_cast<int>(spare.size());
  for (const std::string& name : names(game)) count += pile(game, name)->cardPile()->cardCount();
  return count;
}

void FamilyTest::arrange(GameWindowController* game, const gametest::Layout& layout) {
  gametest::Layout standard;
  gametest::Layout extra;
  for (const auto& [name, cards] : layout) {
    if (gametest::view(game, name))
      standard[name] = cards;
    else
      extra[name] = cards;
  }
  // The extra piles give their cards back first.
  for (const std::string& name : names(game)) {
    if (gametest::view(game, name)) continue;
    CardPile* cards = pile(game, name)->cardPile();
    // The cards must be in spare before their pile is emptied, or they would be lost to the game;
    // from there they can go to whichever pile the layout names.
    for (const CardPtr& card : cards->cards()) spare.push_back(card);
    cards->empty();
  }
  gametest::arrange(game, standard, spare, true);
  for (const auto& [name, cards] : extra) {
    CardPileView* view = pile(game, name);
    if (!view) {
      ADD_FAILURE() << "no pile named " << name;
      continue;
    }
    std::istringstream tokens(cards);
    std::string token;
    while (tokens >> token) {
      const gametest::ParsedCode p = gametest::parseCode(token);
      auto it = std::find_if(spare.begin(), spare.end(),
                             [&p](const CardPtr& c) { return c->suit() == p.suit && c->value() == p.value; });
      // A missing card is reported and passed over, so the rest of the layout is still built.
      if (it == spare.end()) {
        ADD_FAILURE() << "no card " << token << " left for " << name;
        continue;
      }
      // Copied before the erase, which makes the iterator invalid. Erasing also lets a two-deck
      // layout name a code twice: the second token finds the other copy.
      CardPtr c = *it;
      spare.erase(it);
      c->setFaceUp(p.faceUp);
      view->cardPile()->addCard(c);
    }
  }
  // The piles were filled directly and not by moves, so hint text, score and card places are
  // brought up to date here.
  game->setHintText();
  game->score(false);
  layOut(game);
}

CardPtr FamilyTest::card(CardPileView* view, const std::string& code) {
  if (!view) return nullptr;
  const gametest::ParsedCode p = gametest::parseCode(code);
  const auto& cards = view->cardPile()->cards();
  // Searched from the end, so of two equal cards in a two-deck game the one nearer the top is
  // found. The face is not compared: 7h and 7H find the same card.
  for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
    if ((*it)->suit() == p.suit && (*it)->value() == p.value) return *it;
  }
  return nullptr;
}

void FamilyTest::layOut(GameWindowController* game) {
  for (CardPileView* view : game->window()->findChildren<CardPileView*>()) gametest::layOut(view);
}

QPointF FamilyTest::at(CardPileView* view, const CardPtr& card) {
  return views::convertPoint(gametest::cardCorner(view, card), view, view->table());
}

void FamilyTest::click(CardPileView* view, const CardPtr& card) {
  EXPECT_NE(card, nullptr);
  if (!card) return;
  mouse.click(view, at(view, card));
}

void FamilyTest::clickPile(CardPileView* view) {
  CardPtr top = view->cardPile()->topCard();
  if (top)
    mouse.click(view, at(view, top));
  else
    mouse.click(view, view->frame().center());
}

void FamilyTest::doubleClick(CardPileView* view, const CardPtr& card) {
  EXPECT_NE(card, nullptr);
  if (!card) return;
  mouse.doubleClick(view, at(view, card), 50);
}

void FamilyTest::rightClick(CardPileView* view, const CardPtr& card) {
  EXPECT_NE(card, nullptr);
  if (!card) return;
  const QPointF point = at(view, card);
  mouse.now += 1000;
  mouse.send(view, QEvent::MouseButtonPress, point, Qt::RightButton, Qt::RightButton);
  mouse.now += 10;
  // Qt's button state leaves out the button just released, hence NoButton here although the event
  // is about the right one.
  mouse.send(view, QEvent::MouseButtonRelease, point, Qt::RightButton, Qt::NoButton);
}

void FamilyTest::altClick(CardPileView* view, const CardPtr& card) {
  EXPECT_NE(card, nullptr);
  if (!card) return;
  const QPointF point = at(view, card);
  mouse.press(view, point, Qt::AltModifier);
  mouse.release(view, point);
}

void FamilyTest::drag(CardPileView* from, const CardPtr& card, CardPileView* to) {
  EXPECT_NE(card, nullptr);
  if (!card || !to) return;
  const QPointF start = at(from, card);
  mouse.drag(from, start, start + QPointF(4, -4), gametest::pointOver(to));
}

int FamilyTest::undoAll(GameWindowController* game) {
  int steps = 0;
  // The limit keeps a game whose undo never runs out from hanging the test.
  while (game->undoList->canUndo() && steps < 500) {
    game->undoButton->trigger();
    ++steps;
  }
  return steps;
}

int FamilyTest::answeringAlerts(const std::function<void()>& run) {
  int answered = 0;
  QTimer timer;
  timer.setInterval(5);
  // A modal box holds run() up inside its own event loop, and the timer goes on firing there. Each
  // tick clicks the first button of the message box then active; with none open the cast gives
  // null and nothing is counted.
  QObject::connect(&timer, &QTimer::timeout, [&answered] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      ++answered;
      box->buttons().first()->click();
    }
  });
  timer.start();
  run();
  timer.stop();
  return answered;
}

std::vector<std::string> shuffledDeck(int number, int decks) {
  CardPile deck;
  for (int i = 0; i < decks; ++i) deck.addDeck();
  // Seeding comes right before the shuffle, so the same number and deck count give the same order
  // again.
  set_CS_seed64(number);
  deck.shuffle();
  std::vector<std::string> codes;
  for (const CardPtr& card : deck.cards()) {
    CardPtr up = card;
    up->setFaceUp(true);
    codes.push_back(gametest::code(up));
  }
  return codes;
}

void FamilyTest::perform(Gesture gesture, CardPileView* from, const CardPtr& card, CardPileView* to) {
  switch (gesture) {
    case Gesture::Drag:
      drag(from, card, to);
      break;
    case Gesture::Click:
      click(from, card);
      break;
    case Gesture::DoubleClick:
      doubleClick(from, card);
      break;
    case Gesture::CommandClick:
      // Qt reports the Command key of a Mac as ControlModifier.
      mouse.press(from, at(from, card), Qt::ControlModifier);
      mouse.release(from, at(from, card));
      break;
    case Gesture::OptionClick:
      altClick(from, card);
      break;
    case Gesture::RightClick:
      rightClick(from, card);
      break;
  }
}

gametest::Layout FamilyTest::changed(gametest::Layout before, const gametest::Layout& changes) {
  for (const auto& [name, cards] : changes) before[name] = cards;
  return before;
}

void FamilyTest::dealNumber(GameWindowController* game, int number) {
  gametest::dealNumber(game, number);
  layOut(game);
}

std::vector<std::string> FamilyTest::savedNumbers(const char* gameName) {
  QByteArray text;
  EXPECT_TRUE(SavedGameFile::load(gameName, &text));
  std::istringstream in(text.toStdString());
  std::vector<std::string> numbers;
  std::string token;
  while (in >> token) numbers.push_back(token);
  return numbers;
}

void FamilyTest::writeSavedNumbers(const char* gameName, const std::vector<std::string>& numbers) {
  std::string text;
  for (const std::string& n : numbers) text += n + "\n";
  ASSERT_TRUE(SavedGameFile::save(gameName, text));
}

// Skips three header numbers, then one block for each pile. A block is two numbers, the second its
// card count, and three more for each card: a stock of 2 cards starting at index 3 moves i to 3 +
// 2 + 6 = 11. A group opens with its pile count. A list that ends too soon makes at() throw.
std::size_t FamilyTest::customBlockStart(const std::vector<std::string>& numbers, bool stock, bool waste, int groups) {
  std::size_t i = 3;
  auto block = [&numbers, &i] {
    const int count = std::stoi(numbers.at(i + 1));
    i += 2 + 3 * static_cast<std::size_t>(count);
  };
  if (stock) block();
  if (waste) block();
  for (int g = 0; g < groups; ++g) {
    const int piles = std::stoi(numbers.at(i));
    ++i;
    for (int p = 0; p < piles; ++p) block();
  }
  return i;
}

QAction* FamilyTest::menuItem(GameWindowController* game, const char* title) {
  for (QAction* action : game->window()->findChildren<QAction*>()) {
    // The object name is compared, not the text shown in the menu.
    if (action->objectName() == QLatin1String(title)) return action;
  }
  return nullptr;
}

}  // namespace queenofitalytest
