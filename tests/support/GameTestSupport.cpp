/*
 * Drives game windows from tests: sets up settings, deals or arranges tables, sends mouse and key
 * events, and reports what the piles hold and where their cards lie. Cards are written in a
 * two-character code that the layout, lookup and description helpers share, so a described table
 * can be arranged again. Points for the mouse are in table coordinates; the sender converts them
 * for the view that receives the event. A fixture ties this together: it prepares the shared
 * preferences and a host before a test, then deletes the remaining games afterwards.
 */
#include "tests/support/GameTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSettings>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "framework/SavedGameFile.h"
#include "platform/Wait.h"
#include "settings/IniStore.h"
#include "settings/Preferences.h"
#include "settings/SupportFolder.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"
#include "views/ViewGeometry.h"

namespace gametest {

namespace {

// The position of a character in these two strings is the card's value or suit number: Q is value
// 11, H is suit 2. Both reading and writing codes rest on this order.
constexpr const char* kRanks = "A23456789TJQK";
constexpr const char* kSuits = "CDHS";
// Names for messages, where ten is "10"; the two-character code needs T instead.
const char* const kRankNames[13] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};

// The views in the order of pileNames(). Other pile views of the window, such as a reserve, are
// not among them.
std::vector<CardPileView*> allViews(GameWindowController* game) {
  std::vector<CardPileView*> views;
  for (const std::string& name : pileNames(game)) views.push_back(view(game, name));
  return views;
}

}  // namespace

RecordingHost::RecordingHost() : iniPath(Preferences::sharedPreferences()->iniFilePathBytes()) {}

// Acts only when no platform is chosen or plain "offscreen" is; another choice stays as it is. Qt
// reads the variable when the application object is made, so this object has to exist before that.
DesktopScreen::DesktopScreen() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!platform || std::strcmp(platform, "offscreen") == 0)
    setenv("QT_QPA_PLATFORM", "offscreen:configfile=" CARDOLINO_DESKTOP_SCREEN, 1);
}

// ---------------------------------------------------------------------------
// Settings

Preferences* quietPreferences() {
  // The preferences and the input state are shared by the whole process, so a value changed by one
  // test would otherwise reach the next.
  platform::setTimeScale(0);
  InputState::resetForTesting();
  Preferences* prefs = Preferences::sharedPreferences();
  prefs->setDoSound(false);
  prefs->setCommandKey(false);
  prefs->setDoAnimation(true);
  prefs->setVegasScoring(false);
  prefs->setSmartDragging(false);
  prefs->setOneClickMoves(false);
  SupportFolder::sharedController()->createSupportFolder();
  return prefs;
}

// Only the saved games named in the list are removed. A settings file that does not exist is no
// error, as the result of the removal is ignored.
void forgetSavedState(const QByteArray& iniPath, std::initializer_list<const char*> savedGames) {
  QFile::remove(QString::fromUtf8(iniPath));
  for (const char* name : savedGames) SavedGameFile::remove(name);
  QSettings().remove("WindowFrames");
}

std::string readIniString(const char* iniFile, const char* section, const char* key) {
  OpenIniFile(iniFile);
  std::string value = ReadString(section, key, "<none>");
  CloseIniFile();
  return value;
}

// The value is set in the open store first and written to the file before the store is closed.
void writeIniString(const char* iniFile, const char* section, const char* key, const char* value) {
  OpenIniFile(iniFile);
  WriteString(section, key, value);
  WriteIniFile(iniFile);
  CloseIniFile();
}

// ---------------------------------------------------------------------------
// Game windows

void dealNumber(GameWindowController* game, int number) {
  // The redeal pile is emptied before the decks go in, so it holds just the full decks when
  // shuffled. The number goes to both the shuffle and gameNumber, which keeps the two in
  // agreement.
  game->emptyAllPiles();
  game->redealPile->empty();
  game->addDecks(*game->redealPile);
  game->shuffleDeck(*game->redealPile, number);
  game->gameNumber = number;
  game->deal(false, false);
}

