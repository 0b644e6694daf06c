#pragma once
// The one QApplication a test program's widgets need, made on first use and kept to the end of the
// process (Qt allows one per process, and the tests of a program share it).
#include <QApplication>
#include <string>

namespace test_support {

inline void EnsureApplication(const char* name) {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static std::string program = name;
  static char* argv[] = {program.data(), nullptr};
  new QApplication(argc, argv);
}

}  // namespace test_support
