/*
 * Serves the mouse interface over the settings block of the mouse's current profile. Properties
 * translate the stored codes into bus units: DPI values from the mouse's step table, hertz from
 * rate codes, and colours as 0xRRGGBB. Each setter checks its arguments and then that the mouse is
 * plugged in, edits the block inside RunChange and finishes with PreviewAndApply. Settings() looks
 * up the current profile on every call, so a profile switch between calls is followed.
 */
#include "dbus/mouse_object.h"

#include <array>

#include "dbus/bus_names.h"
#include "device/mouse/profile_defaults.h"

namespace zentak_dbus {

namespace {

// Six DPI levels and five LEDs, as the range checks and colour lists below expect.
constexpr int kLevels = 6;
constexpr int kLeds = 5;
// The highest lighting effect SetLighting accepts.
constexpr uint kMaxEffect = mouse::kFluid;

// Pairs the mouse's report-rate code with its rate in hertz.
struct Rate {
  std::uint8_t code;
  uint hertz;
};
constexpr std::array<Rate, 4> kRates = {{{mouse::kRate125Hz, 125},
                                         {mouse::kRate250Hz, 250},
                                         {mouse::kRate500Hz, 500},
                                         {mouse::kRate1000Hz, 1000}}};

// The bus shows colours as 0xRRGGBB; the mouse keeps red, green, blue.
uint BusColour(mouse::Rgb c) { return uint(c.red) << 16 | uint(c.green) << 8 | c.blue; }
// Inverse of BusColour: 0x112233 gives red 0x11, green 0x22, blue 0x33; callers have already
// refused values above 0xFFFFFF.
mouse::Rgb RgbOfBus(uint colour) {
  return {std::uint8_t(colour >> 16), std::uint8_t(colour >> 8), std::uint8_t(colour)};
}

}  // namespace

// Keeps a reference to the mouse, which must outlive this object.
MouseObject::MouseObject(ServiceState& state, int index, mouse::TClassDeviceVykMouse& mouse,
                         QObject* parent)
    : DeviceObject(state, index, QStringLiteral("mouse"), parent), mouse_(mouse) {}

// Empty while the mouse has not reported its DPI values.
QList<uint> MouseObject::DpiSteps() const {
  QList<uint> steps;
  if (const auto values = mouse_.DpiValues())
    for (std::uint16_t v : *values) steps << v;
  return steps;
}

// Each level's step indexes the step table; a step past its end reports 0 DPI, as every level does
// while the table is still empty.
DpiLevelList MouseObject::DpiLevels() const {
  const QList<uint> steps = DpiSteps();
  DpiLevelList levels;
  for (const mouse::DpiLevel& level : Settings().dpiLevels)
    levels << DpiLevelInfo{level.enabled != 0, level.step < steps.size() ? steps[level.step] : 0u,
                           BusColour(level.colour)};
  return levels;
}

int MouseObject::DpiLevel() const { return Settings().dpiLevel; }

// Looks up the current code in kRates.
uint MouseObject::ReportRate() const {
  for (const Rate& rate : kRates)
    if (rate.code == Settings().reportRate) return rate.hertz;
  return 1000;  // what the pages show for a code they do not know
}

// Only the effect part of the lighting mode byte is reported.
uint MouseObject::LightingEffect() const { return uint(device::LightMode(Settings().lightingMode).Effect()); }

// The base device interfaces come first, with the mouse interface appended.
std::vector<std::pair<QString, QVariantMap>> MouseObject::Properties() const {
  auto all = DeviceObject::Properties();
  all.push_back({kMouseInterface,
                 {{"DpiLevels", QVariant::fromValue(DpiLevels())},
                  {"DpiSteps", QVariant::fromValue(DpiSteps())},
                  {"DpiLevel", DpiLevel()},
                  {"ReportRate", ReportRate()},
                  {"LightingEffect", LightingEffect()}}});
  return all;
}

// Sends the live settings and then runs Apply; it reports true in every case.
bool MouseObject::PreviewAndApply() {
  mouse_.SendLiveSettings(false, false);
  Apply();
  return true;
}

// Valid levels are 0 to 5; the false from Refuse lets callers return at once.
bool MouseObject::CheckLevel(int level) {
  if (level >= 0 && level < kLevels) return true;
  return Refuse(kErrorInvalidArgument, QString("DPI level %1 does not exist (0 to 5)").arg(level));
}

// Level range is checked before the plug state. An off level is refused unless it is already the
// selected one, so reselecting it is allowed.
void MouseObject::SelectDpiLevel(int level) {
  if (!CheckLevel(level) || !CheckPlugged()) return;
  // As on the page: a level that is off cannot be selected.
  if (!Settings().dpiLevels[level].enabled && level != Settings().dpiLevel)
    return void(Refuse(kErrorInvalidArgument, QString("DPI level %1 is off").arg(level)));
  RunChange([&] {
    Settings().dpiLevel = std::uint8_t(level);
    return PreviewAndApply();
  });
}

void MouseObject::SetDpi(int level, uint dpi) {
  if (!CheckLevel(level) || !CheckPlugged()) return;
  const QList<uint> steps = DpiSteps();
  // Without a step table no DPI can be matched, so this fails rather than refusing the argument.
  if (steps.isEmpty())
    return void(Refuse(kErrorFailed, "the mouse has not told its DPI values yet"));
  // Only an exact value counts: with steps 400, 800 and 1600, 800 gives step 1, while 1000 is
  // refused with "400, 800, 1600" in the message.
  const qsizetype step = steps.indexOf(dpi);
  if (step < 0) {
    QStringList known;
    for (uint s : steps) known << QString::number(s);
    return void(Refuse(kErrorInvalidArgument,
                       QString("%1 DPI is not one of the mouse's values (%2)")
                           .arg(dpi)
                           .arg(known.join(", "))));
  }
  // Setting a DPI also turns its level on.
  RunChange([&] {
    mouse::DpiLevel& entry = Settings().dpiLevels[level];
    entry.step = std::uint8_t(step);
    entry.enabled = 1;
    return PreviewAndApply();
  });
}

// The rate is validated before the plug check, so a bad rate is refused even when unplugged.
void MouseObject::SetReportRate(uint hertz) {
  const Rate* chosen = nullptr;
  for (const Rate& rate : kRates)
    if (rate.hertz == hertz) chosen = &rate;
  if (!chosen)
    return void(Refuse(kErrorInvalidArgument,
                       QString("%1 Hz is no report rate (125, 250, 500 or 1000)").arg(hertz)));
  if (!CheckPlugged()) return;
  RunChange([&] {
    Settings().reportRate = chosen->code;
    return PreviewAndApply();
  });
}

void MouseObject::SetLighting(uint effect, uint speed, uint brightness,
                              const QList<uint>& colours) {
  if (effect > kMaxEffect)
    return void(Refuse(kErrorInvalidArgument,
                       QString("effect %1 does not exist (0 off, 1 on, 2 breathing, 3 blink, "
                               "4 fluid)").arg(effect)));
  // Speed here is 1 to 3, unlike the shared lighting's 0 to 2.
  if (speed < 1 || speed > 3)
    return void(Refuse(kErrorInvalidArgument, QString("speed %1 is not 1 to 3").arg(speed)));
  if (brightness > 3)
    return void(
        Refuse(kErrorInvalidArgument, QString("brightness %1 is not 0 to 3").arg(brightness)));
  // Only 0, 1 or 5 colours are accepted; 2, 3 or 4 are refused.
  if (colours.size() != 0 && colours.size() != 1 && colours.size() != kLeds)
    return void(Refuse(kErrorInvalidArgument, "give no colour, one for every LED, or five"));
  for (uint colour : colours)
    if (colour > 0xFFFFFF)
      return void(Refuse(kErrorInvalidArgument,
                         QString("colour 0x%1 is not 0xRRGGBB").arg(colour, 0, 16)));
  if (!CheckPlugged()) return;
  RunChange([&] {
    mouse::MouseSettingsBlock& s = Settings();
    // Only the effect part of the mode byte changes; the rest of the byte stays as it was.
    s.lightingMode = device::LightMode(s.lightingMode).WithEffect(int(effect)).Byte();
    s.lightSpeed = std::uint8_t(speed);
    s.lightBrightness = mouse::BrightnessForPosition(int(brightness));
    // No colours leaves the LEDs untouched; one colour goes to all five; five give each LED its
    // own.
    for (int led = 0; led < kLeds && !colours.isEmpty(); ++led)
      s.leds[led] = RgbOfBus(colours.size() == 1 ? colours[0] : colours[led]);
    return PreviewAndApply();
  });
}

}  // namespace zentak_dbus
