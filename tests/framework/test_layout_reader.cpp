// The program's reader of window layouts builds every layout of the bundle
// as Qt's own form loader builds it: the same widgets and actions by name
// and class, with the same values of every property, in the same places
// (tool bars and their actions, dock widgets and their areas, the central
// widget, box layouts and what they hold, the items of pop-up lists).
#include <gtest/gtest.h>

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLayout>
#include <QMainWindow>
#include <QMetaProperty>
#include <QToolBar>
#include <QUiLoader>
#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>
#include <sstream>

#include "framework/LayoutReader.h"
#include "platform/Bundle.h"

namespace {

// Both builds decide by this list, so the same classes are swapped for plain widgets on either
// side. A layout class of the program's own that is missing here would reach Qt's loader, which
// does not know it.
bool isOwnClass(const QString& className) {
  return className == QLatin1String("BackgroundView") || className == QLatin1String("CardPileView") ||
         className == QLatin1String("DiscardPileView") || className == QLatin1String("PyramidPileView") ||
         className == QLatin1String("DragImageView");
}

// The program's own classes stand in both builds as plain widgets.
QWidget* ownAsPlain(const QString& className, QWidget* parent) {
  // Null means "not one of ours" and leaves the class to the caller. The new widget belongs to the
  // parent it is given.
  return isOwnClass(className) ? new QWidget(parent) : nullptr;
}

// Builds the expected side. QUiLoader calls createWidget for the widgets of the form, so the
// override can step in for the program's own classes and hand the rest on.
class QtLoader : public QUiLoader {
 public:
  QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override {
    if (!isOwnClass(className)) return QUiLoader::createWidget(className, parent, name);
    QWidget* widget = ownAsPlain(className, parent);
    // ownAsPlain takes no name, and the base class, which would set it, is bypassed here. Without
    // this line the widget's name would differ in the two descriptions.
    widget->setObjectName(name);
    return widget;
  }
};

// Puts a property value into words. Strings come first because numbers, flags and the like also
// convert to QString; rectangles and sizes do not and are written out by hand, a rectangle at
// 10,20 as "10,20 300x200".
std::string text(const QVariant& v) {
  if (v.canConvert<QString>()) return v.toString().toStdString();
  if (v.canConvert<QRect>()) {
    const QRect r = v.toRect();
    std::ostringstream out;
    out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    return out.str();
  }
  if (v.canConvert<QSize>()) return std::to_string(v.toSize().width()) + "x" + std::to_string(v.toSize().height());
  return std::string(v.typeName() ? v.typeName() : "?");
}

// One line per object of the tree, with every property it can be told by,
// the place it sits in, and the contents of its lists and layouts.
void describe(const QObject* object, std::ostringstream& out, int depth) {
  // Qt's loader keeps a helper of its own in the tree.
  if (QByteArray(object->metaObject()->className()).startsWith("QFormInternal::")) return;
  out << std::string(depth * 2, ' ') << object->metaObject()->className() << " " << object->objectName().toStdString();
  const QMetaObject* meta = object->metaObject();
  for (int i = 0; i < meta->propertyCount(); ++i) {
    const QMetaProperty p = meta->property(i);
    // A window id belongs to one native window, so two separately built trees could never agree on
    // it.
    if (!p.isReadable() || p.name() == QByteArray("winId")) continue;
    const QVariant v = p.read(object);
    // Values that convert to none of the three kinds, a palette for instance, are left out, so
    // this comparison does not cover them.
    if (v.canConvert<QString>() || v.canConvert<QRect>() || v.canConvert<QSize>())
      out << " " << p.name() << "=" << text(v);
  }
  if (const auto* widget = qobject_cast<const QWidget*>(object)) {
    out << " window=" << widget->isWindow() << " hidden=" << widget->isHidden();
    if (const auto* window = qobject_cast<const QMainWindow*>(widget)) {
      out << " central=" << (window->centralWidget() ? window->centralWidget()->objectName().toStdString() : "-");
      // Areas are printed as Qt's enumeration numbers: a bar at the top that starts a new row
      // gives "@4+break". The search goes through the whole tree below the window. The const_cast
      // is there only because Qt's query takes a non-const pointer.
      for (const QToolBar* bar : window->findChildren<QToolBar*>())
        out << " toolbar:" << bar->objectName().toStdString() << "@" << window->toolBarArea(bar)
            << (window->toolBarBreak(const_cast<QToolBar*>(bar)) ? "+break" : "");
      for (const QDockWidget* dock : window->findChildren<QDockWidget*>())
        out << " dock:" << dock->objectName().toStdString() << "@" << window->dockWidgetArea(const_cast<QDockWidget*>(dock));
    }
    if (const auto* dock = qobject_cast<const QDockWidget*>(widget))
      out << " contents=" << (dock->widget() ? dock->widget()->objectName().toStdString() : "-");
    for (const QAction* action : widget->actions()) out << " +" << action->objectName().toStdString();
    if (const auto* list = qobject_cast<const QComboBox*>(widget))
      for (int i = 0; i < list->count(); ++i) out << " [" << list->itemText(i).toStdString() << "]";
  }
  if (const auto* layout = qobject_cast<const QLayout*>(object)) {
    // The order of the items counts. Spacers are not QObjects, so the walk over the children never
    // meets them and they are described only here; an expanding by minimum one with a 40 by 20
    // hint reads "{spacer 7/1 40x20}".
    for (int i = 0; i < layout->count(); ++i) {
      QLayoutItem* item = layout->itemAt(i);
      if (item->widget())
        out << " {" << item->widget()->objectName().toStdString() << "}";
      else if (item->layout())
        out << " {" << item->layout()->objectName().toStdString() << "}";
      else if (QSpacerItem* spacer = item->spacerItem())
        out << " {spacer " << spacer->sizePolicy().horizontalPolicy() << "/" << spacer->sizePolicy().verticalPolicy()
            << " " << spacer->sizeHint().width() << "x" << spacer->sizeHint().height() << "}";
    }
  }
  out << "\n";
  // Children come in the order Qt holds them, so both builds must also create siblings in the same
  // order to match.
  for (const QObject* child : object->children()) describe(child, out, depth + 1);
}

std::string describe(const QWidget* root) {
  std::ostringstream out;
  describe(root, out, 0);
  return out.str();
}

// The first line where two descriptions differ, both ways ("" when equal).
std::string firstDifference(const std::string& read, const std::string& expected) {
  std::istringstream a(read), b(expected);
  std::string lineA, lineB;
  for (int line = 1;; ++line) {
    const bool moreA = static_cast<bool>(std::getline(a, lineA)), moreB = static_cast<bool>(std::getline(b, lineB));
    if (!moreA && !moreB) return "";
    // The end tests come first, so a description that stops early counts as a difference, and all
    // the words of the other's extra line are reported.
    if (!moreA || !moreB || lineA != lineB) {
      // What only one of the two lines holds.
      std::istringstream wordsA(lineA), wordsB(lineB);
      // Despite their names these two first hold every word of their line; the loops below pick
      // out what the other lacks. With "text=x" read and "text=y" expected, the message ends "read
      // text=x expected text=y". Values split at blanks, so a changed size may appear as "300x200"
      // without its property name. Lines that differ only in indentation, meaning depth in the
      // tree, leave nothing after the colon.
      std::vector<std::string> onlyA{std::istream_iterator<std::string>(wordsA), {}};
      std::vector<std::string> onlyB{std::istream_iterator<std::string>(wordsB), {}};
      std::vector<std::string> extra, missing;
      for (const std::string& w : onlyA)
        if (std::find(onlyB.begin(), onlyB.end(), w) == onlyB.end()) extra.push_back(w);
      for (const std::string& w : onlyB)
        if (std::find(onlyA.begin(), onlyA.end(), w) == onlyA.end()) missing.push_back(w);
      std::string said = "line " + std::to_string(line) + " (" + (moreB ? lineB.substr(0, 60) : "(end)") + "):";
      for (const std::string& w : extra) said += " read " + w;
      for (const std::string& w : missing) said += " expected " + w;
      return said;
    }
  }
}

TEST(LayoutReader, EveryBundleLayoutIsBuiltAsQtsOwnLoaderBuildsIt) {
  const QStringList layouts = QDir(platform::bundlePath()).entryList({QStringLiteral("*.ui")}, QDir::Files);
  // Without a lower bound, a wrong or empty bundle directory would let the loop run zero times and
  // the test pass.
  ASSERT_GE(layouts.size(), 56);
  for (const QString& name : layouts) {
    SCOPED_TRACE(name.toStdString());
    QFile file(QDir(platform::bundlePath()).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QtLoader qt;
    std::unique_ptr<QWidget> expected(qt.load(&file));
    ASSERT_NE(expected, nullptr) << qt.errorString().toStdString();
    // Qt's loader has already read this device, so it must be rewound before the second reader
    // starts.
    file.seek(0);
    QString why;
    std::unique_ptr<QWidget> read(layout::readLayout(&file, &ownAsPlain, &why));
    ASSERT_NE(read, nullptr) << why.toStdString();
    // A mismatch is recorded and the loop goes on to the next layout, while a layout that cannot
    // be opened or built ends the test.
    EXPECT_EQ(firstDifference(describe(read.get()), describe(expected.get())), "");
  }
}

TEST(LayoutReader, WhatIsNoLayoutSaysWhy) {
  // The text is a whole document, and why is only a fragment the reported reason must contain. For
  // broken XML that is just "line", which leaves the parser's own wording open.
  struct Case {
    const char* what;
    const char* text;
    const char* why;
  };
  const Case cases[] = {
      {"not XML", "this is no layout", "line"},
      {"another document", "<html><body/></html>", "not a window layout"},
      {"no widget", "<ui version=\"4.0\"><class>X</class></ui>", "holds no widget"},
      {"an unknown class", "<ui><widget class=\"QMainWindow\" name=\"w\"><widget class=\"Nothing\" name=\"n\"/></widget></ui>",
       "no widget class Nothing"},
      {"a wrong enumeration", "<ui><widget class=\"QToolBar\" name=\"t\"><property name=\"toolButtonStyle\">"
       "<enum>Qt::Sideways</enum></property></widget></ui>", "Qt::Sideways is no value of toolButtonStyle"},
      {"cut short", "<ui><widget class=\"QMainWindow\" name=\"w\"><widget class=\"QLabel\" name=\"l\">", "line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QByteArray bytes(c.text);
    // The buffer works on these bytes without copying them, so they are declared first and outlive
    // it.
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    QString why;
    std::unique_ptr<QWidget> read(layout::readLayout(&buffer, &ownAsPlain, &why));
    // Even where the outer widget is a known class, as with "Nothing" inside a QMainWindow, the
    // result must be null and not a half-built tree.
    EXPECT_EQ(read, nullptr);
    EXPECT_TRUE(why.contains(QString::fromLatin1(c.why))) << why.toStdString();
  }
}

}  // namespace