// The images are redrawn with the current aged and 3D settings, so just the size differs.
void useCardSize(Preferences* prefs, int size) {
  prefs->setCardSize(size);
  Card::drawCardImages(prefs->getAged(), prefs->get3D(), size);
}

// Deletions already under way finish first. A QPointer turns null when its object dies, and
// deleting null does nothing, so a game that was closed earlier is not deleted twice.
void releaseGames(std::vector<QPointer<GameWindowController>>& opened) {
  flushDeletes();
  for (auto& game : opened) delete game.data();
  opened.clear();
}

void runPending(int rounds) {
  for (int i = 0; i < rounds; ++i) platform::runEventLoopFor(0.001);
  QCoreApplication::processEvents();
}

// The key code is 0, so only a handler that goes by the text reacts. The event is delivered
// directly to the window, before this function returns, whichever widget has the focus.
void pressKey(GameWindowController* game, const QString& text) {
  QKeyEvent event(QEvent::KeyPress, 0, Qt::NoModifier, text);
  QCoreApplication::sendEvent(game->window(), &event);
}

// Setting the index from code does not make a combo box emit activated(), which Qt keeps for a
// user's choice, so the signal is emitted by hand.
void choosePopUpItem(QComboBox* popUp, int item) {
  popUp->setCurrentIndex(item);
  emit popUp->activated(item);
}

