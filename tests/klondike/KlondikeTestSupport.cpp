#include "tests/klondike/KlondikeTestSupport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QTest>
#include <cctype>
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

KlondikeHost::KlondikeHost() : iniPath(Preferences::sharedPreferences()->iniFilePathBytes()) {}

namespace klondiketest {

namespace {

constexpr const char* kRanks = "A23456789TJQK";
constexpr const char* kSuits = "CDHS";

struct Parsed {
  int suit = -1;
  int value = -1;
  bool faceUp = true;
};

Parsed parse(const std::string& token) {
  Parsed p;
  if (token.size() != 2) return p;
  const char rank = static_cast<char>(std::toupper(static_cast<unsigned char>(token[0])));
  const char suit = static_cast<char>(std::toupper(static_cast<unsigned char>(token[1])));
  const char* r = std::strchr(kRanks, rank);
  const char* s = std::strchr(kSuits, suit);
  if (!r || !s || rank == 0 || suit == 0) return p;
  p.value = static_cast<int>(r - kRanks);
  p.suit = static_cast<int>(s - kSuits);
  // The suit letter always is a letter: its case tells the face.
  p.faceUp = std::isupper(static_cast<unsigned char>(token[1])) != 0;
  return p;
}

std::vector<CardPileView*> allViews(Klondike* game) {
  std::vector<CardPileView*> views;
  for (const std::string& name : pileNames(game)) views.push_back(view(game, name));
  return views;
}

}  // namespace

std::string code(const CardPtr& card) {
  if (!card) return "nil";
  std::string text{kRanks[card->value()], kSuits[card->suit()]};
  if (!card->faceUp()) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return text;
}

CardPileView* view(Klondike* game, const std::string& name) {
  if (name == "stock") return game->stockPile;
  if (name == "waste") return game->discardPile;
  if (name.size() >= 2 && (name[0] == 't' || name[0] == 'f')) {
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

Layout describeTable(Klondike* game) {
  Layout table;
  for (const std::string& name : pileNames(game)) table[name] = describe(view(game, name));
  return table;
}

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

void arrange(Klondike* game, const Layout& layout, std::vector<CardPtr>& spare) {
  std::vector<CardPtr> cards = spare;
  spare.clear();
  for (CardPileView* v : allViews(game)) {
    for (const CardPtr& card : v->cardPile()->cards()) cards.push_back(card);
    v->cardPile()->empty();
  }
  auto take = [&cards](const Parsed& p) -> CardPtr {
    for (auto it = cards.begin(); it != cards.end(); ++it) {
      if ((*it)->suit() == p.suit && (*it)->value() == p.value) {
        CardPtr card = *it;
        cards.erase(it);
        return card;
      }
    }
    return nullptr;
  };
  for (const auto& [name, pile] : layout) {
    CardPileView* v = view(game, name);
    if (!v) {
      ADD_FAILURE() << "no pile named " << name;
      continue;
    }
    std::istringstream tokens(pile);
    std::string token;
    while (tokens >> token) {
      Parsed p = parse(token);
      CardPtr card = p.suit >= 0 ? take(p) : nullptr;
      if (!card) {
        ADD_FAILURE() << "no card " << token << " left for " << name;
        continue;
      }
      card->setFaceUp(p.faceUp);
      v->cardPile()->addCard(card);
    }
  }
  spare = cards;
  game->undoList->clearUndo();
  game->moveCount = 0;
  game->isWon = false;
  game->score(false);
  for (CardPileView* v : allViews(game)) {
    v->display();
    layOut(v);
  }
}

void layOut(CardPileView* view) {
  QImage image(view->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  view->render(&image);
}

QPoint pointOnCard(CardPileView* view, const CardPtr& card) {
  layOut(view);
  const QRectF rect = view->getRectForCard(card);
  // The card's top-left corner shows in every fan: the top strip of a card
  // in a column, the left strip of a card on the waste.
  const QPointF point(rect.x() + 8, rect.y() + rect.height() - 4);
  return views::toQtPoint(view, point).toPoint();
}

QPoint pointInView(CardPileView* view) { return QPoint(view->width() / 2, 30); }

QPoint mapBetween(QWidget* from, QWidget* to, QPoint point) { return to->mapFromGlobal(from->mapToGlobal(point)); }

void dragCard(CardPileView* from, const CardPtr& card, CardPileView* to) {
  const QPoint press = pointOnCard(from, card);
  QTest::mousePress(from, Qt::LeftButton, {}, press);
  QTest::mouseMove(from, press + QPoint(3, 3));
  const QPoint over = mapBetween(to, from, pointInView(to));
  QTest::mouseMove(from, over);
  QTest::mouseRelease(from, Qt::LeftButton, {}, over);
}

void dragCardToNowhere(Klondike* game, CardPileView* from, const CardPtr& card) {
  // Between the waste and the first foundation, where no pile lies.
  const int x = (game->discardPile->geometry().right() + game->foundation[0]->geometry().left()) / 2;
  const QPoint onTable(x, game->foundation[0]->geometry().top() + 40);
  const QPoint press = pointOnCard(from, card);
  QTest::mousePress(from, Qt::LeftButton, {}, press);
  QTest::mouseMove(from, press + QPoint(3, 3));
  const QPoint over = mapBetween(game->backgroundView, from, onTable);
  QTest::mouseMove(from, over);
  QTest::mouseRelease(from, Qt::LeftButton, {}, over);
}

void clickView(CardPileView* view, QPoint point) { QTest::mouseClick(view, Qt::LeftButton, {}, point); }

void clickStock(Klondike* game) {
  CardPileView* stock = game->stockPile;
  CardPtr top = stock->cardPile()->topCard();
  clickView(stock, top ? pointOnCard(stock, top) : QPoint(stock->width() / 2, stock->height() / 2));
}

void doubleClickCard(CardPileView* view, const CardPtr& card) {
  const QPoint point = pointOnCard(view, card);
  QTest::mousePress(view, Qt::LeftButton, {}, point);
  QTest::mouseRelease(view, Qt::LeftButton, {}, point);
  QTest::mouseDClick(view, Qt::LeftButton, {}, point);
  QTest::mouseRelease(view, Qt::LeftButton, {}, point);
}

CardPileView* foundationFor(Klondike* game, const CardPtr& card) {
  for (CardPileView* home : game->foundation) {
    CardPtr top = home->cardPile()->topCard();
    if (top ? (top->suit() == card->suit() && top->value() + 1 == card->value()) : card->value() == CardValueAce)
      return home;
  }
  return nullptr;
}

void chooseDraw(Klondike* game, int item) {
  game->drawButton->setCurrentIndex(item);
  emit game->drawButton->activated(item);
}

void dealNumber(Klondike* game, int number) {
  game->emptyAllPiles();
  CardPile deck;
  game->addDecks(deck);
  game->shuffleDeck(deck, number);
  game->redealPile->empty();
  game->redealPile->insertCopyOfPile(deck, 0);
  game->gameNumber = number;
  game->deal(false, false);
}

}  // namespace klondiketest

void KlondikeTest::SetUp() {
  platform::setTimeScale(0);
  CardPileView::resetMouseStateForTesting();
  Preferences* prefs = Preferences::sharedPreferences();
  prefs->setDoSound(false);
  prefs->setCommandKey(false);
  prefs->setDoAnimation(true);
  prefs->setVegasScoring(false);
  prefs->setSmartDragging(false);
  prefs->setOneClickMoves(false);
  SupportFolder::sharedController()->createSupportFolder();
  host = std::make_unique<KlondikeHost>();
  QFile::remove(QString::fromUtf8(host->iniPath));
  SavedGameFile::remove("Klondike");
  QSettings().remove("WindowFrames");
}

void KlondikeTest::TearDown() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (auto& game : opened) delete game.data();
  opened.clear();
  spare.clear();
}

void KlondikeTest::closeGame(Klondike* game) {
  QPointer<GameWindowController> guard(game);
  game->window()->close();
  runPending();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull()) << "the closed game's controller is released";
}

void KlondikeTest::runPending() {
  for (int i = 0; i < 20; ++i) platform::runEventLoopFor(0.001);
  QCoreApplication::processEvents();
}

std::string KlondikeTest::readOption(const char* key) const {
  OpenIniFile(host->iniFile());
  std::string value = ReadString("Klondike", key, "<none>");
  CloseIniFile();
  return value;
}

void KlondikeTest::writeOption(const char* key, const char* value) const {
  OpenIniFile(host->iniFile());
  WriteString("Klondike", key, value);
  WriteIniFile(host->iniFile());
  CloseIniFile();
}
