#include "platform/FirstFrame.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace platform {
namespace {

// The longest the work waits for a frame that does not come.
constexpr int kLongestWaitMs = 1000;

// Watches the window's events for its first exposure: the window draws its
// frame while that event is handled, so work posted from there runs after
// the frame. A child of the work's context, so it goes (and its work with
// it) if the context goes first.
class FirstFrameWatch : public QObject {
 public:
  FirstFrameWatch(QWindow* window, QObject* context, std::function<void()> work)
      : QObject(context), window_(window), work_(std::move(work)) {
    if (window) window->installEventFilter(this);
    QTimer::singleShot(window ? kLongestWaitMs : 0, this, [this] { run(); });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Expose && window_->isExposed()) {
      window_->removeEventFilter(this);
      QTimer::singleShot(0, this, [this] { run(); });
    }
    return false;
  }

 private:
  void run() {
    if (!work_) return;
    if (window_) window_->removeEventFilter(this);
    auto work = std::move(work_);
    work_ = nullptr;
    deleteLater();
    work();
  }

  QPointer<QWindow> window_;
  std::function<void()> work_;
};

}  // namespace

void afterFirstFrame(QWindow* window, QObject* context, std::function<void()> work) {
  if (!context) return;
  new FirstFrameWatch(window && !window->isExposed() ? window : nullptr, context, std::move(work));
}

}  // namespace platform
