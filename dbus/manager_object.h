#pragma once
// /io/zentak/GamingIntegration: the program as a whole (io.zentak.GamingIntegration1.Manager):
// its devices, the language, the window, the update check and the shared lighting.
#include <QDBusObjectPath>
#include <QList>

#include "dbus/service_object.h"

namespace zentak_dbus {

class ManagerObject : public ServiceObject {
  Q_OBJECT
  Q_PROPERTY(QList<QDBusObjectPath> Devices READ Devices)
  Q_PROPERTY(QString Language READ Language)
  Q_PROPERTY(QString Version READ Version)
  Q_PROPERTY(int UpdatesOffered READ UpdatesOffered)

 public:
  ManagerObject(ServiceState& state, QList<QDBusObjectPath> devices, QObject* parent = nullptr);

  QList<QDBusObjectPath> Devices() const { return devices_; }
  QString Language() const;
  QString Version() const;
  int UpdatesOffered() const;

  // The language names the bus uses, by the tables' language codes; empty for a code without one.
  static QString LanguageName(int code);
  static int LanguageCodeOf(const QString& name);

 public slots:
  void SetLanguage(const QString& language);
  void Show();
  void Hide();
  void Quit();
  int CheckForUpdates();
  void SetSyncLighting(uint kinds, uint effect, uint speed, uint brightness, bool random,
                       uint colour, bool permanent);

 protected:
  std::vector<std::pair<QString, QVariantMap>> Properties() const override;

 private:
  QList<QDBusObjectPath> devices_;
};

}  // namespace zentak_dbus
