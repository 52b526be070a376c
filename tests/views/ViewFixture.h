#pragma once
// Shared pieces of the pile view tests: a table with pile views on screen
// (offscreen), a recording delegate, mouse events in table coordinates and a
// bundle of plain-coloured test images.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cards/Card.h"
#include "cards/CardPile.h"
#include "platform/Bundle.h"
#include "platform/Wait.h"
#include "settings/Preferences.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"
#include "views/CardPileViewDelegate.h"
#include "views/DiscardPileView.h"
#include "views/ViewGeometry.h"

namespace viewtest {

constexpr int kAllCallbacks = CardPileDelegateClickedCard | CardPileDelegateDraggedPile |
                              CardPileDelegateCanAcceptPile | CardPileDelegateAcceptPile |
                              CardPileDelegateDoubleClickedCard | CardPileDelegateOptionClickedCard |
                              CardPileDelegateCanMatchCard;

inline std::string name(const QObject* o) { return o ? o->objectName().toStdString() : "nil"; }
inline std::string name(const CardPtr& c) {
  return c ? std::to_string(c->value() + 1) + "CDHS"[c->suit() & 3] : "nil";
}

// Records every callback as one line; the game rules it plays by: a drag
// lifts the pressed card and every card above it when they are all face up
// and each is one lower than the card beneath it; drops are legal on the
// views in `accepting`.
class RecordingDelegate : public CardPileViewDelegate {
 public:
  int caps = kAllCallbacks;
  std::vector<std::string> log;
  CardPileView* dragView = nullptr;
  bool setsDragView = true;
  std::set<CardPileView*> accepting;
  CardPileView* smartTarget = nullptr;  // marked in startDrag
  // What the game does for a click, after it is logged (none when empty).
  std::function<void(const CardPtr&, CardPileView*)> whenClicked;

  int delegateCapabilities() const override { return caps; }
  void clickedCard(const CardPtr& card, CardPileView* in) override {
    log.push_back("click " + name(card) + " " + name(in));
    if (whenClicked) whenClicked(card, in);
  }
  void doubleClickedCard(const CardPtr& card, CardPileView* in) override {
    log.push_back("double " + name(card) + " " + name(in));
  }
  void optionClickedCard(const CardPtr& card, CardPileView* in) override {
    log.push_back("option " + name(card) + " " + name(in));
  }
  bool draggedPile(CardPile* pile, CardPileView* from) override {
    CardPtr pressed = from->clickedCard();
    CardPile* cards = from->cardPile();
    const int at = cards->indexOfCard(pressed);
    bool movable = pressed && pressed->faceUp();
    for (int i = at + 1; movable && i < cards->cardCount(); ++i) {
      const CardPtr c = cards->cardAtIndex(i);
      movable = c->faceUp() && c->value() + 1 == cards->cardAtIndex(i - 1)->value();
    }
    log.push_back(std::string("draggedPile ") + (movable ? "yes" : "no"));
    if (!movable) return false;
    for (int i = at; i < cards->cardCount(); ++i) pile->addCard(cards->cardAtIndex(i));
    if (setsDragView) dragView = from;
    return true;
  }
  void startDrag(CardPile* pile) override {
    log.push_back("startDrag " + std::to_string(pile->cardCount()));
    if (smartTarget && dragView && !dragView->targetView()) dragView->setTargetView(smartTarget);
  }
  bool canAcceptPile(CardPile* pile, CardPileView* from, CardPileView* in) override {
    log.push_back("canAccept " + std::to_string(pile->cardCount()) + " " + name(in));
    if (accepting.count(in)) from->setTargetView(in);
    return from->targetView() != nullptr;
  }
  void acceptPile(CardPile* pile, CardPileView* in) override {
    log.push_back("accept " + std::to_string(pile->cardCount()) + " " + name(in) +
                  " target=" + name(dragView ? dragView->targetView() : nullptr));
    for (const CardPtr& c : pile->cards()) in->cardPile()->addCard(c);
    in->display();
  }
  bool canMatchCard(CardPile*, CardPileView*, PyramidPileView*) override {
    log.push_back("canMatch");
    return false;
  }
  CardPileView* getDragView() override { return dragView; }

