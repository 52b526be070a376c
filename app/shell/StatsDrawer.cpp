/*
 * Shows the saved statistics of one entry in a panel that slides out at the window's right edge.
 * currentStats_ holds the entry's index, which is also its place in the combo box; setStatsFields
 * reads that entry's record from the ini file and fills the labels and the pie chart from it.
 * Opening and closing go through slideTo, which changes the width by animation or in one step, and
 * setOpenWidth fits the drawer and its window to each new width. The clear commands delete records
 * through Statistics, refresh the fields and then announce it with statsCleared.
 */
#include "app/shell/StatsDrawer.h"

#include <QComboBox>
#include <QFrame>
#include <QLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <cmath>

#include "app/shell/PieView.h"
#include "app/shell/TipoftheDay.h"
#include "framework/Statistics.h"
#include "platform/Strings.h"
#include "platform/Wait.h"
#include "settings/Preferences.h"

using platform::L;

namespace {

constexpr int kContentWidth = 300;
constexpr double kSlideSeconds = 0.2;

void paint(QLabel* label, const QColor& color) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  palette.setColor(QPalette::Text, color);
  label->setPalette(palette);
}

QLabel* figure(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

QColor StatsDrawer::redColor() { return QColor::fromRgbF(158 / 255.0f, 11 / 255.0f, 15 / 255.0f, 1.0f); }

// The case numbers are positions in StatsSectionList, so inserting or moving an entry there shifts
// them and this switch has to follow. Entries without a case show their section name, localized.
// An index outside the list gives an empty string.
QString StatsDrawer::entryTitle(int index) {
  if (index < 0 || index >= StatsSectionCount) return {};
  switch (index) {
    case 6: return L("Canfield (Draw One)");
    case 7: return L("Canfield (Draw Three)");
    case 9: return L("Double Klondike (Draw One)");
    case 10: return L("Double Klondike (Draw Three)");
    case 21: return L("Klondike (Draw One)");
    case 22: return L("Klondike (Draw Three)");
    case 35: return L("Spider (Easy)");
    case 36: return L("Spider (Medium)");
    case 37: return L("Spider (Challenging)");
    default: return L(StatsSectionList[static_cast<size_t>(index)].name);
  }
}

StatsDrawer::StatsDrawer(QWidget* parent) : QWidget(parent) {
  setObjectName("statsDrawer");
  content_ = new QFrame(this);
  content_->setObjectName("statsDrawerContent");
  static_cast<QFrame*>(content_)->setFrameShape(QFrame::StyledPanel);
  // The content keeps this width while the drawer around it grows and shrinks, so a slide uncovers
  // the content instead of squeezing it.
  content_->setFixedWidth(kContentWidth);

  auto* column = new QVBoxLayout(content_);
  auto* title = new QLabel(L("Statistics"), content_);
  QFont bold = title->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.2);
  title->setFont(bold);
  column->addWidget(title);

  gamesComboBox = new QComboBox(content_);
  gamesComboBox->setObjectName("gamesComboBox");
  // Added in the list's order, so an index in the combo box is also an index into
  // StatsSectionList; currentStats_ is used as both.
  for (int i = 0; i < StatsSectionCount; ++i) gamesComboBox->addItem(entryTitle(i));
  gamesComboBox->setMaxVisibleItems(20);
  gamesComboBox->setFocusPolicy(Qt::ClickFocus);
  column->addWidget(gamesComboBox);

  auto* grid = new QGridLayout;
  int row = 0;
  // Adds one line to the grid and stores the new figure label in the member passed as field. The
  // optional pointers add a percentage in the third column and hand back the caption, which is
  // needed later to colour it. The row counter is shared with the code around it.
  auto addRow = [&](const char* text, QLabel*& field, QLabel** share = nullptr, QLabel** labelOut = nullptr) {
    auto* label = new QLabel(L(text), content_);
    if (labelOut) *labelOut = label;
    field = figure(content_);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    if (share) {
      *share = figure(content_);
      grid->addWidget(*share, row, 2);
    }
    ++row;
  };
  addRow("Games played:", gamesAttemptedText);
  addRow("Games won:", winText, &winPercentText, &winsLabel);
  addRow("Games lost:", lossesText, &lossesPercentText, &lossesLabel);
  addRow("Average score, all games:", allAvgScoreText);
  addRow("Best score, lost games:", losingScoreText);
  addRow("Average score, lost games:", avgScoreText);
  addRow("Longest winning streak:", longestStreakText);
  // This row is built by hand because its value spans two columns, so it must also advance the row
  // counter itself.
  grid->addWidget(new QLabel(L("Streak date:"), content_), row, 0);
  dateStreakText = figure(content_);
  grid->addWidget(dateStreakText, row, 1, 1, 2);
  ++row;
  addRow("Current winning streak:", currentStreakText);
  grid->setColumnStretch(0, 1);
  column->addLayout(grid);

  gamesAttemptedText->setObjectName("gamesAttemptedText");
  winText->setObjectName("winText");
  winPercentText->setObjectName("winPercentText");
  lossesText->setObjectName("lossesText");
  lossesPercentText->setObjectName("lossesPercentText");
  allAvgScoreText->setObjectName("allAvgScoreText");
  losingScoreText->setObjectName("losingScoreText");
  avgScoreText->setObjectName("avgScoreText");
  longestStreakText->setObjectName("longestStreakText");
  dateStreakText->setObjectName("dateStreakText");
  currentStreakText->setObjectName("currentStreakText");
  paint(winsLabel, PieView::wonColor());
  paint(lossesLabel, redColor());

  pieChartView = new PieView(content_);
  pieChartView->setObjectName("pieChartView");
  pieChartView->setFixedSize(120, 120);
  pieChartView->setVisible(false);
  column->addWidget(pieChartView, 0, Qt::AlignHCenter);
  column->addStretch(1);

  auto* buttons = new QHBoxLayout;
  clearButton = new QPushButton(L("Clear"), content_);
  clearButton->setObjectName("clearButton");
  clearButton->setToolTip(L("Delete the statistics of the entry shown"));
  clearAllButton = new QPushButton(L("Clear All"), content_);
  clearAllButton->setObjectName("clearAllButton");
  clearAllButton->setToolTip(L("Delete the statistics of every game"));
  closeButton = new QPushButton(L("Close"), content_);
  closeButton->setObjectName("closeButton");
  // With click focus only, the Tab key passes these buttons by, and without auto-default Enter
  // does not press them.
  for (QPushButton* b : {clearButton, clearAllButton, closeButton}) {
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::ClickFocus);
    buttons->addWidget(b);
  }
  column->addLayout(buttons);

  content_->adjustSize();
  content_->move(0, 0);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  // The drawer starts closed: no width and hidden.
  setFixedWidth(0);
  QWidget::setVisible(false);

  // activated comes only from the user's choice, not from setCurrentIndex, so the selections made
  // in code below do not trigger this handler.
  connect(gamesComboBox, &QComboBox::activated, this, [this](int) { gameComboBoxClick(); });
  connect(clearButton, &QPushButton::clicked, this, [this] { clearStatsClick(); });
  connect(clearAllButton, &QPushButton::clicked, this, [this] { clearAllStats(); });
  connect(closeButton, &QPushButton::clicked, this, [this] { hideStatsPanel(); });

  // The animation finds its target by the property's name, so this string must match the property
  // that leads to setOpenWidth.
  slide_ = new QPropertyAnimation(this, "openWidth", this);
}

