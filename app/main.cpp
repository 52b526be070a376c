// Cardolino!: the program's entry.
#include <QApplication>

#include "app/SolitaireWindow.h"
#include "games/AllGames.h"
#include "platform/Beep.h"
#include "platform/QuitSignals.h"
#include "settings/PreferencesDialog.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Cardolino");
  QApplication::setOrganizationName("Vantorel");
  QApplication::setApplicationDisplayName("Cardolino!");
  platform::setBeepHandler(&QApplication::beep);
  installPreferencesDialog();
  registerAllGames();

  SolitaireWindow controller;
  // A termination signal or the session's end takes the road of Quit, so
  // the open game is saved first.
  platform::onQuitSignal([] { QCoreApplication::quit(); });
  controller.awakeFromNib();
  controller.applicationDidFinishLaunching();
  return app.exec();
}
