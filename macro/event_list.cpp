/*
 * Keeps the lines and their selection flags in two parallel vectors that every edit changes
 * together, so index i names the same line in both. The caret is an index that each insert,
 * removal and swap moves along with its line, or resets to -1 when its line is removed.
 */
#include "macro/event_list.h"

#include <utility>

#include "common/utf16.h"

namespace macro {

std::u16string DelayText(int ms) { return utf16::FromUtf8(std::to_string(ms) + " ms"); }

bool EventList::Insert(int position, EventLine line) {
  if (Full()) return false;
  // An out-of-range position appends: inserting at -1 or at 200 into 3 lines puts the line at
  // index 3.
  if (position < 0 || position > Count()) position = Count();
  lines_.insert(lines_.begin() + position, std::move(line));
  selected_.insert(selected_.begin() + position, false);
  // A caret on or after the insertion point moves down one, so it stays on its line: with the
  // caret at 2, inserting at 2 moves it to 3.
  if (caret_ >= position) ++caret_;
  return true;
}

void EventList::Remove(int position) {
  if (position < 0 || position >= Count()) return;
  lines_.erase(lines_.begin() + position);
  selected_.erase(selected_.begin() + position);
  // Removing the caret's own line leaves no caret. A caret below the removed line moves up one to
  // follow its line.
  if (caret_ == position)
    caret_ = -1;
  else if (caret_ > position)
    --caret_;
}

void EventList::Clear() {
  lines_.clear();
  selected_.clear();
  caret_ = -1;
  top_ = 0;
}

void EventList::SelectOnly(int i) {
  selected_.assign(selected_.size(), false);
  if (i >= 0 && i < Count()) selected_[std::size_t(i)] = true;
}

int EventList::SelectedCount() const {
  int n = 0;
  for (bool s : selected_) n += s ? 1 : 0;
  return n;
}

int EventList::FirstSelected() const {
  for (int i = 0; i < Count(); ++i)
    if (selected_[std::size_t(i)]) return i;
  return -1;
}

int EventList::LastSelected() const {
  for (int i = Count() - 1; i >= 0; --i)
    if (selected_[std::size_t(i)]) return i;
  return -1;
}

void EventList::SwapWithNext(int i) {
  if (i < 0 || i + 1 >= Count()) return;
  std::swap(lines_[std::size_t(i)], lines_[std::size_t(i + 1)]);
  // The flags are exchanged through a plain bool because the elements of std::vector<bool> are
  // proxy references, not bools.
  bool s = selected_[std::size_t(i)];
  selected_[std::size_t(i)] = selected_[std::size_t(i + 1)];
  selected_[std::size_t(i + 1)] = s;
  if (caret_ == i)
    caret_ = i + 1;
  else if (caret_ == i + 1)
    caret_ = i;
}

}  // namespace macro
