/*
 * Reads style.ini over the built-in values of a Style. Keys of section "Colours" are looked up in
 * a name table and parsed into QColor fields. Keys of "Measures" go to double or int fields. Keys
 * that match no entry are ignored. The first malformed value stops the read with an error, and
 * fields assigned before it keep their new values.
 */
#include "tools/zentak-skin/style.h"

#include <utility>

#include "common/atomic_file.h"
#include "common/ini_file.h"

namespace skin_tool {

QColor Style::AccentAlpha(double alpha) const {
  QColor c = accent;
  c.setAlphaF(alpha);
  return c;
}

bool LoadStyle(const std::filesystem::path& file, Style& style, std::string& error) {
  std::string text;
  // The read is limited to 1u << 20, that is 1,048,576 bytes.
  if (!ReadWholeFile(file, text, 1u << 20)) {
    error = "cannot read " + file.string();
    return false;
  }
  // Names are compared exactly, so a key spelt in another case matches no field and is skipped
  // without error.
  std::pair<const char*, QColor*> colours[] = {
      {"Background", &style.background},     {"BackgroundBottom", &style.backgroundBottom},
      {"Panel", &style.panel},               {"PanelBorder", &style.panelBorder},
      {"Raised", &style.raised},             {"RaisedBorder", &style.raisedBorder},
      {"Control", &style.control},           {"ControlBorder", &style.controlBorder},
      {"Hover", &style.hover},               {"Accent", &style.accent},
      {"AccentBright", &style.accentBright}, {"AccentDark", &style.accentDark},
      {"Disabled", &style.disabled},         {"DisabledText", &style.disabledText},
      {"Text", &style.text},                 {"TextSecondary", &style.textSecondary},
      {"Field", &style.field},               {"Thumb", &style.thumb},
      {"Key", &style.key}};
  for (const auto& [key, value] : ini::ParseSection(text, "Colours")) {
    for (auto& [name, target] : colours) {
      if (key != name) continue;
      // QColor parses colour names and hex forms such as "#E0242F". Anything it cannot parse
      // leaves it invalid.
      QColor c(QString::fromStdString(value));
      if (!c.isValid()) {
        error = "bad colour " + key + "=" + value;
        return false;
      }
      *target = c;
    }
  }
  std::pair<const char*, double*> reals[] = {{"ControlRadius", &style.controlRadius},
                                             {"PanelRadius", &style.panelRadius},
                                             {"WindowRadius", &style.windowRadius}};
  std::pair<const char*, int*> ints[] = {{"TrackWidth", &style.trackWidth},
                                         {"ThumbSize", &style.thumbSize}};
  for (const auto& [key, value] : ini::ParseSection(text, "Measures")) {
    // `ok` starts true so that an unknown key passes. Only a matching entry's conversion can set
    // it false, and that entry's field then already holds the conversion's 0.
    bool ok = true;
    for (auto& [name, target] : reals)
      if (key == name) *target = QString::fromStdString(value).toDouble(&ok);
    for (auto& [name, target] : ints)
      if (key == name) *target = QString::fromStdString(value).toInt(&ok);
    if (!ok) {
      error = "bad measure " + key + "=" + value;
      return false;
    }
  }
  return true;
}

}  // namespace skin_tool
