#pragma once
// The captions a device page sets from the language tables, as tables of control and entry.
namespace device {

// A skin control and the language entry of its caption.
struct Caption {
  const char* name;
  int text;
};

}  // namespace device
