#pragma once
// The options dialog tests: a settings file in a fresh folder, the dialog run
// for real (modally, offscreen) with the test's steps done inside its modal
// run, and small helpers to reach its controls by their names.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <stdexcept>
#include <string>

#include "cards/Card.h"
#include "platform/Bundle.h"
#include "settings/IniStore.h"
#include "settings/Preferences.h"
#include "settings/PreferencesDialog.h"
#include "settings/SoundManager.h"
#include "tests/support/TestEnvironment.h"

namespace optionstest {

// A control of the dialog by its name; throws when there is none, which the
// dialog runner turns into a test failure.
template <class T>
T* control(QObject* dialog, const char* name) {
  T* found = dialog->findChild<T*>(QString::fromLatin1(name));
  if (!found) throw std::runtime_error(std::string("no control named ") + name);
  return found;
}

class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testenv::homeFolder() + "/options-test";
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    ini = dir + "/com.vantorel.cardolino.ini";
    Preferences::setScreenSizeForTesting(QSize(1440, 900));
    Preferences::setIniFilePath(ini);
    installPreferencesDialog();
    PreferencesDialog::setFileChooser([this](const QString& title, const QString& folder, const QString&) {
      chooserTitles.push_back(title);
      chooserFolders.push_back(folder);
      return nextChosenFile;
    });
  }
  void TearDown() override {
    PreferencesDialog::resetSharedForTesting();
    Preferences::resetSharedForTesting();
    SoundManager::resetSharedForTesting();
    PreferencesDialog::setFileChooser({});
    PreferencesDialog::setHelpOpener({});
    Preferences::setModalRunner({});
    Preferences::setScreenSizeForTesting(QSize());
    Preferences::setIniFilePath(QString());
    Card::setCardSize(0);
  }

  // The settings object made from the file as it is now, with the card faces
  // rendered as the program does at start.
  Preferences& prefs() {
    Preferences* p = Preferences::sharedPreferences();
    Card::drawCardImages(p->getAged(), p->get3D(), Card::getCardSize());
    return *p;
  }
  // Forgets the dialog and the settings object (as if the program started
  // again).
  void restart() {
    PreferencesDialog::resetSharedForTesting();
    Preferences::resetSharedForTesting();
  }

  void put(const QByteArray& bytes) {
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
  }
  QByteArray content() const {
    QFile f(ini);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
  }
  std::string key(const char* name) const {
    OpenIniFile(ini.toUtf8().constData());
    std::string value = ReadString("Preferences", name, "<none>");
    CloseIniFile();
    return value;
  }

  // A picture file: a diagonal two-colour pattern, so a scaled copy is easy
  // to tell from a plain colour.
  QString writePicture(const QString& name, QSize size, QColor a = QColor(200, 40, 40),
                       QColor b = QColor(240, 210, 60)) const {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(a);
    QPainter painter(&image);
    painter.setPen(QPen(b, 6));
    for (int x = -size.height(); x < size.width(); x += 18) painter.drawLine(x, 0, x + size.height(), size.height());
    painter.end();
    const QString file = dir + "/" + name;
    EXPECT_TRUE(image.save(file, "PNG"));
    return file;
  }
  QString writeText(const QString& name, const QByteArray& text) const {
    const QString file = dir + "/" + name;
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return file;
  }
  // A copy of one of the bundle's sounds.
  QString copySound(const QString& bundleName, const QString& name) const {
    const QString file = dir + "/" + name;
    QFile::remove(file);
    EXPECT_TRUE(QFile::copy(platform::pathForResource(bundleName, "wav"), file));
    return file;
  }

  // Opens the dialog with Preferences::showModal and runs `steps` inside its
  // modal run; then presses OK unless the steps closed the dialog themselves.
  void runDialog(const std::function<void(PreferencesDialog&)>& steps) {
    Preferences& p = prefs();
    bool ran = false;
    QTimer::singleShot(0, [&] {
      PreferencesDialog* dialog = PreferencesDialog::existing();
      if (!dialog) {
        ADD_FAILURE() << "the dialog is not open";
        return;
      }
      ran = true;
      try {
        steps(*dialog);
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
      }
      if (dialog->isVisible()) dialog->findChild<QAbstractButton*>("okButton")->click();
    });
    // Never hang: a dialog still open after a long while is closed.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
      if (PreferencesDialog* d = PreferencesDialog::existing()) d->done(0);
    });
    guard.start(60000);
    EXPECT_EQ(p.showModal(nullptr), &p);
    EXPECT_TRUE(ran);
  }

  // Drops the files on the widget the way a drag from the file manager does;
  // answers whether the drop was taken.
  static bool drop(QWidget* well, const QList<QUrl>& urls) {
    QMimeData mime;
    mime.setUrls(urls);
    const QPoint at = well->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(well, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent dropEvent(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(well, &dropEvent);
    return dropEvent.isAccepted();
  }

  // The refusal message open on the dialog ("" when none), closed on reading.
  static QString takeRefusal(PreferencesDialog& dialog) {
    for (QMessageBox* box : dialog.findChildren<QMessageBox*>("refusedFileMessage")) {
      if (!box->isVisible()) continue;
      const QString text = box->text();
      box->done(QMessageBox::Ok);
      return text;
    }
    return QString();
  }

  QString dir;
  QString ini;
  QString nextChosenFile;
  QStringList chooserTitles;
  QStringList chooserFolders;
};

}  // namespace optionstest
