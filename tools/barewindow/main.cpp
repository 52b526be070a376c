// cardolino-barewindow: the yardstick of the start-up bench. A bare Qt 6
// window (a QMainWindow with a label) built with the same compiler and
// options as the program, so the program's start-up time and memory can be
// told as a ratio of what the toolkit itself costs on the same machine.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Bare Qt Window"));
  auto* label = new QLabel(QStringLiteral("A bare Qt 6 window"), &window);
  label->setAlignment(Qt::AlignCenter);
  window.setCentralWidget(label);
  window.resize(480, 320);
  window.show();
  return app.exec();
}
