#pragma once
// The editable event list of the selected macro: at most 125 lines, each a display text and a tag
// holding the event word (high 16 bits) and the line's display kind (low 8 bits), with a
// multi-selection, a caret line and the first line in view.
#include <cstdint>
#include <string>
#include <vector>

#include "macro/macro_event.h"

namespace macro {

enum class LineKind : std::uint8_t {
  kKeyPress = 0,
  kKeyRelease = 1,
  kDelay = 2,
  kMousePress = 3,
  kMouseRelease = 4,
};

struct EventLine {
  std::u16string text;
  std::uint32_t tag = 0;

  static EventLine Make(MacroEvent event, LineKind kind, std::u16string text) {
    return {std::move(text), std::uint32_t(event.Word()) << 16 | std::uint32_t(kind)};
  }
  MacroEvent Event() const { return MacroEvent(std::uint16_t(tag >> 16)); }
  LineKind Kind() const { return LineKind(tag & 0xFF); }
  bool operator==(const EventLine&) const = default;
};

// "%d ms", the text of a delay line.
std::u16string DelayText(int ms);

class EventList {
 public:
  static constexpr int kMaxLines = 125;

  int Count() const { return int(lines_.size()); }
  bool Full() const { return Count() >= kMaxLines; }
  bool Empty() const { return lines_.empty(); }
  const EventLine& Line(int i) const { return lines_[std::size_t(i)]; }
  void SetLine(int i, EventLine line) { lines_[std::size_t(i)] = std::move(line); }

  // Inserts before `position` (Count() appends); new lines are not selected. False when full.
  bool Insert(int position, EventLine line);
  void Remove(int position);
  void Clear();

  bool Selected(int i) const { return selected_[std::size_t(i)]; }
  void SetSelected(int i, bool selected) { selected_[std::size_t(i)] = selected; }
  void SelectOnly(int i);  // -1 clears the selection
  int SelectedCount() const;
  int FirstSelected() const;  // -1: none
  int LastSelected() const;

  int Caret() const { return caret_; }
  bool HasCaret() const { return caret_ >= 0 && caret_ < Count(); }
  void SetCaret(int i) { caret_ = i >= 0 && i < Count() ? i : -1; }
  int Top() const { return top_; }
  void SetTop(int top) { top_ = top < 0 ? 0 : top; }

  // Swaps lines i and i + 1 with their selection; the caret follows its line.
  void SwapWithNext(int i);

 private:
  std::vector<EventLine> lines_;
  std::vector<bool> selected_;
  int caret_ = -1;
  int top_ = 0;
};

}  // namespace macro
