#include "platform/hid/linux_hid_controller.h"

#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstring>

#include "platform/hid/hidraw_interface.h"
#include "platform/hid/udev_hidraw_source.h"
#include "platform/hid/usb_string_reader.h"

namespace platform::hid {
namespace {

// Reports read in one go before other events get their turn.
constexpr int kReportsPerWakeUp = 64;
// hidraw never hands out a report longer than this (HID_MAX_BUFFER_SIZE).
constexpr std::size_t kMaxReportSize = 16384;

// The report descriptor through the node itself; false when the node does not tell.
bool ReadDescriptor(int fd, std::vector<std::uint8_t>& bytes) {
  int size = 0;
  if (::ioctl(fd, HIDIOCGRDESCSIZE, &size) < 0 || size <= 0 || size > HID_MAX_DESCRIPTOR_SIZE)
    return false;
  hidraw_report_descriptor descriptor{};
  descriptor.size = std::uint32_t(size);
  if (::ioctl(fd, HIDIOCGRDESC, &descriptor) < 0) return false;
  bytes.assign(descriptor.value, descriptor.value + size);
  return true;
}

}  // namespace

LinuxHidController::LinuxHidController(Pump& pump)
    : LinuxHidController(pump, std::make_unique<UdevHidrawSource>()) {}

LinuxHidController::LinuxHidController(Pump& pump, std::unique_ptr<HidrawSource> source)
    : pump_(pump), source_(std::move(source)), strings_(std::make_unique<UsbStringReader>()) {
  // Watch before listing, so that no node slips between the two; duplicates are ignored.
  if (source_->EventFd() >= 0) {
    events_ = new QSocketNotifier(source_->EventFd(), QSocketNotifier::Read);
    QObject::connect(events_, &QSocketNotifier::activated, events_, [this] { HandleEvents(); });
  }
  for (HidrawNode& node : source_->Enumerate()) Add(std::move(node));
  std::weak_ptr<bool> alive = alive_;
  pump_.Post([this, alive] {
    if (alive.lock()) NotifyChange();
  });
}

LinuxHidController::~LinuxHidController() {
  CloseAll();
  delete events_;
}

std::vector<std::string> LinuxHidController::Problems() const {
  std::vector<std::string> problems = source_->Problems();
  for (const auto& device : Interfaces())
    if (device->IsPluggedIn() && !device->AccessProblem().empty())
      problems.push_back(device->AccessProblem());
  return problems;
}

void LinuxHidController::Add(HidrawNode node) {
  for (const auto& device : Interfaces())
    if (device->IsPluggedIn() && static_cast<HidrawInterface&>(*device).SysPath() == node.syspath)
      return;
  // Opening the node tells whether the user may use it and gives the descriptor; a node that
  // cannot be opened is still listed, with what the system publishes and the reason.
  std::vector<std::uint8_t> descriptor;
  std::string problem;
  const int fd = source_->Open(node.devnode);
  if (fd >= 0) {
    ReadDescriptor(fd, descriptor);
    ::close(fd);
  } else {
    problem = AccessProblemText(node, errno);
  }
  if (descriptor.empty()) descriptor = node.publishedDescriptor;
  auto device = std::make_shared<HidrawInterface>(std::move(node), descriptor, *strings_);
  device->SetAccessProblem(std::move(problem));
  AddInterface(std::move(device));
}

void LinuxHidController::HandleEvents() {
  bool changed = false;
  for (HidrawSource::Event& event : source_->ReadEvents()) {
    if (event.added) {
      const std::size_t before = Interfaces().size();
      Add(std::move(event.node));
      changed |= Interfaces().size() != before;
      continue;
    }
    for (const auto& device : Interfaces()) {
      auto& node = static_cast<HidrawInterface&>(*device);
      if (node.IsPluggedIn() && node.SysPath() == event.node.syspath) {
        MarkUnplugged(node);
        changed = true;
        break;
      }
    }
  }
  if (changed) NotifyChange();
}

bool LinuxHidController::Open(HidInterface& device) {
  auto& node = static_cast<HidrawInterface&>(device);
  const int fd = source_->Open(node.Path());
  if (fd < 0) {
    node.SetAccessProblem(AccessProblemText(node.Node(), errno));
    return false;
  }
  std::weak_ptr<HidInterface> weak = node.shared_from_this();
  node.StartReading(fd, [this, weak] {
    if (auto device = weak.lock()) ReadReports(static_cast<HidrawInterface&>(*device));
  });
  return true;
}

void LinuxHidController::Close(HidInterface& device) {
  static_cast<HidrawInterface&>(device).StopReading();
}

void LinuxHidController::ReadReports(HidrawInterface& device) {
  const auto keep = device.shared_from_this();
  const bool numbered = device.Descriptor().usesReportIds;
  // A buffer per call: a data handler that pumps messages may bring us here again.
  std::vector<std::uint8_t> buffer(
      std::min<std::size_t>(kMaxReportSize, std::max<std::size_t>(device.Caps().inputReportLength, 64)));
  for (int i = 0; i < kReportsPerWakeUp && device.IsOpen(); ++i) {
    const ssize_t n = ::read(device.Fd(), buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n <= 0) {  // the interface is gone: end its reads, tell the program
      Unplugged(device);
      return;
    }
    if (numbered)
      DeliverInput(device, buffer[0], buffer.data() + 1, std::size_t(n) - 1);
    else
      DeliverInput(device, 0, buffer.data(), std::size_t(n));
  }
}

void LinuxHidController::Unplugged(HidrawInterface& device) {
  if (!device.IsPluggedIn()) return;
  MarkUnplugged(device);
  NotifyChange();
}

}  // namespace platform::hid
