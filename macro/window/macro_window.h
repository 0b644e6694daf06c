#pragma once
// The button-function window: one borderless, skinned modal window that edits what a mouse button
// does, in one of six modes, each on its own skin: a key combination, a repeated click, a repeated
// key, the macro manager (the library, recording and editing, import and export), the choice of a
// library macro, and the smart-key delay. It also names an assignment for the button page.
//
// The window is created once and reused; each run loads its mode's skin, edits a copy of the
// caller's record and hands it back only on OK.
#include <QPointer>
#include <filesystem>
#include <functional>
#include <memory>

#include "macro/button_function_window.h"
#include "macro/macro_editor.h"
#include "macro/macro_library.h"
#include "macro/qt_input_hooks.h"
#include "macro/qt_key_names.h"
#include "skin/qt/skinned_dialog.h"
#include "skin/skin.h"

class QLineEdit;
class QListWidget;
class QMenu;

namespace device {
class MainWindowPort;
}
namespace skin {
class CenterEdit;
class SkinView;
}  // namespace skin

namespace macro {

class EventListView;

// The file dialogs of import and export; each answers the chosen path, or empty when cancelled.
struct MacroFileDialogs {
  std::function<std::filesystem::path(const std::u16string& proposedName)> save;
  std::function<std::filesystem::path()> open;
};

class MacroWindow : public skin::SkinnedDialog,
                    public ButtonFunctionWindow,
                    private MacroEditorView,
                    private MacroLibraryView,
                    private InputTarget {
  Q_OBJECT
 public:
  MacroWindow(device::MainWindowPort& port, platform::Pump* pump, QWidget* parent = nullptr);
  ~MacroWindow() override;

  int Run(const std::string& skinFile, ButtonFunctionMode mode, FunctionRecord& record,
          std::uint8_t* smartKeyDelay) override;
  std::u16string Describe(ButtonFunctionMode mode, const FunctionRecord& record) override;

  // The two halves of Run around the modal loop. Open builds and shows the window; false when
  // nothing is shown (no skin, or a macro choice from an empty library) and the run has ended
  // with cancel. Finish hands the record back on OK and returns the result.
  bool Open(const std::string& skinFile, ButtonFunctionMode mode, FunctionRecord& record,
            std::uint8_t* smartKeyDelay);
  int Finish();

  // A macro read from the mouse: the library takes it over and an open window follows.
  void AdoptDeviceMacro(FunctionRecord& button) { library_.AdoptDeviceMacro(button); }
  // Closing the program: a running recording ends and no input is watched any more.
  void RemoveInputHooks() {
    editor_.StopRecording();
    editor_.SetHookWishes(false, false);
  }

  void SetSkinFolder(std::filesystem::path folder) { skinFolder_ = std::move(folder); }
  void SetFileDialogs(MacroFileDialogs dialogs) { dialogs_ = std::move(dialogs); }

  // For tests and the screenshots: the parts of the window.
  MacroLibrary& Library() { return library_; }
  MacroEditor& Editor() { return editor_; }
  skin::TSkin* MainSkin() const { return main_.get(); }
  skin::TSkin* InsertSkin() const { return insert_.get(); }
  skin::TSkin* InsertDelaySkin() const { return insertDelay_.get(); }
  skin::SkinView* MainView() const { return mainView_; }
  QLineEdit* NameEdit() const { return nameEdit_; }
  QListWidget* NameList() const { return nameList_; }
  EventListView* Events() const { return eventList_; }
  QLineEdit* DelayEditor() const { return delayEditor_; }
  skin::CenterEdit* SpeedEdit() const { return speedEdit_; }
  skin::CenterEdit* RepeatEdit() const { return repeatEdit_; }
  skin::CenterEdit* FixedDelayEdit() const { return fixedDelayEdit_; }
  skin::CenterEdit* InsertFixedDelayEdit() const { return fixedDelay1Edit_; }
  skin::CenterEdit* InsertDelayEdit() const { return insertDelayEdit_; }
  skin::CenterEdit* SmartKeyEdit() const { return smartKeyEdit_; }
  skin::CenterEdit* KeyEdit() const { return keyEdit_; }
  std::uint16_t CapturedWord() const { return capturedWord_; }
  // The menus as they would open now (the library, the mouse buttons, the insert modes, the
  // event list's context menu); the caller owns them.
  QMenu* BuildLibraryMenu();
  QMenu* BuildEventMenu();
  // Acts as a choice of the open menu would.
  void ChooseLibraryEntry(int index);
  void ChooseMouseButton(int button);
  void ChooseInsertMode(InsertMode mode);
  // 0: no insert pop-up; 1: the record pop-up; 2: the delay pop-up.
  int InsertPopup() const { return insertPopup_; }
  // The user's answer to the delay editor.
  void CommitDelayEditor();
  void CancelDelayEditor();
  // Enter and Esc in the name edit.
  void CommitName();
  void RevertName();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // MacroEditorView
  void ListChanged() override;
  void ScrollToLine(int line, bool centre) override;
  void RecordingChanged() override { RefreshStates(); }
  void RefreshButtons() override { RefreshStates(); }
  void OpenDelayEditor(int line) override;
  void PageReloaded() override { LoadPage(true); }
  void ShowSelectMacroFirst() override;
  bool ConfirmDeleteAll() override;
  void KeyCaptured(std::uint16_t pressWord, const std::u16string& name) override;
  std::u16string MouseButtonName(std::uint16_t buttonBit) const override;
  // MacroLibraryView
  void RefillNameList() override;
  void AppendLine(int) override { RefillNameList(); }
  void RemoveLine(int) override { RefillNameList(); }
  void UpdateLine(int) override { RefillNameList(); }
  void ShowWorkingName() override;
  void SelectLine(int index) override;
  void Resynchronise() override;
  // InputTarget
  bool WindowActive() const override;
  bool CaptureFocused() const override;
  bool OnOwnSurface(QPointF globalPosition) const override;
  bool SkinControlActive() const override;

  // Building a run.
  void CreateControls();
  void ReleaseSkins();
  std::unique_ptr<skin::TSkin> LoadSkin(const std::string& file, skin::SkinView* view, int left,
                                        int top);
  void BuildPage();
  void BuildShortcutPage();
  void BuildRepeatPage();
  void BuildManagerPage();
  void BuildSelectPage();
  void BuildSmartKeyPage();
  void Embed(skin::TSkin* skin, std::string_view control, QWidget* widget);
  void LoadPage(bool full);
  void LoadOptionStates();
  bool BuildBlock();
  void ShowSelection();
  void SelectByWorkingName();
  void DoResynchronise();
  std::u16string MessageTitle() const { return {}; }

  // Clicks.
  void OnClick(skin::TSkin& skin, skin::TSkinButton& button);
  void OnManagerClick(const std::string& name);
  void OnInsertClick(skin::TSkin& skin, const std::string& name);
  bool ChooseDelayOption(skin::TSkin& skin, const std::string& name, FunctionRecord& record);
  void OnShortcutClick(const std::string& name);
  void OnSelectClick(const std::string& name);
  void NewEntry();
  void DeleteEntry();
  void ExportMacro();
  void ImportMacro();
  void SetRepeatFlags(int which);  // 0 times, 1 until press, 2 until release
  void OpenInsertPopup(InsertMode mode);
  void CloseInsertPopup(bool ok);
  void ShowEventMenu(QPoint globalPosition);
  void ShowLibraryMenu(std::string_view anchor);
  void ShowMouseButtonMenu();
  void ShowInsertMenu(skin::TSkin& skin);
  void NameEdited();
  void OptionsChanged();
  void RefreshStates();
  void RefreshInsertStates();
  int Message(const std::u16string& message);
  bool Managing() const { return mode_ == ButtonFunctionMode::kMacroManager; }
  bool ChoosingMacro() const {
    return mode_ == ButtonFunctionMode::kMacroManager || mode_ == ButtonFunctionMode::kMacroSelect;
  }
  // A left click elsewhere in the window acts as Enter in an open editor, a right click as Esc.
  void SurfaceClick(skin::TSkin* skin, QPoint position, Qt::MouseButton button);

  device::MainWindowPort& port_;
  std::filesystem::path skinFolder_;
  MacroFileDialogs dialogs_;

  MacroLibrary library_;
  QtKeyNamer namer_;
  MacroEditor editor_;
  QtInputHooks hooks_;

  ButtonFunctionMode mode_ = ButtonFunctionMode::kMacroManager;
  bool open_ = false;
  int pendingResyncs_ = 0;
  FunctionRecord* callerRecord_ = nullptr;
  std::uint8_t* callerSmartKey_ = nullptr;
  std::uint8_t smartKey_ = 0;
  std::uint16_t capturedWord_ = 0;
  int mouseChoice_ = 0;
  int insertPopup_ = 0;
  int delayEditLine_ = -1;
  bool loadingPage_ = false;

  skin::SkinView* mainView_ = nullptr;
  skin::SkinView* insertView_ = nullptr;
  skin::SkinView* insertDelayView_ = nullptr;
  std::unique_ptr<skin::TSkin> main_;
  std::unique_ptr<skin::TSkin> insert_;
  std::unique_ptr<skin::TSkin> insertDelay_;

  QLineEdit* nameEdit_ = nullptr;
  QListWidget* nameList_ = nullptr;
  EventListView* eventList_ = nullptr;
  QLineEdit* delayEditor_ = nullptr;
  skin::CenterEdit* speedEdit_ = nullptr;
  skin::CenterEdit* repeatEdit_ = nullptr;
  skin::CenterEdit* fixedDelayEdit_ = nullptr;
  skin::CenterEdit* fixedDelay1Edit_ = nullptr;
  skin::CenterEdit* insertDelayEdit_ = nullptr;
  skin::CenterEdit* smartKeyEdit_ = nullptr;
  skin::CenterEdit* keyEdit_ = nullptr;
};

// The caption of a library entry in a menu: ampersands doubled, and a lone "-" kept from becoming
// a separator.
QString LibraryMenuCaption(const std::u16string& name);

}  // namespace macro
