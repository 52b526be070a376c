#include "platform/WindowFrames.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QVariantList>
#include <QWidget>

namespace platform {
namespace {

// The kept value: the client rectangle, the frame around it and whether the
// window was maximised.
struct KeptFrame {
  QRect client;
  QMargins decoration;
  bool maximized = false;
};

bool readKept(const QString& name, KeptFrame& kept) {
  const QVariant value = QSettings().value(windowFrameKey(name));
  if (value.typeId() != QMetaType::QVariantList) return false;  // none, or an older kind of value
  const QVariantList parts = value.toList();
  if (parts.size() != 3 || parts[0].typeId() != QMetaType::QRect || parts[1].typeId() != QMetaType::QRect)
    return false;
  kept.client = parts[0].toRect();
  const QRect frame = parts[1].toRect();
  kept.maximized = parts[2].toBool();
  if (!kept.client.isValid() || !frame.contains(kept.client)) return false;
  kept.decoration = QMargins(kept.client.left() - frame.left(), kept.client.top() - frame.top(),
                             frame.right() - kept.client.right(), frame.bottom() - kept.client.bottom());
  return true;
}

// The screen whose available area holds most of the frame; none when the
// frame lies on no screen.
QScreen* screenHolding(const QRect& frame) {
  QScreen* best = nullptr;
  qint64 bestArea = 0;
  for (QScreen* screen : QGuiApplication::screens()) {
    const QRect common = screen->availableGeometry().intersected(frame);
    const qint64 area = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
    if (area > bestArea) {
      best = screen;
      bestArea = area;
    }
  }
  return best;
}

int fitAxis(int start, int length, int areaStart, int areaLength) {
  if (length >= areaLength) return areaStart;
  return std::clamp(start, areaStart, areaStart + areaLength - length);
}

}  // namespace

QPoint fitFrameOrigin(const QPoint& origin, const QSize& frame, const QRect& available) {
  return QPoint(fitAxis(origin.x(), frame.width(), available.left(), available.width()),
                fitAxis(origin.y(), frame.height(), available.top(), available.height()));
}

QString windowFrameKey(const QString& name) { return QStringLiteral("WindowFrames/") + name; }

void saveWindowFrame(const QWidget* window, const QString& name, int extraWidth) {
  if (!window || name.isEmpty() || window->isFullScreen()) return;
  const bool maximized = window->isMaximized();
  QRect client = maximized ? window->normalGeometry() : window->geometry();
  if (!client.isValid()) return;
  // The frame the window manager drew is known only for a window it shows
  // in its normal state; a maximised one keeps none (the window manager
  // draws it again when the window is shown).
  QRect frame = client;
  if (!maximized && window->isVisible()) {
    frame = window->frameGeometry();
    if (!frame.contains(client)) frame = client;
  }
  const int width = std::max(1, client.width() - std::max(0, extraWidth));
  frame.setRight(frame.right() - (client.width() - width));
  client.setWidth(width);
  QSettings().setValue(windowFrameKey(name), QVariantList{client, frame, maximized});
}

bool restoreWindowFrame(QWidget* window, const QString& name) {
  KeptFrame kept;
  if (!window || name.isEmpty() || !readKept(name, kept)) return false;
  QScreen* screen = screenHolding(kept.client.marginsAdded(kept.decoration));
  if (!screen) return false;
  const QRect client =
      fitClientInside(kept.client, kept.decoration, screen->availableGeometry(), window->minimumSize());
  window->setGeometry(client);
  if (kept.maximized) window->setWindowState(window->windowState() | Qt::WindowMaximized);
  return true;
}

QRect fitClientInside(const QRect& client, const QMargins& decoration, const QRect& available, const QSize& minimum) {
  if (available.isEmpty()) return client;
  const QSize room = available.marginsRemoved(decoration).size();
  QSize size = client.size().boundedTo(room).expandedTo(minimum);
  QRect frame(client.topLeft() - QPoint(decoration.left(), decoration.top()), size.grownBy(decoration));
  frame.moveTopLeft(fitFrameOrigin(frame.topLeft(), frame.size(), available));
  return frame.marginsRemoved(decoration);
}

}  // namespace platform
