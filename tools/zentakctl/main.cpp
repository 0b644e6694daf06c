// zentakctl: drives the running gaming-device program over the session bus.
//   zentakctl [--json] COMMAND [ARGUMENTS...]      zentakctl COMMAND --help
// Exit status 0 when done, 1 when the program refused or failed (the reason on stderr), 2 for
// wrong usage.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

#include "dbus/bus_names.h"
#include "dbus/dbus_types.h"
#include "tools/zentakctl/bus_client.h"

namespace {

using namespace zentak_dbus;
using zentakctl::BusClient;
using zentakctl::Refused;
using zentakctl::UsageError;

// kProfiles is the count that next and prev wrap around; kDpiLevels splits a dpi argument into a
// level index or a DPI value; kUpdateTimeoutMs replaces BusClient's 30000 ms default for the
// update check only.
constexpr int kProfiles = 5;
constexpr int kDpiLevels = 6;
constexpr int kUpdateTimeoutMs = 70000;

// The global --json flag, and the words after the command name, which each command parses for
// itself.
struct Options {
  bool json = false;
  QStringList args;  // after the command
};

// One row of the command table: synopsis for usage and error lines, help for "COMMAND --help", and
// run, which returns the exit status.
struct Command {
  const char* synopsis;
  const char* help;
  std::function<int(Options&)> run;
};

void Print(const QString& text) { std::printf("%s\n", text.toLocal8Bit().constData()); }
// QJsonDocument holds only an array or an object, so any other value would go out as an empty
// object; the output is compact, on one line.
void PrintJson(const QJsonValue& value) {
  const QJsonDocument doc = value.isArray() ? QJsonDocument(value.toArray())
                                            : QJsonDocument(value.toObject());
  std::printf("%s", doc.toJson(QJsonDocument::Compact).constData());
  std::printf("\n");
}

// Base 0 lets Qt take the base from the prefix: "0x10" gives 16, and a leading 0 reads as octal,
// so "010" gives 8. A failure throws UsageError, which main turns into exit status 2.
int ParseInt(const QString& text, const char* what) {
  bool ok = false;
  const int value = text.toInt(&ok, 0);
  if (!ok) throw UsageError(QString("%1 must be a number, not \"%2\"").arg(what, text).toStdString());
  return value;
}
uint ParseUInt(const QString& text, const char* what) {
  bool ok = false;
  const uint value = text.toUInt(&ok, 0);
  if (!ok)
    throw UsageError(QString("%1 must be a number from 0, not \"%2\"").arg(what, text).toStdString());
  return value;
}

// count counts only the words after the command name; the surplus message lists them all, so "rate
// 500 1000" reports "500 1000".
void ExpectAtMost(const Options& o, int count) {
  if (o.args.size() > count) throw UsageError("too many arguments: " + o.args.join(' ').toStdString());
}

// ---- Devices ----

struct DeviceInfo {
  QString path;
  int number = 0;
  QVariantMap props;
};

// Makes one Properties call per device, in Devices() order. The number is the last path segment
// read as an int, and 0 when that segment is not a number.
std::vector<DeviceInfo> ListDevices(BusClient& bus) {
  std::vector<DeviceInfo> devices;
  for (const QString& path : bus.Devices()) {
    DeviceInfo info{path, path.section('/', -1).toInt(), bus.Properties(path, kDeviceInterface)};
    devices.push_back(info);
  }
  return devices;
}

// DEVICE: its number, or its kind ("mouse", "headset"); none: `kind` when given, else the first
// plugged device. Reads the properties of the devices in order only until one matches: a
// command started from a shortcut should cost the program as few calls as it can.
DeviceInfo FindDevice(BusClient& bus, const QString& word, const QString& kind = {}) {
  const QString wanted = word.isEmpty() ? kind : word;
  bool isNumber = false;
  // Only a numeric word sets isNumber; "mouse", "headset" or an empty word fall through to the
  // kind or plugged test below.
  const int number = wanted.toInt(&isNumber);
  for (const QString& path : bus.Devices()) {
    DeviceInfo d{path, path.section('/', -1).toInt(), {}};
    // A device with another number is skipped before its properties are fetched.
    if (isNumber && d.number != number) continue;
    d.props = bus.Properties(path, kDeviceInterface);
    // A number matches whether the device is plugged or not, and a kind matches its first device
    // even when unplugged; only when neither is given must the device be plugged.
    if (isNumber || (wanted.isEmpty() ? d.props.value("Plugged").toBool()
                                      : d.props.value("Kind").toString() == wanted))
      return d;
  }
  // Both failures carry kErrorNoDevice, so main exits with status 1 and prints that name in
  // parentheses.
  if (wanted.isEmpty()) throw Refused(kErrorNoDevice, "no device is plugged in");
  throw Refused(kErrorNoDevice, "no device \"" + wanted + "\"");
}

// A missing property comes out as an empty string, 0 or false, and ProfileNames becomes a JSON
// array.
QJsonObject DeviceJson(const DeviceInfo& d) {
  QJsonObject o;
  o["device"] = d.number;
  o["path"] = d.path;
  o["name"] = d.props.value("Name").toString();
  o["kind"] = d.props.value("Kind").toString();
  o["plugged"] = d.props.value("Plugged").toBool();
  o["firmware"] = d.props.value("FirmwareVersion").toString();
  o["profiles"] = QJsonArray::fromStringList(d.props.value("ProfileNames").toStringList());
  o["currentProfile"] = d.props.value("CurrentProfile").toInt();
  o["chosenProfile"] = d.props.value("ChosenProfile").toInt();
  return o;
}

// In text mode each device gets a header line and then one line per profile; with --json every
// device goes into one array, printed as [] when there are none.
int List(Options& o) {
  ExpectAtMost(o, 0);
  BusClient bus;
  QJsonArray all;
  for (const DeviceInfo& d : ListDevices(bus)) {
    if (o.json) {
      all.append(DeviceJson(d));
      continue;
    }
    const QStringList names = d.props.value("ProfileNames").toStringList();
    const int current = d.props.value("CurrentProfile").toInt();
    // The firmware part, with its two leading spaces, is left out when FirmwareVersion is empty.
    Print(QString("%1  %2  %3  %4%5").arg(d.number).arg(d.props.value("Kind").toString(),
             d.props.value("Name").toString(),
             d.props.value("Plugged").toBool() ? "plugged" : "unplugged",
             d.props.value("FirmwareVersion").toString().isEmpty()
                 ? QString() : "  firmware " + d.props.value("FirmwareVersion").toString()));
    // The profile at CurrentProfile gets the "*"; when that index is outside the names, no line is
    // marked.
    for (int i = 0; i < names.size(); ++i)
      Print(QString("   %1 %2  %3").arg(i == current ? "*" : " ").arg(i).arg(names[i]));
  }
  if (o.json) PrintJson(all);
  return 0;
}

// ---- Profiles ----

int Profile(Options& o) {
  ExpectAtMost(o, 2);
  BusClient bus;
  QString deviceWord, choice;
  // With a single word, only "mouse" or "headset" counts as DEVICE, and anything else is the
  // choice. So "profile 1" selects profile 1 of the first plugged device, and naming a device by
  // number takes both words.
  if (o.args.size() == 2) {
    deviceWord = o.args[0];
    choice = o.args[1];
  } else if (o.args.size() == 1) {
    (o.args[0] == "mouse" || o.args[0] == "headset" ? deviceWord : choice) = o.args[0];
  }
  DeviceInfo d = FindDevice(bus, deviceWord);
  if (!choice.isEmpty()) {
    const int current = d.props.value("CurrentProfile").toInt();
    int index;
    // Both directions wrap: current 4 with next gives 0, and current 0 with prev gives (0 + 5 - 1)
    // % 5 = 4.
    if (choice == "next") index = (current + 1) % kProfiles;
    else if (choice == "prev") index = (current + kProfiles - 1) % kProfiles;
    else index = ParseInt(choice, "the profile");
    // A refusal throws out of the call, so the local update below happens only when the call
    // succeeds.
    bus.Call(d.path, kDeviceInterface, "SelectProfile", {index});
    // Taken (else the call was refused): the profile is current now, its name as read above.
    d.props["CurrentProfile"] = index;
  }
  // The name comes from the names read by FindDevice, without another call; it is empty when the
  // index lies past ProfileNames.
  const int current = d.props.value("CurrentProfile").toInt();
  const QString name = d.props.value("ProfileNames").toStringList().value(current);
  if (o.json) {
    PrintJson(QJsonObject{{"device", d.number}, {"profile", current}, {"name", name}});
  } else {
    Print(QString("%1 %2").arg(current).arg(name));
  }
  return 0;
}

// "--device D" may stand anywhere among the words. A "--device" with no word after it lands in
// rest and fails the count check.
int Transfer(Options& o, bool import) {
  QString deviceWord;
  QStringList rest;
  for (int i = 0; i < o.args.size(); ++i) {
    if (o.args[i] == "--device" && i + 1 < o.args.size()) deviceWord = o.args[++i];
    else rest << o.args[i];
  }
  if (rest.size() != 2) throw UsageError("give INDEX and FILE");
  const int index = ParseInt(rest[0], "the profile");
  // The path goes to the running program, a separate process, so it is made absolute against
  // zentakctl's own working directory.
  const QString file = QFileInfo(rest[1]).absoluteFilePath();
  BusClient bus;
  const DeviceInfo d = FindDevice(bus, deviceWord);
  bus.Call(d.path, kDeviceInterface, import ? "ImportProfile" : "ExportProfile", {index, file});
  if (o.json) PrintJson(QJsonObject{{"device", d.number}, {"profile", index}, {"file", file}});
  else Print(QString(import ? "imported %1 into profile %2" : "exported profile %2 to %1").arg(file).arg(index));
  return 0;
}

// ---- Mouse ----

int Dpi(Options& o) {
  // Dpi always acts on the first device of kind "mouse", plugged or not.
  ExpectAtMost(o, 1);
  BusClient bus;
  const DeviceInfo d = FindDevice(bus, {}, "mouse");
  if (!o.args.isEmpty()) {
    const uint value = ParseUInt(o.args[0], "the DPI level or value");
    // For example, "3" calls SelectDpiLevel(3), while "1600" reads DpiLevel and then calls
    // SetDpi(level, 1600).
    if (value < uint(kDpiLevels)) {
      bus.Call(d.path, kMouseInterface, "SelectDpiLevel", {int(value)});
    } else {
      const int level = bus.Property(d.path, kMouseInterface, "DpiLevel").toInt();
      bus.Call(d.path, kMouseInterface, "SetDpi", {level, value});
    }
  }
  // The properties are read after any change, so the listing shows its result.
  const QVariantMap m = bus.Properties(d.path, kMouseInterface);
  DpiLevelList levels;
  // DpiLevels arrives as a QDBusArgument and is streamed into DpiLevelList.
  m.value("DpiLevels").value<QDBusArgument>() >> levels;
  const int current = m.value("DpiLevel").toInt();
  if (o.json) {
    QJsonArray list;
    // The colour is printed as six zero-padded hex digits: 0x00ff00 appears as "00ff00".
    for (const DpiLevelInfo& l : levels)
      list.append(QJsonObject{{"enabled", l.enabled}, {"dpi", int(l.dpi)},
                              {"colour", QString("%1").arg(l.colour, 6, 16, QChar('0'))}});
    PrintJson(QJsonObject{{"level", current}, {"levels", list}});
    return 0;
  }
  // A level whose dpi is 0 prints "---" in place of a number.
  for (int i = 0; i < levels.size(); ++i)
    Print(QString("%1 %2  %3  %4  #%5").arg(i == current ? "*" : " ").arg(i)
              .arg(levels[i].dpi ? QString::number(levels[i].dpi) : QString("---"))
              .arg(levels[i].enabled ? "on" : "off")
              .arg(levels[i].colour, 6, 16, QChar('0')));
  return 0;
}

int Rate(Options& o) {
  ExpectAtMost(o, 1);
  BusClient bus;
  const DeviceInfo d = FindDevice(bus, {}, "mouse");
  if (!o.args.isEmpty())
    bus.Call(d.path, kMouseInterface, "SetReportRate", {ParseUInt(o.args[0], "the rate")});
  // The rate is read back after any set, so the printed value is the one the program holds.
  const uint rate = bus.Property(d.path, kMouseInterface, "ReportRate").toUInt();
  if (o.json) PrintJson(QJsonObject{{"rate", int(rate)}});
  else Print(QString("%1 Hz").arg(rate));
  return 0;
}

int Light(Options& o) {
  QString effectWord, deviceWord, colour;
  bool sync = false;
  // speed -1 means not given, and its default is chosen later: 1 with --sync, 2 without. The
  // brightness defaults to 3.
  int speed = -1, brightness = 3;
  for (int i = 0; i < o.args.size(); ++i) {
    const QString& a = o.args[i];
    auto value = [&]() -> QString {
      // value() moves i past the word it returns; an option that is the last word throws.
      if (i + 1 >= o.args.size()) throw UsageError((a + " needs a value").toStdString());
      return o.args[++i];
    };
    if (a == "--colour" || a == "--color") colour = value();
    else if (a == "--speed") speed = ParseInt(value(), "the speed");
    else if (a == "--brightness") brightness = ParseInt(value(), "the brightness");
    else if (a == "--device") deviceWord = value();
    else if (a == "--sync") sync = true;
    else if (effectWord.isEmpty() && !a.startsWith("--")) effectWord = a;
    else throw UsageError(("unknown argument " + a).toStdString());
  }
  if (effectWord.isEmpty()) throw UsageError("give the EFFECT");
  if (sync && !deviceWord.isEmpty()) throw UsageError("--device and --sync exclude each other");
  uint rgb = 0;
  if (!colour.isEmpty()) {
    bool ok = false;
    // The leading "#" is optional: "#ff8000" and "ff8000" both give 0xff8000.
    rgb = colour.startsWith('#') ? colour.mid(1).toUInt(&ok, 16) : colour.toUInt(&ok, 16);
    // The length is checked without the "#": "#ff8000" is 7 - 1 = 6, while "fff" fails although it
    // is valid hex.
    if (!ok || colour.size() - colour.startsWith('#') != 6)
      throw UsageError("--colour takes RRGGBB, such as ff8000");
  }
  // The effect is sent as its index in the list in use, so "breathing" is 1 with --sync and 2
  // without.
  const QStringList effects = sync ? QStringList{"full", "breathing", "blink"}
                                   : QStringList{"off", "on", "breathing", "blink", "fluid"};
  const int effect = effects.indexOf(effectWord);
  if (effect < 0)
    throw UsageError(("EFFECT is one of " + effects.join(", ")).toStdString());
  BusClient bus;
  // The sync call goes to the manager object, with no device lookup.
  if (sync) {
    // Every kind of device follows; red when no colour is given.
    bus.Call(kManagerPath, kManagerInterface, "SetSyncLighting",
             {0xFFu, uint(effect), uint(speed < 0 ? 1 : speed), uint(brightness),
              false, colour.isEmpty() ? 0xFF0000u : rgb, true});
  } else {
    const DeviceInfo d = FindDevice(bus, deviceWord, "mouse");
    QList<uint> colours;
    // With no --colour an empty list is sent; otherwise the list holds the one colour.
    if (!colour.isEmpty()) colours << rgb;
    bus.Call(d.path, kMouseInterface, "SetLighting",
             {uint(effect), uint(speed < 0 ? 2 : speed), uint(brightness),
              QVariant::fromValue(colours)});
  }
  // On success, text mode prints nothing.
  if (o.json) PrintJson(QJsonObject{{"effect", effectWord}, {"sync", sync}});
  return 0;
}

// ---- The program ----

int Language(Options& o) {
  ExpectAtMost(o, 1);
  BusClient bus;
  // The code is passed to the program unchecked; it is read back and printed afterwards.
  if (!o.args.isEmpty()) bus.Call(kManagerPath, kManagerInterface, "SetLanguage", {o.args[0]});
  const QString code = bus.Property(kManagerPath, kManagerInterface, "Language").toString();
  if (o.json) PrintJson(QJsonObject{{"language", code}});
  else Print(code);
  return 0;
}

// Calls a manager method that takes no arguments and ignores its reply; with --json the output
// names the method, such as {"done":"Quit"}.
int Simple(Options& o, const char* method) {
  ExpectAtMost(o, 0);
  BusClient bus;
  bus.Call(kManagerPath, kManagerInterface, method);
  if (o.json) PrintJson(QJsonObject{{"done", method}});
  return 0;
}

int Updates(Options& o) {
  ExpectAtMost(o, 0);
  BusClient bus;
  const QVariantList reply =
      bus.Call(kManagerPath, kManagerInterface, "CheckForUpdates", {}, kUpdateTimeoutMs);
  // The reply's first argument is the count, and an empty reply counts as 0.
  const int offered = reply.isEmpty() ? 0 : reply.first().toInt();
  if (o.json) PrintJson(QJsonObject{{"updates", offered}});
  else Print(offered == 0 ? QString("no updates") : QString("%1 update(s) offered").arg(offered));
  return 0;
}

// The table is built once, on the first call. std::map keeps the names sorted, so usage lists the
// commands alphabetically; the lambdas fix Transfer's direction or Simple's method name.
const std::map<QString, Command>& Commands() {
  static const std::map<QString, Command> commands = {
      {"list", {"list", "Lists the devices, plugged or not, with their profiles (* the current one).", List}},
      {"profile", {"profile [DEVICE] [INDEX|next|prev]",
                   "Shows or selects the current profile (0-4) of DEVICE (its number from \"list\",\n"
                   "\"mouse\" or \"headset\"; by default the first plugged device). Selecting a\n"
                   "profile writes it to the device as the window's Apply does.", Profile}},
      {"dpi", {"dpi [LEVEL|VALUE]",
               "Shows the mouse's DPI levels; LEVEL 0-5 selects a level, a VALUE (such as 1600,\n"
               "one the mouse knows) becomes the DPI of the current level.", Dpi}},
      {"rate", {"rate [HZ]", "Shows or sets the mouse's report rate: 125, 250, 500 or 1000.", Rate}},
      {"light", {"light EFFECT [--colour RRGGBB] [--speed N] [--brightness N] [--device D|--sync]",
                 "Sets the mouse's lighting: EFFECT off, on, breathing, blink or fluid; speed 1-3,\n"
                 "brightness 0-3; the colour for every LED. With --sync every device shares the\n"
                 "lighting: EFFECT full, breathing or blink; speed 0-2.", Light}},
      {"export", {"export INDEX FILE [--device D]", "Writes profile INDEX to FILE.",
                  [](Options& o) { return Transfer(o, false); }}},
      {"import", {"import INDEX FILE [--device D]",
                  "Reads FILE into profile INDEX; a damaged file changes nothing.",
                  [](Options& o) { return Transfer(o, true); }}},
      {"language", {"language [CODE]", "Shows or sets the language: en, fr, zh-CN, zh-TW, ja, de.", Language}},
      {"show", {"show", "Shows the window.", [](Options& o) { return Simple(o, "Show"); }}},
      {"hide", {"hide", "Hides the window to the tray.", [](Options& o) { return Simple(o, "Hide"); }}},
      {"quit", {"quit", "Ends the program.", [](Options& o) { return Simple(o, "Quit"); }}},
      {"updates", {"updates", "Checks for program and firmware updates; prints how many there are.", Updates}},
  };
  return commands;
}

void PrintUsage(FILE* out) {
  std::fprintf(out, "Usage: zentakctl [--json] COMMAND [ARGUMENTS...]\n\nCommands:\n");
  for (const auto& [name, command] : Commands()) std::fprintf(out, "  %s\n", command.synopsis);
  std::fprintf(out, "\n\"zentakctl COMMAND --help\" tells more. Exit status: 0 done, 1 refused or "
                    "failed, 2 wrong usage.\n");
}

}  // namespace

