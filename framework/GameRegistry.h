#pragma once
// The thirty games of the game list, in list order (alphabetical by display
// name): each row ties the list text to the game's picture, its controller
// class, its base statistics entry and its help page.
//
// The display name is at once the list text (looked up as a localized string
// with the name as key), the game's gameName (settings section of its options
// and statistics, saved game file name, window title key), so each game class
// must give its controller exactly this name.
//
// Games are made through creator functions registered by class name. A row
// whose class has no creator yet is "not available": the game list says so
// and opens nothing.
#include <QString>
#include <array>
#include <functional>

class GameHost;
class GameWindowController;

struct GameRegistryRow {
  const char* name;       // display name and gameName ("Aces Up")
  const char* picture;    // bundle image shown while the game is open ("AcesUp")
  const char* className;  // the game controller class ("AcesUp")
  int statsIndex;         // base entry in StatsSectionList
  const char* helpPage;   // page of the help book ("aces_up.html")
};

class GameRegistry {
 public:
  static constexpr int kRowCount = 30;
  using Creator = std::function<GameWindowController*()>;

  static const std::array<GameRegistryRow, kRowCount>& rows();
  // The row at that index, or nullptr outside 0-29.
  static const GameRegistryRow* row(int index);
  // The row of a display name / class name (exact match), or -1.
  static int rowOfName(const QString& name);
  static int rowOfClass(const QString& className);

  // Registers the maker of a game class. False (and nothing registered) when
  // no row names that class or the creator is empty. A later registration of
  // the same class replaces the earlier one.
  static bool registerGame(const QString& className, Creator creator);
  // registerGameClass<Klondike>("Klondike") registers `new Klondike`.
  template <class T>
  static bool registerGameClass(const char* className) {
    return registerGame(QString::fromLatin1(className), [] { return static_cast<GameWindowController*>(new T); });
  }
  // Whether row index has a registered creator.
  static bool isAvailable(int index);

  // Makes the row's game controller and sends it initFrom(host): the game,
  // with its window on screen; nullptr for a row outside 0-29, a row that is
  // not available, or a game whose window could not be set up (that object is
  // deleted once control returns to the event loop).
  static GameWindowController* makeGame(int index, GameHost* host);

  // Forgets every registration (tests).
  static void clearRegistrationsForTesting();
};
