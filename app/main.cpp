// Entry point of the configuration centre.
#include <QApplication>
#include <QLabel>

#include "common/paths.h"
#include "platform/qt_pump.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("zentak");
  paths::InitFromEnvironment();
  platform::QtPump pump;

  QLabel window("Zentak Gaming AP integration");
  window.setWindowTitle("Zentak Gaming AP integration");
  window.resize(480, 320);
  window.setAlignment(Qt::AlignCenter);
  window.show();
  QObject::connect(&app, &QApplication::lastWindowClosed, [&pump] { pump.Terminate(); });

  pump.Run();
  return 0;
}
