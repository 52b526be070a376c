#pragma once
// The help book "Cardolino! Help": HTML pages in the bundle's folder of that
// name, with "index.html" as its start page, one page per game
// ("klondike.html") and one per tab of the options dialog ("cardback.html").
//
// Pages are shown in the program's own help window, or, while the
// UseWebBrowser setting is on, in the desktop's web browser.
//
// One shared help window, made on first use and kept.
#include <QString>
#include <QWidget>
#include <functional>

class QTextBrowser;
class QToolButton;
class QUrl;

class HelpViewer : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* kBookName = "Cardolino! Help";
  static constexpr const char* kStartPage = "index.html";

  static HelpViewer* shared();

  // The help folder: the bundle's "Cardolino! Help" folder, ending in "/".
  static QString helpFolder();
  // Whether name is a plain page name ("klondike.html": no folder part).
  static bool isPageName(const QString& name);
  // The page's file in the help folder; empty for a name that is no plain
  // page name. The file need not exist.
  static QString pagePath(const QString& page);

  // The Help command and every game's help: the page (the start page when
  // empty) in the web browser while UseWebBrowser is on, else in the help
  // window.
  static void showHelp(const QString& page = QString());
  // The file URL of a page for the browser.
  static QUrl browserUrl(const QString& page);

  // Opens the help window on the start page / on a page of the book. A
  // missing page shows an empty window.
  void openHelpBook();
  void openHelpPage(const QString& page);
  // The help viewer's entry by book name: the page of that book (the start
  // page when page is empty). False, and nothing shown, for another book.
  bool gotoPage(const QString& book, const QString& page);

  // Makes the help window the viewer of every game's Help/Rules command.
  static void installAsGameHelpViewer();
  // What Ctrl+Q in the help window does: the program's Quit command (which
  // saves the open game). Escape and Ctrl+W close the help window.
  static void setQuitCommand(std::function<void()> quit);

  // The help window's title for a page whose own title is pageTitle: the
  // page's name and "Help" ("Spider – Help"), without the program's name,
  // which the window system adds.
  static QString windowTitleFor(const QString& pageTitle);

  QTextBrowser* browser() const { return browser_; }
  // The file name of the page shown, or empty.
  QString currentPage() const;

  // Forgets the shared window (tests).
  static void resetSharedForTesting();

 private:
  explicit HelpViewer(QWidget* parent = nullptr);
  void showPageFile(const QString& path);
  void linkClicked(const QUrl& url);
  void updateTitle();
  void closeEvent(QCloseEvent* event) override;

  QTextBrowser* browser_ = nullptr;
  QToolButton* backButton_ = nullptr;
  QToolButton* forwardButton_ = nullptr;
  QToolButton* homeButton_ = nullptr;
};
