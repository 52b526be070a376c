// Every game of the registry that has a maker, played at random through its
// real window: drags between random piles (legal or not), clicks, double
// clicks, stock clicks and keys on the real pile views, interleaved with
// undo, Restart and closing and reopening the window. After every step each
// card of the game's decks lies on exactly one pile of the window (none
// lost, none twice, the placeholder card on no standard pile), and every
// card a pile view shows lies whole inside the view and the table; a reopened
// window shows the table, move count and undo history that were closed; and
// undoing everything gives back the deal card for card. Each game is played
// with quiet settings and with the settings a player starts with (the
// Ctrl-key option, smart dragging, one-click moves and animation, with real
// but shortened flights).
//
// The test knows no game: it finds the pile views of the window by type and
// the cards by the decks the game itself makes (addDecks).
//
// Beside it, over every game: a card size chosen in Options waits for the
// next opening of the game.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cards/Card.h"
#include "framework/GameRegistry.h"
#include "framework/GameWindowController.h"
#include "framework/SavedGameFile.h"
#include "games/AllGames.h"
#include "platform/Strings.h"
#include "platform/Wait.h"
#include "settings/Preferences.h"
#include "settings/PreferencesDialog.h"
#include "tests/support/DesktopInput.h"
#include "tests/support/GameTestSupport.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"
#include "views/PyramidPileView.h"
#include "views/ViewGeometry.h"

