/*
 * Builds the button-page text for each button function mode: the record's name for macros, a
 * "+"-joined list of modifier names and a key name for shortcuts, a click name for repeated
 * clicks, and a key name for repeated keys. Key words are decoded with MacroEvent and named
 * through NameKeyCode with the caller's KeyNamer.
 */
#include "macro/window/assignment_text.h"

#include "macro/window/window_texts.h"

namespace macro {

std::u16string KeyWordName(std::uint16_t word, const KeyNamer& namer) {
  MacroEvent event(word);
  std::uint16_t code = event.Code();
  // Consumer codes carry kConsumerCodeBit, so NameKeyCode can tell them apart from keyboard codes
  // with the same number. Words from any other source, such as mouse words, get no name.
  if (event.GetSource() == MacroEvent::Source::kConsumer)
    code |= kConsumerCodeBit;
  else if (event.GetSource() != MacroEvent::Source::kKey)
    return {};
  return NameKeyCode(code, namer);
}

int RepeatedClickButton(const FunctionRecord& record) {
  std::uint16_t word = record.block.Word(0);
  // Only word 0 is checked, and the right button wins over the middle one. A word with neither bit
  // counts as left, 0.
  if (word & MacroEvent::kRight) return 1;
  if (word & MacroEvent::kMiddle) return 2;
  return 0;
}

std::u16string DescribeAssignment(ButtonFunctionMode mode, const FunctionRecord& record,
                                  const KeyNamer& namer) {
  switch (mode) {
    case ButtonFunctionMode::kMacroManager:
    case ButtonFunctionMode::kMacroSelect:
      return record.Name();
    case ButtonFunctionMode::kShortcut: {
      std::u16string text;
      auto add = [&text](std::u16string_view part) {
        if (part.empty()) return;
        if (!text.empty()) text += u"+";
        text += part;
      };
      // Modifiers are named in the order Ctrl, Shift, Alt, Win, and only the Shift text comes from
      // the language table. Empty parts are skipped, so no stray "+" appears. Example: Ctrl and
      // Shift set with key A gives "CTRL+SHIFT+A".
      if (!record.noModifier) {
        const std::u16string names[4] = {texts::kCtrl, texts::Text(language_entry::kShift),
                                         texts::kAlt, texts::kWin};
        for (int i = 0; i < 4; ++i)
          if (record.modifiers[i]) add(names[i]);
      }
      // In shortcut mode the key word is read from word 4 of the block.
      add(KeyWordName(record.block.Word(4), namer));
      return text;
    }
    case ButtonFunctionMode::kMouseRepeat: {
      int button = RepeatedClickButton(record);
      // The 0..2 result is added as an offset to kLeftClick, which picks one of three consecutive
      // language entries.
      return texts::Text(language_entry::kLeftClick + button);
    }
    case ButtonFunctionMode::kKeyRepeat:
      return KeyWordName(record.block.Word(0), namer);
    case ButtonFunctionMode::kSmartKeyDelay:
      return {};
  }
  // Reached only for a mode value that none of the cases handle.
  return {};
}

}  // namespace macro
