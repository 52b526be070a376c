#pragma once
// The panel to pick a deal by its number. It is not offered in this program:
// every game window keeps its Select Game command disabled, and the panel's
// operations do nothing. The class keeps its shared instance and its host.
#include <QObject>

class GameHost;

class SelectGame : public QObject {
  Q_OBJECT

 public:
  static SelectGame* shared();
  SelectGame* initFrom(GameHost* host);
  GameHost* gameSelectWindow() const { return gameSelectWindow_; }

  // These do nothing; showModal answers nullptr.
  SelectGame* showModal(QObject* sender, QObject* forGame);
  void cancelButton(QObject* sender);
  void dealButton(QObject* sender);
  void gameNumberFieldChanged(QObject* sender);
  void stepperClick(QObject* sender);

 private:
  SelectGame() = default;
  GameHost* gameSelectWindow_ = nullptr;
};
