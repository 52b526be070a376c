/*
 * Shows a numbered tip page in a floating panel and keeps the reader's place in the settings file.
 * Launch and command both enter through showModal, which builds the panel if there is none, steps
 * to the next tip and raises the window; the buttons reach the same step function. That function
 * reads, changes and writes the stored number before it loads the page, so the file and not
 * currentTip_ decides what comes next. Clicks on links are caught and sorted by hand instead of
 * being followed by the text view.
 */
#include "app/shell/TipoftheDay.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "app/shell/HelpViewer.h"
#include "framework/Games.h"
#include "platform/Bundle.h"
#include "platform/Strings.h"
#include "settings/IniStore.h"
#include "settings/Preferences.h"

using platform::L;

namespace {
// Returns a reference to the pointer, so that shared() can fill it and resetSharedForTesting() can
// null it; left set after the delete, it would make shared() hand out a destroyed object.
TipoftheDay*& sharedSlot() {
  static TipoftheDay* instance = nullptr;
  return instance;
}
constexpr const char* kCurrentTip = "CurrentTip";
}  // namespace

TipoftheDay* TipoftheDay::shared() {
  TipoftheDay*& slot = sharedSlot();
  if (!slot) slot = new TipoftheDay;
  return slot;
}

void TipoftheDay::resetSharedForTesting() {
  delete sharedSlot();
  sharedSlot() = nullptr;
}

// The panel is created without a parent, so no other object deletes it. The QPointer gives null if
// it was never built or is already gone, and deleting null does nothing.
TipoftheDay::~TipoftheDay() { delete tipsPanel_.data(); }

TipoftheDay* TipoftheDay::initFrom(GameHost* host) {
  gameSelectWindow_ = host;
  return this;
}

QString TipoftheDay::tipsFolder() { return QDir(platform::bundlePath()).filePath("Tips") + "/"; }

void TipoftheDay::awakeFromNib() { tipsPath_ = tipsFolder(); }

QByteArray TipoftheDay::iniPath() const {
  if (gameSelectWindow_) return QByteArray(gameSelectWindow_->iniFile());
  return Preferences::sharedPreferences()->iniFilePathBytes();
}

bool TipoftheDay::isShowing() const { return tipsPanel_ && tipsPanel_->isVisible(); }

void TipoftheDay::loadPanel() {
  auto* panel = new QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
  panel->setObjectName("TipOfTheDay");
  panel->setWindowTitle(L("Tip of the Day"));
  panel->setModal(false);
  panel->resize(460, 300);

  auto* column = new QVBoxLayout(panel);
  auto* heading = new QLabel(L("Did you know?"), panel);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  column->addWidget(heading);

  tipsWebView_ = new QTextBrowser(panel);
  tipsWebView_->setObjectName("tipsWebView");
  // With this off a click only emits anchorClicked, and linkClicked decides; otherwise the view
  // would load the target itself.
  tipsWebView_->setOpenLinks(false);
  connect(tipsWebView_, &QTextBrowser::anchorClicked, this, &TipoftheDay::linkClicked);
  column->addWidget(tipsWebView_, 1);

  auto* row = new QHBoxLayout;
  showTipsCheckBox_ = new QCheckBox(L("Show tips at startup"), panel);
  showTipsCheckBox_->setObjectName("showTipsCheckBox");
  // Connected to clicked, which fires for the user only: the setChecked call in showModal
  // therefore doesn't write the setting back.
  connect(showTipsCheckBox_, &QCheckBox::clicked, this, [this](bool on) { setShowTips(on); });
  row->addWidget(showTipsCheckBox_);
  row->addStretch(1);
  auto* previous = new QPushButton(L("Previous"), panel);
  previous->setObjectName("previousButton");
  auto* next = new QPushButton(L("Next"), panel);
  next->setObjectName("nextButton");
  auto* close = new QPushButton(L("Close"), panel);
  close->setObjectName("closeButton");
  close->setDefault(true);
  connect(previous, &QPushButton::clicked, this, [this] { previousTip(); });
  connect(next, &QPushButton::clicked, this, [this] { nextTip(); });
  connect(close, &QPushButton::clicked, panel, &QDialog::hide);
  row->addWidget(previous);
  row->addWidget(next);
  row->addWidget(close);
  column->addLayout(row);

  tipsPanel_ = panel;
  awakeFromNib();
}

TipoftheDay* TipoftheDay::showModal(const GameHost* sender) {
  Preferences* prefs = Preferences::sharedPreferences();
  // The null test matters when no host is set: gameSelectWindow_ is then null too, and the Tips
  // command's null sender would pass for the launch.
  if (!prefs->getShowTips() && sender && sender == gameSelectWindow_) return this;
  if (!tipsPanel_) loadPanel();
  showTipsCheckBox_->setChecked(prefs->getShowTips());
  // Must follow loadPanel, which sets the web view and tipsPath_ that the step needs to show a
  // page.
  step(+1);

  QDialog* panel = tipsPanel_;
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = panel->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    panel->move(frame.topLeft());
  }
  panel->show();
  panel->raise();
  panel->activateWindow();
  return this;
}

TipoftheDay* TipoftheDay::closeTips(QObject*) {
  if (isShowing()) tipsPanel_->hide();
  return this;
}

void TipoftheDay::nextTip() { step(+1); }
void TipoftheDay::previousTip() { step(-1); }

void TipoftheDay::step(int delta) {
  const QByteArray path = iniPath();
  OpenIniFile(path.constData());
  // A number edited by hand may lie anywhere: whatever is outside 1-23
  // after the step wraps like the ends of the sequence do.
  long long tip = static_cast<long long>(ReadInt(Preferences::kSection, kCurrentTip, 0)) + delta;
  // Going forward, 23 + 1 = 24 becomes 1; going back, 1 - 1 = 0 becomes 23. A missing number reads
  // as 0, so the first step forward gives tip 1. The sum is a long long because a stored INT_MAX
  // plus 1 would overflow an int.
  if (tip > tipsCount || tip < 1) tip = delta > 0 ? 1 : tipsCount;
  currentTip_ = static_cast<int>(tip);
  WriteInt(Preferences::kSection, kCurrentTip, currentTip_);
  WriteIniFile(path.constData());
  CloseIniFile();

  // Without a panel the new number is still stored, but no page is loaded.
  if (!tipsWebView_) return;
  const QString page = tipsPath_ + QString::asprintf("%d.html", currentTip_);
  if (QFileInfo::exists(page))
    tipsWebView_->setSource(QUrl::fromLocalFile(page));
  else
    tipsWebView_->clear();
}

void TipoftheDay::setShowTips(bool on) { Preferences::sharedPreferences()->setShowTipsPref(on); }

void TipoftheDay::linkClicked(const QUrl& url) {
  // Tips may point at a page of the help book; web addresses go to the
  // browser. Nothing else is followed.
  if (url.scheme() == "http" || url.scheme() == "https") {
    QDesktopServices::openUrl(url);
    return;
  }
  // A relative link is resolved against the tip page now displayed.
  const QUrl full = tipsWebView_->source().resolved(url);
  if (!full.isLocalFile()) return;
  const QFileInfo target(full.toLocalFile());
  // Both the folder and the file name must match, since only the bare name is passed on to the
  // help viewer.
  if (QDir(target.absolutePath()) == QDir(HelpViewer::helpFolder()) && HelpViewer::isPageName(target.fileName()))
    HelpViewer::showHelp(target.fileName());
}
