/*
 * Keeps a single object, made on first use, that remembers the last host given to initFrom; the
 * remaining operations are stubs without effect.
 */
#include "app/shell/SelectGame.h"

SelectGame* SelectGame::shared() {
  static SelectGame* instance = new SelectGame;
  return instance;
}

SelectGame* SelectGame::initFrom(GameHost* host) {
  gameSelectWindow_ = host;
  return this;
}

SelectGame* SelectGame::showModal(QObject*, QObject*) { return nullptr; }
void SelectGame::cancelButton(QObject*) {}
void SelectGame::dealButton(QObject*) {}
void SelectGame::gameNumberFieldChanged(QObject*) {}
void SelectGame::stepperClick(QObject*) {}
