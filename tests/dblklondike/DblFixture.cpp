/*
 * Puts a Klondike-style game into a known position and plays it through synthetic mouse events, so
 * tests can compare the real table with the solver's model. A table comes either from a seeded
 * deal or from arrange, which rebuilds it out of the game's own card objects. The mouse helpers
 * find a point on a drawn card in table coordinates, and send turns it into a view event stamped
 * with the fixture's own clock. SetUp has to run before a game is opened, because it creates the
 * host that games are initialised with.
 */
#include "tests/dblklondike/DblFixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QAbstractButton>
#include <QMouseEvent>
#include <QSettings>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "framework/SavedGameFile.h"
#include "games/klondike/DoubleKlondike.h"
#include "platform/Wait.h"
#include "settings/IniStore.h"
#include "settings/Preferences.h"
#include "settings/SupportFolder.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"
#include "views/ViewGeometry.h"

namespace {

// Two-deck windows are larger than the offscreen platform's usual 800 x 600
// screen: this binary gets a screen of desktop size (set before the
// application object reads the platform's name).
struct DesktopScreen {
  // Runs during static initialisation, before main. A platform chosen explicitly, such as xcb, is
  // left alone; an unset variable or plain "offscreen" is replaced with the offscreen platform
  // plus a screen configuration file.
  DesktopScreen() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::strcmp(platform, "offscreen") == 0)
      setenv("QT_QPA_PLATFORM", "offscreen:configfile=" CARDOLINO_DBLKLONDIKE_SCREEN, 1);
  }
} desktopScreen;

// A character's position in these strings is the card's number in the games and in the solver, so
// the order must not change: A is 0, K is 12, C is 0 and S is 3.
constexpr const char* kRanks = "A23456789TJQK";
constexpr const char* kSuits = "CDHS";

// Reads one card of the notation and leaves the outputs untouched on failure. "kh" gives value 12,
// suit 2 and face down; "7H" gives value 6, suit 2 and face up. The suit letter alone decides the
// face, since a digit has no case.
bool parse(const std::string& token, int& suit, int& value, bool& faceUp) {
  if (token.size() != 2) return false;
  const char* r = std::strchr(kRanks, std::toupper(static_cast<unsigned char>(token[0])));
  const char* s = std::strchr(kSuits, std::toupper(static_cast<unsigned char>(token[1])));
  // strchr also matches the terminating zero of the string, so a zero character in the token would
  // otherwise pass as a rank or suit one past the end.
  if (!r || !s || !*r || !*s) return false;
  value = static_cast<int>(r - kRanks);
  suit = static_cast<int>(s - kSuits);
  faceUp = std::isupper(static_cast<unsigned char>(token[1])) != 0;  // ranks may be digits
  return true;
}

// Runs the view's drawing once, so every card has its drawn place.
void layOut(CardPileView* view) {
  // An image without any area cannot be painted on, so a view of zero size still gets one pixel.
  QImage image(view->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  view->render(&image);
}

std::vector<CardPileView*> allViews(Klondike* game) {
  std::vector<CardPileView*> views;
  for (const std::string& name : dbltest::pileNames(game)) views.push_back(dbltest::view(game, name));
  return views;
}

}  // namespace

