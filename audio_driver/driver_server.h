#pragma once
// The driver's end of the link: listens on the driver socket of the runtime folder, links with
// one program at a time, answers its requests through the DriverCore, and announces itself to a
// program that is already waiting.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "audio_driver/driver_core.h"
#include "driver_link/frame_connection.h"

namespace platform {
class LocalServer;
}

namespace audio_driver {

class DriverServer {
 public:
  DriverServer(DriverCore& core, std::filesystem::path runtimeDir);
  ~DriverServer();

  // Listens; false when another driver already listens or the socket cannot be made.
  bool Start();
  // Offers the link to a program whose endpoint exists (a program that started before us).
  void Announce();
  // Tells a linked program that the driver leaves, and closes everything.
  void Stop();

  std::uint32_t Window() const { return window_; }
  // False once the socket file is no longer ours (the runtime folder went away with the session,
  // or a test removed its folder): the driver then has nobody left to serve.
  bool StillReachable() const;
  bool Linked() const { return linked_ != nullptr; }

  // Called for the word "Destroy" from a second driver instance.
  std::function<void()> onQuit;
  // Sees every request before it is carried out (tests).
  std::function<void(std::uint32_t code, std::span<const std::uint8_t> payload)> onRequest;
  // A request for which this answers true is never carried out nor answered, as by a driver that
  // stopped (tests).
  std::function<bool(std::uint32_t code)> leavesUnanswered;

 private:
  void Accept(std::unique_ptr<driver_link::FrameConnection> conn);
  void OnFrame(driver_link::FrameConnection& from, driver_link::Frame&& frame);
  void OnClosed(driver_link::FrameConnection& from);
  void SendLink(driver_link::FrameConnection& to, std::uint32_t code);
  void SendResult(driver_link::FrameConnection& to, std::uint32_t seq, std::int32_t status);

  DriverCore& core_;
  std::filesystem::path runtimeDir_;
  std::uint64_t socketInode_ = 0;
  std::uint32_t window_;
  std::unique_ptr<platform::LocalServer> listener_;
  std::vector<std::unique_ptr<driver_link::FrameConnection>> connections_;
  driver_link::FrameConnection* linked_ = nullptr;
};

// "Destroy": asks the running driver to end and waits up to `timeoutMs` for it to go.
// True when no driver runs any more.
bool DestroyRunningDriver(const std::filesystem::path& runtimeDir, int timeoutMs);

}  // namespace audio_driver
