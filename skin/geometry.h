#pragma once
// Pixel geometry of skins: rectangles with exclusive right and bottom edges, as skin files give them.
#include <algorithm>
#include <cmath>

namespace skin {

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  static Rect FromSize(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
  bool Contains(int x, int y) const { return left <= x && x < right && top <= y && y < bottom; }
  Point Centre() const { return {left + Width() / 2, top + Height() / 2}; }
  Rect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  Rect Intersect(const Rect& o) const {
    Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
           std::min(bottom, o.bottom)};
    return r.Empty() ? Rect{} : r;
  }
  bool operator==(const Rect&) const = default;
};

// Rounding of the skin geometry: add one half and drop the fraction (toward zero).
inline int RoundHalfUp(double v) { return int(std::trunc(v + 0.5)); }

}  // namespace skin
