#pragma once
// One /dev/hidrawN node: its identity from the system, its report descriptor, and while it is
// claimed an open file descriptor watched by a socket notifier on the UI thread.
#include <functional>
#include <memory>
#include <string>

#include "platform/hid/hid_controller_base.h"
#include "platform/hid/hidraw_source.h"

class QSocketNotifier;

namespace platform::hid {

class UsbStringReader;

class HidrawInterface : public HidInterface {
 public:
  HidrawInterface(HidrawNode node, const std::vector<std::uint8_t>& descriptor,
                  UsbStringReader& strings);
  ~HidrawInterface() override;

  HidAttributes Attributes() const override { return node_.attributes; }
  std::u16string ProductName() const override { return node_.product; }
  std::string Path() const override { return node_.devnode; }
  std::string AccessProblem() const override { return accessProblem_; }
  bool WriteOutputReport(const std::uint8_t* data, std::size_t length,
                         std::size_t& written) override;
  bool SetFeature(const std::uint8_t* data, std::size_t length) override;
  bool GetIndexedString(int index, std::u16string& text) override;

  const HidrawNode& Node() const { return node_; }
  const std::string& SysPath() const { return node_.syspath; }
  void SetAccessProblem(std::string problem) { accessProblem_ = std::move(problem); }

  // Starts watching an open node: `readable` runs on the UI thread whenever reports wait.
  void StartReading(int fd, std::function<void()> readable);
  // Stops watching and closes the node; safe from inside `readable`.
  void StopReading();
  int Fd() const { return fd_; }

 private:
  HidrawNode node_;
  UsbStringReader& strings_;
  std::string accessProblem_;
  int fd_ = -1;
  QSocketNotifier* notifier_ = nullptr;
};

// The sentence that tells which node the user may not open and how to fix it.
std::string AccessProblemText(const HidrawNode& node, int error);

}  // namespace platform::hid
