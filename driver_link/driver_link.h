#pragma once
// The program's link to the audio driver process, which owns the headset's audio endpoints and
// its light controller. Requests are synchronous: DriverRequest returns the driver's status once
// every reply of the request has arrived, dispatching UI events while it waits.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <memory>
#include <span>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "driver_link/frame_connection.h"
#include "driver_link/link_protocol.h"
#include "platform/clock.h"

namespace platform {
class Pump;
class HidDevice;
class LocalServer;
}  // namespace platform

namespace driver_link {

struct DriverLinkOptions {
  // Where the sockets live; empty: the per-user runtime folder.
  std::filesystem::path runtimeDir;
  // The driver executable started when no launcher is present; empty: the resource folder's
  // "ProjectAudioDriver".
  std::filesystem::path driverProgram;
  // A request whose driver neither answers nor goes away within this time fails.
  platform::Tick requestTimeoutMs = 5000;
  // WaitDriverKnowsDevice gives up after this time in all: a driver that stopped answering
  // would otherwise hold one device pass for 500 request time-outs.
  platform::Tick knowsDeviceLimitMs = 5000;
};

class DriverLink {
 public:
  explicit DriverLink(platform::Pump& pump, DriverLinkOptions options = {});
  ~DriverLink();
  DriverLink(const DriverLink&) = delete;
  DriverLink& operator=(const DriverLink&) = delete;

  // Opens the program's endpoint and starts the driver (through the launcher or directly), once;
  // the driver comes up meanwhile and announces itself.
  void LaunchDriver();
  // Launches the driver unless done, and connects: up to 30 attempts 100 ms apart, ended early by
  // the driver's announcement. Returns whether the driver is connected.
  bool StartDriverLink();
  // Tells the driver that the program leaves; ends a driver that this program started.
  void StopDriverLink();

  // Sends a request; the driver's status (0 = success), -1 without a connected driver.
  int DriverRequest(std::uint32_t code, std::span<const std::uint8_t> payload);
  // Request 3: a light command with `data` (at most 256 bytes; more gives -1, nothing sent).
  int DriverWrite(std::uint8_t address, std::uint8_t subCommand, std::span<const std::uint8_t> data,
                  std::uint32_t param1, std::uint32_t param2);
  // Request 4: on status 0 `buffer` holds the reply's data (its bytes from offset 2).
  int DriverRead(std::uint8_t address, std::uint8_t subCommand, std::span<std::uint8_t> buffer,
                 std::uint32_t param1, std::uint32_t param2);
  // Request 1 with the interface's vendor and product IDs, up to 500 tries 10 ms apart while the
  // interface stays plugged in, and no longer than knowsDeviceLimitMs in all. True when the
  // driver answered 0.
  bool WaitDriverKnowsDevice(platform::HidDevice& device);
  // The same with the identifiers given (the interface is then taken as plugged in).
  bool WaitDriverKnowsIds(std::uint16_t vendorId, std::uint16_t productId,
                          const std::function<bool()>& stillPlugged = {});

  // Whether a launcher service listens.
  bool LauncherPresent();
  // Hands the launcher the 780-byte record; true when it was written.
  bool LaunchThroughService(const std::filesystem::path& program, const std::string& parameters);

  // The time limit of each request from now on (the tear-down's requests use a short one);
  // returns the one before.
  platform::Tick SetRequestTimeout(platform::Tick ms) {
    return std::exchange(options_.requestTimeoutMs, ms);
  }

  bool Connected() const { return connected_; }
  bool DriverKnown() const { return driverWindow_ != 0; }
  std::uint32_t OwnWindow() const { return ownWindow_; }
  std::uint32_t DriverWindow() const { return driverWindow_; }
  // The driver's process as the kernel names it; 0 without a driver connection.
  int DriverPid() const;
  bool StartedHere() const { return startedHere_; }
  const std::array<std::uint8_t, sizeof(LightCommandRecord)>& ReadReply() const {
    return readReply_;
  }
  const std::array<std::int32_t, 2>& ValueReply() const { return valueReply_; }

  std::filesystem::path SocketPath(const char* name) const;

 private:
  bool EnsureRuntimeDir();
  bool OpenProgramEndpoint();
  void TryConnect();
  // Sends a frame on the driver connection and waits for its result; -1 when it cannot.
  int SendAndWait(Frame frame);
  void OnFrame(FrameConnection& from, Frame&& frame);
  void OnClosed(FrameConnection& from);
  void AdoptDriverConnection(FrameConnection& from);
  void DropConnection(FrameConnection& from);
  bool ConnectLauncher(std::unique_ptr<platform::LocalStream>& stream);

  platform::Pump& pump_;
  DriverLinkOptions options_;
  std::uint32_t ownWindow_;
  bool registered_ = false;
  std::uint32_t driverWindow_ = 0;
  bool connected_ = false;
  bool startedHere_ = false;
  std::array<std::uint8_t, sizeof(LightCommandRecord)> readReply_{};
  std::array<std::int32_t, 2> valueReply_{};

  std::unique_ptr<platform::LocalServer> endpoint_;
  // The connection to the driver we are linked with; only it is heard.
  std::unique_ptr<FrameConnection> driver_;
  // Peers that reached the program's endpoint and have not (yet) announced themselves.
  std::vector<std::unique_ptr<FrameConnection>> visitors_;
  std::uint64_t driverGeneration_ = 0;  // changes whenever driver_ does
  std::uint32_t nextSeq_ = 1;
  std::set<std::uint32_t> outstanding_;
  std::map<std::uint32_t, std::int32_t> results_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace driver_link
