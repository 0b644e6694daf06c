#pragma once
// A main window for tests: records every call as a line of text ("SetTrayState -1",
// "MessageBox <title> | <message>") and answers the questions from plain fields.
#include <algorithm>
#include <string>
#include <vector>

#include "common/utf16.h"
#include "device/main_window_port.h"

class RecordingMainWindow : public device::MainWindowPort {
 public:
  // The lines are kept in call order and are never cleared by this class. A test that wants a
  // fresh record must clear the vector itself.
  std::vector<std::string> calls;
  device::HeaderCaptions header;  // the last captions shown
  bool foreground = true;
  bool syncPageShown = false;
  bool updateOffered = false;
  // Returned from every MessageBox call, whatever its title or message, so one test gets one
  // answer for all of its boxes.
  int messageBoxAnswer = 1;
  std::string firmwareFile;  // what the firmware file dialog returns

  bool Called(const std::string& line) const {
    // Matches only a whole, identical line, so "SetTrayState 1" does not match "SetTrayState 10".
    return std::find(calls.begin(), calls.end(), line) != calls.end();
  }
  int Count(const std::string& line) const {
    // Tells repeated calls apart from a single call, e.g. 2 after two identical
    // RebuildFunctionPageBar calls.
    return int(std::count(calls.begin(), calls.end(), line));
  }

  void SetTrayState(int state) override { Record("SetTrayState " + std::to_string(state)); }
  void ShowMainWindow(bool show, bool refresh) override {
    // Flag writes each boolean as a word, so ShowMainWindow(true, false) records "ShowMainWindow
    // true false".
    Record("ShowMainWindow " + Flag(show) + " " + Flag(refresh));
  }
  void CloseMainWindow() override { Record("CloseMainWindow"); }
  bool IsMainWindowInForeground() const override { return foreground; }
  void RebuildFunctionPageBar() override { Record("RebuildFunctionPageBar"); }
  void RefreshProfileMenu() override { Record("RefreshProfileMenu"); }
  void SelectFunctionPage(int page) override {
    Record("SelectFunctionPage " + std::to_string(page));
  }
  void ShowHeaderCaptions(const device::HeaderCaptions& captions) override {
    // The captions are kept in `header` before the line is recorded, because the recorded line
    // carries no captions; a test reads them from `header`.
    header = captions;
    Record("ShowHeaderCaptions");
  }
  int MessageBox(const std::u16string& title, const std::u16string& message,
                 const std::u16string& second) override {
    // The third part is added only when it is non-empty: (u"T", u"M", u"") records "MessageBox T |
    // M", while (u"T", u"M", u"S") records "MessageBox T | M | S".
    Record("MessageBox " + utf16::ToUtf8(title) + " | " + utf16::ToUtf8(message) +
           (second.empty() ? "" : " | " + utf16::ToUtf8(second)));
    return messageBoxAnswer;
  }
  void ShowStartupFailure(const std::string& text) override { Record("StartupFailure " + text); }
  void SetWatcherActive(bool active, bool remember) override {
    Record("SetWatcherActive " + Flag(active) + " " + Flag(remember));
  }
  bool IsSyncPageShown() const override { return syncPageShown; }
  void RefreshSyncKinds(int mask, bool preview) override {
    Record("RefreshSyncKinds " + std::to_string(mask) + " " + Flag(preview));
  }
  bool UpdateOffered() const override { return updateOffered; }
  void RecheckFirmwareOffer() override { Record("RecheckFirmwareOffer"); }
  void EnterBusy() override { Record("EnterBusy"); }
  void LeaveBusy() override { Record("LeaveBusy"); }
  // The skin pointer is neither kept nor recorded; only the two names reach the line.
  void BindFirmwareProgress(skin::TSkin*, const std::string& caption,
                            const std::string& progress) override {
    Record("BindFirmwareProgress " + caption + " " + progress);
  }
  void SetFirmwareProgressRange(int minimum, int maximum, int value) override {
    Record("SetFirmwareProgressRange " + std::to_string(minimum) + " " + std::to_string(maximum) +
           " " + std::to_string(value));
  }
  void SetFirmwareProgress(int value) override {
    Record("SetFirmwareProgress " + std::to_string(value));
  }
  void StepFirmwareProgress(int step) override {
    Record("StepFirmwareProgress " + std::to_string(step));
  }
  void FillFirmwareProgress() override { Record("FillFirmwareProgress"); }
  void SetFirmwareCaption(const std::u16string& text) override {
    Record("SetFirmwareCaption " + utf16::ToUtf8(text));
  }
  void EnableMainWindow(bool enabled) override { Record("EnableMainWindow " + Flag(enabled)); }
  // Records the filter and extension, then returns `firmwareFile`, which is empty unless the test
  // set it.
  std::string ChooseFirmwareFile(const std::string& filter, const std::string& extension) override {
    Record("ChooseFirmwareFile " + filter + " " + extension);
    return firmwareFile;
  }

 private:
  static std::string Flag(bool value) { return value ? "true" : "false"; }
  void Record(std::string line) { calls.push_back(std::move(line)); }
};
