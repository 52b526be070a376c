/*
 * Turns a Qt Designer style XML layout into live widgets at run time. readLayout() first reads the
 * whole document into a tree of Element, so malformed XML is reported before a widget exists. A
 * Builder then walks the tree, with makeWidget() and makeLayout() calling each other and valueOf()
 * turning property text into variants. Two things are shared along the walk: the actions made so
 * far, looked up by name, and the first failure, which makes the whole build come back as null.
 * The caller owns the returned top-level widget, and through it everything inside.
 */
#include "framework/LayoutReader.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QToolBar>
#include <QToolButton>
#include <QVariant>
#include <QXmlStreamReader>
#include <memory>
#include <vector>

namespace layout {
namespace {

// Names must match exactly, and anything else gives null, which makeWidget() reports as a failure.
// A new kind of widget in a layout needs a line here or support in the caller's maker.
QWidget* makeQtWidget(const QString& className, QWidget* parent) {
  if (className == QLatin1String("QWidget")) return new QWidget(parent);
  if (className == QLatin1String("QMainWindow")) return new QMainWindow(parent);
  if (className == QLatin1String("QDialog")) return new QDialog(parent);
  if (className == QLatin1String("QLabel")) return new QLabel(parent);
  if (className == QLatin1String("QCheckBox")) return new QCheckBox(parent);
  if (className == QLatin1String("QRadioButton")) return new QRadioButton(parent);
  if (className == QLatin1String("QPushButton")) return new QPushButton(parent);
  if (className == QLatin1String("QToolButton")) return new QToolButton(parent);
  if (className == QLatin1String("QComboBox")) return new QComboBox(parent);
  if (className == QLatin1String("QGroupBox")) return new QGroupBox(parent);
  if (className == QLatin1String("QFrame")) return new QFrame(parent);
  if (className == QLatin1String("QToolBar")) return new QToolBar(parent);
  if (className == QLatin1String("QDockWidget")) return new QDockWidget(parent);
  return nullptr;
}

// A property's value as the file gives it: an enumeration stays its key
// ("Qt::Horizontal", "TopToolBarArea") until the object it is for says
// which enumeration it belongs to.
struct Value {
  // Stays invalid when the property held no value element; applyProperty() then leaves the object
  // alone.
  QVariant value;
  bool isEnum = false;
};

// An enumeration key without its scope ("Qt::Horizontal" -> "Horizontal").
QByteArray bareKey(const QString& key) {
  // The last scope mark counts, so a key with several scopes is cut to its final name. Trimming
  // matters for sets, whose parts may have blanks around the bar.
  const qsizetype scope = key.lastIndexOf(QLatin1String("::"));
  return (scope < 0 ? key : key.mid(scope + 2)).trimmed().toLatin1();
}

// The value of an enumeration key for one of Qt's own enumerations.
template <typename Enum>
int enumValue(const QString& key, int otherwise) {
  // An unknown key falls back to the given default and is no failure, unlike an enumerated
  // property in applyProperty().
  bool ok = false;
  const int value = QMetaEnum::fromType<Enum>().keyToValue(bareKey(key).constData(), &ok);
  return ok ? value : otherwise;
}

// One element of the file: its tag, attributes, text and elements inside.
struct Element {
  QString tag;
  QXmlStreamAttributes attributes;
  QString text;
  std::vector<Element> children;
  QString attribute(const char* name) const { return attributes.value(QLatin1String(name)).toString(); }
};

// Reads the element whose start the reader stands on, up to its end.
void readElement(QXmlStreamReader& xml, Element& element) {
  // Name and attributes must be copied before the next readNext(), which moves the reader on to
  // another token.
  element.tag = xml.name().toString();
  element.attributes = xml.attributes();
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      element.children.emplace_back();
      // The recursion consumes the child up to its end tag, so the next end tag seen in this loop
      // is this element's own. Only the child's list grows meanwhile, so the reference to it stays
      // valid.
      readElement(xml, element.children.back());
    } else if (xml.isCharacters()) {
      // Text can arrive in several pieces, broken up by child elements, so it is appended rather
      // than assigned.
      element.text += xml.text();
    } else if (xml.isEndElement()) {
      return;
    }
  }
}

// Builds the widgets of a read file in the order Qt's form loader builds
// them: a widget, its properties, its actions, the widgets inside it, its
// layout, its tool bar actions and list items, then its place in its
// parent.
class Builder {
 public:
  // The maker is held by reference and must outlive the builder; readLayout() uses both within one
  // call.
  explicit Builder(const WidgetMaker& makeOwn) : makeOwn_(makeOwn) {}