int main(int argc, char** argv) {
  // The application object must exist before arguments() and the bus connection are used.
  QCoreApplication app(argc, argv);
  Options options;
  QString commandName;
  bool help = false;
  // --json, --help and -h are taken wherever they stand, so "zentakctl light on --json" works and
  // no command ever sees them. The first other word is the command name.
  for (const QString& arg : app.arguments().mid(1)) {
    if (arg == "--json") options.json = true;
    else if (arg == "--help" || arg == "-h") help = true;
    else if (commandName.isEmpty()) commandName = arg;
    else options.args << arg;
  }
  // A bare --help prints usage on stdout with status 0; no command at all is wrong usage, with
  // status 2.
  if (commandName.isEmpty()) {
    PrintUsage(help ? stdout : stderr);
    return help ? 0 : 2;
  }
  const auto it = Commands().find(commandName);
  if (it == Commands().end()) {
    std::fprintf(stderr, "zentakctl: unknown command \"%s\"\n", qPrintable(commandName));
    PrintUsage(stderr);
    return 2;
  }
  // --help with a known command prints its help and runs nothing.
  if (help) {
    std::printf("Usage: zentakctl [--json] %s\n\n%s\n", it->second.synopsis, it->second.help);
    return 0;
  }
  int status = 0;
  try {
    // A usage error repeats the command's synopsis; a refusal prints the message with the D-Bus
    // error name.
    status = it->second.run(options);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "zentakctl %s: %s\nUsage: zentakctl [--json] %s\n", qPrintable(commandName),
                 e.what(), it->second.synopsis);
    status = 2;
  } catch (const Refused& e) {
    std::fprintf(stderr, "zentakctl: %s (%s)\n", e.what(), qPrintable(e.errorName));
    status = 1;
  }
  // Ends here, without the library teardown: Qt's D-Bus thread goes on handling what the bus
  // sends until Qt's own exit handlers stop it, and by then Qt's type registry may be gone, so
  // it printed warnings about invalid types after the command's answer.
  std::fflush(stdout);
  std::fflush(stderr);
  // std::_Exit runs no destructors or exit handlers and does not flush stdio buffers, so without
  // the flushes above, output sent to a pipe or file could be lost.
  std::_Exit(status);
}