namespace {

const gametest::DesktopScreen desktopScreen;

// Per seed: whether smart dragging and one-click moves are on (they turn
// more of the random clicks and drags into moves), and whether the game is
// played with the settings a player starts with.
struct Seed {
  int number;
  bool helpers;
  bool playersSettings = false;
};
constexpr Seed kSeeds[] = {{1, false}, {2, true}, {3, false}, {4, true, true}};
constexpr int kSteps = 200;
// The flights and waits of the player's settings run at this part of their
// length: real flights, which every step waits out as the player does, only
// shorter.
constexpr double kPlayersTimeScale = 0.05;

// The settings of a seed: the quiet ones (single-letter keys, flights that
// land at once) with smart dragging and one-click moves as it says, or those
// a player starts with: the Ctrl-key option, smart dragging, one-click moves
// and animation on. Sounds stay off either way.
void useSettingsOf(const Seed& seed) {
  Preferences* prefs = Preferences::sharedPreferences();
  prefs->setSmartDragging(seed.helpers || seed.playersSettings);
  prefs->setOneClickMoves(seed.helpers || seed.playersSettings);
  prefs->setCommandKey(seed.playersSettings);
  prefs->setDoAnimation(true);
  platform::setTimeScale(seed.playersSettings ? kPlayersTimeScale : 0);
}

struct DeckCard {
  int suit;
  int value;
};

// tag -> the card the decks hold under it.
using Deck = std::map<int, DeckCard>;

// Pile view -> its cards ("tag:up", "tag:down", "nil"), by the view's place
// among the window's pile views and its name.
using Table = std::vector<std::pair<std::string, std::vector<std::string>>>;

std::string cardText(int suit, int value) {
  return std::string(gametest::rankName(value)) + "CDHS"[suit];
}

std::vector<CardPileView*> pileViews(GameWindowController* game) {
  const QList<CardPileView*> views = game->window()->findChildren<CardPileView*>();
  return std::vector<CardPileView*>(views.begin(), views.end());
}

std::string viewName(CardPileView* view) {
  const QString name = view->objectName();
  return name.isEmpty() ? std::string(view->metaObject()->className()) : name.toStdString();
}

// The piles every game shares; extra piles of a game's own (a pyramid, a
// row of slots) may hold the placeholder card in their empty slots.
bool isStandardPile(GameWindowController* game, CardPileView* view) {
  if (qobject_cast<PyramidPileView*>(view)) return false;
  if (view == game->stockPile || view == game->discardPile) return true;
  for (const auto* group : {&game->tableau, &game->foundation, &game->freecell})
    if (std::find(group->begin(), group->end(), view) != group->end()) return true;
  return false;
}

Deck deckOf(GameWindowController* game) {
  CardPile pile;
  game->addDecks(pile);
  Deck deck;
  for (const CardPtr& card : pile.cards()) deck[card->tag()] = {card->suit(), card->value()};
  return deck;
}

// What is wrong with the cards on the table (empty when nothing).
std::string cardProblems(GameWindowController* game, const Deck& deck) {
  std::ostringstream problems;
  std::map<int, std::string> placeOfTag;
  std::set<const Card*> objects;
  for (CardPileView* view : pileViews(game)) {
    const std::string name = viewName(view);
    for (const CardPtr& card : view->cardPile()->cards()) {
      if (!card) {
        problems << "a null card on " << name << "; ";
        continue;
      }
      if (CardPile::isNilCard(card)) {
        if (isStandardPile(game, view)) problems << "the placeholder card on the standard pile " << name << "; ";
        continue;
      }
      const std::string text = cardText(card->suit(), card->value());
      if (!objects.insert(card.get()).second) problems << "one card object (" << text << ") twice, on " << name << "; ";
      const auto known = deck.find(card->tag());
      if (known == deck.end()) {
        problems << text << " with tag " << card->tag() << " on " << name << " is no card of the decks; ";
        continue;
      }
      if (known->second.suit != card->suit() || known->second.value != card->value())
        problems << "tag " << card->tag() << " is " << text << " on " << name << " but "
                 << cardText(known->second.suit, known->second.value) << " in the decks; ";
      auto [place, fresh] = placeOfTag.emplace(card->tag(), name);
      if (!fresh) problems << text << " (tag " << card->tag() << ") lies twice: on " << place->second << " and " << name
                           << "; ";
    }
  }
  for (const auto& [tag, card] : deck)
    if (!placeOfTag.count(tag)) problems << cardText(card.suit, card.value) << " (tag " << tag << ") is lost; ";
  return problems.str();
}

Table tableOf(GameWindowController* game) {
  Table table;
  for (CardPileView* view : pileViews(game)) {
    std::vector<std::string> cards;
    for (const CardPtr& card : view->cardPile()->cards()) {
      if (!card || CardPile::isNilCard(card))
        cards.push_back("nil");
      else
        cards.push_back(std::to_string(card->tag()) + (card->faceUp() ? ":up" : ":down"));
    }
    table.emplace_back(viewName(view), cards);
  }
  return table;
}

// The first difference of two tables, in words (empty when equal).
std::string tableDifference(const Table& expected, const Table& actual, const Deck& deck) {
  if (expected.size() != actual.size())
    return std::to_string(actual.size()) + " pile views, not " + std::to_string(expected.size());
  auto words = [&deck](const std::vector<std::string>& cards) {
    std::string text;
    for (const std::string& card : cards) {
      if (!text.empty()) text += ' ';
      const auto colon = card.find(':');
      if (colon == std::string::npos) {
        text += card;
        continue;
      }
      const auto known = deck.find(std::stoi(card.substr(0, colon)));
      std::string name = known == deck.end() ? card : cardText(known->second.suit, known->second.value);
      if (card.substr(colon) == ":down")
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      text += name;
    }
    return text.empty() ? std::string("(empty)") : text;
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (expected[i] != actual[i])
      return expected[i].first + " holds [" + words(actual[i].second) + "], not [" + words(expected[i].second) + "]";
  }
  return {};
}

// The undo history by pile names (view tags are only numbered when a game
// is saved): the undo position, then per entry source, target and cards.
std::string undoHistory(GameWindowController* game) {
  if (!game->undoList) return "none";
  auto name = [](UndoPileView* view) {
    auto* pileView = dynamic_cast<CardPileView*>(view);
    return pileView ? viewName(pileView) : std::string(view ? "?" : "none");
  };
  std::ostringstream text;
  text << "at " << game->undoList->undoIndex() << ":";
  for (int i = 0; i < game->undoList->entryCount(); ++i) {
    const UndoEntry entry = game->undoList->entryAt(i);
    text << " [" << name(entry.sourceView) << " > " << name(entry.targetView);
    if (entry.undoPile)
      for (const CardPtr& card : entry.undoPile->cards()) text << " " << (card ? std::to_string(card->tag()) : "null");
    text << "]";
  }
  return text.str();
}

// A point of the table over the card (its top strip, which every fan shows;
// the whole card when it is the top card).
QPointF pointOnCard(CardPileView* view, const CardPtr& card) {
  gametest::layOut(view);
  const QRectF rect = view->getRectForCard(card);
  const bool top = card == view->cardPile()->topCard();
  const QPointF p = top ? rect.center() : QPointF(rect.x() + rect.width() / 2, rect.y() + rect.height() - 3);
  return views::convertPoint(p, view, view->table());
}

class AllGamesTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    registerAllGames();
    row_ = GameRegistry::row(GetParam());
    ASSERT_TRUE(row_);
    if (!GameRegistry::isAvailable(GetParam())) GTEST_SKIP() << row_->name << " is not built yet";
    gametest::quietPreferences();
    host_ = std::make_unique<gametest::RecordingHost>();
    gametest::forgetSavedState(host_->iniPath, {row_->name});
    // An alert a step opens (an application-modal panel with its own event
    // loop) is answered with its default button, as a player would.
    QObject::connect(&alertCloser_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || (game_ && modal == game_->currentSheet())) return;
      alerts_ += " (alert \"" + modal->windowTitle().toStdString() + "\" answered)";
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        QAbstractButton* button = box->defaultButton();
        if (!button) button = box->escapeButton();
        if (!button && !box->buttons().isEmpty()) button = box->buttons().first();
        if (button) {
          button->click();
          return;
        }
      }
      if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
      else
        modal->close();
    });
    alertCloser_.start(5);
  }
  void TearDown() override {
    if (game_) closeGame();
    alertCloser_.stop();
    gametest::flushDeletes();
    InputState::resetForTesting();
  }

  bool openGame() {
    game_ = GameRegistry::makeGame(GetParam(), host_.get());
    gametest::runPending(2);
    return !game_.isNull();
  }
  void closeGame() {
    game_->window()->close();
    gametest::runPending(2);
    gametest::flushDeletes();
  }

  // The table of a fresh deal, which Restart gives back.
  void rememberDeal() {
    dealTable_ = tableOf(game_);
    dealMoves_ = game_->moveCount;
    rememberUndoBase();
  }
  // The table with nothing to undo, which undoing everything gives back: the
  // deal, or where a game ends its deal only on a choice of the player's (a
  // foundation base), the table after that choice.
  void rememberUndoBase() {
    baseTable_ = tableOf(game_);
    baseUndoIndex_ = game_->undoList ? game_->undoList->undoIndex() : 0;
  }
  bool historyIsEmpty() const {
    return game_->moveCount == 0 && game_->undoList && game_->undoList->entryCount() == 0;
  }

  // Answers a confirmation sheet the step opened: OK three times in four.
  // True when it was accepted.
  bool answerSheet() {
    QMessageBox* sheet = game_->currentSheet();
    if (!sheet) return false;
    const bool accept = rng_() % 4 != 0;
    QAbstractButton* button = gametest::buttonTitled(sheet, platform::L(accept ? "OK" : "Cancel"));
    if (!button) button = accept ? sheet->buttons().value(0) : sheet->buttons().value(1);
    if (!button) return false;
    button->click();
    gametest::runPending(2);
    return accept;
  }

  // A command given by its key as the player types it: the letter alone with
  // the single-letter keys, or with the Ctrl-key option Ctrl and the letter,
  // the shortcut of the menu item. False when the menu item refuses.
  bool typeCommand(const char* letter, const char* menuItem) {
    if (!Preferences::sharedPreferences()->getCommandKey()) {
      gametest::pressKey(game_, QString::fromLatin1(letter));
      return true;
    }
    QAction* item = game_->window()->findChild<QAction*>(QString::fromLatin1(menuItem));
    if (!item || !game_->validateMenuItem(item)) return false;
    item->trigger();
    return true;
  }

  // The last steps done, numbered, one a line.
  static std::string lastSteps(const std::vector<std::string>& done) {
    std::string text;
    for (std::size_t i = done.size() > 8 ? done.size() - 8 : 0; i < done.size(); ++i)
      text += "\n  " + std::to_string(i + 1) + ". " + done[i];
    return text;
  }

  // Undo after Undo back to the table with nothing to undo, which is then
  // that table card for card; after every Undo each card lies on one pile
  // (and, with `inSight`, every card shown lies whole in sight). Nothing
  // when the game is won or its history does not reach back that far.
  void undoEverything(const Deck& deck, const std::vector<std::string>& done, bool inSight) {
    if (game_->isWon || !game_->undoList || game_->undoList->undoIndex() < baseUndoIndex_) return;
    for (int guard = 0; guard < 2000 && game_->undoList->undoIndex() > baseUndoIndex_; ++guard) {
      const int before = game_->undoList->undoIndex();
      game_->undoButton ? game_->undoButton->trigger() : (void)typeCommand("z", "Undo");
      ASSERT_LT(game_->undoList->undoIndex(), before) << "Undo does nothing" << lastSteps(done);
      ASSERT_EQ(cardProblems(game_, deck), "") << "undoing everything, at undo position " << before << lastSteps(done);
      if (inSight) {
        ASSERT_EQ(gametest::cardsOutOfSight(game_), "")
            << "undoing everything, at undo position " << before << lastSteps(done);
      }
    }
    EXPECT_EQ(tableDifference(baseTable_, tableOf(game_), deck), "") << "everything undone" << lastSteps(done);
  }

  template <class T>
  T pick(const std::vector<T>& items) {
    return items[rng_() % items.size()];
  }

  CardPileView* randomView(bool withCards) {
    std::vector<CardPileView*> views;
    for (CardPileView* view : pileViews(game_)) {
      if (!view->isVisible()) continue;
      if (withCards) {
        bool any = false;
        for (const CardPtr& card : view->cardPile()->cards()) any = any || (card && !CardPile::isNilCard(card));
        if (!any) continue;
      }
      views.push_back(view);
    }
    return views.empty() ? nullptr : pick(views);
  }

  // A card of the view: the top card half of the time, else any.
  CardPtr randomCard(CardPileView* view) {
    std::vector<CardPtr> cards;
    for (const CardPtr& card : view->cardPile()->cards())
      if (card && !CardPile::isNilCard(card)) cards.push_back(card);
    if (cards.empty()) return nullptr;
    return rng_() % 2 ? cards.back() : pick(cards);
  }

  QPointF pointIn(CardPileView* view) {
    const QRectF frame = view->frame();
    std::uniform_real_distribution<double> fx(frame.left() + 2, frame.right() - 2);
    std::uniform_real_distribution<double> fy(frame.top() + 2, frame.bottom() - 2);
    return QPointF(fx(rng_), fy(rng_));
  }

  QPointF aimAt(CardPileView* view) {
    CardPtr card = rng_() % 3 ? nullptr : randomCard(view);
    return card ? pointOnCard(view, card) : (rng_() % 2 ? gametest::pointOver(view) : pointIn(view));
  }

  // One random step; answers what it did. Sets restarted_ when it dealt
  // the deal again. Below kPlaySteps only the player's moves on the table:
  // drags, clicks, double clicks and stock clicks.
  static constexpr int kPlaySteps = 68;
  std::string step(int kinds = 100) {
    restarted_ = false;
    const int roll = static_cast<int>(rng_() % static_cast<unsigned>(kinds));
    if (roll < 35) {
      CardPileView* from = randomView(true);
      CardPileView* to = randomView(false);
      if (!from || !to) return "no drag (no cards)";
      CardPtr card = randomCard(from);
      const QPointF start = pointOnCard(from, card);
      const std::string what = "drag of " + cardText(card->suit(), card->value()) + " from " + viewName(from);
      if (rng_() % 10 == 0) {
        // Onto the bare table below every pile.
        const QPointF end(start.x(), 2);
        mouse_.drag(from, start, (start + end) / 2, end);
        return what + " to the bare table";
      }
      const QPointF end = aimAt(to);
      mouse_.drag(from, start, (start + end) / 2, end);
      return what + " to " + viewName(to);
    }
    if (roll < 60) {
      CardPileView* view = randomView(rng_() % 4 != 0);
      if (!view) return "no click";
      const QPointF at = aimAt(view);
      if (roll < 45) {
        mouse_.click(view, at);
        return "click on " + viewName(view);
      }
      if (roll < 50) {
        // The Option click (a click with Alt held, or a right press).
        if (rng_() % 2) {
          mouse_.press(view, at, Qt::AltModifier);
          mouse_.release(view, at);
          return "Option click on " + viewName(view);
        }
        mouse_.now += 1000;
        mouse_.send(view, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        mouse_.now += 10;
        mouse_.send(view, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
        return "right click on " + viewName(view);
      }
      // The first click is a step of its own: in a game whose first click
      // finishes the deal (Queen of Italy's choice of the foundations' base,
      // which no undo takes back) undoing everything returns to that table.
      mouse_.click(view, at);
      if (historyIsEmpty()) rememberUndoBase();
      mouse_.now += 40;
      mouse_.send(view, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
      mouse_.release(view, at);
      return "double click on " + viewName(view);
    }
    if (roll < 68) {
      // The games that reshuffle what is left on the table (La Belle Lucie,
      // Montana): their button half the time, among the random steps beyond
      // the player's moves on the table.
      auto* shuffle = game_->window()->findChild<QAbstractButton*>("shuffleButton");
      if (shuffle && kinds > kPlaySteps && rng_() % 2) {
        if (!shuffle->isVisible() || !shuffle->isEnabled()) return "shuffle (disabled)";
        QTest::mouseClick(shuffle, Qt::LeftButton);
        // No undo takes a reshuffle back: undoing everything returns to the
        // table it dealt.
        if (game_->undoList->entryCount() == 0) rememberUndoBase();
        return "shuffle";
      }
      if (!game_->stockPile) return "no stock click (no stock)";
      CardPtr top = game_->stockPile->cardPile()->topCard();
      mouse_.click(game_->stockPile, top ? pointOnCard(game_->stockPile, top) : gametest::pointOver(game_->stockPile));
      return "stock click";
    }
    if (roll < 78) {
      static const char* const keys[] = {" ", "z", "r", "a", "A", "x", "1", "\t"};
      const char* key = keys[rng_() % std::size(keys)];
      gametest::pressKey(game_, QString::fromLatin1(key));
      return std::string("key '") + key + "'";
    }
    if (roll < 90) {
      if (rng_() % 2 && game_->undoButton) {
        game_->undoButton->trigger();
        return "Undo (toolbar)";
      }
      typeCommand("z", "Undo");
      return "Undo (key)";
    }
    if (roll < 95) {
      const bool asked = game_->moveCount > game_->COUNTS_FOR_CONFIRM && !game_->isWon;
      if (rng_() % 2 && game_->redealButton) {
        if (!game_->redealButton->isEnabled()) return "Restart (toolbar, disabled)";
        game_->redealButton->trigger();
      } else if (!typeCommand("y", "Restart Game")) {
        return "Restart (key, refused)";
      }
      restarted_ = asked ? answerSheet() : true;
      return restarted_ ? "Restart" : "Restart (cancelled)";
    }
    return "close and reopen";
  }

  const GameRegistryRow* row_ = nullptr;
  std::unique_ptr<gametest::RecordingHost> host_;
  QPointer<GameWindowController> game_;
  gametest::TableMouse mouse_;
  std::mt19937 rng_;
  Table dealTable_;
  Table baseTable_;
  int baseUndoIndex_ = 0;
  int dealMoves_ = 0;
  bool restarted_ = false;
  QTimer alertCloser_;
  std::string alerts_;
};

TEST_P(AllGamesTest, RandomPlayKeepsEveryCardOnOnePile) {
  for (const Seed& seed : kSeeds) {
    SCOPED_TRACE(std::string(row_->name) + ", seed " + std::to_string(seed.number) +
                 (seed.playersSettings ? " (the player's settings)"
                  : seed.helpers       ? " (smart dragging and one-click moves on)"
                                       : ""));
    rng_.seed(static_cast<unsigned>(seed.number * 1000 + GetParam()));
    useSettingsOf(seed);
    SavedGameFile::remove(row_->name);
    ASSERT_TRUE(openGame()) << "the window does not open";
    const Deck deck = deckOf(game_);
    ASSERT_FALSE(deck.empty());
    rememberDeal();
    std::string problem = cardProblems(game_, deck);
    ASSERT_EQ(problem, "") << "after the deal";
    ASSERT_EQ(gametest::cardsOutOfSight(game_), "") << "after the deal";
    std::vector<std::string> done;
    auto trail = [&done] { return lastSteps(done); };
    for (int i = 0; i < kSteps; ++i) {
      alerts_.clear();
      std::string what = step();
      if (what == "close and reopen") {
        const Table table = tableOf(game_);
        const int moves = game_->moveCount;
        const int number = game_->gameNumber;
        const std::string history = undoHistory(game_);
        const bool won = game_->isWon;
        closeGame();
        ASSERT_TRUE(game_.isNull()) << "the closed window's controller stays";
        ASSERT_TRUE(openGame()) << "the window does not open again";
        if (won) {
          what += " (won: a new deal)";
          rememberDeal();
        } else {
          done.push_back(what);
          ASSERT_EQ(tableDifference(table, tableOf(game_), deck), "") << "after reopening" << trail();
          ASSERT_EQ(game_->gameNumber, number) << "the game number after reopening" << trail();
          ASSERT_EQ(game_->moveCount, moves) << "the move count after reopening" << trail();
          ASSERT_EQ(undoHistory(game_), history) << "the undo history after reopening" << trail();
          done.pop_back();
        }
      } else {
        // A step may have opened a sheet of its own (a click that finishes
        // the deal, a key): it is answered like the player would.
        if (game_->currentSheet()) answerSheet();
        gametest::runPending(1);
      }
      done.push_back(what + alerts_);
      problem = cardProblems(game_, deck);
      ASSERT_EQ(problem, "") << "after step " << done.size() << trail();
      ASSERT_EQ(gametest::cardsOutOfSight(game_), "") << "after step " << done.size() << trail();
      if (restarted_) {
        ASSERT_EQ(tableDifference(dealTable_, tableOf(game_), deck), "") << "Restart deals another table" << trail();
        EXPECT_EQ(game_->moveCount, dealMoves_) << "the move count after Restart" << trail();
        rememberUndoBase();
      } else if (historyIsEmpty()) {
        rememberUndoBase();
      }
    }
    // Everything undone: the deal again, card for card.
    ASSERT_NO_FATAL_FAILURE(undoEverything(deck, done, true));
    closeGame();
  }
}

// The move count at the top of the range a saved game holds: the moves made
// there leave it there, and the game closed there opens again on the same
// table with the same count (a count past the range would make the saved
// game damaged and bring a new deal). An Undo at the bottom of the range
// (where the games whose undo counts back more than was counted can go)
// leaves the count there too.
TEST_P(AllGamesTest, MoveCountStopsAtTheEndsOfItsRangeAndReopensAtTheTop) {
  rng_.seed(static_cast<unsigned>(7000 + GetParam()));
  useSettingsOf(kSeeds[1]);
  SavedGameFile::remove(row_->name);
  ASSERT_TRUE(openGame()) << "the window does not open";
  const Deck deck = deckOf(game_);
  std::vector<std::string> done;
  game_->moveCount = SavedGameMaxCount;
  const int entries = game_->undoList->undoIndex();
  for (int i = 0; i < 400 && game_->undoList->undoIndex() <= entries && !game_->isWon; ++i) {
    done.push_back(step(kPlaySteps) + alerts_);
    alerts_.clear();
    gametest::runPending(1);
    ASSERT_LE(game_->moveCount, SavedGameMaxCount) << lastSteps(done);
  }
  ASSERT_FALSE(game_->isWon) << lastSteps(done);
  ASSERT_GT(game_->undoList->undoIndex(), entries) << "no move was made" << lastSteps(done);
  EXPECT_EQ(game_->moveCount, SavedGameMaxCount) << lastSteps(done);
  const Table table = tableOf(game_);
  closeGame();
  ASSERT_TRUE(openGame()) << "the window does not open again";
  EXPECT_EQ(game_->moveCount, SavedGameMaxCount) << "reopened" << lastSteps(done);
  EXPECT_EQ(tableDifference(table, tableOf(game_), deck), "") << "reopened" << lastSteps(done);

  ASSERT_TRUE(game_->undoList->canUndo());
  game_->moveCount = -SavedGameMaxCount;
  game_->undoButton->trigger();
  done.push_back("Undo");
  EXPECT_EQ(game_->moveCount, -SavedGameMaxCount) << "after an Undo at the bottom of the range" << lastSteps(done);
  closeGame();
}

std::string rowName(const ::testing::TestParamInfo<int>& info) {
  const GameRegistryRow* row = GameRegistry::row(info.param);
  return row ? std::string(row->className) : "row" + std::to_string(info.param);
}

INSTANTIATE_TEST_SUITE_P(Registry, AllGamesTest, ::testing::Range(0, GameRegistry::kRowCount), rowName);

// ---------------------------------------------------------------------------
// Input while cards fly

// The player does not wait for the cards to land. A gesture (a stock click, a
// double click on the stock, a click on a card, which a one-click move flies
// away, a drag, the space bar, Undo by its key or its toolbar button) goes the
// desktop's way; at the first wait of its handling (a card in the air, a deal
// half done) comes the next gesture, or the window's close (as Quit and
// SIGTERM close it). Input waits in the desktop's queue until the handling
// has ended, as real input does, and is then handled on the table as the
// handling left it; the close comes at once and must wait for the handling.
// After every step every card lies on exactly one pile; input reaches the
// game only between its operations, on a whole table; a closed window
// reopens to the table it was closed on; undoing everything gives back the
// deal.
class AllGamesInFlightTest : public AllGamesTest {
 protected:
  // Flights and waits at a fiftieth of their pace: short, yet each a real
  // wait, so that a drop's flight is in the air when the hook runs.
  static constexpr double kFlightScale = 0.02;
  static constexpr int kFlightSteps = 40;

  void SetUp() override {
    AllGamesTest::SetUp();
    if (IsSkipped()) return;
    QCoreApplication::instance()->installEventFilter(&inputWatch_);
    inputWatch_.test = this;
    host_->onClosed = [this] {
      closedTable_ = tableOf(game_);
      closedMoves_ = game_->moveCount;
      closedHistory_ = undoHistory(game_);
      closedWon_ = game_->isWon;
      closedProblems_ = cardProblems(game_, deck_);
    };
  }
  void TearDown() override {
    platform::setWaitHook(nullptr);
    platform::setTimeScale(0);
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(&inputWatch_);
    AllGamesTest::TearDown();
  }

  // Sees each press and key press as the desktop hands it to a window.
  struct InputWatch : QObject {
    AllGamesInFlightTest* test = nullptr;
    bool eventFilter(QObject* watched, QEvent* event) override {
      const QEvent::Type type = event->type();
      if (test && watched->isWindowType() &&
          (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::KeyPress))
        test->inputArrives();
      return false;
    }
  };
  void inputArrives() {
    // A window a modal window blocks takes no input (an alert's own loop
    // hands it over and the window drops it).
    if (!game_ || !game_->window() || !game_->window()->isVisible() || QApplication::activeModalWidget()) return;
    // Between the game's operations only (a drag the player holds is none).
    if (InputState::isBusy()) inputProblems_ += "input handled while an operation of the game ran; ";
    if (InputState::isDragging()) return;
    const std::string problems = cardProblems(game_, deck_);
    if (!problems.empty()) inputProblems_ += "input met this table: " + problems;
    // The table undoing everything gives back (a gesture may finish the deal
    // with a choice no undo takes back, and move in the same step).
    if (historyIsEmpty()) rememberUndoBase();
  }

  // A seed's play begins: its settings and random numbers, a new deal.
  void startSeed(const Seed& seed) {
    rng_.seed(static_cast<unsigned>(seed.number * 1000 + GetParam()));
    useSettingsOf(seed);
    SavedGameFile::remove(row_->name);
    ASSERT_TRUE(openGame()) << "the window does not open";
    deck_ = deckOf(game_);
    rememberDeal();
  }

  // Qt coordinates of the view for a table point.
  static QPointF qtPoint(CardPileView* view, QPointF tablePoint) {
    return views::toQtPoint(view, views::convertPoint(tablePoint, view->table(), view));
  }

  // Queues one gesture of the player's; answers what it is.
  std::string queueGesture(unsigned kind) {
    switch (kind % 7) {
      case 0:
      case 1: {
        if (!game_->stockPile) return "nothing (no stock)";
        CardPileView* stock = game_->stockPile;
        CardPtr top = stock->cardPile()->topCard();
        const QPointF at = qtPoint(stock, top ? pointOnCard(stock, top) : gametest::pointOver(stock));
        desktop::queueClick(stock, at);
        if (kind % 7 == 0) return "a stock click";
        desktop::queueClick(stock, at);
        return "a double click on the stock";
      }
      case 2:
      case 3: {
        CardPileView* from = randomView(true);
        if (!from) return "nothing (no cards)";
        CardPtr card = randomCard(from);
        const std::string what = cardText(card->suit(), card->value()) + " on " + viewName(from);
        const QPointF at = qtPoint(from, pointOnCard(from, card));
        if (kind % 7 == 2) {
          desktop::queueClick(from, at);
          return "a click on " + what;
        }
        CardPileView* to = randomView(false);
        desktop::queueDrag(from, at, qtPoint(from, aimAt(to)));
        return "a drag of " + what + " to " + viewName(to);
      }
      case 4:
        desktop::queueKey(game_->window(), Qt::Key_Space, QStringLiteral(" "));
        return "the space bar";
      case 5:
        desktop::queueKey(game_->window(), Qt::Key_Z, QStringLiteral("z"));
        return "key 'z'";
      default: {
        QWidget* button = game_->toolbar && game_->undoButton ? game_->toolbar->widgetForAction(game_->undoButton) : nullptr;
        if (!button) return "nothing (no Undo button)";
        desktop::queueClick(button, QPointF(button->width() / 2.0, button->height() / 2.0));
        return "Undo (toolbar)";
      }
    }
  }

  // One step: a gesture, and while its cards fly the next one or the close.
  std::string flightStep() {
    const int closedBefore = host_->closed;
    closeAsked_ = false;
    const double scale = platform::timeScale();
    platform::setTimeScale(kFlightScale);
    const std::string first = queueGesture(rng_());
    const bool closing = rng_() % 6 == 0;
    const unsigned second = rng_();
    std::string meanwhile;
    auto next = [&] {
      if (!closing) return queueGesture(second);
      closeAsked_ = true;
      game_->window()->close();
      return std::string("the window's close (Quit, SIGTERM)");
    };
    platform::setWaitHook([&] {
      if (meanwhile.empty()) meanwhile = "while its cards flew, " + next();
    });
    QCoreApplication::processEvents();
    platform::setWaitHook(nullptr);
    if (meanwhile.empty() && game_ && host_->closed == closedBefore) {
      // Nothing flew: the next comes right after.
      meanwhile = "then " + next();
      QCoreApplication::processEvents();
    }
    gametest::runPending(2);
    platform::setTimeScale(scale);
    return first + ", " + meanwhile;
  }
  bool closeAsked_ = false;

  Deck deck_;
  InputWatch inputWatch_;
  std::string inputProblems_;
  Table closedTable_;
  int closedMoves_ = 0;
  std::string closedHistory_;
  bool closedWon_ = false;
  std::string closedProblems_;
};

TEST_P(AllGamesInFlightTest, InputWhileCardsFlyKeepsEveryCardOnOnePile) {
  for (const Seed& seed : {Seed{11, true, true}, Seed{12, false}}) {
    SCOPED_TRACE(std::string(row_->name) + ", seed " + std::to_string(seed.number) +
                 (seed.playersSettings ? " (the player's settings)" : " (quiet settings)"));
    ASSERT_NO_FATAL_FAILURE(startSeed(seed));
    std::vector<std::string> done;
    auto trail = [&done] { return lastSteps(done); };
    for (int i = 0; i < kFlightSteps; ++i) {
      alerts_.clear();
      inputProblems_.clear();
      const int closedBefore = host_->closed;
      done.push_back(flightStep());
      done.back() += alerts_;
      ASSERT_EQ(inputProblems_, "") << "at step " << done.size() << trail();
      if (closeAsked_ || host_->closed != closedBefore) {
        ASSERT_EQ(host_->closed, closedBefore + 1) << "the close was lost" << trail();
        ASSERT_EQ(closedProblems_, "") << "the table the window closed on" << trail();
        gametest::flushDeletes();
        ASSERT_TRUE(game_.isNull()) << "the closed window's controller stays" << trail();
        ASSERT_TRUE(openGame()) << "the window does not open again";
        if (closedWon_) {
          rememberDeal();
          continue;
        }
        ASSERT_EQ(tableDifference(closedTable_, tableOf(game_), deck_), "") << "after reopening" << trail();
        ASSERT_EQ(game_->moveCount, closedMoves_) << "the move count after reopening" << trail();
        ASSERT_EQ(undoHistory(game_), closedHistory_) << "the undo history after reopening" << trail();
      }
      ASSERT_EQ(cardProblems(game_, deck_), "") << "after step " << done.size() << trail();
      if (historyIsEmpty()) rememberUndoBase();
    }
    ASSERT_NO_FATAL_FAILURE(undoEverything(deck_, done, false));
    closeGame();
  }
}

INSTANTIATE_TEST_SUITE_P(Registry, AllGamesInFlightTest, ::testing::Range(0, GameRegistry::kRowCount), rowName);

// ---------------------------------------------------------------------------
// A card size chosen in Options

// The card size chosen in the real Options dialog (its card size box and OK,
// from the game's own Options button) waits for the next opening: the open
// window keeps the fans it was laid out with, through the dialog and through
// the deal that follows it.
class AllGamesCardSizeTest : public AllGamesTest {
 protected:
  void SetUp() override {
    AllGamesTest::SetUp();
    if (IsSkipped()) return;
    // The dialog is answered by the test itself.
    alertCloser_.stop();
    gametest::useCardSize(Preferences::sharedPreferences(), CardSizeSmall);
    installPreferencesDialog();
  }
  void TearDown() override {
    AllGamesTest::TearDown();
    PreferencesDialog::resetSharedForTesting();
    Preferences::setModalRunner({});
    gametest::useCardSize(Preferences::sharedPreferences(), CardSizeSmall);
  }

  // Every pile view of the window with its fan steps, one a line.
  std::string fans() const {
    std::ostringstream text;
    for (CardPileView* view : pileViews(game_))
      text << viewName(view) << " (" << view->getXOffset() << ", " << view->getYOffset() << ")\n";
    return text.str();
  }

  // The game's Options button; in the dialog the card size box is clicked
  // (small to large) and OK pressed.
  void chooseLargeCardsInOptions() {
    bool clicked = false;
    QTimer::singleShot(0, [&clicked] {
      PreferencesDialog* dialog = PreferencesDialog::existing();
      if (!dialog) return;
      if (auto* box = dialog->findChild<QAbstractButton*>("cardSizeCheckBox")) {
        box->click();
        clicked = true;
      }
      if (auto* ok = dialog->findChild<QAbstractButton*>("okButton")) ok->click();
      if (dialog->isVisible()) dialog->done(0);
    });
    game_->prefsButton->trigger();
    EXPECT_TRUE(clicked) << "the Options dialog opened with its card size box";
  }
};

TEST_P(AllGamesCardSizeTest, LargeCardsChosenInOptionsWaitForTheNextOpening) {
  ASSERT_TRUE(openGame());
  ASSERT_NE(game_->prefsButton, nullptr);
  ASSERT_NE(game_->redealButton, nullptr);
  const std::string dealt = fans();

  chooseLargeCardsInOptions();
  ASSERT_EQ(Preferences::sharedPreferences()->getCardSize(), CardSizeLarge) << "the choice is kept for the next opening";
  EXPECT_EQ(Card::getCardSize(), CardSizeSmall);
  EXPECT_EQ(fans(), dealt) << "after Options";

  // The window's next deal: Restart deals the same cards again.
  ASSERT_TRUE(game_->redealButton->isEnabled());
  game_->redealButton->trigger();
  if (QMessageBox* sheet = game_->currentSheet()) sheet->buttons().value(0)->click();
  gametest::runPending(2);
  EXPECT_EQ(fans(), dealt) << "after the next deal";
}

INSTANTIATE_TEST_SUITE_P(Registry, AllGamesCardSizeTest, ::testing::Range(0, GameRegistry::kRowCount), rowName);

// ---------------------------------------------------------------------------
// Commands while a drag is held

// The player holds a drag (the button down, the cards lifted) and gives a
// command meanwhile: Undo, Restart or New Game by their keys (asking first
// or not, as the moves made say), the space bar, the game's own keys, or
// the toolbar's Undo; then moves on and lets go. Everything but the toolbar
// button goes the desktop's way. Whatever the command does, it does to a
// whole table: after every step each card lies on exactly one pile, and the
// table is the one the undo history gives back (undone to its start, it is
// the deal), and it is saved and reopened as it is.
class AllGamesHeldDragTest : public AllGamesInFlightTest {
 protected:
  static constexpr int kHeldSteps = 40;

  // A key as the desktop types it: with Ctrl held, the Ctrl key goes down
  // first and comes up last.
  void queueTyped(int key, const QString& text, Qt::KeyboardModifiers mods = {}) {
    QWidget* window = game_->window();
    if (mods & Qt::ControlModifier) desktop::queueKeyPress(window, Qt::Key_Control, QString(), Qt::ControlModifier);
    desktop::queueKey(window, key, text, mods);
    if (mods & Qt::ControlModifier) desktop::queueKeyRelease(window, Qt::Key_Control, QString(), Qt::NoModifier);
  }

  // The command given while the drag is held; answers what it is.
  std::string heldCommand(unsigned kind) {
    const bool asks = game_->moveCount > game_->COUNTS_FOR_CONFIRM && !game_->isWon;
    const std::string ask = asks ? " (it asks)" : "";
    switch (kind % 7) {
      case 0:
      case 1:
        queueTyped(Qt::Key_Z, QStringLiteral("\x1a"), Qt::ControlModifier);
        return "Ctrl+Z";
      case 2:
        queueTyped(Qt::Key_R, QStringLiteral("\x12"), Qt::ControlModifier);
        dealtAgain_ = !asks && !game_->isWon;
        return "Ctrl+R" + ask;
      case 3:
        queueTyped(Qt::Key_N, QStringLiteral("\x0e"), Qt::ControlModifier);
        dealtAgain_ = !asks;
        return "Ctrl+N" + ask;
      case 4:
        queueTyped(Qt::Key_Space, QStringLiteral(" "));
        return "the space bar";
      case 5:
        queueTyped(Qt::Key_A, QStringLiteral("a"));
        return "key 'a'";
      default:
        if (!game_->undoButton) return "nothing (no Undo button)";
        game_->undoButton->trigger();
        return "Undo (toolbar)";
    }
  }

  // A click that may move (a one-click move, a stock click), so that the
  // moves add up to where New Game and Restart ask first.
  std::string quickMove() {
    CardPileView* view = game_->stockPile && rng_() % 3 == 0 ? game_->stockPile : randomView(true);
    if (!view) return "nothing (no cards)";
    CardPtr card = view->cardPile()->topCard();
    const QPointF at = qtPoint(view, card ? pointOnCard(view, card) : gametest::pointOver(view));
    desktop::queueClick(view, at);
    desktop::deliverQueued();
    gametest::runPending(2);
    return "a click on " + viewName(view);
  }

  // One step: a press on a card and a motion (the drag held), a command
  // most of the time, more motion and the release; or a click.
  std::string heldDragStep() {
    dealtAgain_ = false;
    if (rng_() % 2) return quickMove();
    CardPileView* from = randomView(true);
    if (!from) return "nothing (no cards)";
    CardPtr card = randomCard(from);
    CardPileView* to = randomView(false);
    const QPointF start = pointOnCard(from, card);
    const QPointF end = aimAt(to);
    std::string what = "a drag of " + cardText(card->suit(), card->value()) + " from " + viewName(from) + " to " +
                       viewName(to);
    desktop::queueMouse(from, qtPoint(from, start), QEvent::MouseButtonPress, Qt::LeftButton);
    desktop::queueMouse(from, qtPoint(from, (start * 3 + end) / 4), QEvent::MouseMove, Qt::LeftButton);
    desktop::deliverQueued();
    gametest::runPending(2);
    if (!game_) return what + ", the window gone";
    if (rng_() % 4 != 0) {
      if (InputState::isDragging()) ++heldCommands_;
      what += InputState::isDragging() ? ", held: " : ", (nothing lifted): ";
      what += heldCommand(rng_());
      desktop::deliverQueued();
      gametest::runPending(2);
      if (!game_) return what + ", the window gone";
    }
    desktop::queueMouse(from, qtPoint(from, (start + end * 3) / 4), QEvent::MouseMove, Qt::LeftButton);
    desktop::queueMouse(from, qtPoint(from, end), QEvent::MouseButtonRelease, Qt::NoButton);
    desktop::deliverQueued();
    gametest::runPending(2);
    if (game_ && game_->currentSheet()) {
      dealtAgain_ = answerSheet();
      what += dealtAgain_ ? ", the sheet accepted" : ", the sheet cancelled";
    }
    return what;
  }
  // The step's command dealt anew (New Game, Restart).
  bool dealtAgain_ = false;
  // The commands that met cards really lifted.
  int heldCommands_ = 0;

  // What is wrong with the history of the table (empty when nothing): undone
  // to its start it is not the table with nothing to undo, or the table
  // saved before does not come back. The window is reopened on the table
  // it had.
  std::string historyProblems() {
    if (game_->isWon || !game_->undoList || game_->undoList->undoIndex() < baseUndoIndex_) return {};
    std::string problems;
    const Table table = tableOf(game_);
    const int moves = game_->moveCount;
    const std::string history = undoHistory(game_);
    game_->saveGame();
    QByteArray saved;
    if (!SavedGameFile::load(row_->name, &saved)) return "the game was not saved";
    for (int guard = 0; guard < 2000 && game_->undoList->undoIndex() > baseUndoIndex_; ++guard) {
      const int before = game_->undoList->undoIndex();
      game_->undoButton ? game_->undoButton->trigger() : (void)typeCommand("z", "Undo");
      if (game_->undoList->undoIndex() >= before) return "Undo does nothing at undo position " + std::to_string(before);
      const std::string cards = cardProblems(game_, deck_);
      if (!cards.empty()) return "undoing at undo position " + std::to_string(before) + ": " + cards;
    }
    const std::string undone = tableDifference(baseTable_, tableOf(game_), deck_);
    if (!undone.empty()) problems += "everything undone, " + undone + "; ";
    closeGame();
    SavedGameFile::save(row_->name, std::string(saved.constData(), saved.size()));
    if (!openGame()) return problems + "the window does not open again";
    const std::string reopened = tableDifference(table, tableOf(game_), deck_);
    if (!reopened.empty()) problems += "reopened, " + reopened + "; ";
    if (game_->moveCount != moves) problems += "reopened with another move count; ";
    if (undoHistory(game_) != history) problems += "reopened with another undo history; ";
    return problems;
  }
};

TEST_P(AllGamesHeldDragTest, CommandsWhileADragIsHeldMeetAWholeTable) {
  for (const Seed& seed : {Seed{21, true, true}, Seed{22, true, true}}) {
    SCOPED_TRACE(std::string(row_->name) + ", seed " + std::to_string(seed.number));
    ASSERT_NO_FATAL_FAILURE(startSeed(seed));
    platform::setTimeScale(kFlightScale);
    std::vector<std::string> done;
    auto trail = [&done] { return lastSteps(done); };
    heldCommands_ = 0;
    for (int i = 0; i < kHeldSteps; ++i) {
      alerts_.clear();
      inputProblems_.clear();
      done.push_back(heldDragStep() + alerts_);
      ASSERT_TRUE(game_) << "the window closed" << trail();
      ASSERT_EQ(inputProblems_, "") << "at step " << done.size() << trail();
      ASSERT_FALSE(InputState::isDragging()) << "a drag outlives its release" << trail();
      ASSERT_EQ(cardProblems(game_, deck_), "") << "after step " << done.size() << trail();
      // A new deal (a game's opening move on it) is the start of the
      // history from now on.
      if (dealtAgain_ || historyIsEmpty()) rememberUndoBase();
      ASSERT_EQ(historyProblems(), "") << "after step " << done.size() << trail();
    }
    // A press that missed its card would make this a test of plain commands.
    EXPECT_GE(heldCommands_, kHeldSteps / 10) << "too few commands met a held drag";
    closeGame();
  }
}

INSTANTIATE_TEST_SUITE_P(Registry, AllGamesHeldDragTest, ::testing::Range(0, GameRegistry::kRowCount), rowName);

}  // namespace
