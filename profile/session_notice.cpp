/*
 * Picks the Wayland notice in the language of the current language table by comparing that table's
 * entry 0 with the table name stored beside each notice. A table that matches none of them gets
 * the first, English, notice.
 */
#include "profile/session_notice.h"

#include <string_view>

#include "device/language_text.h"

namespace profile {

namespace {

// Entry 0 of every language table names its language (in Chinese); it tells the tables apart.
struct Notice {
  std::u16string_view table;
  std::u16string_view text;
};
constexpr Notice kNotices[] = {
    {u"英文", u"On Wayland, only programs running through XWayland switch profiles."},
    {u"法文", u"Sous Wayland, seuls les programmes lancés via XWayland changent de profil."},
    {u"簡體中文", u"在 Wayland 下，只有通过 XWayland 运行的程序才能切换配置文件。"},
    {u"繁體中文", u"在 Wayland 下，只有透過 XWayland 執行的程式才能切換設定檔。"},
    {u"日文", u"Wayland では、XWayland で動作するプログラムのみがプロファイルを切り替えます。"},
    {u"德文", u"Unter Wayland wechseln nur Programme, die über XWayland laufen, das Profil."},
};

}  // namespace

std::u16string WaylandSwitchingNotice() {
  // The names are compared as whole strings, so a name that differs only in part matches nothing.
  const std::u16string table = device::LanguageText(0);
  for (const Notice& notice : kNotices)
    if (notice.table == table) return std::u16string(notice.text);
  return std::u16string(kNotices[0].text);
}

}  // namespace profile
