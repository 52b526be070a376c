// Cardolino!: the program's entry.
#include <QApplication>

#include "app/SolitaireWindow.h"
#include "app/shell/GameRegistry.h"
#include "games/klondike/AustralianPatience.h"
#include "games/klondike/Canfield.h"
#include "games/klondike/DoubleKlondike.h"
#include "games/klondike/DoubleYukon.h"
#include "games/klondike/Klondike.h"
#include "games/klondike/RussianSolitaire.h"
#include "games/klondike/Yukon.h"
#include "platform/Beep.h"
#include "platform/QuitSignals.h"
#include "settings/PreferencesDialog.h"

namespace {

// Makes a game class available under its list row.
template <class Game>
void addGame(const char* className) {
  GameRegistry::registerGameClass<Game>(className);
  int row = GameRegistry::rowOfClass(QString::fromLatin1(className));
  if (row >= 0) SolitaireWindow::registerGame(row, [] { return static_cast<GameWindowController*>(new Game); });
}

void registerGames() {
  addGame<AustralianPatience>("AustralianPatience");
  addGame<Canfield>("Canfield");
  addGame<DoubleKlondike>("DoubleKlondike");
  addGame<DoubleYukon>("DoubleYukon");
  addGame<Klondike>("Klondike");
  addGame<RussianSolitaire>("RussianSolitaire");
  addGame<Yukon>("Yukon");
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Cardolino");
  QApplication::setOrganizationName("Vantorel");
  QApplication::setApplicationDisplayName("Cardolino!");
  platform::setBeepHandler(&QApplication::beep);
  installPreferencesDialog();
  registerGames();

  SolitaireWindow controller;
  // A termination signal or the session's end takes the road of Quit, so
  // the open game is saved first.
  platform::onQuitSignal([] { QCoreApplication::quit(); });
  controller.awakeFromNib();
  controller.applicationDidFinishLaunching();
  return app.exec();
}
