#pragma once
// What the tour checks on every window it shows: each shown and enabled control of a skin whose
// kind carries words has a caption, and no caption was cut to fit (the skin runtime marks a caption it ended
// in "..." or clipped); what the skin holds is on its picture (a caption left some pixels, a checked
// toggle shows its pressed picture); each menu item has a text that fits the menu. A fault names
// the window, the control and the language.
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

class QMenu;

namespace skin {
class TSkin;
}

namespace tour {

// Controls that may stay empty where they are shown: (start of the window's name, control name).
using Exemptions = std::vector<std::pair<std::string, std::string>>;

// The kind word of a control line's tag ("caption", "button", "icon", ...).
std::string KindWord(const std::string& tag);

// Faults of one skin shown in `window`.
std::vector<std::string> SkinFaults(skin::TSkin& skin, const std::string& window,
                                    const std::string& language, const Exemptions& exemptions);
// Faults of every skin shown in a top-level window and its children; a window that shows no
// skin (its skin did not load) is a fault too.
std::vector<std::string> WindowFaults(const QWidget& top, const std::string& window,
                                      const std::string& language, const Exemptions& exemptions);
// Faults of a shown menu: an item without text or wider than the menu.
std::vector<std::string> MenuFaults(const QMenu& menu, const std::string& window,
                                    const std::string& language);

}  // namespace tour
