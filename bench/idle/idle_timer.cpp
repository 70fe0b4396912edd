// The floor for the display measurement: an empty Qt Widgets window whose timer does nothing.
// The period in milliseconds may be given as the only argument (30 when none).
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <algorithm>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int period = 30;
  if (argc > 1) period = std::max(1, QString::fromLocal8Bit(argv[1]).toInt());
  QWidget window;
  window.setWindowTitle("Idle timer");
  window.resize(320, 200);
  window.show();
  QTimer timer;
  timer.setInterval(period);
  QObject::connect(&timer, &QTimer::timeout, [] {});
  timer.start();
  return app.exec();
}
