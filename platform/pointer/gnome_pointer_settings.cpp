#include "platform/pointer/gnome_pointer_settings.h"

#include <gio/gio.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

constexpr const char* kSchema = "org.gnome.desktop.peripherals.mouse";
constexpr const char* kAccelProfile = "accel-profile";
constexpr const char* kSpeed = "speed";
constexpr const char* kDoubleClick = "double-click";

// GSettings aborts the process on an unknown schema or key, so both are looked up first.
bool SchemaHasKeys(GSettingsSchema* schema) {
  for (const char* key : {kAccelProfile, kSpeed, kDoubleClick})
    if (!g_settings_schema_has_key(schema, key)) return false;
  return true;
}

}  // namespace

std::unique_ptr<GnomePointerSettings> GnomePointerSettings::Open() {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (!source) return nullptr;
  GSettingsSchema* schema = g_settings_schema_source_lookup(source, kSchema, TRUE);
  if (!schema) return nullptr;
  bool usable = SchemaHasKeys(schema);
  g_settings_schema_unref(schema);
  if (!usable) return nullptr;
  return std::unique_ptr<GnomePointerSettings>(new GnomePointerSettings(g_settings_new(kSchema)));
}

GnomePointerSettings::~GnomePointerSettings() {
  g_settings_sync();
  g_object_unref(settings_);
}

std::optional<int> GnomePointerSettings::Read(PointerSetting setting) {
  switch (setting) {
    case PointerSetting::kAcceleration: {
      // "default" is libinput's default for mice, which is the adaptive profile.
      gchar* profile = g_settings_get_string(settings_, kAccelProfile);
      bool flat = std::strcmp(profile, "flat") == 0;
      g_free(profile);
      return flat ? 0 : 1;
    }
    case PointerSetting::kPointerSpeed:
      return FromGnomeSpeed(g_settings_get_double(settings_, kSpeed));
    case PointerSetting::kDoubleClickTime:
      return g_settings_get_int(settings_, kDoubleClick);
    case PointerSetting::kWheelLines:
      break;
  }
  return std::nullopt;
}

bool GnomePointerSettings::Write(PointerSetting setting, int value) {
  bool ok = false;
  switch (setting) {
    case PointerSetting::kAcceleration:
      ok = g_settings_set_string(settings_, kAccelProfile, value ? "adaptive" : "flat");
      break;
    case PointerSetting::kPointerSpeed:
      ok = g_settings_set_double(settings_, kSpeed, ToGnomeSpeed(value));
      break;
    case PointerSetting::kDoubleClickTime:
      ok = g_settings_set_int(settings_, kDoubleClick, value);
      break;
    case PointerSetting::kWheelLines:
      return false;
  }
  // Hands the change to the settings store now rather than at some later idle moment.
  g_settings_sync();
  return ok;
}

double GnomePointerSettings::ToGnomeSpeed(int speed) {
  return std::clamp((speed - 10) / 10.0, -1.0, 1.0);
}

int GnomePointerSettings::FromGnomeSpeed(double speed) {
  if (!std::isfinite(speed)) return 10;
  return std::clamp(int(std::lround(speed * 10.0)) + 10, 1, 20);
}

bool GnomePointerSettings::DesktopUsesSchema(std::string_view currentDesktop) {
  while (!currentDesktop.empty()) {
    auto colon = currentDesktop.find(':');
    std::string_view name = currentDesktop.substr(0, colon);
    for (std::string_view known : {"GNOME", "Unity", "Budgie", "Pantheon"})
      if (name == known) return true;
    if (colon == std::string_view::npos) break;
    currentDesktop.remove_prefix(colon + 1);
  }
  return false;
}

}  // namespace platform
