/*
 * Watches application-wide events for two purposes: ModalWatch calls registered functions when a
 * modal window shows, and TrailingInput swallows input between a modal window's closing and the
 * return of its loop. The first lives as long as the application object, the second for one
 * runModal call.
 */
#include "platform/ModalWindows.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWindow>
#include <utility>
#include <vector>

namespace platform {
namespace {

struct Watcher {
  QPointer<QObject> context;
  std::function<void()> f;
};

class ModalWatch : public QObject {
 public:
  std::vector<Watcher> watchers;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // isWindowType is true for a QWindow, not a QWidget, which makes the cast below valid.
    if (event->type() == QEvent::Show && watched->isWindowType()) {
      auto* window = static_cast<QWindow*>(watched);
      if (window->modality() != Qt::NonModal) {
        // A watcher may add others as it runs: run those there were.
        std::vector<Watcher> now = watchers;
        for (const Watcher& w : now)
          if (w.context && w.f) w.f();
      }
    }
    // The event is passed on, so watching does not keep the window from showing.
    return QObject::eventFilter(watched, event);
  }
};

ModalWatch* watch() {
  static QPointer<ModalWatch> theWatch;
  // The application owns the watch and deletes it; the QPointer then turns null, and a later
  // application object gets a new one.
  if (!theWatch) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return nullptr;
    theWatch = new ModalWatch();
    theWatch->setParent(app);
    app->installEventFilter(theWatch);
  }
  return theWatch;
}

// Drops input once the modal window is gone, until its loop returns.
class TrailingInput : public QObject {
 public:
  explicit TrailingInput(QObject* modal) : modal_(modal) {}
  bool gone = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == modal_) {
      // A window shown again takes input again, so Show undoes what Hide set.
      if (event->type() == QEvent::Hide) gone = true;
      if (event->type() == QEvent::Show) gone = false;
    }
    // A modal object already destroyed counts as gone. Input is stopped at the QWindow, before it
    // reaches widgets.
    return (gone || !modal_) && watched->isWindowType() && event->isInputEvent();
  }

 private:
  QPointer<QObject> modal_;
};

}  // namespace

int runModal(QObject* modal, const std::function<int()>& run) {
  QCoreApplication* app = QCoreApplication::instance();
  // Without an application there is nothing to filter: run is called plainly, and an empty one
  // answers 0.
  if (!app || !run) return run ? run() : 0;
  TrailingInput trailing(modal);
  app->installEventFilter(&trailing);
  const int result = run();
  app->removeEventFilter(&trailing);
  return result;
}

void onModalWindowShown(QObject* context, std::function<void()> f) {
  ModalWatch* w = watch();
  if (!w || !context) return;
  // Entries whose context has died are cleared out here, at the next registration; until then they
  // are skipped when a window shows.
  std::erase_if(w->watchers, [](const Watcher& x) { return !x.context; });
  w->watchers.push_back({QPointer<QObject>(context), std::move(f)});
}

}  // namespace platform
