#include "views/InputState.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTimer>

#include "platform/ModalWindows.h"
#include "views/CardPileView.h"

InputState::State& InputState::state() {
  static State theState;
  return theState;
}

// ---------------------------------------------------------------- the flags

void InputState::disableMouse() { state().mouseDisabled = true; }
void InputState::enableMouse() { state().mouseDisabled = false; }
bool InputState::isMouseDisabled() { return state().dragging || state().mouseDisabled; }
bool InputState::isDragging() { return state().dragging; }
void InputState::setIsAnimating() { state().animating = true; }
void InputState::clearIsAnimating() { state().animating = false; }
bool InputState::isAnimating() { return state().animating; }
bool InputState::matchIsActive() { return state().matchActive; }

// -------------------------------------------------------- what is under way

bool InputState::isBusy() { return state().depth > 0; }

InputState::Operation::Operation() { ++state().depth; }

InputState::Operation::~Operation() {
  State& s = state();
  if (--s.depth == 0 && !s.idleWaiters.empty()) runIdleWaiters();
}

void InputState::runIdleWaiters() {
  auto waiters = std::move(state().idleWaiters);
  state().idleWaiters.clear();
  // Out of the operation first: they run from the event loop.
  for (auto& [context, f] : waiters)
    if (context) QTimer::singleShot(0, context.data(), std::move(f));
}

void InputState::whenIdle(QObject* context, std::function<void()> f) {
  if (!context || !f) return;
  state().idleWaiters.emplace_back(QPointer<QObject>(context), std::move(f));
  if (state().depth == 0) runIdleWaiters();
}

// ------------------------------------------------------------- what arrives

bool InputState::pressArrives() {
  const State& s = state();
  if (s.animating || s.mouseDisabled) return false;
  endGesture();
  return !s.dragging;
}

bool InputState::commandArrives() {
  endGesture();
  return !state().dragging;
}

void InputState::modalWindowOpens() { endGesture(); }

void InputState::watchModalWindows() {
  static bool watching = false;
  if (watching || !QCoreApplication::instance()) return;
  watching = true;
  // A modal window takes the mouse: the release of a press under way, or
  // of a drag, goes to it and never comes here.
  platform::onModalWindowShown(QCoreApplication::instance(), [] { modalWindowOpens(); });
}

void InputState::endGesture() {
  State& s = state();
  // A drag whose release is being handled is the release's own; one whose
  // view has gone is over all the same.
  const bool heldDrag = s.dragging && !s.animating && (s.draggingView || s.depth == 0);
  // Nothing under way: the click count goes on (a double click's second
  // press finds the first one ended by its release).
  if (!s.pendingPress && !s.peekingView && !heldDrag && s.depth == 0) return;
  ++s.gesturesEnded;
  s.pendingPress = nullptr;
  s.clicks = ClickState();
  if (CardPileView* peeking = s.peekingView) {
    s.peekingView = nullptr;
    peeking->endPeek();
  }
  if (!heldDrag) return;
  CardPileView* source = s.draggingView;
  s.draggingView = nullptr;
  s.dragging = false;
  if (source) source->putBackLiftedCards();
  if (s.matchActive) {
    s.matchActive = false;
    if (source) source->resetCursors();
  }
}

unsigned long InputState::gesturesEnded() { return state().gesturesEnded; }

int InputState::countClick(const QMouseEvent* event, bool doubleClickEvent) {
  ClickState& clicks = state().clicks;
  const QStyleHints* hints = QGuiApplication::styleHints();
  const auto interval = static_cast<unsigned long long>(hints->mouseDoubleClickInterval());
  const qreal distance = hints->mouseDoubleClickDistance();
  const unsigned long long time = event->timestamp();
  const QPointF global = event->globalPosition();
  const bool sameButton = clicks.valid && clicks.button == static_cast<int>(event->button());
  bool continues;
  if (doubleClickEvent) {
    // The desktop has already found this press to follow the last one.
    continues = sameButton;
  } else {
    continues = sameButton && time >= clicks.time && time - clicks.time <= interval &&
                (global - clicks.global).manhattanLength() <= distance;
  }
  clicks.count = continues ? clicks.count + 1 : (doubleClickEvent ? 2 : 1);
  clicks.valid = true;
  clicks.button = static_cast<int>(event->button());
  clicks.time = time;
  clicks.global = global;
  return clicks.count;
}

void InputState::resetForTesting() {
  State& s = state();
  s.mouseDisabled = s.dragging = s.animating = s.matchActive = false;
  s.pendingPress = nullptr;
  s.peekingView = nullptr;
  s.draggingView = nullptr;
  s.clicks = ClickState();
}
