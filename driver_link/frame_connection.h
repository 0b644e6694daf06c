#pragma once
// One end of a link connection: a local socket that carries frames. Both the program's link and
// the reference driver use it.
#include <cstdint>
#include <functional>
#include <memory>

#include "driver_link/link_protocol.h"
#include "platform/local_socket.h"

namespace driver_link {

class FrameConnection {
 public:
  // Either handler may destroy the connection.
  using FrameHandler = std::function<void(FrameConnection& from, Frame&& frame)>;
  using ClosedHandler = std::function<void(FrameConnection& from)>;

  explicit FrameConnection(std::unique_ptr<platform::LocalStream> stream);
  ~FrameConnection();
  FrameConnection(const FrameConnection&) = delete;
  FrameConnection& operator=(const FrameConnection&) = delete;

  void SetHandlers(FrameHandler onFrame, ClosedHandler onClosed);
  bool Send(const Frame& frame);
  bool IsOpen() const { return stream_ && stream_->IsOpen(); }
  // The peer as the kernel knows it.
  const platform::PeerCredentials& Peer() const { return stream_->Peer(); }
  // Reads what has already arrived, without waiting for the event loop.
  void ReadPending() {
    if (stream_) stream_->ReadPending();
  }
  // Closes without running the closed handler.
  void Close();

 private:
  void OnData(std::span<const std::uint8_t> data);
  void OnClosed();

  std::unique_ptr<platform::LocalStream> stream_;
  FrameReader reader_;
  FrameHandler onFrame_;
  ClosedHandler onClosed_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace driver_link