  QWidget* build(const Element& ui, QString* error) {
    // Only the first widget under the root element is built; further ones are ignored.
    for (const Element& child : ui.children) {
      if (child.tag != QLatin1String("widget")) continue;
      std::unique_ptr<QWidget> root(makeWidget(child, nullptr, nullptr));
      // Catches failures noted after makeWidget() last checked, such as an unreadable attribute of
      // the top widget. Deleting the root deletes the children built so far.
      if (!failure_.isEmpty()) root.reset();
      if (!root && failure_.isEmpty()) failure_ = QStringLiteral("the layout holds no widget");
      // Empty after a success, so a caller may test either the text or the returned pointer.
      if (error) *error = failure_;
      return root.release();
    }
    if (error) *error = QStringLiteral("the layout holds no widget");
    return nullptr;
  }

 private:
  void fail(const QString& why) {
    // The first reason is kept, since later failures often just follow from it.
    if (failure_.isEmpty()) failure_ = why;
  }

  // The value inside a <property> or <attribute>.
  Value valueOf(const Element& property) {
    // If several value elements are present, the last one wins. An unsupported kind fails the
    // whole layout instead of being dropped silently.
    Value result;
    for (const Element& v : property.children) {
      if (v.tag == QLatin1String("rect") || v.tag == QLatin1String("size")) {
        int x = 0, y = 0, width = 0, height = 0;
        for (const Element& part : v.children) {
          // Parts that are missing or not numeric count as 0. A size has no x or y and uses only
          // the other two.
          const int number = part.text.trimmed().toInt();
          if (part.tag == QLatin1String("x")) x = number;
          if (part.tag == QLatin1String("y")) y = number;
          if (part.tag == QLatin1String("width")) width = number;
          if (part.tag == QLatin1String("height")) height = number;
        }
        result.value = v.tag == QLatin1String("rect") ? QVariant(QRect(x, y, width, height)) : QVariant(QSize(width, height));
      } else if (v.tag == QLatin1String("string")) {
        result.value = v.text;
      } else if (v.tag == QLatin1String("bool")) {
        // Only the lower-case word counts as true; any other text is false.
        result.value = v.text.trimmed() == QLatin1String("true");
      } else if (v.tag == QLatin1String("number")) {
        result.value = v.text.trimmed().toInt();
      } else if (v.tag == QLatin1String("enum") || v.tag == QLatin1String("set")) {
        result.value = v.text.trimmed();
        result.isEnum = true;
      } else {
        fail(QStringLiteral("a property of kind %1 cannot be read").arg(v.tag));
      }
    }
    return result;
  }

  void applyProperties(QObject* object, const Element& element, bool isRoot) {
    for (const Element& child : element.children)
      if (child.tag == QLatin1String("property")) applyProperty(object, child.attribute("name"), valueOf(child), isRoot);
  }

  void applyProperty(QObject* object, const QString& name, const Value& v, bool isRoot) {
    if (!v.value.isValid()) return;
    const QByteArray key = name.toLatin1();
    if (v.isEnum) {
      const QMetaObject* meta = object->metaObject();
      // The object's own meta data says which enumeration the key belongs to, so this works for
      // the caller's classes as well as Qt's.
      const int index = meta->indexOfProperty(key.constData());
      if (index < 0 || !meta->property(index).isEnumType()) {
        fail(QStringLiteral("%1 has no enumerated property %2").arg(QString::fromLatin1(meta->className()), name));
        return;
      }
      const QMetaEnum enumeration = meta->property(index).enumerator();
      const QString text = v.value.toString();
      bool ok = false;
      int value = 0;
      // A set joins its keys with bars: Qt::AlignLeft|Qt::AlignTop gives 0x01 | 0x20 = 0x21. The
      // first unknown key ends the loop with ok false, and the partial value is never used.
      for (const QString& one : text.split(QLatin1Char('|'))) {
        value |= enumeration.keyToValue(bareKey(one).constData(), &ok);
        if (!ok) break;
      }
      if (!ok) {
        fail(QStringLiteral("%1 is no value of %2").arg(text, name));
        return;
      }
      object->setProperty(key.constData(), value);
      return;
    }
    // The top-level widget takes the size of its geometry only.
    if (isRoot && name == QLatin1String("geometry")) {
      // Only a widget made without a parent is the root, so the cast holds. Its position is left
      // to whoever shows the window.
      static_cast<QWidget*>(object)->resize(v.value.toRect().size());
      return;
    }
    // A name the class does not declare becomes a dynamic property of the object and is not
    // reported.
    object->setProperty(key.constData(), v.value);
  }