  // The lines that start with `prefix`.
  std::vector<std::string> only(const std::string& prefix) const {
    std::vector<std::string> r;
    for (const auto& l : log)
      if (l.rfind(prefix, 0) == 0) r.push_back(l);
    return r;
  }
  bool has(const std::string& prefix) const { return !only(prefix).empty(); }
};

// A table 800 x 600 on screen with its pile views; every pile view's
// delegate is `delegate`. Waits and flights run at a hundredth of their time.
class TableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setTimeScale(0.01);
    InputState::resetForTesting();
    Card::setCardSize(CardSizeSmall);
    prefs = Preferences::sharedPreferences();
    prefs->setSmartDragging(false);
    prefs->setOneClickMoves(false);
    table = std::make_unique<BackgroundView>();
    table->setObjectName("table");
    table->resize(800, 600);
    table->show();
  }
  void TearDown() override {
    table.reset();
    InputState::resetForTesting();
    platform::setWaitHook(nullptr);
    platform::setHurry(false);
    platform::setTimeScale(1.0);
  }

  template <typename View = CardPileView>
  View* addPile(const char* viewName, const QRectF& frame, int type = CardPileTypeTableau, float yOffset = 25) {
    auto* view = new View(frame, table.get());
    view->setObjectName(viewName);
    view->setPileType(type);
    view->setOffsetX(0, yOffset);
    view->setDelegate(&delegate);
    view->show();
    return view;
  }

  // Deals cards onto a view: {value (1-13), suit, face up}.
  struct C {
    int value;
    int suit;
    bool up;
  };
  static std::vector<CardPtr> deal(CardPileView* view, std::initializer_list<C> cards) {
    std::vector<CardPtr> made;
    for (const C& c : cards) {
      CardPtr card = Card::initSuit(c.suit, c.value - 1, c.up, static_cast<int>(made.size()));
      view->cardPile()->addCard(card);
      made.push_back(card);
    }
    layOut(view);
    return made;
  }
  // Runs the view's drawing once, so every card has its drawn place.
  static void layOut(CardPileView* view) {
    QImage image(view->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    view->render(&image);
  }

  // ---- Mouse events in table coordinates ----
  quint64 now = 1000000;

  void send(QWidget* target, QEvent::Type type, QPointF tablePoint, Qt::MouseButton button,
            Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    const QPointF local = views::toQtPoint(target, views::convertPoint(tablePoint, table.get(), target));
    QMouseEvent event(type, local, target->mapToGlobal(local), button, buttons, mods);
    event.setTimestamp(now);
    QApplication::sendEvent(target, &event);
  }
  // A press `gapMs` after the last event.
  void press(QWidget* target, QPointF p, Qt::KeyboardModifiers mods = {}, quint64 gapMs = 1000) {
    now += gapMs;
    send(target, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, mods);
  }
  void doubleClickEvent(QWidget* target, QPointF p, quint64 gapMs = 50) {
    now += gapMs;
    send(target, QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton, {});
  }
  void rightPress(QWidget* target, QPointF p) {
    now += 1000;
    send(target, QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton, {});
  }
  // Motion with the left button down, delivered to the view the press
  // started in (as the desktop does while the button is held).
  void drag(QWidget* target, QPointF p) {
    now += 10;
    send(target, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, {});
  }
  void release(QWidget* target, QPointF p) {
    now += 10;
    send(target, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, {});
  }
  void click(QWidget* target, QPointF p, quint64 gapMs = 1000) {
    press(target, p, {}, gapMs);
    release(target, p);
  }

  // The table point at (x, y) of a view's own coordinates.
  QPointF at(CardPileView* view, double x, double y) {
    return views::convertPoint(QPointF(x, y), view, table.get());
  }

  Preferences* prefs = nullptr;
  std::unique_ptr<BackgroundView> table;
  RecordingDelegate delegate;
};

// A bundle of its own with plain images of the given colours and sizes.
class TestBundle {
 public:
  TestBundle() : oldPath_(platform::bundlePath()) {
    platform::setBundlePath(dir_.path());
    refresh();
  }
  ~TestBundle() {
    platform::setBundlePath(oldPath_);
    platform::clearImageCache();
    CardPileView::releaseClassImages();
  }
  void add(const QString& name, QSize size, QColor colour) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    image.save(dir_.path() + "/" + name + ".png");
    refresh();
  }
  void addImage(const QString& name, const QImage& image) {
    image.save(dir_.path() + "/" + name + ".png");
    refresh();
  }
  QString path() const { return dir_.path(); }

 private:
  static void refresh() {
    platform::clearImageCache();
    CardPileView::releaseClassImages();
    CardPileView::initialize();
  }
  QString oldPath_;
  QTemporaryDir dir_;
};

}  // namespace viewtest