// The text must match exactly, including an ampersand that marks a shortcut letter. Null when no
// button has it.
QAbstractButton* buttonTitled(QMessageBox* sheet, const QString& title) {
  for (QAbstractButton* button : sheet->buttons()) {
    if (button->text() == title) return button;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// The short card notation

std::string code(const CardPtr& card) {
  // Upper case means face up, lower case face down: the queen of diamonds is "QD" or "qd". A digit
  // has no case, so the suit letter alone tells the face of "7s".
  if (!card) return "nil";
  std::string text{kRanks[card->value()], kSuits[card->suit()]};
  if (!card->faceUp()) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return text;
}

// "qd" gives value 11, suit 1, face down. "10S" has three characters and is refused: ten is T. A
// refused token returns the untouched default, which arrangeTable() recognises by its negative
// suit.
ParsedCode parseCode(const std::string& token) {
  ParsedCode p;
  if (token.size() != 2) return p;
  const char rank = static_cast<char>(std::toupper(static_cast<unsigned char>(token[0])));
  const char suit = static_cast<char>(std::toupper(static_cast<unsigned char>(token[1])));
  const char* r = std::strchr(kRanks, rank);
  const char* s = std::strchr(kSuits, suit);
  // strchr() also finds the string's closing null character, so a null in the token would pass as
  // value 13 or suit 4 without the last two tests.
  if (!r || !s || rank == 0 || suit == 0) return p;
  p.value = static_cast<int>(r - kRanks);
  p.suit = static_cast<int>(s - kSuits);
  // The suit letter always is a letter (ranks may be digits): its case tells
  // the face.
  p.faceUp = std::isupper(static_cast<unsigned char>(token[1])) != 0;
  return p;
}

// The value must be from 0 to 12, as it indexes the table directly.
const char* rankName(int value) { return kRankNames[value]; }

std::string cardName(const Card& card) { return std::string(kRankNames[card.value()]) + kSuits[card.suit()]; }

// ---------------------------------------------------------------------------
// Tables of the standard piles

CardPileView* view(GameWindowController* game, const std::string& name) {
  if (name == "stock") return game->stockPile;
  if (name == "waste") return game->discardPile;
  // "t3" is index 2 of the tableau. "t0" wraps round to a huge index and gives null like any
  // number past the end. The rest of the name must start with a number, since std::stoi throws
  // otherwise.
  if (name.size() >= 2 && (name[0] == 't' || name[0] == 'f' || name[0] == 'c')) {
    const std::size_t index = static_cast<std::size_t>(std::stoi(name.substr(1)) - 1);
    const auto& group = name[0] == 't' ? game->tableau : name[0] == 'f' ? game->foundation : game->freecell;
    if (index < group.size()) return group[index];
  }
  return nullptr;
}

std::vector<std::string> pileNames(const GameWindowController* game) {
  // Only the piles the game has: a game without a stock or a waste has no
  // such name.
  std::vector<std::string> names;
  if (game->stockPile) names.push_back("stock");
  if (game->discardPile) names.push_back("waste");
  // (Built with QString: GCC 12 at -O3 misreads "t" + std::to_string(n) as an
  // overlapping copy.)
  for (std::size_t i = 0; i < game->tableau.size(); ++i) names.push_back(QStringLiteral("t%1").arg(i + 1).toStdString());
  for (std::size_t i = 0; i < game->foundation.size(); ++i)
    names.push_back(QStringLiteral("f%1").arg(i + 1).toStdString());
  for (std::size_t i = 0; i < game->freecell.size(); ++i)
    names.push_back(QStringLiteral("c%1").arg(i + 1).toStdString());
  return names;
}

// Cards in the pile's own order, separated by spaces; an empty pile gives an empty string.
std::string describe(const CardPileView* view) {
  std::string text;
  for (const CardPtr& card : view->cardPile()->cards()) {
    if (!text.empty()) text += ' ';
    text += code(card);
  }
  return text;
}

Layout describeTable(GameWindowController* game) {
  Layout table;
  for (const std::string& name : pileNames(game)) table[name] = describe(view(game, name));
  return table;
}

// Cards are named by tag, as in "t1: 12:down 40:up", so two equal cards that changed places show
// up here, while describe() would give the same text.
std::vector<std::string> snapshot(GameWindowController* game) {
  std::vector<std::string> lines;
  for (const std::string& name : pileNames(game)) {
    std::string line = name + ":";
    for (const CardPtr& card : view(game, name)->cardPile()->cards()) {
      line += ' ';
      line += std::to_string(card->tag());
      line += card->faceUp() ? ":up" : ":down";
    }
    lines.push_back(line);
  }
  return lines;
}

namespace {

// Gathers the cards of the named piles and the spare ones, hands them out as the layout asks, and
// leaves the rest in spare. Pass the same vector for every arrangement of one game: cards left out
// of a layout are on no pile, and the next call finds them there.
void arrangeTable(GameWindowController* game, const Layout& layout, std::vector<CardPtr>& spare, bool hintText,
                  bool makeCopies) {
  std::vector<CardPtr> cards = spare;
  spare.clear();
  for (CardPileView* v : allViews(game)) {
    for (const CardPtr& card : v->cardPile()->cards()) cards.push_back(card);
    v->cardPile()->empty();
  }
  // The game's other piles in play (a reserve; not a view that only shows
  // copies, which has no delegate) keep their cards, unless the deal put
  // every copy of a card the layout names there: without copies the card is
  // then taken from them, so the layout never depends on where the random
  // deal put it.
  std::vector<CardPileView*> others;
  // With copies allowed this list stays empty, so the other piles keep their cards and a missing
  // card is made instead.
  const std::vector<CardPileView*> named = allViews(game);
  if (!makeCopies)
    for (CardPileView* v : game->window()->findChildren<CardPileView*>())
      if (v->delegate() && std::find(named.begin(), named.end(), v) == named.end()) others.push_back(v);
  int nextTag = 1000;
  // Looks among the loose cards first, then in the other piles, and last makes a copy or gives
  // null. A card found is taken out of its place, so "2C 2C" needs two separate cards.
  auto take = [&cards, &others, &nextTag, makeCopies](const ParsedCode& p) -> CardPtr {
    auto matches = [&p](const CardPtr& card) { return card->suit() == p.suit && card->value() == p.value; };
    for (auto it = cards.begin(); it != cards.end(); ++it) {
      if (matches(*it)) {
        CardPtr card = *it;
        cards.erase(it);
        return card;
      }
    }
    for (CardPileView* other : others) {
      for (const CardPtr& card : other->cardPile()->cards()) {
        if (!matches(card)) continue;
        // The loop's reference may point into the list that removeCard() changes, so the card is
        // held separately first, and the loop is left right after.
        const CardPtr found = card;
        other->cardPile()->removeCard(found);
        other->display();
        return found;
      }
    }
    return makeCopies ? Card::initSuit(p.suit, p.value, p.faceUp, nextTag++) : nullptr;
  };
  // With "qd 7S 6S" the face-down queen is added first and the six last. Piles the layout does not
  // name stay empty, as they were cleared above. An unknown pile or card fails the test, but the
  // rest is still laid out.
  for (const auto& [name, pile] : layout) {
    CardPileView* v = view(game, name);
    if (!v) {
      ADD_FAILURE() << "no pile named " << name;
      continue;
    }
    std::istringstream tokens(pile);
    std::string token;
    while (tokens >> token) {
      const ParsedCode p = parseCode(token);
      CardPtr card = p.suit >= 0 ? take(p) : nullptr;
      if (!card) {
        ADD_FAILURE() << "no card " << token << " left for " << name;
        continue;
      }
      // The card still has the face it had in its former place.
      card->setFaceUp(p.faceUp);
      v->cardPile()->addCard(card);
    }
  }
  spare = cards;
  // The old history describes moves on a table that is gone. The counters are reset before score()
  // and setHintText() run, so these work from the new state.
  game->undoList->clearUndo();
  game->moveCount = 0;
  game->isWon = false;
  game->score(false);
  if (hintText) game->setHintText();
  for (CardPileView* v : allViews(game)) {
    v->display();
    layOut(v);
  }
}

}  // namespace

void arrange(GameWindowController* game, const Layout& layout, std::vector<CardPtr>& spare, bool hintText) {
  arrangeTable(game, layout, spare, hintText, false);
}

// A copy is made only when no loose card matches, so the game's own cards are used up first.
void arrangeWithCopies(GameWindowController* game, const Layout& layout, std::vector<CardPtr>& spare,
                       bool hintText) {
  arrangeTable(game, layout, spare, hintText, true);
}

// Searches from the end of the pile, so of two equal cards the one added later is found. The face
// is not compared: "7s" also finds a face-up seven.
CardPtr cardOn(const CardPileView* view, const std::string& wanted) {
  const ParsedCode p = parseCode(wanted);
  const auto& cards = view->cardPile()->cards();
  for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
    if ((*it)->suit() == p.suit && (*it)->value() == p.value) return *it;
  }
  ADD_FAILURE() << "no card " << wanted << " on " << view->objectName().toStdString() << " (" << describe(view)
                << ")";
  return nullptr;
}

// ---------------------------------------------------------------------------
// What the pile views show

void expectPileViewsFit(const GameWindowController* game, const std::vector<CardPileView*>& views, QSizeF card,
                        const CardPileView* showsNoCard) {
  const QRectF table(QPointF(0, 0), QSizeF(game->backgroundView->size()));
  for (std::size_t i = 0; i < views.size(); ++i) {
    const QRectF frame = views[i]->frame();
    const std::string name = views[i]->objectName().toStdString();
    if (views[i] != showsNoCard) {
      // An empty size means that each view is measured against its own card size. The view named
      // by showsNoCard skips this test but not the ones below.
      const QSizeF whole = card.isEmpty() ? QSizeF(views[i]->cardSize()) : card;
      EXPECT_GE(frame.width(), whole.width()) << name;
      EXPECT_GE(frame.height(), whole.height()) << name;
    }
    EXPECT_TRUE(table.contains(frame)) << name;
    // Starting at i + 1 compares each pair once. Frames that merely share an edge do not
    // intersect.
    for (std::size_t j = i + 1; j < views.size(); ++j)
      EXPECT_FALSE(frame.intersects(views[j]->frame())) << name << " overlaps " << views[j]->objectName().toStdString();
  }
}

// An empty result means that each card tested lies inside its view and the table. Hidden views,
// nil cards and cards before the first visible index are not tested.
std::string cardsOutOfSight(GameWindowController* game) {
  constexpr double kSlack = 0.01;  // what the cards' float places may lose
  auto holds = [](const QRectF& outer, const QRectF& r) {
    return r.left() >= outer.left() - kSlack && r.right() <= outer.right() + kSlack &&
           r.top() >= outer.top() - kSlack && r.bottom() <= outer.bottom() + kSlack;
  };
  auto words = [](const QRectF& r) {
    std::ostringstream text;
    text << "(" << r.x() << ", " << r.y() << ") " << r.width() << " x " << r.height();
    return text.str();
  };
  std::ostringstream problems;
  for (CardPileView* view : game->window()->findChildren<CardPileView*>()) {
    if (!view->isVisible()) continue;
    view->layOutCards();
    const QRectF bounds(0, 0, view->width(), view->height());
    const BackgroundView* table = view->table();
    const auto& cards = view->cardPile()->cards();
    for (int i = view->firstVisibleIndex(); i < static_cast<int>(cards.size()); ++i) {
      const CardPtr& card = cards[i];
      if (!card || CardPile::isNilCard(card)) continue;
      const QRectF rect = view->getRectForCard(card);
      const QRectF onTable = table ? views::convertRect(rect, view, table) : rect;
      const bool inView = holds(bounds, rect);
      // A view without a table is held to its own bounds alone.
      if (inView && (!table || holds(QRectF(0, 0, table->width(), table->height()), onTable))) continue;
      problems << cardName(*card) << " (card " << i + 1 << " of " << cards.size() << ") on "
               << view->objectName().toStdString() << " lies at "
               << (inView ? words(onTable) + " on the table of " + std::to_string(table->width()) + " x " +
                                std::to_string(table->height())
                          : words(rect) + " in its view of " + words(bounds))
               << "; ";
      // One entry per view: the first card out of place ends the search there.
      break;
    }
  }
  return problems.str();
}

// ---------------------------------------------------------------------------
// Points and mouse events

void layOut(CardPileView* view) {
  // Rendering into a throwaway image runs the view's painting even if the window never reached a
  // screen. The size is at least 1 x 1 because an image without area cannot be painted on.
  QImage image(view->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  view->render(&image);
}

// In the view's coordinates: a card at (0, 30) of size 70 x 100 gives (8, 126). The view is laid
// out first so that the rectangle is current.
QPointF cardCorner(CardPileView* view, const CardPtr& card) {
  layOut(view);
  const QRectF rect = view->getRectForCard(card);
  return QPointF(rect.x() + 8, rect.y() + rect.height() - 4);
}

// In table coordinates, like the frame: a frame at (100, 10) of size 70 x 100 gives (135, 90).
QPointF pointOver(CardPileView* view) {
  const QRectF frame = view->frame();
  return QPointF(frame.center().x(), frame.y() + frame.height() - 20);
}

QPointF cardPoint(CardPileView* view, const CardPtr& card) {
  return views::convertPoint(cardCorner(view, card), view, view->table());
}

void TableMouse::send(CardPileView* target, QEvent::Type type, QPointF tablePoint, Qt::MouseButton button,
                      Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  // The point goes from the table to the view, then to Qt's coordinates for that widget. The time
  // stamp comes from the simulated clock, so the gaps between events do not depend on how fast the
  // test runs.
  const QPointF local = views::toQtPoint(target, views::convertPoint(tablePoint, target->table(), target));
  QMouseEvent event(type, local, target->mapToGlobal(local), button, buttons, mods);
  event.setTimestamp(now);
  QApplication::sendEvent(target, &event);
}

void TableMouse::press(CardPileView* view, QPointF tablePoint, Qt::KeyboardModifiers mods, quint64 gapMs) {
  now += gapMs;
  send(view, QEvent::MouseButtonPress, tablePoint, Qt::LeftButton, Qt::LeftButton, mods);
}

void TableMouse::move(CardPileView* view, QPointF tablePoint) {
  now += 10;
  // A motion is caused by no button, so the held left button appears only in the set of buttons.
  // The release below is the reverse: it names the button, and the set is already empty.
  send(view, QEvent::MouseMove, tablePoint, Qt::NoButton, Qt::LeftButton);
}

void TableMouse::release(CardPileView* view, QPointF tablePoint) {
  now += 10;
  send(view, QEvent::MouseButtonRelease, tablePoint, Qt::LeftButton, Qt::NoButton);
}

void TableMouse::click(CardPileView* view, QPointF tablePoint) {
  press(view, tablePoint);
  release(view, tablePoint);
}

// The gap counts from the first release: with 200 ms, a release at 1000 puts the second press at
// 1200 and its release at 1210. The type of that press is the caller's choice, which is why it
// does not go through press().
void TableMouse::doubleClick(CardPileView* view, QPointF tablePoint, quint64 gapMs, QEvent::Type second) {
  click(view, tablePoint);
  now += gapMs;
  send(view, second, tablePoint, Qt::LeftButton, Qt::LeftButton);
  release(view, tablePoint);
}

// Every event goes to the view where the drag began, even with the pointer over another pile, as
// Qt gives motion and release to the pressed widget.
void TableMouse::drag(CardPileView* from, QPointF start, QPointF via, QPointF end) {
  press(from, start);
  move(from, via);
  move(from, end);
  release(from, end);
}

void TableMouse::dragCard(CardPileView* from, const CardPtr& card, CardPileView* to) {
  // cardOn() returns null after reporting a failure; stopping here lets the test end as failed
  // instead of using that null.
  if (!card) {
    ADD_FAILURE() << "no card to drag";
    return;
  }
  const QPointF start = cardPoint(from, card);
  drag(from, start, start + QPointF(3, -3), pointOver(to));
}

void TableMouse::dragCardTo(CardPileView* from, const CardPtr& card, QPointF tablePoint) {
  if (!card) {
    ADD_FAILURE() << "no card to drag";
    return;
  }
  const QPointF start = cardPoint(from, card);
  drag(from, start, start + QPointF(3, -3), tablePoint);
}

void TableMouse::clickCard(CardPileView* view, const CardPtr& card) {
  if (!card) {
    ADD_FAILURE() << "no card to click";
    return;
  }
  click(view, cardPoint(view, card));
}

void TableMouse::clickPile(CardPileView* view) {
  const CardPtr top = view->cardPile()->topCard();
  // An empty pile has no card to aim at, so the middle of its frame is clicked.
  click(view, top ? cardPoint(view, top) : view->frame().center());
}

void TableMouse::doubleClickCard(CardPileView* view, const CardPtr& card, quint64 gapMs, QEvent::Type second) {
  if (!card) {
    ADD_FAILURE() << "no card to double-click";
    return;
  }
  doubleClick(view, cardPoint(view, card), gapMs, second);
}

// ---------------------------------------------------------------------------
// The base fixture

void GameTest::SetUp() {
  prefs = quietPreferences();
  host = std::make_unique<RecordingHost>();
}

void GameTest::TearDown() {
  // The games are deleted while the host still exists, and the input state is reset after them.
  releaseGames(opened);
  InputState::resetForTesting();
}

void GameTest::closeGame(GameWindowController* game) {
  // The guard turns null once the controller is destroyed, which may take a queued call and then a
  // deferred deletion, hence both steps before the check. The caller's pointer must not be used
  // afterwards.
  QPointer<GameWindowController> guard(game);
  game->window()->close();
  runPending();
  flushDeletes();
  EXPECT_TRUE(guard.isNull()) << "the closed game's controller is released";
}

std::string GameTest::readOption(const char* section, const char* key) const {
  return readIniString(host->iniFile(), section, key);
}

void GameTest::writeOption(const char* section, const char* key, const char* value) const {
  writeIniString(host->iniFile(), section, key, value);
}

}  // namespace gametest
