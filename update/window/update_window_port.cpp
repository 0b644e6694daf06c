/*
 * Implements the two port calls that do more than forward: a guarded update check and closing the
 * update window.
 */
#include "update/window/update_window_port.h"

#include "update/update_texts.h"

namespace update {

void UpdateWindowPortImpl::CheckForUpdates() {
  if (!update_.ServerConfigured()) {
    window_.MessageBox(UpdateText(language_entry::kCheckUpdates),
                       NoServerText(update_.LanguageIndex()), u"");
    return;
  }
  update_.CheckForUpdates();
}

void UpdateWindowPortImpl::Close() {
  // Only a showing window is ended with cancel; a hidden one is left alone.
  if (form_.isVisible()) form_.done(TFormUpdate::kCancel);
}

}  // namespace update
