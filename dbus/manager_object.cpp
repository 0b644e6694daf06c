/*
 * Serves the program-wide bus interface. Its properties read the ProgramActions callbacks in the
 * shared state, giving an empty string or 0 when a callback is unset. Its slots check their
 * arguments and refuse bad ones with a named error before anything runs. They then do their work
 * inside RunChange, which adds the busy check, the window refresh and the property publishing.
 * Quit does not use RunChange and defers the quit itself.
 */
#include "dbus/manager_object.h"

#include <QTimer>
#include <array>

#include "dbus/bus_names.h"
#include "device/light_settings.h"

namespace zentak_dbus {

namespace {

// Pairs a table language code with the name the bus uses; code 4 has no entry.
struct LanguageName {
  int code;
  const char* name;
};
// The six tables, named as their files are.
constexpr std::array<LanguageName, 6> kLanguages = {
    {{0, "en"}, {1, "fr"}, {2, "zh-CN"}, {3, "zh-TW"}, {5, "ja"}, {6, "de"}}};

// Every kind bit the lighting synchronisation knows.
constexpr uint kKnownKinds = 0xFF;

}  // namespace

// The object path is always kManagerPath; the device list is fixed at construction and nothing
// here changes it.
ManagerObject::ManagerObject(ServiceState& state, QList<QDBusObjectPath> devices, QObject* parent)
    : ServiceObject(state, QString::fromLatin1(kManagerPath), parent),
      devices_(std::move(devices)) {}

// Linear search; a code with no entry, such as 4, gives an empty string.
QString ManagerObject::LanguageName(int code) {
  for (const auto& language : kLanguages)
    if (language.code == code) return QString::fromLatin1(language.name);
  return {};
}

// Exact, case-sensitive match, so "EN" or "zh-cn" give -1.
int ManagerObject::LanguageCodeOf(const QString& name) {
  for (const auto& language : kLanguages)
    if (name == QLatin1String(language.name)) return language.code;
  return -1;
}

QString ManagerObject::Language() const {
  return state_.actions.languageCode ? LanguageName(state_.actions.languageCode()) : QString();
}

QString ManagerObject::Version() const {
  return state_.actions.version ? state_.actions.version() : QString();
}

// Without a callback this reports 0, the same as a check that offered nothing.
int ManagerObject::UpdatesOffered() const {
  return state_.actions.updatesOffered ? state_.actions.updatesOffered() : 0;
}

// One interface only; PublishChanges compares this map with the one it published last.
std::vector<std::pair<QString, QVariantMap>> ManagerObject::Properties() const {
  return {{kManagerInterface,
           {{"Devices", QVariant::fromValue(devices_)},
            {"Language", Language()},
            {"Version", Version()},
            {"UpdatesOffered", UpdatesOffered()}}}};
}

// An unknown name is refused before RunChange, so the busy check never sees it. The change reports
// success even when no changeLanguage callback is set.
void ManagerObject::SetLanguage(const QString& language) {
  const int code = LanguageCodeOf(language);
  if (code < 0)
    return void(Refuse(kErrorInvalidArgument,
                       "language \"" + language + "\" is not one of en, fr, zh-CN, zh-TW, ja, de"));
  RunChange([&] {
    if (state_.actions.changeLanguage) state_.actions.changeLanguage(code);
    return true;
  });
}

void ManagerObject::Show() {
  RunChange([&] {
    if (state_.actions.show) state_.actions.show();
    return true;
  });
}

void ManagerObject::Hide() {
  RunChange([&] {
    if (state_.actions.hide) state_.actions.hide();
    return true;
  });
}

// BusyReason(false) refuses only for a firmware update or the program's own busy reason, not for a
// device write or another bus change. Outside RunChange, there is no refresh and no publishing.
void ManagerObject::Quit() {
  // As the tray's "Exit": a write under way ends with the program, a firmware update does not.
  const QString busy = state_.BusyReason(false);
  if (!busy.isEmpty()) return void(Refuse(kErrorBusy, busy));
  // The reply leaves before the tear-down closes the connection.
  QTimer::singleShot(0, this, [this] {
    if (state_.actions.quit) state_.actions.quit();
  });
}

// Stays -1 when RunChange refuses as busy, because the change never runs.
int ManagerObject::CheckForUpdates() {
  int offered = -1;
  RunChange([&] {
    offered = state_.actions.checkForUpdates ? state_.actions.checkForUpdates() : -1;
    if (offered >= 0) return true;
    // Refuse returns false, so RunChange reports the failed check after sending Failed.
    return Refuse(kErrorFailed, "the update check could not run or failed");
  });
  return offered;
}

// The arguments are checked in this order and the first bad one is refused. Nothing is written
// unless all of them pass.
void ManagerObject::SetSyncLighting(uint kinds, uint effect, uint speed, uint brightness,
                                    bool random, uint colour, bool permanent) {
  if (kinds & ~kKnownKinds)
    return void(Refuse(kErrorInvalidArgument, QString("kinds 0x%1 name unknown device kinds")
                                                  .arg(kinds, 0, 16)));
  // kLightEffectBlink is the highest effect accepted (2).
  if (effect > kLightEffectBlink)
    return void(Refuse(kErrorInvalidArgument,
                       QString("effect %1 does not exist (0 full, 1 breathing, 2 blink)")
                           .arg(effect)));
  if (speed > 2)
    return void(Refuse(kErrorInvalidArgument, QString("speed %1 is not 0 to 2").arg(speed)));
  if (brightness > 3)
    return void(
        Refuse(kErrorInvalidArgument, QString("brightness %1 is not 0 to 3").arg(brightness)));
  if (colour > 0xFFFFFF)
    return void(Refuse(kErrorInvalidArgument,
                       QString("colour 0x%1 is not 0xRRGGBB").arg(colour, 0, 16)));
  RunChange([&] {
    // Starts from the working record, so fields this call does not set keep their values.
    LightSyncRecord record = device::WorkingLightSettings();
    record.kindMask = kinds;
    record.effect = std::uint8_t(effect);
    record.speed = std::uint8_t(speed);
    record.brightness = std::uint8_t(brightness);
    record.randomMode = random ? 1 : 0;
    // The record keeps 0x00BBGGRR.
    record.color = (colour >> 16 & 0xFF) | (colour & 0xFF00) | (colour & 0xFF) << 16;
    device::WorkingLightSettings() = record;
    if (!permanent) {
      // A non-permanent change is only sent to the devices and counts as done whatever the send
      // does.
      device::SendLightSettings(state_.devices, &device::WorkingLightSettings(), false, -1);
      return true;
    }
    // A permanent change succeeds only if ApplyLightSettings does; otherwise the caller gets
    // Failed.
    return device::ApplyLightSettings(state_.devices) ||
           Refuse(kErrorFailed, "the lighting could not be stored");
  });
}

}  // namespace zentak_dbus
