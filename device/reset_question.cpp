/*
 * Builds the reset question from the question and warning language entries, joined by a blank
 * line, and reports true only when the main window's message box returns 1.
 */
#include "device/reset_question.h"

#include "device/language_text.h"

namespace device {

bool ConfirmFactoryReset(MainWindowPort& window) {
  const std::u16string message = LanguageText(language_entry::kResetQuestion) + u"\n\n" +
                                 LanguageText(language_entry::kResetWarning);
  return window.MessageBox(LanguageText(language_entry::kResetTitle), message, u"") == 1;
}

}  // namespace device
