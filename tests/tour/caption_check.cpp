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

// True when the composite shows `picture` unchanged all over `area`: nothing was drawn there.
bool ShowsOnly(const skin::Bitmap& composite, const skin::Bitmap& picture, const skin::Rect& area) {
  const skin::Rect r = area.Intersect(composite.Bounds()).Intersect(picture.Bounds());
  if (r.Empty()) return false;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (composite.Pixel(x, y) != picture.Pixel(x, y)) return false;
  return true;
}

// The composite's pixels in `area` differ from the same place of `picture`.
bool Differs(const skin::Bitmap& composite, const skin::Bitmap& picture, const skin::Rect& area) {
  const skin::Rect r = area.Intersect(composite.Bounds()).Intersect(picture.Bounds());
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (composite.Pixel(x, y) != picture.Pixel(x, y)) return true;
  return false;
}

// What the skin holds but its picture does not show: a caption of which no pixel reached the
// composite (the pictures carry no words), and a checked toggle that does not show its pressed
// picture (something drawn later covered it).
std::vector<std::string> DrawnFaults(skin::TSkin& skin, const skin::TSkinButton& b,
                                     const std::string& window, const std::string& language) {
  std::vector<std::string> faults;
  const skin::Bitmap& composite = skin.Composite();
  const bool plain = b.kind == skin::ButtonKind::kPushButton || b.kind == skin::ButtonKind::kToggle;
  if (!b.caption.empty() && plain) {
    const skin::Rect area = b.textArea.Intersect(b.skinRect);
    bool bare = ShowsOnly(composite, skin.Normal(), area);
    for (skin::StateIndex state : {skin::kStateOver, skin::kStateDown, skin::kStateDisable}) {
      const skin::Bitmap* other = skin.State(state);
      bare = bare || (other && ShowsOnly(composite, *other, area));
    }
    if (bare)
      faults.push_back(
          Fault(window, b.name, language, "\"" + utf16::ToUtf8(b.caption) + "\" not drawn"));
  }
  if (b.checked && b.caption.empty() && plain && !b.overlays && b.companionRect.Empty() &&
      skin.State(skin::kStateDown) && Differs(composite, *skin.State(skin::kStateDown), b.skinRect))
    faults.push_back(Fault(window, b.name, language, "checked state not shown"));
  return faults;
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

std::vector<std::string> SkinFaults(skin::TSkin& skin, const std::string& window,
                                    const std::string& language, const Exemptions& exemptions) {
  std::vector<std::string> faults;
  for (const auto& b : skin.Buttons()) {
    if (!b->visible) continue;
    if (b->captionCut)
      faults.push_back(Fault(window, b->name, language, "cut \"" + utf16::ToUtf8(b->caption) + "\""));
    for (std::string& f : DrawnFaults(skin, *b, window, language)) faults.push_back(std::move(f));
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
    // On a high-density screen every skin is drawn at the screen's own ratio.
    if (view->Skin()->Scale() != view->devicePixelRatioF())
      faults.push_back(Fault(window, "-", language,
                             "drawn at ratio " + std::to_string(view->Skin()->Scale()) +
                                 " on a screen of " + std::to_string(view->devicePixelRatioF())));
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
