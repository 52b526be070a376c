#pragma once
// The input rules of the game windows, and the one state they work on: the
// mouse, drag and animation flags every pile view shares, the gesture under
// way, the click count, and the operations on the stack. There is one for
// the whole program, as there is one mouse: one gesture at a time.
//
// What is under way (the columns):
//   idle     nothing: no operation on the stack, no gesture.
//   busy     a wait or a flight: an operation of a game (a deal, a card
//            flight, an automatic move chain, a command, a sound that must
//            end first) or a pile view's mouse handler (a press with its
//            click callbacks, a release with its drop flight) is on the
//            stack. isBusy() is the one test of it.
//   pending  a press waiting for its drag decision (the next motion with
//            the button down makes it a drag), or a Shift peek.
//   drag     a drag held: the button down, the cards lifted, no handler on
//            the stack.
//   modal    a modal window is open (an alert, a sheet, a dialog): it takes
//            the mouse and the keys from the windows it blocks; from the
//            moment it has gone until its loop has returned to the operation
//            that opened it, input is dropped (platform/ModalWindows.h).
//
// What arrives (the rows), and what happens:
//
//                 idle     busy          pending      drag         modal
//   press         handled  queued        end, handled end, handled window's
//   motion        nothing  queued        drag starts  drag moves   window's
//   release       nothing  queued        press ends   drop         window's
//   key command   runs     queued        end, runs    end, runs    window's
//   close, quit   closes   held back     end, closes  end, closes  see below
//   modal window  nothing  end           end          end          nothing
//
// "end" is endGesture(), the one way to end a gesture whose release will not
// come here: a press waiting for its drag decision ends without a drag, a
// peek ends, a drag's lifted cards go back to their pile at once (no
// flight), and the click count starts afresh; the motion and the release
// that follow do nothing. A drag whose release is being handled (its drop
// or its flight home under way) is that release's own: nothing ends it.
//
// Each cell:
// - press (the left button; pressArrives()): idle, handled: the peek, the
//   click callbacks, the drag decision. Busy: the desktop's input waits in
//   its queue while an operation waits (the waits exclude input,
//   platform/Wait.h) and is handled once it has ended, on the table it
//   left; a press handed straight to a pile view during a flight is ignored
//   (isAnimating, disableMouse). Pending or drag: the earlier gesture lost
//   its release (another window took the mouse): it ends, then this press
//   is handled. Modal: the window's. A right press is ignored during a drag
//   or a flight.
// - motion (the button down): idle, nothing. Busy, queued. Pending: the
//   press becomes a drag, the cards are lifted. Drag: the image follows the
//   pointer and the pile under it is asked for a drop. Modal: the window's.
// - release: idle, nothing (the release of a gesture that was ended).
//   Busy, queued. Pending: the press ends without a drag. Drag: the drop
//   (the drop flight, then the game's acceptPile) or the flight home.
//   Modal: the window's; the gesture it belonged to ended as the window
//   opened.
// - key command (a typed key, not a modifier alone; a menu item or its
//   shortcut; a toolbar button; a game's own control; commandArrives()):
//   idle, runs. Busy: keys are input and wait in the queue like the mouse;
//   a command that comes another way while a release still holds the cards
//   runs once they have landed (whenIdle), never with cards in the hand.
//   Pending: the press ends, then the command runs. Drag: the lifted cards
//   go home, then the command runs, on a whole table. Modal: the window's
//   (a blocked window's shortcuts do not fire).
// - close or quit (the close box, Close, Quit, SIGTERM, the session's end):
//   idle, the game is saved and its window closes. Busy: held back until
//   the operation has ended (whenIdle), the waits hurrying meanwhile, so
//   flights land at once and the game is saved whole. Pending or drag: the
//   gesture ends (the cards go home), then the game is saved and closes.
//   Modal: a sheet of the window is put away unanswered and the window
//   closes; an alert or dialog run inside an operation holds the close back
//   until it is answered (busy; a quit signal closes it first).
// - modal window (as it opens; modalWindowOpens()): the gesture ends, its
//   release going to that window; a press handler on the stack goes no
//   further after its callback (gesturesEnded()). Idle or modal: nothing to
//   end.
//
// Main thread only.
#include <QPointF>
#include <QPointer>
#include <functional>
#include <utility>
#include <vector>

class CardPileView;
class QMouseEvent;
class QObject;

class InputState {
 public:
  InputState() = delete;

  // ---- The flags ----

  // Every pile view ignores presses, motion and releases: set by the card
  // flights of the game windows (and by games around animations of their
  // own).
  static void disableMouse();
  static void enableMouse();
  // While a drag is on or the mouse is disabled (not while only a drop or
  // return flight runs).
  static bool isMouseDisabled();
  // From the moment a press turns into a drag until its release has been
  // handled (also when the game refused to lift anything).
  static bool isDragging();
  // A drop or return flight of a drag is in the air.
  static void setIsAnimating();
  static void clearIsAnimating();
  static bool isAnimating();
  // The current drag has a target: the cursor shows the open hand.
  static bool matchIsActive();

  // ---- What is under way ----

  // An operation of a game or a mouse handler of a pile view is on the
  // stack (the "busy" column).
  static bool isBusy();
  // Marks an operation as on the stack for its lifetime.
  class Operation {
   public:
    Operation();
    ~Operation();
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;
  };
  // Runs f from the event loop once no operation is on the stack (soon, when
  // none is now); dropped when context goes first.
  static void whenIdle(QObject* context, std::function<void()> f);

  // ---- What arrives ----

  // A left press: true when it is to be handled. Ends a gesture whose
  // release was lost first.
  static bool pressArrives();
  // A command: ends the gesture under way and answers true when the
  // command may run now; false while a release still holds the cards (the
  // caller runs it whenIdle).
  static bool commandArrives();
  // A modal window opens (watched from the first pile view's making on).
  static void modalWindowOpens();
  // Ends the gesture under way, if any (see above).
  static void endGesture();
  // Counts the gestures ended: a press handler that finds it changed after
  // a callback goes no further.
  static unsigned long gesturesEnded();

  // The click count of a press: presses on the same button soon after each
  // other and close by, as the desktop counts them (a double-click event
  // continues the count of the press before it).
  static int countClick(const QMouseEvent* event, bool doubleClickEvent);

  // Clears every flag, the gesture and the click count (tests).
  static void resetForTesting();

 private:
  friend class CardPileView;

  struct ClickState {
    bool valid = false;
    int button = 0;
    unsigned long long time = 0;
    QPointF global;
    int count = 0;
  };
  struct State {
    bool mouseDisabled = false;
    bool dragging = false;
    bool animating = false;
    bool matchActive = false;
    // The view whose press waits for its drag decision.
    QPointer<CardPileView> pendingPress;
    // The view showing the Shift peek until its release.
    QPointer<CardPileView> peekingView;
    // The view whose drag is held, until its release handling takes it
    // over.
    QPointer<CardPileView> draggingView;
    int depth = 0;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> idleWaiters;
    unsigned long gesturesEnded = 0;
    ClickState clicks;
  };
  static State& state();
  static void watchModalWindows();
  static void runIdleWaiters();
};
