#pragma once
// The about panel: the program's name, version and a few words, with a link
// to the maker's web site. It plays the jester sound and blocks the other
// windows until it is closed.
//
// One shared instance, made on first use and kept; its panel is built at the
// first showing and then kept.
#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>

class QPushButton;

class Info : public QObject {
  Q_OBJECT

 public:
  static Info* shared();

  // Builds the panel once, plays the jester sound, and runs the panel
  // modally until it is closed.
  Info* showModal(QObject* sender = nullptr);
  // The panel's link: the maker's web site in the browser.
  void clickURL();
  QDialog* infoPanel() const { return infoPanel_; }

  // The maker's web address (localizable, with the address as its key).
  static QString makerWebSite();
  // Opens a web address in the desktop's browser; only http and https
  // addresses are opened. False when nothing was opened.
  static bool openWebAddress(const QString& address);

  static void resetSharedForTesting();

 private:
  Info() = default;
  ~Info() override;
  void loadPanel();

  QPointer<QDialog> infoPanel_;
};