namespace dbltest {

// The path is copied into the host's own byte array, so the pointer handed out by iniFile() stays
// valid as long as the host lives and the path is not reassigned.
RecordingHost::RecordingHost() : iniPath(Preferences::sharedPreferences()->iniFilePathBytes()) {}

std::string code(const CardPtr& card) {
  if (!card) return "nil";
  std::string text{kRanks[card->value()], kSuits[card->suit()]};
  if (!card->faceUp()) {
    // Lowering both letters is harmless to the notation: "TD" becomes "td" and "7H" becomes "7h",
    // and parse accepts either case of rank.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return text;
}

CardPileView* view(Klondike* game, const std::string& name) {
  if (name == "stock") return game->stockPile;
  if (name == "waste") return game->discardPile;
  if (name.size() >= 2 && (name[0] == 't' || name[0] == 'f')) {
    // Pile names count from 1 and the groups from 0, so "t3" is tableau[2]. "t0" wraps round to a
    // huge index, fails the size check below and gives null. The text after the letter must start
    // with a number, or stoi throws.
    const std::size_t index = static_cast<std::size_t>(std::stoi(name.substr(1)) - 1);
    const auto& group = name[0] == 't' ? game->tableau : game->foundation;
    if (index < group.size()) return group[index];
  }
  return nullptr;
}

std::vector<std::string> pileNames(const Klondike* game) {
  std::vector<std::string> names{"stock", "waste"};
  for (std::size_t i = 0; i < game->tableau.size(); ++i) names.push_back("t" + std::to_string(i + 1));
  for (std::size_t i = 0; i < game->foundation.size(); ++i) names.push_back("f" + std::to_string(i + 1));
  return names;
}

std::string describe(const CardPileView* view) {
  std::string text;
  for (const CardPtr& card : view->cardPile()->cards()) {
    if (!text.empty()) text += ' ';
    text += code(card);
  }
  return text;
}

// With two decks the notation cannot tell twin cards apart, so each card is written by its tag, as
// in " 17:up". Two equal snapshots therefore mean the same card objects' tags in the same order
// and facing the same way.
std::vector<std::string> snapshot(Klondike* game) {
  std::vector<std::string> lines;
  for (const std::string& name : pileNames(game)) {
    std::string line = name + ":";
    for (const CardPtr& card : view(game, name)->cardPile()->cards())
      line += " " + std::to_string(card->tag()) + (card->faceUp() ? ":up" : ":down");
    lines.push_back(line);
  }
  return lines;
}

solver::State stateOf(Klondike* game) {
  solver::State s;
  auto card = [](const CardPtr& c) { return solver::makeCard(c->suit(), c->value()); };
  for (const CardPtr& c : game->stockPile->cardPile()->cards()) s.stock.push_back(card(c));
  for (const CardPtr& c : game->discardPile->cardPile()->cards()) s.waste.push_back(card(c));
  for (CardPileView* column : game->tableau) {
    solver::Column col;
    // The model stores a count of face-down cards at the bottom of a column, so counting stops at
    // the first face-up card. "kh 7s QD JC" gives four cards and faceDown 2. A face-down card
    // higher up has no place in the model and is reported as a test failure.
    bool faceUpSeen = false;
    for (const CardPtr& c : column->cardPile()->cards()) {
      col.cards.push_back(card(c));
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
    // An empty foundation has no bottom card to ask, so its suit stays at the model's -1.
    if (f.count > 0) f.suit = pile->bottomCard()->suit();
    s.foundations.push_back(f);
  }
  // Other games have no pass count here and keep the model's default of 0.
  if (auto* dk = dynamic_cast<DoubleKlondike*>(game)) s.passes = dk->passCount;
  return s;
}

// Searches from the top down, so the upper of two twins wins. Both sides are raised to upper case,
// which lets "KH" find a king lying face down. A miss records a failure and returns null, which
// dragCard and doubleClickCard then stop on.
CardPtr cardOn(const CardPileView* view, const std::string& text) {
  const auto& cards = view->cardPile()->cards();
  for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
    std::string c = code(*it);
    for (char& ch : c) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    std::string wanted = text;
    for (char& ch : wanted) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (c == wanted) return *it;
  }
  ADD_FAILURE() << "no card " << text << " on " << view->objectName().toStdString();
  return nullptr;
}

// ---------------------------------------------------------------------------
// The fixture

void DblTest::SetUp() {
  platform::setTimeScale(0);
  CardPileView::resetMouseStateForTesting();
  prefs = Preferences::sharedPreferences();
  prefs->setDoSound(false);
  prefs->setCommandKey(false);
  prefs->setDoAnimation(true);
  prefs->setVegasScoring(false);
  prefs->setSmartDragging(false);
  prefs->setOneClickMoves(false);
  prefs->setCardSize(CardSizeSmall);
  Card::setCardSize(CardSizeSmall);
  SupportFolder::sharedController()->createSupportFolder();
  host = std::make_unique<RecordingHost>();
  // The host must already exist, as it supplies the path. Removing this file, the saved games and
  // the window frames keeps one test's results out of the next.
  QFile::remove(QString::fromUtf8(host->iniPath));
  SavedGameFile::remove("Double Klondike");
  SavedGameFile::remove("Australian Patience");
  QSettings().remove("WindowFrames");
}

void DblTest::TearDown() {
  // Controllers already waiting for deletion go first. Their QPointers in opened then turn null,
  // and deleting null does nothing, so no controller is deleted twice.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (auto& game : opened) delete game.data();
  opened.clear();
  spare.clear();
  CardPileView::resetMouseStateForTesting();
  prefs->setCardSize(CardSizeSmall);
  Card::setCardSize(CardSizeSmall);
}

void DblTest::closeGame(GameWindowController* game) {
  QPointer<GameWindowController> guard(game);
  game->window()->close();
  runPending();
  // Processing events does not by itself deliver deferred deletions posted at the same loop level,
  // so they are sent explicitly before the guard is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull()) << "the closed game's controller is released";
}

void DblTest::runPending() {
  // Several short turns of the loop let work that queues further work finish too, such as a timer
  // that starts another.
  for (int i = 0; i < 20; ++i) platform::runEventLoopFor(0.001);
  QCoreApplication::processEvents();
}

void DblTest::arrange(Klondike* game, const Layout& layout) {
  // Starts from the cards left over by an earlier arrange, so a card dropped from one layout can
  // come back in the next. The references held here also keep the cards alive while their piles
  // are emptied.
  std::vector<CardPtr> cards = spare;
  spare.clear();
  for (CardPileView* v : allViews(game)) {
    for (const CardPtr& card : v->cardPile()->cards()) cards.push_back(card);
    v->cardPile()->empty();
  }
  // The map yields names in text order, f1 before stock and t10 before t2. That order decides
  // which pile gets which twin, whatever order the test wrote them in.
  for (const auto& [name, pile] : layout) {
    CardPileView* v = view(game, name);
    if (!v) {
      ADD_FAILURE() << "no pile named " << name;
      continue;
    }
    std::istringstream tokens(pile);
    std::string token;
    while (tokens >> token) {
      int suit = -1, value = -1;
      bool up = true;
      CardPtr card;
      // A malformed token leaves card null and so ends in the same failure as a card that is used
      // up. Erasing each card taken means a code can be placed as often as the decks hold it, and
      // no more.
      if (parse(token, suit, value, up)) {
        for (auto it = cards.begin(); it != cards.end(); ++it) {
          if ((*it)->suit() == suit && (*it)->value() == value) {
            card = *it;
            cards.erase(it);
            break;
          }
        }
      }
      if (!card) {
        ADD_FAILURE() << "no card " << token << " left for " << name;
        continue;
      }
      card->setFaceUp(up);
      v->cardPile()->addCard(card);
    }
  }
  spare = cards;
  // Undo steps recorded before refer to positions that no longer exist, so the history goes
  // together with the move count and the won flag.
  game->undoList->clearUndo();
  game->moveCount = 0;
  game->isWon = false;
  game->score(false);
  game->setHintText();
  for (CardPileView* v : allViews(game)) {
    v->display();
    layOut(v);
  }
}

void DblTest::press(GameWindowController* game, const QString& text) {
  // The key code is 0 and just the text is filled in, so this reaches handlers that read the
  // event's text, not its key.
  QKeyEvent event(QEvent::KeyPress, 0, Qt::NoModifier, text);
  QCoreApplication::sendEvent(game->window(), &event);
}

void DblTest::answerSheet(GameWindowController* game, const QString& button) {
  QMessageBox* sheet = game->currentSheet();
  // A fatal assertion leaves this helper but not the calling test, which carries on.
  ASSERT_NE(sheet, nullptr);
  for (QAbstractButton* b : sheet->buttons()) {
    if (b->text() == button) {
      b->click();
      runPending();
      return;
    }
  }
  FAIL() << "no button " << button.toStdString();
}

bool DblTest::hasSection(const char* section) const {
  QFile file(QString::fromUtf8(host->iniPath));
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QString wanted = QStringLiteral("[%1]").arg(QString::fromLatin1(section));
  // The file is read as raw text, so an empty section still counts. Trimming also removes the
  // carriage return of a CRLF line ending.
  for (const QByteArray& line : file.readAll().split('\n')) {
    if (QString::fromUtf8(line).trimmed().compare(wanted, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

std::string DblTest::readOption(const char* section, const char* key) const {
  OpenIniFile(host->iniFile());
  std::string value = ReadString(section, key, "<none>");
  CloseIniFile();
  return value;
}

void DblTest::writeOption(const char* section, const char* key, const char* value) const {
  OpenIniFile(host->iniFile());
  WriteString(section, key, value);
  WriteIniFile(host->iniFile());
  CloseIniFile();
}

// ---------------------------------------------------------------------------
// Mouse events

void DblTest::send(CardPileView* target, int type, QPointF tablePoint, Qt::MouseButton button,
                   Qt::MouseButtons buttons) {
  const QPointF local = views::toQtPoint(target, views::convertPoint(tablePoint, target->table(), target));
  QMouseEvent event(static_cast<QEvent::Type>(type), local, target->mapToGlobal(local), button, buttons,
                    Qt::NoModifier);
  event.setTimestamp(now_);
  QApplication::sendEvent(target, &event);
}

// The drawing has to run first, since the card's rectangle depends on where it was last drawn.
QPointF DblTest::pointOnCard(CardPileView* view, const CardPtr& card) {
  layOut(view);
  const QRectF rect = view->getRectForCard(card);
  // The card's top-left corner shows in every fan: the top strip of a card
  // in a column, the left strip of a card on the waste.
  return views::convertPoint(QPointF(rect.x() + 8, rect.y() + rect.height() - 4), view, view->table());
}

QPointF DblTest::pointOver(CardPileView* view) {
  const QRectF frame = view->frame();
  // Table coordinates grow upwards, so this is 20 units below the frame's upper edge, midway
  // across. It does not depend on the pile holding cards, so empty piles work as drop targets.
  return QPointF(frame.center().x(), frame.y() + frame.height() - 20);
}

void DblTest::dragCard(CardPileView* from, const CardPtr& card, CardPileView* dest) {
  ASSERT_TRUE(card);
  const QPointF start = pointOnCard(from, card);
  const QPointF end = pointOver(dest);
  // A full second since the last event keeps this press from pairing with an earlier one as a
  // double click. The small first move comes before the jump to the destination, and both moves
  // carry the held button in the buttons argument.
  now_ += 1000;
  send(from, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  now_ += 10;
  send(from, QEvent::MouseMove, start + QPointF(3, -3), Qt::NoButton, Qt::LeftButton);
  now_ += 10;
  send(from, QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
  now_ += 10;
  send(from, QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
}

void DblTest::clickView(CardPileView* view) {
  CardPtr top = view->cardPile()->topCard();
  const QPointF p = top ? pointOnCard(view, top) : view->frame().center();
  now_ += 1000;
  send(view, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
  now_ += 10;
  send(view, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
}

// Sends two ordinary presses 50 ms apart at the same point: press at t, release at t+10, press at
// t+50, release at t+60. Qt does not turn events sent this way into its own double-click event, so
// the view has to recognise the pair itself.
void DblTest::doubleClickCard(CardPileView* view, const CardPtr& card) {
  ASSERT_TRUE(card);
  const QPointF p = pointOnCard(view, card);
  now_ += 1000;
  send(view, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
  now_ += 10;
  send(view, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
  now_ += 40;
  send(view, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
  now_ += 10;
  send(view, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
}

// The move must come from the table's current state, because its numbers index the live piles. A
// TableauToTableau move with from 2, index 4 and to 5 grabs the fifth card from the bottom of t3
// and drops it on t6.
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
      // A drag goes to the foundation the model named. A double click ignores move.to and leaves
      // the choice of foundation to the game.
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
  // Seeding comes right before the deal, as any other draw from random() in between would change
  // which deal the seed gives.
  srandom(seed);
  game->newGame(game->newGameButton);
}

std::vector<solver::Move> DblTest::findWinnableDeal(Klondike* game, const solver::Options& options, int tries,
                                                    long budget) {
  solver::Solver search(options);
  for (int seed = 1; seed <= tries; ++seed) {
    // Every attempt deals afresh with the whole budget to itself. Returning at once on a win
    // leaves the matching deal on the table; if none is won, the last deal tried stays there.
    newGameWithSeed(game, static_cast<unsigned>(seed));
    if (auto moves = search.solve(stateOf(game), budget)) return *moves;
  }
  return {};
}

}  // namespace dbltest
