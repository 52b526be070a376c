#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Cardolino");
  QApplication::setOrganizationName("Vantorel");
  QMainWindow window;
  window.setWindowTitle("Cardolino!");
  window.resize(640, 480);
  window.show();
  return app.exec();
}
