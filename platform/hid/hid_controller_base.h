#pragma once
// What every HidController realisation shares: the list of interfaces, claiming by predicate,
// release, and handing input reports to the program. An interface stays alive while anything
// of ours still uses it (a predicate that waits, a data handler that pumps messages), even when
// it is unplugged meanwhile.
#include <memory>
#include <vector>

#include "platform/hid/hid_controller.h"
#include "platform/hid/report_descriptor.h"

namespace platform::hid {

class HidInterface : public HidDevice, public std::enable_shared_from_this<HidInterface> {
 public:
  bool IsPluggedIn() const override { return plugged_; }
  bool IsCheckedOut() const override { return checkedOut_; }
  HidCaps Caps() const override { return descriptor_.caps; }
  bool ValueCapReportIds(HidReportType type, std::vector<std::uint8_t>& ids) const override;

  const ReportDescriptorInfo& Descriptor() const { return descriptor_; }
  // Checked out, still plugged in, and open for traffic.
  bool IsOpen() const { return open_; }

 protected:
  void SetReportDescriptor(const std::uint8_t* data, std::size_t size) {
    descriptor_ = ParseReportDescriptor(data, size);
  }

 private:
  friend class HidControllerBase;
  bool plugged_ = true;
  bool checkedOut_ = false;
  bool open_ = false;
  ReportDescriptorInfo descriptor_;
};

class HidControllerBase : public HidController {
 public:
  std::vector<HidDevice*> Devices() override;
  // Offers the plugged-in, unclaimed interfaces that the program may open to `accept`, in the
  // order they arrived; the first one it takes and that opens is claimed.
  HidDevice* CheckOut(const Predicate& accept) override;
  void CheckIn(HidDevice* device) override;

 protected:
  ~HidControllerBase() override;

  // A newly plugged-in interface; the caller announces the change.
  void AddInterface(std::shared_ptr<HidInterface> device);
  // The interface left: it reads as unplugged, its traffic ends, and it is dropped at once unless
  // it is checked out (then at check-in). The caller announces the change.
  void MarkUnplugged(HidInterface& device);
  // Hands an input report of `device` to the program when the interface is open. The data are
  // the bytes after the report ID, brought to the input report length minus one as Windows
  // delivers them (zero-padded or cut).
  void DeliverInput(HidInterface& device, std::uint8_t reportId, const std::uint8_t* data,
                    std::size_t size);
  const std::vector<std::shared_ptr<HidInterface>>& Interfaces() const { return interfaces_; }

  // Opens a claimed interface for traffic (input reports start); false refuses the claim.
  virtual bool Open(HidInterface& device) { return true; }
  // Ends the traffic of an open interface: at check-in, at unplugging, at destruction.
  virtual void Close(HidInterface& device) {}
  // Ends the traffic of every open interface; realisations call it in their destructor, while
  // their Close still works.
  void CloseAll();

 private:
  void Drop(HidInterface& device);

  std::vector<std::shared_ptr<HidInterface>> interfaces_;
};

}  // namespace platform::hid
