/*
 * Shows the pages of the help book, either in one shared window or through the desktop's browser.
 * The static entry points choose between the two; inside the window, openHelpBook, openHelpPage
 * and gotoPage all end in showPageFile, which loads a file into the text browser. Clicked links
 * take a separate path through linkClicked, and the browser's signals keep the buttons and the
 * title in step with the page. The shared window and the quit command sit in function-local
 * statics, so the command can be set before the window exists.
 */
#include "app/shell/HelpViewer.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "framework/GameWindowController.h"
#include "platform/Bundle.h"
#include "platform/Strings.h"
#include "platform/WindowFrames.h"
#include "settings/Preferences.h"

using platform::L;

namespace {
// A QPointer turns null when the window is destroyed by other code, so shared() then makes a new
// one instead of returning a dangling pointer.
QPointer<HelpViewer>& sharedSlot() {
  static QPointer<HelpViewer> viewer;
  return viewer;
}
constexpr const char* kFrameKey = "Help";
std::function<void()>& quitCommand() {
  static std::function<void()> quit;
  return quit;
}
}  // namespace

HelpViewer* HelpViewer::shared() {
  QPointer<HelpViewer>& slot = sharedSlot();
  if (!slot) slot = new HelpViewer;
  return slot;
}

void HelpViewer::resetSharedForTesting() {
  delete sharedSlot().data();
  sharedSlot() = nullptr;
}

QString HelpViewer::helpFolder() { return QDir(platform::bundlePath()).filePath(kBookName) + "/"; }

// Both kinds of slash are refused on every platform, because pagePath simply appends the name to
// the folder: "klondike.html" passes, "../a.html" does not.
bool HelpViewer::isPageName(const QString& name) {
  return !name.isEmpty() && !name.contains('/') && !name.contains('\\') && name != "." && name != "..";
}

QString HelpViewer::pagePath(const QString& page) { return isPageName(page) ? helpFolder() + page : QString(); }

QUrl HelpViewer::browserUrl(const QString& page) {
  // The start page is put in first, since pagePath answers an empty name with an empty path.
  return QUrl::fromLocalFile(pagePath(page.isEmpty() ? QString::fromLatin1(kStartPage) : page));
}

void HelpViewer::showHelp(const QString& page) {
  // An empty name is let through because it stands for the start page; a malformed one ends here,
  // before a window is made.
  if (!page.isEmpty() && !isPageName(page)) return;
  if (Preferences::sharedPreferences()->getUseWebBrowser()) {
    QDesktopServices::openUrl(browserUrl(page));
    return;
  }
  if (page.isEmpty())
    shared()->openHelpBook();
  else
    shared()->openHelpPage(page);
}

void HelpViewer::setQuitCommand(std::function<void()> quit) { quitCommand() = std::move(quit); }

