#pragma once
// What the macro window shows of the library: its name list, name edit, selection and the
// macro-select pop-up menu. The library tells the window through this interface what changed;
// every call has a do-nothing default so a library can run without a window.
namespace macro {

class MacroLibraryView {
 public:
  virtual ~MacroLibraryView() = default;
  virtual void RefillNameList() {}         // the whole list, from the library
  virtual void AppendLine(int index) {}    // a new last entry
  virtual void RemoveLine(int index) {}
  virtual void UpdateLine(int index) {}    // the entry's name changed
  virtual void ShowWorkingName() {}        // the name edit shows the working record's name
  virtual void SelectLine(int index) {}    // -1: nothing selected
  virtual void RebuildSelectMenu() {}
  virtual void Resynchronise() {}          // the library changed behind the window's back
};

}  // namespace macro
