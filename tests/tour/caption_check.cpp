#include "tests/tour/caption_check.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <set>

#include "common/utf16.h"
#include "skin/qt/skin_view.h"
#include "skin/skin.h"

namespace tour {
namespace {

// Kinds of the skin set whose controls show words of their own (a check or option box has its
// words in a caption control beside it).
const std::set<std::string> kWordKinds = {"caption", "button", "dropdown", "tab"};

bool Exempt(const Exemptions& exemptions, const std::string& window, const std::string& control) {
  for (const auto& [prefix, name] : exemptions)
    if (name == control && window.starts_with(prefix)) return true;
  return false;
}

std::string Fault(const std::string& window, const std::string& control,
                  const std::string& language, const std::string& what) {
  return window + " / " + control + " / " + language + ": " + what;
}

}  // namespace

std::string KindWord(const std::string& tag) {
  std::size_t start = 0;
  for (;;) {
    start = tag.find_first_not_of(" ,", start);
    if (start == std::string::npos) return {};
    const std::size_t end = tag.find_first_of(" ,", start);
    std::string word = tag.substr(start, end == std::string::npos ? end : end - start);
    if (word != "ONCE") return word;
    start = end;
  }
}

std::vector<std::string> SkinFaults(const skin::TSkin& skin, const std::string& window,
                                    const std::string& language, const Exemptions& exemptions) {
  std::vector<std::string> faults;
  for (const auto& b : skin.Buttons()) {
    if (!b->visible) continue;
    if (b->captionCut)
      faults.push_back(Fault(window, b->name, language, "cut \"" + utf16::ToUtf8(b->caption) + "\""));
    // A disabled control without words is a place holder (an unused row of a list).
    if (b->caption.empty() && b->enabled && kWordKinds.count(KindWord(b->tag)) &&
        !Exempt(exemptions, window, b->name))
      faults.push_back(Fault(window, b->name, language, "empty"));
  }
  return faults;
}

std::vector<std::string> WindowFaults(const QWidget& top, const std::string& window,
                                      const std::string& language, const Exemptions& exemptions) {
  std::vector<std::string> faults;
  int shown = 0;
  for (const skin::SkinView* view : top.findChildren<skin::SkinView*>()) {
    if (!view->isVisible() || !view->Skin()) continue;
    ++shown;
    for (std::string& f : SkinFaults(*view->Skin(), window, language, exemptions))
      faults.push_back(std::move(f));
  }
  if (shown == 0) faults.push_back(Fault(window, "-", language, "no skin shown"));
  return faults;
}

std::vector<std::string> MenuFaults(const QMenu& menu, const std::string& window,
                                    const std::string& language) {
  std::vector<std::string> faults;
  const QFontMetrics metrics(menu.font());
  for (const QAction* item : menu.actions()) {
    if (item->isSeparator() || !item->isVisible()) continue;
    const std::string text = item->text().toStdString();
    if (text.empty())
      faults.push_back(Fault(window, "item " + std::to_string(menu.actions().indexOf(item)),
                             language, "empty"));
    else if (metrics.horizontalAdvance(item->text()) > menu.width())
      faults.push_back(Fault(window, text, language, "wider than the menu"));
  }
  return faults;
}

}  // namespace tour
