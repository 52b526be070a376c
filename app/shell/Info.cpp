/*
 * Runs the about panel and opens web addresses in the desktop's browser. showModal has loadPanel
 * build the dialog when there is none, then blocks in the dialog's own event loop until it is
 * closed. The link button goes through clickURL to openWebAddress, which checks the address before
 * the desktop gets it.
 */
#include "app/shell/Info.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/Bundle.h"
#include "platform/Strings.h"
#include "settings/SoundManager.h"

using platform::L;

#ifndef CARDOLINO_VERSION
// Used only when the build does not define the version itself.
#define CARDOLINO_VERSION "1.0"
#endif

namespace {
// Returned by reference so that the callers can fill and clear the slot. It is a plain pointer and
// does not notice a deletion, so whoever deletes the instance must also set it to null.
Info*& sharedSlot() {
  static Info* instance = nullptr;
  return instance;
}
// The maker's web site. A localization may give another address.
constexpr const char* kMakerWebSite = "https://cardolino.example.org/";
}  // namespace

Info* Info::shared() {
  Info*& slot = sharedSlot();
  if (!slot) slot = new Info;
  return slot;
}

void Info::resetSharedForTesting() {
  delete sharedSlot();
  sharedSlot() = nullptr;
}

// The panel has no parent widget that would delete it. If it was never built the pointer is null,
// and deleting null does nothing.
Info::~Info() { delete infoPanel_.data(); }

QString Info::makerWebSite() { return L(kMakerWebSite); }

bool Info::openWebAddress(const QString& address) {
  // The address may come from a localization file: only web pages are
  // opened, never local files or other kinds of link.
  const QUrl url(address, QUrl::StrictMode);
  if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https") || url.host().isEmpty()) return false;
  return QDesktopServices::openUrl(url);
}

void Info::loadPanel() {
  auto* panel = new QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  panel->setObjectName("Info");
  panel->setWindowTitle(L("About Cardolino!"));

  auto* column = new QVBoxLayout(panel);
  column->setSpacing(10);
  auto* top = new QHBoxLayout;
  auto* picture = new QLabel(panel);
  picture->setObjectName("jesterPicture");
  const QImage jester = platform::imageNamed("JesterPicture");
  // Without the picture the label stays empty and the panel still opens.
  if (!jester.isNull()) picture->setPixmap(QPixmap::fromImage(jester));
  top->addWidget(picture, 0, Qt::AlignTop);

  auto* words = new QVBoxLayout;
  auto* name = new QLabel(QStringLiteral("Cardolino!"), panel);
  QFont big = name->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.8);
  name->setFont(big);
  words->addWidget(name);
  words->addWidget(new QLabel(L("Version %1").arg(QStringLiteral(CARDOLINO_VERSION)), panel));
  auto* text = new QLabel(L("Thirty patience games for one player: pick a game from the list, "
                            "deal, and play it with the mouse."),
                          panel);
  text->setWordWrap(true);
  words->addWidget(text);
  words->addWidget(new QLabel(L("Made by Vantorel."), panel));
  words->addStretch(1);
  top->addLayout(words, 1);
  column->addLayout(top);

  auto* buttons = new QDialogButtonBox(panel);
  QPushButton* link = buttons->addButton(L("Visit the Web Site"), QDialogButtonBox::ActionRole);
  link->setObjectName("urlButton");
  // Keeps the link from becoming the default button when it has the focus, so Enter stays with OK.
  link->setAutoDefault(false);
  QPushButton* ok = buttons->addButton(L("OK"), QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  connect(link, &QPushButton::clicked, this, [this] { clickURL(); });
  connect(buttons, &QDialogButtonBox::accepted, panel, &QDialog::accept);
  column->addWidget(buttons);
  panel->setFixedWidth(420);
  infoPanel_ = panel;
}

Info* Info::showModal(QObject*) {
  if (!infoPanel_) loadPanel();
  // The sound has to start before exec(), which does not return until the panel is closed.
  SoundManager::sharedManager()->playJesterSound();
  // The panel's close (its button, the close box or Escape) ends the modal run.
  infoPanel_->setWindowModality(Qt::ApplicationModal);
  infoPanel_->exec();
  return this;
}

void Info::clickURL() { openWebAddress(makerWebSite()); }