  QWidget* makeWidget(const Element& element, QWidget* parent, QBoxLayout* inLayout) {
    const QString className = element.attribute("class");
    // The caller's maker is asked first, so it can supply its own classes or replace a stock one;
    // null from it means the Qt class is tried.
    QWidget* widget = makeOwn_ ? makeOwn_(className, parent) : nullptr;
    if (!widget) widget = makeQtWidget(className, parent);
    if (!widget) {
      fail(QStringLiteral("no widget class %1").arg(className));
      return nullptr;
    }
    const bool isRoot = !parent;
    // Only the root needs an owner here, so that an early return deletes it. A child already
    // belongs to its parent and goes with it.
    std::unique_ptr<QWidget> owned(isRoot ? widget : nullptr);
    widget->setObjectName(element.attribute("name"));
    applyProperties(widget, element, isRoot);
    // Actions come before the child widgets, because a tool bar inside this widget may name them
    // in its addaction elements.
    for (const Element& child : element.children)
      if (child.tag == QLatin1String("action")) makeAction(child, widget);
    for (const Element& child : element.children)
      if (child.tag == QLatin1String("widget")) makeWidget(child, widget, nullptr);
    for (const Element& child : element.children)
      if (child.tag == QLatin1String("layout")) makeLayout(child, widget, nullptr);
    for (const Element& child : element.children) {
      if (child.tag != QLatin1String("addaction")) continue;
      // The lookup covers the actions made so far anywhere in the layout, not just this widget's.
      // An unknown name is skipped without a failure.
      const QString name = child.attribute("name");
      if (name == QLatin1String("separator"))
        widget->addAction(QString())->setSeparator(true);
      else if (QAction* action = actions_.value(name))
        widget->addAction(action);
    }
    // The cast also accepts a combo box subclass from the caller's maker. An item without a text
    // property still adds an empty entry, which keeps the positions of the others.
    if (auto* list = qobject_cast<QComboBox*>(widget)) {
      for (const Element& child : element.children) {
        if (child.tag != QLatin1String("item")) continue;
        QString text;
        for (const Element& property : child.children)
          if (property.tag == QLatin1String("property") && property.attribute("name") == QLatin1String("text"))
            text = valueOf(property).value.toString();
        list->addItem(text);
      }
    }
    // After a failure the widget is not placed: the whole tree is about to be discarded.
    if (!failure_.isEmpty()) return nullptr;
    QHash<QString, Value> attributes;
    for (const Element& child : element.children)
      if (child.tag == QLatin1String("attribute")) attributes.insert(child.attribute("name"), valueOf(child));
    place(widget, parent, inLayout, attributes);
    return owned ? owned.release() : widget;
  }