void StatsDrawer::setIniFilePath(const QString& path) { iniFilePath_ = path; }

// Reading and clearing both get their path here, so a path set with setIniFilePath redirects the
// two together; with none set, the preferences' file is used.
QString StatsDrawer::iniFilePath() const {
  return iniFilePath_.isEmpty() ? Preferences::sharedPreferences()->iniFilePath() : iniFilePath_;
}

QByteArray StatsDrawer::iniPathBytes() const { return iniFilePath().toUtf8(); }

// ---- Opening and closing ----

int StatsDrawer::fullWidth() const { return content_->width(); }

// Works with the difference to the present width, so the many small steps of a slide add up. Going
// from 100 to 160 in a window 900 wide gives a delta of 60 and a target of 960; closing takes the
// same amount away again.
void StatsDrawer::setOpenWidth(int width) {
  width = std::max(0, std::min(width, fullWidth()));
  const int delta = width - openWidth_;
  if (delta == 0) return;
  openWidth_ = width;
  QWidget* top = window();
  // A maximized, full-screen or hidden window is not resized; the drawer then takes its room from
  // the width the window has. The same goes for a drawer that is its own window.
  const bool grows = top && top != this && top->isVisible() &&
                     !(top->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
  // The drawer opens out of the window's right edge: the window grows by
  // the drawer's width, so the list beside it keeps its size.
  const int targetWidth = grows ? top->width() + delta : 0;
  // The target was computed before this point because the new visibility and fixed width can
  // already change the window's width through its layouts.
  QWidget::setVisible(width > 0);
  setFixedWidth(width);
  // The layouts take the drawer's new width in before the window resizes,
  // or the window's old minimum width would hold it open.
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    if (w->layout()) w->layout()->activate();
    if (w == top) break;
  }
  if (grows) top->resize(targetWidth, top->height());
}

