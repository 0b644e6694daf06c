#include "platform/sleep/logind_sleep_watch.h"

#include <QDBusConnection>

namespace platform {

namespace {
constexpr const char* kService = "org.freedesktop.login1";
constexpr const char* kPath = "/org/freedesktop/login1";
constexpr const char* kInterface = "org.freedesktop.login1.Manager";
constexpr const char* kSignal = "PrepareForSleep";
}  // namespace

LogindSleepWatch::LogindSleepWatch(std::function<void()> resumed) : resumed_(std::move(resumed)) {
  QDBusConnection bus = QDBusConnection::systemBus();
  // A signal match only: nothing is sent to logind and nothing wakes up until it speaks.
  listening_ = bus.isConnected() &&
               bus.connect(kService, kPath, kInterface, kSignal, this, SLOT(PrepareForSleep(bool)));
}

LogindSleepWatch::~LogindSleepWatch() {
  if (listening_)
    QDBusConnection::systemBus().disconnect(kService, kPath, kInterface, kSignal, this,
                                            SLOT(PrepareForSleep(bool)));
}

void LogindSleepWatch::PrepareForSleep(bool sleeping) {
  sleeping_ = sleeping;
  // logind sends false once the system is back.
  if (!sleeping && resumed_) resumed_();
}

}  // namespace platform
