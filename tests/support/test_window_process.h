#pragma once
// The window tests' X client (tests/platform/window_watch/test_window.cpp) run as a child
// process, possibly from a copy under another name: it reports the id of every window it opens,
// and opens another on request. The process ends with the object.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class TestWindowProcess {
 public:
  // The client built beside the tests.
  static std::filesystem::path Program() { return TEST_WINDOW_PROGRAM; }

  explicit TestWindowProcess(const std::filesystem::path& program = Program(),
                             const std::vector<std::string>& arguments = {},
                             const QProcessEnvironment& environment =
                                 QProcessEnvironment::systemEnvironment()) {
    QStringList args;
    for (const std::string& a : arguments) args << QString::fromStdString(a);
    process_.setProcessEnvironment(environment);
    process_.start(QString::fromStdString(program.string()), args);
    if (process_.waitForStarted(5000)) firstWindow_ = ReadWindow();
  }
  ~TestWindowProcess() { Close(); }

  // The first window's id; 0 when the client did not come up.
  std::uint32_t FirstWindow() const { return firstWindow_; }
  std::int64_t Pid() const { return process_.processId(); }

  std::uint32_t OpenAnother() {
    process_.write("open\n");
    return ReadWindow();
  }
  // Ends the client: its connection closes and the server destroys its windows.
  void Close() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.closeWriteChannel();
    if (!process_.waitForFinished(5000)) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }

 private:
  std::uint32_t ReadWindow() {
    while (!process_.canReadLine())
      if (!process_.waitForReadyRead(5000)) return 0;
    return std::uint32_t(std::stoul(process_.readLine().trimmed().toStdString()));
  }

  QProcess process_;
  std::uint32_t firstWindow_ = 0;
};