void HelpViewer::installAsGameHelpViewer() {
  // The lambda calls shared() at each request, so installing the viewer does not create the
  // window.
  GameWindowController::setHelpViewer([](const QString& book, const QString& page) { shared()->gotoPage(book, page); });
}

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("HelpViewer");
  setWindowTitle(windowTitleFor(QString()));
  // Closing hides the window without deleting it, so the next showing finds the same page and
  // history.
  setAttribute(Qt::WA_DeleteOnClose, false);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(6, 4, 6, 4);
  auto button = [this, bar](const char* text, const char* name, QStyle::StandardPixmap icon) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(L(text));
    b->setToolTip(L(text));
    b->setIcon(style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->addWidget(b);
    return b;
  };
  backButton_ = button("Back", "backButton", QStyle::SP_ArrowBack);
  forwardButton_ = button("Forward", "forwardButton", QStyle::SP_ArrowForward);
  homeButton_ = button("Contents", "homeButton", QStyle::SP_DirHomeIcon);
  bar->addStretch(1);
  column->addLayout(bar);

  browser_ = new QTextBrowser(this);
  browser_->setObjectName("helpBrowser");
  // The browser still emits anchorClicked but loads nothing itself, which leaves the decision to
  // linkClicked.
  browser_->setOpenLinks(false);
  column->addWidget(browser_, 1);

  // There is no history yet, and the signals connected below report later changes.
  backButton_->setEnabled(false);
  forwardButton_->setEnabled(false);
  connect(backButton_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
  connect(forwardButton_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
  connect(homeButton_, &QToolButton::clicked, this, [this] { openHelpBook(); });
  connect(browser_, &QTextBrowser::backwardAvailable, backButton_, &QToolButton::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forwardButton_, &QToolButton::setEnabled);
  // Back and Forward change the page without passing through showPageFile, so the title follows
  // this signal too.
  connect(browser_, &QTextBrowser::sourceChanged, this, [this] { updateTitle(); });
  connect(browser_, &QTextBrowser::anchorClicked, this, &HelpViewer::linkClicked);

  // The keys of any window of the program: Escape and Ctrl+W close it,
  // Ctrl+Q quits (with the desktop's own keys for Close and Quit, where it
  // has others).
  auto keys = [](std::initializer_list<QKeySequence> own, QKeySequence::StandardKey standard) {
    QList<QKeySequence> all(own);
    for (const QKeySequence& key : QKeySequence::keyBindings(standard))
      if (!all.contains(key)) all.append(key);
    return all;
  };
  auto* closeAction = new QAction(this);
  closeAction->setObjectName("closeAction");
  closeAction->setShortcuts(
      keys({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}, QKeySequence::Close));
  connect(closeAction, &QAction::triggered, this, &QWidget::close);
  addAction(closeAction);
  auto* quitAction = new QAction(this);
  quitAction->setObjectName("quitAction");
  quitAction->setShortcuts(keys({QKeySequence(Qt::CTRL | Qt::Key_Q)}, QKeySequence::Quit));
  connect(quitAction, &QAction::triggered, this, [] {
    // The command is looked up when the key is pressed; calling an empty std::function would
    // throw.
    if (quitCommand()) quitCommand()();
  });
  addAction(quitAction);

  // The default size comes before the restore, so it cannot overwrite a restored frame.
  resize(760, 620);
  platform::restoreWindowFrame(this, kFrameKey);
}

void HelpViewer::closeEvent(QCloseEvent* event) {
  platform::saveWindowFrame(this, kFrameKey);
  QWidget::closeEvent(event);
}

void HelpViewer::openHelpBook() { openHelpPage(QString::fromLatin1(kStartPage)); }

void HelpViewer::openHelpPage(const QString& page) {
  showPageFile(pagePath(page));
  show();
  raise();
  activateWindow();
}

// True means that the book matched, not that the page exists: a missing page still opens an empty
// window.
bool HelpViewer::gotoPage(const QString& book, const QString& page) {
  if (book != QLatin1String(kBookName)) return false;
  if (page.isEmpty())
    openHelpBook();
  else
    openHelpPage(page);
  return true;
}

void HelpViewer::showPageFile(const QString& path) {
  if (!path.isEmpty() && QFileInfo::exists(path)) {
    browser_->setSource(QUrl::fromLocalFile(path));
  } else {
    browser_->setSource(QUrl());
    // An empty source loads nothing, so the previous page's text has to be removed separately.
    browser_->clear();
  }
  updateTitle();
}

QString HelpViewer::currentPage() const {
  const QUrl source = browser_->source();
  // toLocalFile drops the anchor: "spider.html#rules" gives "spider.html".
  return source.isLocalFile() ? QFileInfo(source.toLocalFile()).fileName() : QString();
}

void HelpViewer::linkClicked(const QUrl& url) {
  if (url.scheme() == "http" || url.scheme() == "https" || url.scheme() == "mailto") {
    QDesktopServices::openUrl(url);
    return;
  }
  // Pages of the book link to each other by name (anchors included); a link
  // that leads out of the help folder is not followed.
  const QUrl full = browser_->source().resolved(url);
  if (!full.isLocalFile()) return;
  const QFileInfo target(full.toLocalFile());
  // The target's own folder is compared, not a path prefix, so a page in a subfolder is refused as
  // well.
  if (QDir(target.absolutePath()) != QDir(helpFolder())) return;
  if (!isPageName(target.fileName()) || !target.exists()) return;
  // The full URL is passed on because it still carries the anchor to scroll to.
  browser_->setSource(full);
}

QString HelpViewer::windowTitleFor(const QString& pageTitle) {
  // The window system puts the program's name after the title of each of
  // its windows ("Spider – Help — Cardolino!"), so the title leaves it out:
  // it is the page's name and "Help". The pages' own titles name the book
  // ("Spider – Cardolino! Help", as a web browser shows them), which is
  // taken off here.
  const QString book = L(kBookName);
  QString page = pageTitle.trimmed();
  // "Spider – Cardolino! Help" loses the book name, then the dash, and leaves "Spider", giving
  // "Spider – Help". A title that is just the book name ends up empty and gives "Help".
  if (page.endsWith(book)) {
    page.chop(book.size());
    page = page.trimmed();
    if (page.endsWith(QChar(0x2013)) || page.endsWith(QChar('-'))) page.chop(1);
    page = page.trimmed();
  }
  const QString help = L("Help");
  return page.isEmpty() ? help : page + QStringLiteral(" \u2013 ") + help;
}

void HelpViewer::updateTitle() { setWindowTitle(windowTitleFor(browser_->documentTitle())); }
