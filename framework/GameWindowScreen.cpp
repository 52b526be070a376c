// The game window on the screen: its title, toolbar and fit to the screen, and the alert panels.
#include "framework/GameWindowController.h"

#include <algorithm>

#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QScreen>
#include <QToolBar>

#include "cards/Card.h"
#include "platform/Display.h"
#include "platform/ModalWindows.h"
#include "platform/Strings.h"
#include "platform/WindowFrames.h"
#include "settings/Preferences.h"
#include "views/BackgroundView.h"

using platform::L;


// ---------------------------------------------------------------------------
// Window set-up

namespace {

// The window can never be made smaller than its whole table: every pile
// view, control and label of it, with the table's own margin past the last
// of them, under the menus and the toolbar. A table cut by the window's edge
// could not be played.
void keepWholeTable(QMainWindow* window, BackgroundView* table) {
  QRect extent;
  for (QWidget* child : table->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (child->isHidden() || child == table->getDragImageView()) continue;
    extent = extent.united(child->geometry());
  }
  if (extent.isEmpty()) return;
  const int margin = std::clamp(std::min(extent.left(), extent.top()), 0, 20);
  table->setMinimumSize(table->minimumSize().expandedTo(QSize(extent.right() + 1 + margin, extent.bottom() + 1 + margin)));
  if (QLayout* layout = window->layout()) {
    layout->invalidate();
    window->setMinimumSize(window->minimumSize().expandedTo(layout->totalMinimumSize()));
  }
}

}  // namespace

void GameWindowController::awakeFromNib() {
  window_->setWindowTitle(platform::localizedString(gameName));
  if (toolbar && !window_->findChildren<QToolBar*>().contains(toolbar)) window_->addToolBar(toolbar);
  keepWholeTable(window_, backgroundView);
  fitToScreen();
}

void GameWindowController::displayWindow() { platform::display(window_); }

void GameWindowController::fitToScreen() {
  QScreen* screen = QGuiApplication::primaryScreen();
  QRect visible = screen ? screen->availableGeometry() : QRect();
  QRect full = screen ? screen->geometry() : QRect();
  QSize size = window_->size();
  QSize minimum = window_->minimumSize();
  bool tooSmall = false;
  int width = size.width();
  int height = size.height();
  if (width > visible.width()) {
    if (minimum.width() > visible.width()) {
      width = minimum.width();
      tooSmall = true;
    } else {
      width = visible.width();
    }
  }
  if (height > visible.height()) {
    if (minimum.height() > visible.height()) {
      height = minimum.height();
      tooSmall = true;
    } else {
      height = visible.height();
    }
  }
  window_->resize(width, height);
  // Centred, but a window larger than the visible area keeps its origin
  // inside it, so that its menu, stock and status line stay on the screen.
  const QPoint centred(visible.x() + (visible.width() - width) / 2, visible.y() + (visible.height() - height) / 2);
  window_->move(visible.isEmpty() ? centred
                                  : platform::fitFrameOrigin(
                                        centred, window_->frameGeometry().size().expandedTo(window_->size()), visible));

  frameAutosaveName_ = QStringLiteral("%1 (%2 x %3)").arg(gameName).arg(full.width()).arg(full.height());
  if (prefs()->getCardSize() != 0) frameAutosaveName_.prepend(QStringLiteral("Large "));
  platform::restoreWindowFrame(window_, frameAutosaveName_);

  if (tooSmall) {
    alertPanel("Screen is too small",
               Card::getCardSize() == CardSizeSmall ? "Screen too small details" : "Screen too small details for large cards");
  }
}

void GameWindowController::alertPanel(const char* titleKey, const char* messageKey, const char* buttonKey) {
  BusyScope busy;
  QMessageBox alert(QMessageBox::Warning, L(titleKey), L(messageKey), QMessageBox::NoButton, window_);
  alert.setWindowModality(Qt::ApplicationModal);
  alert.setText(L(titleKey));
  alert.setInformativeText(L(messageKey));
  alert.addButton(L(buttonKey), QMessageBox::AcceptRole);
  platform::runModal(&alert, [&alert] { return alert.exec(); });
}