  // Puts a widget in its place: in the layout, or as its parent's tool bar,
  // dock widget, central widget or dock contents.
  void place(QWidget* widget, QWidget* parent, QBoxLayout* inLayout, const QHash<QString, Value>& attributes) {
    // A layout takes precedence over the kind of parent; the special places below are for widgets
    // listed directly inside their parent.
    if (inLayout) {
      inLayout->addWidget(widget);
      return;
    }
    if (auto* window = qobject_cast<QMainWindow*>(parent)) {
      if (auto* toolBar = qobject_cast<QToolBar*>(widget)) {
        int area = Qt::TopToolBarArea;
        // The area may be given as a key or as a number. A missing or unknown one leaves the tool
        // bar at the top.
        const Value where = attributes.value(QStringLiteral("toolBarArea"));
        if (where.isEnum)
          area = enumValue<Qt::ToolBarArea>(where.value.toString(), area);
        else if (where.value.isValid())
          area = where.value.toInt();
        window->addToolBar(static_cast<Qt::ToolBarArea>(area), toolBar);
        // The break goes in front of the tool bar, so it must already be in the window; it then
        // starts a new row.
        if (attributes.value(QStringLiteral("toolBarBreak")).value.toBool()) window->insertToolBarBreak(toolBar);
      } else if (auto* dock = qobject_cast<QDockWidget*>(widget)) {
        const Value where = attributes.value(QStringLiteral("dockWidgetArea"));
        auto area = where.value.isValid() ? static_cast<Qt::DockWidgetArea>(where.value.toInt()) : Qt::LeftDockWidgetArea;
        // When the dock does not allow the wanted area, the first allowed one is taken in the
        // order left, right, top, bottom.
        if (!dock->isAreaAllowed(area)) {
          for (Qt::DockWidgetArea other : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea, Qt::TopDockWidgetArea,
                                           Qt::BottomDockWidgetArea})
            if (dock->isAreaAllowed(other)) {
              area = other;
              break;
            }
        }
        window->addDockWidget(area, dock);
      } else if (!window->centralWidget()) {
        window->setCentralWidget(widget);
      }
    } else if (auto* dock = qobject_cast<QDockWidget*>(parent)) {
      dock->setWidget(widget);
    }
  }

  // A <layout> of the owner's: its top layout, or one inside parent.
  void makeLayout(const Element& element, QWidget* owner, QBoxLayout* parent) {
    const QString className = element.attribute("class");
    QBoxLayout* layout = nullptr;
    if (className == QLatin1String("QVBoxLayout"))
      layout = parent ? new QVBoxLayout : new QVBoxLayout(owner);
    else if (className == QLatin1String("QHBoxLayout"))
      layout = parent ? new QHBoxLayout : new QHBoxLayout(owner);
    if (!layout) {
      fail(QStringLiteral("no layout class %1").arg(className));
      return;
    }
    layout->setObjectName(element.attribute("name"));
    applyProperties(layout, element, false);
    for (const Element& item : element.children) {
      if (item.tag != QLatin1String("item")) continue;
      for (const Element& what : item.children) {
        if (what.tag == QLatin1String("widget"))
          makeWidget(what, owner, layout);
        else if (what.tag == QLatin1String("layout"))
          makeLayout(what, owner, layout);
        else if (what.tag == QLatin1String("spacer"))
          layout->addItem(makeSpacer(what));
      }
    }
    if (parent) parent->addLayout(layout);
  }

  // A <spacer>: expanding along its orientation, as Qt Designer draws it.
  QSpacerItem* makeSpacer(const Element& element) {
    // These defaults hold for properties that are absent or carry an unknown key: a horizontal,
    // expanding spacer with no size of its own.
    Qt::Orientation orientation = Qt::Horizontal;
    QSizePolicy::Policy policy = QSizePolicy::Expanding;
    QSize hint(0, 0);
    for (const Element& property : element.children) {
      if (property.tag != QLatin1String("property")) continue;
      const QString name = property.attribute("name");
      const Value v = valueOf(property);
      if (name == QLatin1String("orientation"))
        orientation = static_cast<Qt::Orientation>(enumValue<Qt::Orientation>(v.value.toString(), orientation));
      else if (name == QLatin1String("sizeType"))
        policy = static_cast<QSizePolicy::Policy>(enumValue<QSizePolicy::Policy>(v.value.toString(), policy));
      else if (name == QLatin1String("sizeHint"))
        hint = v.value.toSize();
    }
    const bool vertical = orientation == Qt::Vertical;
    // The size type applies along the orientation only, the other direction gets Minimum. A
    // vertical spacer with hint 20 x 40 and no size type is thus Minimum across and Expanding
    // down, starting from 40.
    return new QSpacerItem(hint.width(), hint.height(), vertical ? QSizePolicy::Minimum : policy,
                           vertical ? policy : QSizePolicy::Minimum);
  }

  void makeAction(const Element& element, QWidget* owner) {
    auto* action = new QAction(owner);
    action->setObjectName(element.attribute("name"));
    // Registered under its name for the addaction elements. If a name occurs twice, the later
    // action takes its place in the table. The owner widget deletes the action.
    actions_.insert(action->objectName(), action);
    applyProperties(action, element, false);
  }

  const WidgetMaker& makeOwn_;
  // Empty as long as the build is going well; doubles as the success flag.
  QString failure_;
  QHash<QString, QAction*> actions_;
};

}  // namespace

QWidget* readLayout(QIODevice* file, const WidgetMaker& makeOwn, QString* error) {
  QXmlStreamReader xml(file);
  Element ui;
  if (xml.readNextStartElement()) readElement(xml, ui);
  // Checked before the tag, because reading stops at the first XML error and leaves the tree
  // incomplete. An empty file ends here too, and the message carries the line where reading
  // stopped.
  if (xml.hasError()) {
    if (error) *error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    return nullptr;
  }
  if (ui.tag != QLatin1String("ui")) {
    if (error) *error = QStringLiteral("not a window layout");
    return nullptr;
  }
  return Builder(makeOwn).build(ui, error);
}

}  // namespace layout
