#pragma once
// The one line the profile manager shows in a Wayland session: there only programs of the
// session's X server (XWayland) can be watched, so native Wayland programs switch nothing.
#include <string>

namespace profile {

// In the current language table's language (English for a table it does not know).
std::u16string WaylandSwitchingNotice();

}  // namespace profile
