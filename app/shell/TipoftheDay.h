#pragma once
// The tip of the day: a small floating panel showing one of the 23 tip pages
// ("1.html" ... "23.html" in the bundle's "Tips" folder), offered at launch
// while the ShowTips setting is on and always shown by the Tips command.
//
// The number of the tip shown last is kept in the settings file (key
// "CurrentTip" of section "Preferences"): every step reads it, changes it and
// writes it back at once, so the sequence goes on after a restart.
//
// One shared instance, made on first use and kept for the life of the
// program; its panel is built at the first showing and then kept.
#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>

class GameHost;
class QCheckBox;
class QTextBrowser;
class QUrl;

class TipoftheDay : public QObject {
  Q_OBJECT

 public:
  static constexpr int tipsCount = 23;

  // The shared instance.
  static TipoftheDay* shared();
  // The host (the application controller) whose settings file path the tips
  // use; sent once at launch. Without a host the settings object's path is
  // used.
  TipoftheDay* initFrom(GameHost* host);
  GameHost* gameSelectWindow() const { return gameSelectWindow_; }

  // Shows the next tip. When the sender is the host itself (the launch) and
  // ShowTips is off, nothing is shown; any other sender (nullptr for the
  // Tips command) always shows it.
  TipoftheDay* showModal(const GameHost* sender);
  // Hides the panel when it exists and is showing.
  TipoftheDay* closeTips(QObject* sender = nullptr);
  // The panel's buttons: the stored CurrentTip stepped by +1 (after 23 comes
  // 1) or -1 (before 1 comes 23), written back and shown.
  void nextTip();
  void previousTip();
  // The check box's action: ShowTips written at once.
  void setShowTips(bool on);

  // The tips folder: the bundle's "Tips" folder, ending in "/".
  static QString tipsFolder();
  const QString& tipsPath() const { return tipsPath_; }
  // The number of the tip shown last.
  int currentTip() const { return currentTip_; }
  bool isShowing() const;

  // The panel's parts (nullptr until the first showing).
  QDialog* tipsPanel() const { return tipsPanel_; }
  QTextBrowser* tipsWebView() const { return tipsWebView_; }
  QCheckBox* showTipsCheckBox() const { return showTipsCheckBox_; }

  // Forgets the shared instance and its panel (tests).
  static void resetSharedForTesting();

 private:
  TipoftheDay() = default;
  ~TipoftheDay() override;
  void awakeFromNib();
  void loadPanel();
  void step(int delta);
  void linkClicked(const QUrl& url);
  QByteArray iniPath() const;

  QPointer<QDialog> tipsPanel_;
  QTextBrowser* tipsWebView_ = nullptr;
  QCheckBox* showTipsCheckBox_ = nullptr;
  GameHost* gameSelectWindow_ = nullptr;
  QString tipsPath_;
  int currentTip_ = 0;
};
