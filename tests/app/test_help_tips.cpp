// Help, the tip of the day and the about panel: a help page in the bundle
// for every game of the list and every tab of the options dialog, the links
// between the pages, the help window and the browser, the tip stepping kept
// in the settings file, and the jester sound of the about panel.
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

#include "framework/GameRegistry.h"
#include "app/shell/HelpViewer.h"
#include "app/shell/Info.h"
#include "app/shell/TipoftheDay.h"
#include "platform/Bundle.h"
#include "settings/SoundManager.h"
#include "tests/app/AppFixture.h"

namespace {

using apptest::FakeHost;
using apptest::ShellTest;

// Written out by hand, because the registry lists games only and so cannot supply the pages of the
// dialog's tabs.
const char* kOptionsPages[] = {"cardback.html",  "cardappearance.html", "cardspacing.html",
                               "background.html", "sounds.html",         "misc.html"};

// A file that cannot be opened reads as an empty string, the same as an empty file, so the callers
// need only one isEmpty check for both.
QString readText(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The paragraphs (list items, table) of a page that name a single-letter key
// (<kbd>z</kbd>, not <kbd>Ctrl</kbd>+<kbd>Z</kbd>) and not the option it
// needs: "Shortcuts need the Ctrl key" is on at first, and then a plain
// letter does nothing, so the same paragraph must say the key works with it
// off. Each as its plain text.
QStringList keysWithoutTheirOption(const QString& html) {
  // The \1 makes a block end at its own kind of tag, and the \b keeps <p from matching <pre.
  // Matches do not overlap, so a paragraph inside a list item or table is judged as part of the
  // outer block; one mention of the option covers a whole table.
  static const QRegularExpression block(R"re(<(p|li|table|dd)\b[^>]*>(.*?)</\1>)re",
                                        QRegularExpression::DotMatchesEverythingOption);
  // The look-behind drops a key that directly follows a plus sign, as the Z in Ctrl+Z does.
  // Exactly one letter is allowed, so Space and ? do not count either.
  static const QRegularExpression letterKey(R"re((?<!\+)<kbd>[A-Za-z]</kbd>)re");
  static const QRegularExpression tag("<[^>]*>");
  QStringList found;
  for (auto it = block.globalMatch(html); it.hasNext();) {
    const QString text = it.next().captured(2);
    // The option is looked for in the raw HTML, so its name must stand in the page in one piece,
    // without a tag or line break inside it. Tags are removed only from the text that is reported.
    if (letterKey.match(text).hasMatch() && !text.contains("Shortcuts need the Ctrl key"))
      found << QString(text).remove(tag).simplified();
  }
  return found;
}

// A page without a title element gives an empty string, which the tests treat as a missing title.
QString titleOf(const QString& html) {
  static const QRegularExpression title("<title>(.*?)</title>", QRegularExpression::DotMatchesEverythingOption);
  return title.match(html).captured(1).trimmed();
}

// ---- The help book ----

TEST(HelpBookTest, TheStartPageAndEveryGamesPageExist) {
  ASSERT_TRUE(QFileInfo::exists(HelpViewer::pagePath("index.html")));
  for (const GameRegistryRow& row : GameRegistry::rows()) {
    const QString html = readText(HelpViewer::pagePath(row.helpPage));
    // Stops at the first page that is missing or empty, since its title could not be checked
    // anyway.
    ASSERT_FALSE(html.isEmpty()) << row.helpPage;
    // The page is about its own game.
    EXPECT_TRUE(titleOf(html).contains(QString::fromUtf8(row.name))) << row.helpPage << ": " << titleOf(html).toStdString();
  }
}

TEST(HelpBookTest, EveryTabOfTheOptionsDialogHasItsPage) {
  for (const char* page : kOptionsPages) {
    const QString html = readText(HelpViewer::pagePath(page));
    EXPECT_FALSE(html.isEmpty()) << page;
    EXPECT_FALSE(titleOf(html).isEmpty()) << page;
  }
}

TEST(HelpBookTest, EveryLinkBetweenThePagesLeadsToAPage) {
  const QDir folder(HelpViewer::helpFolder());
  const QStringList pages = folder.entryList({"*.html"}, QDir::Files);
  // Thirty games, six option tabs and the start page make 37; more pages are welcome. The minimum
  // also keeps the loops below from passing on an empty folder.
  ASSERT_GE(pages.size(), 37);
  // The first group ends before a #, so "index.html#games" is checked as index.html, while
  // "#games" alone leaves it empty and is skipped as a link within the page. Matching src as well
  // covers the pictures.
  static const QRegularExpression link(R"re((?:href|src)="([^"#]*)(#[^"]*)?")re");
  QSet<QString> linkedTo;
  for (const QString& page : pages) {
    const QString html = readText(folder.filePath(page));
    for (auto it = link.globalMatch(html); it.hasNext();) {
      const QString target = it.next().captured(1);
      // Only http and https targets are left out. Anything else is looked up as a file relative to
      // the help folder, so a link with another scheme would be reported as broken.
      if (target.isEmpty() || target.startsWith("http:") || target.startsWith("https:")) continue;
      EXPECT_TRUE(QFileInfo::exists(folder.filePath(target))) << page.toStdString() << " -> " << target.toStdString();
      // Reduced to the bare file name, because that is the form in which the page list is compared
      // below.
      linkedTo.insert(QFileInfo(target).fileName());
    }
  }
  // Every page can be reached from another page.
  for (const QString& page : pages) {
    // The start page is opened directly and needs no link leading to it.
    if (page != "index.html") {
      EXPECT_TRUE(linkedTo.contains(page)) << page.toStdString();
    }
  }
}

TEST(HelpBookTest, EveryParagraphNamingASingleLetterKeyNamesTheOptionItNeeds) {
  // The rule itself, on a page of four paragraphs.
  const QStringList caught = keysWithoutTheirOption(
      "<p>Undo (<kbd>Ctrl</kbd>+<kbd>Z</kbd>) takes back a move.</p>"
      "<ul><li>Press <kbd>z</kbd> to undo.</li>"
      "<li>With <i>Shortcuts need the Ctrl key</i> off, <kbd>a</kbd> turns Autoplay on.</li></ul>"
      "<p>The <kbd>Space</kbd> bar and <kbd>?</kbd> always work.</p>");
  // Of the two list items, each judged on its own, only the first is caught. In the first
  // paragraph Z follows a plus sign, the second item names the option next to its key, and the
  // last paragraph has no single letter: Space is longer and ? is no letter.
  EXPECT_EQ(caught, QStringList{"Press z to undo."});

  // Every page of the help book and every tip.
  int pages = 0, keys = 0;
  for (const QString& folder : {HelpViewer::helpFolder(), TipoftheDay::tipsFolder()}) {
    const QDir dir(folder);
    for (const QString& page : dir.entryList({"*.html"}, QDir::Files)) {
      const QString html = readText(dir.filePath(page));
      ++pages;
      // Counts with the same pattern as letterKey in keysWithoutTheirOption. Change both together,
      // or the total no longer says how much that function had to examine.
      keys += int(html.count(QRegularExpression(R"re((?<!\+)<kbd>[A-Za-z]</kbd>)re")));
      // ADD_FAILURE does not end the test, so one run lists all the paragraphs that need work.
      for (const QString& text : keysWithoutTheirOption(html))
        ADD_FAILURE() << page.toStdString() << ": a single-letter key without its option: " << text.toStdString();
    }
  }
  // The 37 pages required of the help book and the 23 tips make 60, so a folder that is not found
  // cannot go unnoticed.
  EXPECT_GE(pages, 60);
  EXPECT_GT(keys, 40);  // the pages do name such keys: the check has work to do
}

TEST(HelpBookTest, PageNamesCannotLeaveTheHelpFolder) {
  EXPECT_TRUE(HelpViewer::isPageName("klondike.html"));
  for (const char* bad : {"", "../Tips/1.html", "/etc/passwd", "a\\b.html", ".."})
    EXPECT_FALSE(HelpViewer::isPageName(bad)) << bad;
  // A refused name gives an empty path instead of one outside the folder. readText turns such a
  // path into an empty text.
  EXPECT_EQ(HelpViewer::pagePath("../x.html"), QString());
  // The closing slash is part of the contract: other tests append a page name directly to
  // helpFolder().
  EXPECT_TRUE(HelpViewer::helpFolder().endsWith("/Cardolino! Help/"));
}

// Catches the URLs that would go to the desktop's browser.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  // Handlers are set for the whole process and called by slot name, which is why this class needs
  // Q_OBJECT and the moc file included at the end. It must exist before the code that may open an
  // address.
  UrlCatcher() {
    for (const char* scheme : {"file", "http", "https"}) QDesktopServices::setUrlHandler(scheme, this, "open");
  }
  ~UrlCatcher() override {
    // Without this the desktop services would keep calling a destroyed object in later tests.
    for (const char* scheme : {"file", "http", "https"}) QDesktopServices::unsetUrlHandler(scheme);
  }
  QList<QUrl> opened;
 public slots:
  void open(const QUrl& url) { opened.append(url); }
};

// The help window and the tip panel are shared instances. Both are dropped after each test, before
// the base class resets the settings object, so the next test starts with new ones.
class HelpTest : public ShellTest {
 protected:
  void TearDown() override {
    HelpViewer::resetSharedForTesting();
    TipoftheDay::resetSharedForTesting();
    ShellTest::TearDown();
  }
};

TEST_F(HelpTest, HelpOpensTheHelpWindowOnTheRequestedPage) {
  settings("[Preferences]\nUseWebBrowser=0\n");
  UrlCatcher browser;
  HelpViewer::showHelp();
  HelpViewer* viewer = HelpViewer::shared();
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_EQ(viewer->currentPage(), "index.html");
  EXPECT_FALSE(viewer->browser()->toPlainText().isEmpty());
  EXPECT_EQ(viewer->windowTitle(), QString::fromUtf8("Contents \u2013 Help"));
  // The book's style sheet is applied: the headings take its green.
  EXPECT_TRUE(viewer->browser()->toHtml().contains("#1b5a2c")) << viewer->browser()->toHtml().left(2000).toStdString();

  // A page is asked for by book and file name. An unknown book is refused and the current page
  // stays; an empty page name in the right book means its start page.
  EXPECT_TRUE(viewer->gotoPage("Cardolino! Help", "spider.html"));
  EXPECT_EQ(viewer->currentPage(), "spider.html");
  EXPECT_TRUE(viewer->browser()->toPlainText().contains("Spider"));
  // The page and the help in the title; the window system adds the
  // program's name.
  EXPECT_EQ(viewer->windowTitle(), QString::fromUtf8("Spider \u2013 Help"));
  EXPECT_FALSE(viewer->gotoPage("Another Book", "index.html"));
  EXPECT_EQ(viewer->currentPage(), "spider.html");
  EXPECT_TRUE(viewer->gotoPage("Cardolino! Help", ""));
  EXPECT_EQ(viewer->currentPage(), "index.html");
  EXPECT_TRUE(browser.opened.isEmpty());
}

// The window system puts the program's name after every window title
// ("Spider – Help — Cardolino!"), so no page's title in the help window
// names the program itself.
TEST_F(HelpTest, TheHelpWindowsTitleNamesThePageAndLeavesTheProgramToTheWindowSystem) {
  settings("[Preferences]\nUseWebBrowser=0\n");
  HelpViewer* viewer = HelpViewer::shared();
  const QDir folder(HelpViewer::helpFolder());
  for (const QString& page : folder.entryList({"*.html"}, QDir::Files)) {
    // One viewer steps through all the pages, so each title must replace the one before it.
    viewer->openHelpPage(page);
    const QString title = viewer->windowTitle();
    EXPECT_TRUE(title.endsWith(QString::fromUtf8(" \u2013 Help"))) << page.toStdString() << ": " << title.toStdString();
    EXPECT_FALSE(title.contains("Cardolino!")) << page.toStdString() << ": " << title.toStdString();
  }
  viewer->openHelpPage("playing.html");
  EXPECT_EQ(viewer->windowTitle(), QString::fromUtf8("How to Play \u2013 Help"));
  // With no page title there is no dash either, just the word Help.
  EXPECT_EQ(HelpViewer::windowTitleFor(""), "Help");
  EXPECT_EQ(HelpViewer::windowTitleFor("Notes"), QString::fromUtf8("Notes \u2013 Help"));
}

TEST_F(HelpTest, LinksLeadFromPageToPageButNotOutOfTheBook) {
  settings("");
  UrlCatcher browser;
  HelpViewer* viewer = HelpViewer::shared();
  viewer->openHelpBook();
  QTextBrowser* pages = viewer->browser();
  // Emitting the signal stands for a click on a link, so the test need not know where the link
  // lies on the page.
  emit pages->anchorClicked(QUrl("klondike.html"));
  EXPECT_EQ(viewer->currentPage(), "klondike.html");
  emit pages->anchorClicked(QUrl("index.html#games"));
  EXPECT_EQ(viewer->currentPage(), "index.html");
  // Neither target is a page of the book: the viewer stays where it is, and the catcher, which
  // also handles file addresses, must receive nothing.
  emit pages->anchorClicked(QUrl("../Tips/1.html"));
  emit pages->anchorClicked(QUrl("file:///etc/hostname"));
  EXPECT_EQ(viewer->currentPage(), "index.html");
  EXPECT_TRUE(browser.opened.isEmpty());
  // The history is index, klondike, index, so one step back reaches klondike. The two refused
  // links have left no entry in it.
  pages->backward();
  EXPECT_EQ(viewer->currentPage(), "klondike.html");
  emit pages->anchorClicked(QUrl("https://example.org/"));
  ASSERT_EQ(browser.opened.size(), 1);  // web addresses go to the browser
  EXPECT_EQ(viewer->currentPage(), "klondike.html");
}

TEST_F(HelpTest, WithUseWebBrowserOnHelpGoesToTheBrowser) {
  settings("[Preferences]\nUseWebBrowser=1\n");
  UrlCatcher browser;
  HelpViewer::showHelp();
  HelpViewer::showHelp("golf.html");
  ASSERT_EQ(browser.opened.size(), 2);
  // Called without a page, showHelp opens the start page. The comparison also covers the space and
  // the exclamation mark in the folder's name.
  EXPECT_EQ(browser.opened[0], QUrl::fromLocalFile(HelpViewer::helpFolder() + "index.html"));
  EXPECT_EQ(browser.opened[1], QUrl::fromLocalFile(HelpViewer::helpFolder() + "golf.html"));
  EXPECT_TRUE(QFileInfo::exists(browser.opened[1].toLocalFile()));
  HelpViewer::showHelp("../Tips/1.html");  // no page of the book: nothing opens
  EXPECT_EQ(browser.opened.size(), 2);
}

// The keys of any window while the help window has the focus (its page
// browser holds it): Escape and Ctrl+W close the window, Ctrl+Q is the
// program's Quit.
TEST_F(HelpTest, EscapeAndCtrlWCloseTheHelpWindowAndCtrlQQuits) {
  settings("");
  int quits = 0;
  // The command refers to a local variable, so it is replaced by an empty one at the end, before
  // quits goes out of scope.
  HelpViewer::setQuitCommand([&quits] { ++quits; });
  HelpViewer* viewer = HelpViewer::shared();
  // One key press with its expected outcome: whether the window closes and how often the quit
  // command runs. The plain W shows that it is the combination with Ctrl that closes.
  struct Case {
    const char* what;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool closes;
    int quits;
  };
  const Case cases[] = {
      {"Escape", Qt::Key_Escape, Qt::NoModifier, true, 0},
      {"Ctrl+W", Qt::Key_W, Qt::ControlModifier, true, 0},
      {"Ctrl+Q", Qt::Key_Q, Qt::ControlModifier, false, 1},
      {"W alone", Qt::Key_W, Qt::NoModifier, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    quits = 0;
    // Opened again in each round, since the case before may have closed the window.
    viewer->openHelpPage("klondike.html");
    viewer->activateWindow();
    viewer->browser()->setFocus();
    // Shortcuts act only in the active window, so a key sent too early would be lost and the case
    // would fail for the wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(viewer));
    QTest::keyClick(viewer->browser(), Qt::Key(c.key), c.modifiers);
    QApplication::processEvents();
    EXPECT_EQ(viewer->isVisible(), !c.closes);
    EXPECT_EQ(quits, c.quits);
  }
  HelpViewer::setQuitCommand({});
}

TEST_F(HelpTest, AMissingPageShowsAnEmptyWindow) {
  settings("");
  // A well-formed name with no file behind it still opens the window, with no text, so the request
  // for help does not go unanswered on screen.
  HelpViewer::shared()->openHelpPage("no_such_game.html");
  EXPECT_TRUE(HelpViewer::shared()->isVisible());
  EXPECT_TRUE(HelpViewer::shared()->browser()->toPlainText().isEmpty());
}

// ---- The tip of the day ----

TEST(TipPagesTest, TwentyThreeTipsLieInTheTipsFolder) {
  EXPECT_TRUE(TipoftheDay::tipsFolder().endsWith("/Tips/"));
  // The tips are found by number alone, 1.html to 23.html, so a gap in the numbering would leave a
  // day without its tip. An unreadable file has size 0 and fails as well.
  for (int i = 1; i <= TipoftheDay::tipsCount; ++i) {
    const QString html = readText(TipoftheDay::tipsFolder() + QString::number(i) + ".html");
    EXPECT_GT(html.size(), 100) << i;
  }
}

class TipTest : public HelpTest {
 protected:
  // Answers from the address the panel really loaded. Compared with currentTip, it shows whether
  // the number and the page agree.
  QString pageShown() const {
    const QUrl source = TipoftheDay::shared()->tipsWebView()->source();
    return QFileInfo(source.toLocalFile()).fileName();
  }
};

TEST_F(TipTest, TheFirstLaunchShowsTipOneAndTheNextLaunchTipTwo) {
  // With no CurrentTip in the file the count starts at 0, and showing the panel steps first, so
  // the first tip is 0 + 1 = 1.
  settings("[Preferences]\nShowTips=1\n");
  FakeHost host(path);
  TipoftheDay* tips = TipoftheDay::shared()->initFrom(&host);
  // Passing the host means a launch, which obeys ShowTips; passing null, as later tests do, means
  // the Tips command, which shows a tip regardless.
  tips->showModal(&host);
  ASSERT_TRUE(tips->isShowing());
  EXPECT_EQ(tips->currentTip(), 1);
  EXPECT_EQ(pageShown(), "1.html");
  EXPECT_FALSE(tips->tipsWebView()->toPlainText().isEmpty());
  // The number is stored as soon as the tip is shown, not when the panel closes; the next launch
  // relies on it.
  EXPECT_EQ(readInt("Preferences", "CurrentTip"), 1);
  EXPECT_TRUE(tips->showTipsCheckBox()->isChecked());

  // The next launch: a fresh instance reads the number from the file.
  TipoftheDay::resetSharedForTesting();
  TipoftheDay::shared()->initFrom(&host)->showModal(&host);
  EXPECT_EQ(pageShown(), "2.html");
  EXPECT_EQ(readInt("Preferences", "CurrentTip"), 2);
}

TEST_F(TipTest, ATipsLinkToTheHelpBookOpensThatPage) {
  // Stored as 17 because showModal steps on before it shows anything, which gives tip 18.
  settings("[Preferences]\nUseWebBrowser=0\nCurrentTip=17\n");
  FakeHost host(path);
  TipoftheDay* tips = TipoftheDay::shared()->initFrom(&host);
  tips->showModal(nullptr);
  ASSERT_EQ(pageShown(), "18.html");  // the FreeCell tip links to the FreeCell page
  // The link leaves the Tips folder but leads to a page of the help book, so it opens in the help
  // window. The %20 has to be decoded to match the folder's name.
  emit tips->tipsWebView()->anchorClicked(QUrl("../Cardolino!%20Help/free_cell.html"));
  EXPECT_TRUE(HelpViewer::shared()->isVisible());
  EXPECT_EQ(HelpViewer::shared()->currentPage(), "free_cell.html");
  EXPECT_EQ(pageShown(), "18.html");  // the tip stays
}

// Traced through: 23 steps past the last tip to 1, one step back gives 23 again, and two steps
// forward give 1 and then 2. Each step also stores its number.
TEST_F(TipTest, TheTipsWrapAroundBothWays) {
  settings("[Preferences]\nCurrentTip=23\n");
  FakeHost host(path);
  TipoftheDay* tips = TipoftheDay::shared()->initFrom(&host);
  tips->showModal(nullptr);
  EXPECT_EQ(tips->currentTip(), 1);
  tips->previousTip();
  EXPECT_EQ(tips->currentTip(), 23);
  EXPECT_EQ(pageShown(), "23.html");
  EXPECT_EQ(readInt("Preferences", "CurrentTip"), 23);
  tips->nextTip();
  tips->nextTip();
  EXPECT_EQ(tips->currentTip(), 2);
  EXPECT_EQ(readInt("Preferences", "CurrentTip"), 2);
}

TEST_F(TipTest, SteppingFollowsTheFileNotTheLastTipShown) {
  settings("[Preferences]\nCurrentTip=5\n");
  FakeHost host(path);
  TipoftheDay* tips = TipoftheDay::shared()->initFrom(&host);
  tips->showModal(nullptr);
  ASSERT_EQ(tips->currentTip(), 6);
  {
    const QByteArray p = path.toUtf8();
    // Changes the file while the panel is open, then saves and closes it before the next step.
    // From 10 the next tip is 11; counting on from the tip on screen would have given 7.
    OpenIniFile(p.constData());
    WriteInt("Preferences", "CurrentTip", 10);
    WriteIniFile(p.constData());
    CloseIniFile();
  }
  tips->nextTip();
  EXPECT_EQ(tips->currentTip(), 11);
}

TEST_F(TipTest, NumbersEditedByHandStillGiveATip) {
  struct Case {
    const char* stored;
    int delta;
    int expected;
  };
  // Forwards, 2147483647 must not overflow and wraps to 1, -40 gives 1, and text that is no number
  // counts as 0 and gives 1. Backwards, 0 and 999 both end at 23, since 998 is still past the last
  // tip.
  const Case cases[] = {{"2147483647", +1, 1}, {"-40", +1, 1}, {"0", -1, 23}, {"999", -1, 23}, {"junk", +1, 1}};
  for (const Case& c : cases) {
    settings(QByteArray("[Preferences]\nCurrentTip=") + c.stored + "\n");
    FakeHost host(path);
    TipoftheDay::resetSharedForTesting();
    TipoftheDay* tips = TipoftheDay::shared()->initFrom(&host);
    tips->showModal(nullptr);  // loads the panel and steps once
    if (c.delta < 0) {
      // showModal has already stepped forward and stored a new number, so the case's own value is
      // written again before the step back.
      settings(QByteArray("[Preferences]\nCurrentTip=") + c.stored + "\n");
      tips->previousTip();
    }
    EXPECT_EQ(tips->currentTip(), c.expected) << c.stored;
    EXPECT_EQ(pageShown(), QString::number(tips->currentTip()) + ".html") << c.stored;
  }
}

TEST_F(TipTest, WithShowTipsOffTheLaunchShowsNoTipButTheMenuDoes) {
  settings("[Preferences]\nShowTips=0\nCurrentTip=4\n");
  FakeHost host(path);
  TipoftheDay* tips = TipoftheDay::shared()->initFrom(&host);
  // A launch that shows nothing must not use up a tip either: the stored 4 stays, and the Tips
  // command below goes on to 5.
  tips->showModal(&host);
  EXPECT_FALSE(tips->isShowing());
  EXPECT_EQ(readInt("Preferences", "CurrentTip"), 4);

  tips->showModal(nullptr);  // the Tips command
  EXPECT_TRUE(tips->isShowing());
  EXPECT_EQ(tips->currentTip(), 5);
  EXPECT_EQ(readInt("Preferences", "CurrentTip"), 5);
  // The box shows the setting, not the fact that a tip is on screen; opening the panel from the
  // menu does not turn the tips on again.
  EXPECT_FALSE(tips->showTipsCheckBox()->isChecked());

  tips->closeTips();
  EXPECT_FALSE(tips->isShowing());
}

TEST_F(TipTest, TurningTheCheckBoxOffWritesShowTipsAtOnce) {
  settings("[Preferences]\nShowTips=1\n");
  FakeHost host(path);
  TipoftheDay* tips = TipoftheDay::shared()->initFrom(&host);
  tips->showModal(&host);
  tips->showTipsCheckBox()->click();
  // Checked in the file and in the live settings object, because the click has to change both.
  EXPECT_EQ(readInt("Preferences", "ShowTips"), 0);
  EXPECT_FALSE(Preferences::sharedPreferences()->getShowTips());

  // The next launch shows nothing.
  TipoftheDay::resetSharedForTesting();
  // The settings object is dropped too, so that the next launch must read ShowTips from the file
  // and cannot answer from memory.
  Preferences::resetSharedForTesting();
  TipoftheDay::shared()->initFrom(&host)->showModal(&host);
  EXPECT_FALSE(TipoftheDay::shared()->isShowing());
}

// ---- The about panel ----

class InfoTest : public HelpTest {
 protected:
  // The panel and the sounds go before the settings object, which the sound manager needs for as
  // long as it lives.
  void TearDown() override {
    Info::resetSharedForTesting();
    SoundManager::resetSharedForTesting();
    HelpTest::TearDown();
  }
  // Shows the panel and closes it as soon as it runs modally.
  void showAndClose() {
    bool wasModal = false;
    // Set up before showModal, which does not return while the panel is open; the timer fires
    // inside the panel's own event loop. Whatever modal window is found gets closed, even a wrong
    // one, so the test fails instead of hanging.
    QTimer::singleShot(0, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      wasModal = modal == Info::shared()->infoPanel();
      if (modal) modal->close();
    });
    Info::shared()->showModal();
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(Info::shared()->infoPanel()->isVisible());
  }
};

TEST_F(InfoTest, TheAboutPanelRunsModallyAndPlaysTheJesterWhenSoundIsOn) {
  // SoundMask=0 is there on purpose: the Jester depends on DoSound alone, so the mask must not
  // silence it.
  settings("[Preferences]\nDoSound=1\nSoundMask=0\n");
  // The manager is made here, after the settings are in place, and its log emptied, so only what
  // the panel starts is counted. The log also works on a machine without an audio device.
  SoundManager::sharedManager()->clearPlayLogForTesting();
  showAndClose();
  EXPECT_TRUE(SoundManager::sharedManager()->playLogForTesting().contains("Jester"));
}

TEST_F(InfoTest, WithSoundOffTheJesterIsSilent) {
  settings("[Preferences]\nDoSound=0\n");
  // The setting is asked before the sound is started, so a sound that is switched off leaves no
  // entry in the log.
  SoundManager::sharedManager()->clearPlayLogForTesting();
  showAndClose();
  EXPECT_FALSE(SoundManager::sharedManager()->playLogForTesting().contains("Jester"));
}

TEST_F(InfoTest, OnlyWebAddressesAreOpened) {
  settings("");
  UrlCatcher browser;
  EXPECT_TRUE(Info::openWebAddress(Info::makerWebSite()));
  // The last two fail for lack of a host and of a scheme; the others have a scheme that is not a
  // web one. The catcher does not handle javascript or ftp, so for those the return value is the
  // evidence.
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/", "https://", "not a url"})
    EXPECT_FALSE(Info::openWebAddress(bad)) << bad;
  // Only the first address got through. The count is asserted because the next line reads the
  // first entry.
  ASSERT_EQ(browser.opened.size(), 1);
  EXPECT_EQ(browser.opened[0].scheme(), "https");
}

}  // namespace

#include "test_help_tips.moc"
