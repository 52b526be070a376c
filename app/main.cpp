// Cardolino!: the program's entry.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

#include "app/SolitaireWindow.h"
#include "games/AllGames.h"
#include "platform/Beep.h"
#include "platform/Files.h"
#include "platform/QuitSignals.h"
#include "platform/SettingsFormat.h"
#include "platform/SingleInstance.h"
#include "platform/Strings.h"
#include "settings/PreferencesDialog.h"

namespace {

// The lock beside the settings file: one program per user.
constexpr const char* kLockFileName = "com.vantorel.cardolino.lock";

// False when another Cardolino! of this user is running; this start then says
// so and ends.
bool onlyInstance() {
  QString folder = platform::preferencesFolder();
  if (folder.isEmpty()) return true;  // nothing can be kept, nothing shared
  QDir().mkpath(folder);
  QString path = QDir(folder).filePath(QString::fromLatin1(kLockFileName));
  if (platform::lockSingleInstance(path) != platform::InstanceLock::HeldByOther) return true;
  std::fprintf(stderr, "Cardolino: Cardolino! is already running for this user (%s); this start ends\n",
               QFile::encodeName(path).constData());
  if (platform::quitSignalReceived()) return false;
  platform::onQuitSignal([] { SolitaireWindow::closeModalWindows(); });
  QMessageBox alert(QMessageBox::Information, platform::L("Cardolino!"),
                    platform::L("Cardolino! is already running."), QMessageBox::NoButton);
  alert.setInformativeText(platform::L("Only one Cardolino! runs at a time for each user, so that the statistics "
                                       "and saved games stay whole. Switch to the one that is open."));
  alert.addButton(platform::L("OK"), QMessageBox::AcceptRole);
  alert.exec();
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  // First of all: from here to the end no quit signal goes unanswered.
  platform::installQuitSignals();
  QApplication app(argc, argv);
  QApplication::setApplicationName("Cardolino");
  QApplication::setOrganizationName("Vantorel");
  QApplication::setApplicationDisplayName("Cardolino!");
  // Window frames are written as safely as the program's own files.
  platform::installSafeSettingsFormat();
  if (!onlyInstance()) return 1;
  platform::setBeepHandler(&QApplication::beep);
  installPreferencesDialog();
  registerAllGames();

  SolitaireWindow controller;
  // A termination signal or the session's end takes the road of Quit, so
  // the open game is saved first; one that comes during the start-up (under
  // its alert, say) closes what is modal and quits once the main loop runs.
  platform::onQuitSignal([&controller] { controller.quitSignalReceived(); });
  controller.awakeFromNib();
  controller.applicationDidFinishLaunching();
  QTimer::singleShot(0, &controller, [&controller] { controller.mainLoopStarted(); });
  return app.exec();
}