void StatsDrawer::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The content lies in no layout of the drawer, so its height is set by hand. It does not go
  // below its size hint: in a low window its lower end is cut off rather than its rows pressed
  // together.
  content_->setFixedHeight(std::max(height(), content_->sizeHint().height()));
}

void StatsDrawer::slideTo(int width) {
  // A slide still running is stopped first, or two targets would compete. The new one starts from
  // the width reached so far: closing at 180 of 300 runs from 180 to 0 without a jump.
  slide_->stop();
  const int ms = platform::scaledMs(kSlideSeconds);
  // With no time to animate, the final width is set before the call returns.
  if (ms <= 0) {
    setOpenWidth(width);
    return;
  }
  slide_->setDuration(ms);
  slide_->setStartValue(openWidth_);
  slide_->setEndValue(width);
  slide_->setEasingCurve(QEasingCurve::OutCubic);
  slide_->start();
}

void StatsDrawer::open() {
  // open_ tells the state aimed at, not the width reached, and changes before the slide begins.
  // Opening an open drawer emits no second signal but still sends it to its full width.
  if (!open_) {
    open_ = true;
    emit openChanged(true);
  }
  slideTo(fullWidth());
}

void StatsDrawer::close() {
  if (open_) {
    open_ = false;
    emit openChanged(false);
  }
  slideTo(0);
}

// ---- Commands ----

void StatsDrawer::showStatsPanel() {
  TipoftheDay::shared()->closeTips();
  // The combo box must be set first, because gameComboBoxClick takes the index back from it.
  gamesComboBox->setCurrentIndex(currentStats_);
  gameComboBoxClick();
  // Without a parent, window() is the drawer itself, and there is no surrounding window to bring
  // forward.
  if (QWidget* top = window(); top && top != this) {
    top->raise();
    top->activateWindow();
  }
  open();
}

void StatsDrawer::hideStatsPanel() { close(); }

void StatsDrawer::gameComboBoxClick() {
  currentStats_ = gamesComboBox->currentIndex();
  setStatsFields();
}

void StatsDrawer::showStatsFromGameWindow(const QString& section) {
  const int variant = statsVariantIndex(section.toStdString());
  // A section that is not found gives a negative index; the entry chosen before then stays, and
  // the drawer opens all the same.
  if (variant >= 0) currentStats_ = variant;
  gamesComboBox->setCurrentIndex(currentStats_);
  setStatsFields();
  if (QWidget* top = window(); top && top != this) {
    top->raise();
    top->activateWindow();
  }
  open();
}

