#include "platform/pointer/gnome_pointer_settings.h"

#include <gio/gio.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/shared_library.h"

namespace platform {

namespace {

// GIO is loaded when GNOME's settings are first opened: only GNOME-like desktops read them, and
// linked, GIO and the libraries it brings cost every start about 1.2 MB resident.
#define ZENTAK_GIO_FUNCTIONS(F)                                                                \
  F(g_settings_schema_source_get_default) F(g_settings_schema_source_lookup)                   \
  F(g_settings_schema_has_key) F(g_settings_schema_unref) F(g_settings_new) F(g_settings_sync) \
  F(g_settings_get_string) F(g_settings_get_double) F(g_settings_get_int)                      \
  F(g_settings_set_string) F(g_settings_set_double) F(g_settings_set_int) F(g_object_unref)    \
  F(g_free)

ZENTAK_LIBRARY_TABLE(GioLibrary, ZENTAK_GIO_FUNCTIONS)
// Null when GIO or one of its functions is missing; then there are no GNOME settings.
ZENTAK_LIBRARY_LOADER(GioLibrary, Gio, "libgio-2.0.so.0", ZENTAK_GIO_FUNCTIONS)

constexpr const char* kSchema = "org.gnome.desktop.peripherals.mouse";
constexpr const char* kAccelProfile = "accel-profile";
constexpr const char* kSpeed = "speed";
constexpr const char* kDoubleClick = "double-click";

// GSettings aborts the process on an unknown schema or key, so both are looked up first.
bool SchemaHasKeys(const GioLibrary& gio, GSettingsSchema* schema) {
  for (const char* key : {kAccelProfile, kSpeed, kDoubleClick})
    if (!gio.g_settings_schema_has_key(schema, key)) return false;
  return true;
}

}  // namespace

std::unique_ptr<GnomePointerSettings> GnomePointerSettings::Open() {
  const GioLibrary* gio = Gio();
  if (!gio) return nullptr;
  GSettingsSchemaSource* source = gio->g_settings_schema_source_get_default();
  if (!source) return nullptr;
  GSettingsSchema* schema = gio->g_settings_schema_source_lookup(source, kSchema, TRUE);
  if (!schema) return nullptr;
  bool usable = SchemaHasKeys(*gio, schema);
  gio->g_settings_schema_unref(schema);
  if (!usable) return nullptr;
  return std::unique_ptr<GnomePointerSettings>(
      new GnomePointerSettings(gio->g_settings_new(kSchema)));
}

// Only an opened instance exists, and opening loaded GIO.
GnomePointerSettings::~GnomePointerSettings() {
  Gio()->g_settings_sync();
  Gio()->g_object_unref(settings_);
}

std::optional<int> GnomePointerSettings::Read(PointerSetting setting) {
  const GioLibrary& gio = *Gio();
  switch (setting) {
    case PointerSetting::kAcceleration: {
      // "default" is libinput's default for mice, which is the adaptive profile.
      gchar* profile = gio.g_settings_get_string(settings_, kAccelProfile);
      bool flat = std::strcmp(profile, "flat") == 0;
      gio.g_free(profile);
      return flat ? 0 : 1;
    }
    case PointerSetting::kPointerSpeed:
      return FromGnomeSpeed(gio.g_settings_get_double(settings_, kSpeed));
    case PointerSetting::kDoubleClickTime:
      return gio.g_settings_get_int(settings_, kDoubleClick);
    case PointerSetting::kWheelLines:
      break;
  }
  return std::nullopt;
}

bool GnomePointerSettings::Write(PointerSetting setting, int value) {
  const GioLibrary& gio = *Gio();
  bool ok = false;
  switch (setting) {
    case PointerSetting::kAcceleration:
      ok = gio.g_settings_set_string(settings_, kAccelProfile, value ? "adaptive" : "flat");
      break;
    case PointerSetting::kPointerSpeed:
      ok = gio.g_settings_set_double(settings_, kSpeed, ToGnomeSpeed(value));
      break;
    case PointerSetting::kDoubleClickTime:
      ok = gio.g_settings_set_int(settings_, kDoubleClick, value);
      break;
    case PointerSetting::kWheelLines:
      return false;
  }
  // Hands the change to the settings store now rather than at some later idle moment.
  gio.g_settings_sync();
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
