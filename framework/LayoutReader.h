#pragma once
// The reader of window layouts: the bundle's Qt Designer files (.ui) built
// into widgets, as Qt's own form loader builds them, for the part of the
// format the layouts use:
//  - widgets of Qt's classes below and of the program's own (made by the
//    caller), with their name and properties (text, numbers, booleans,
//    enumerations, rectangles, sizes; a geometry gives the top-level widget
//    its size only);
//  - in a main window: tool bars (with their area and break), dock widgets
//    (with their area), the first other child as the central widget; in a
//    dock widget, its contents;
//  - box layouts (vertical, horizontal), nested, with widgets and spacers;
//  - actions, added to tool bars by name; the items of pop-up lists.
// Anything else in a file (custom widget notes, resources, connections) is
// left alone. Qt classes: QWidget, QMainWindow, QDialog, QLabel, QCheckBox,
// QRadioButton, QPushButton, QToolButton, QComboBox, QGroupBox, QFrame,
// QToolBar, QDockWidget.
#include <QString>
#include <functional>

class QIODevice;
class QWidget;

namespace layout {

// Makes a widget of the program's own class of that name with that parent;
// nullptr for a class it does not make (then it must be one of Qt's above).
using WidgetMaker = std::function<QWidget*(const QString& className, QWidget* parent)>;

// The layout's top-level widget with everything in it; nullptr, with the
// reason in *error (when given), for a file that is no layout or names a
// class neither the maker nor the reader knows.
QWidget* readLayout(QIODevice* file, const WidgetMaker& makeOwn, QString* error = nullptr);

}  // namespace layout