void StatsDrawer::setStatsFields() {
  // With no valid entry the fields keep what they show.
  if (currentStats_ < 0 || currentStats_ >= StatsSectionCount) return;
  const StatsSection& entry = StatsSectionList[static_cast<size_t>(currentStats_)];
  const int cards = entry.cards;
  iniSection_ = QString::fromLatin1(entry.name);

  // Read from the file at each call, so results saved since the last showing are included.
  const StatsRecord record = Statistics(iniPathBytes().toStdString()).read(entry.name);
  const StatsFigures f = statsFigures(record, cards);
  gamesWon_ = f.won;
  gamesLost_ = f.lost;
  const bool vegas = Preferences::sharedPreferences()->getVegasScoring();
  const QColor black(Qt::black);

  gamesAttemptedText->setText(QString::number(f.attempts));

  // The average over all games: a won game counts its full card count.
  if (f.allAverage) {
    if (!vegas) {
      paint(allAvgScoreText, black);
      allAvgScoreText->setText(QString::asprintf("%0.1f", *f.allAverage));
    } else {
      // This relies on statsFigures setting the Vegas average whenever it sets the plain one. The
      // amount is printed without a sign and the colour carries it: -12.5 appears as "$12.50" in
      // red.
      const double dollars = *f.allAverageVegas;
      paint(allAvgScoreText, dollars < 0 ? redColor() : black);
      allAvgScoreText->setText(QString::asprintf("$%0.2f", std::fabs(dollars)));
    }
  } else {
    paint(allAvgScoreText, black);
    allAvgScoreText->setText(L("N/A"));
  }

  // The lost games: the best and the mean score.
  if (f.hiScore) {
    if (!vegas) {
      paint(losingScoreText, black);
      paint(avgScoreText, black);
      losingScoreText->setText(QString::number(*f.hiScore));
      avgScoreText->setText(QString::asprintf("%0.1f", *f.avgScore));
    } else {
      const int best = *f.hiScoreVegas;
      const double mean = *f.avgScoreVegas;
      paint(losingScoreText, best < 0 ? redColor() : black);
      // The magnitude of the most negative int has no int form.
      losingScoreText->setText(QString::asprintf("$%lld", std::llabs(static_cast<long long>(best))));
      paint(avgScoreText, mean < 0 ? redColor() : black);
      avgScoreText->setText(QString::asprintf("$%0.2f", std::fabs(mean)));
    }
  } else {
    paint(losingScoreText, black);
    paint(avgScoreText, black);
    losingScoreText->setText(L("N/A"));
    avgScoreText->setText(L("N/A"));
  }

  winText->setText(QString::number(f.won));
  lossesText->setText(QString::number(f.lost));

  // Without a percentage both shares read 0.0 %, unlike the averages, which then read N/A. The
  // loss share is taken to be present whenever the win share is.
  if (f.winPercent) {
    winPercentText->setText(QString::asprintf("%0.1f %%", *f.winPercent));
    lossesPercentText->setText(QString::asprintf("%0.1f %%", *f.lossPercent));
  } else {
    winPercentText->setText(QStringLiteral("0.0 %"));
    lossesPercentText->setText(QStringLiteral("0.0 %"));
  }

  pieChartView->setGamesWon(f.won, f.lost);

  longestStreakText->setText(QString::number(record.longestStreak));
  // The order matters: a streak in progress hides any stored date, and a date is shown only when
  // the longest streak is not zero.
  if (f.streakInProgress)
    dateStreakText->setText(L("(in progress)"));
  else if (record.longestStreak != 0)
    dateStreakText->setText(QString::fromLatin1(record.longestStreakDate.c_str()));
  else
    dateStreakText->setText(L("N/A"));
  currentStreakText->setText(QString::number(record.currentStreak));
}

void StatsDrawer::clearStats(int index) {
  if (index < 0 || index >= StatsSectionCount) return;
  Statistics(iniPathBytes().toStdString()).clear(index);
  // Refreshes the entry on show, which need not be the one just cleared.
  setStatsFields();
}

void StatsDrawer::clearStatsClick() {
  // The index is taken from the combo box again, so the entry deleted is the one it displays.
  currentStats_ = gamesComboBox->currentIndex();
  if (currentStats_ >= 0 && currentStats_ < StatsSectionCount) clearStats(currentStats_);
  emit statsCleared();
}

void StatsDrawer::clearAllStats() {
  QMessageBox alert(QMessageBox::Warning, L("Cardolino!"), L("Delete Statistics for all Games?"),
                    QMessageBox::NoButton, window());
  alert.setInformativeText(L("The deleted statistics cannot be restored."));
  QPushButton* ok = alert.addButton(L("OK"), QMessageBox::AcceptRole);
  alert.addButton(L("Cancel"), QMessageBox::RejectRole);
  alert.setDefaultButton(ok);
  alert.setWindowModality(Qt::ApplicationModal);
  // exec() runs its own event loop, so other handlers can run while the question is open; asking_
  // is true for just that time.
  asking_ = true;
  alert.exec();
  asking_ = false;
  // Only OK deletes; Cancel and Escape both leave the records as they are.
  if (alert.clickedButton() == ok)
    for (int i = 0; i < StatsSectionCount; ++i) clearStats(i);
  setStatsFields();
  emit statsCleared();
}
