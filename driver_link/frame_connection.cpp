/*
 * Wraps a local stream so that incoming bytes pass through a FrameReader and each complete frame
 * goes to the frame handler. A stream close or a framing error goes to the closed handler. Either
 * handler may destroy this object, so the alive_ flag and a copied handler let the code stop
 * before touching freed members.
 */
#include "driver_link/frame_connection.h"

namespace driver_link {

FrameConnection::FrameConnection(std::unique_ptr<platform::LocalStream> stream)
    : stream_(std::move(stream)) {
  stream_->SetHandlers([this](std::span<const std::uint8_t> data) { OnData(data); },
                       [this] { OnClosed(); });
}

FrameConnection::~FrameConnection() { *alive_ = false; }

void FrameConnection::SetHandlers(FrameHandler onFrame, ClosedHandler onClosed) {
  onFrame_ = std::move(onFrame);
  onClosed_ = std::move(onClosed);
}

bool FrameConnection::Send(const Frame& frame) {
  if (!IsOpen()) return false;
  auto bytes = EncodeFrame(frame);
  return stream_->Send(bytes);
}

void FrameConnection::Close() {
  if (stream_) stream_->Close();
}

void FrameConnection::OnData(std::span<const std::uint8_t> data) {
  std::vector<Frame> frames;
  if (!reader_.Feed(data, frames)) {
    // A peer that breaks the framing is not heard any further.
    Close();
    OnClosed();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  for (Frame& frame : frames) {
    if (onFrame_) onFrame_(*this, std::move(frame));
    // The rest of the batch is not delivered once a handler has destroyed or closed this
    // connection.
    if (alive.expired() || !IsOpen()) return;
  }
}

void FrameConnection::OnClosed() {
  if (onClosed_) {
    // The handler is copied first, because running it may destroy this object and onClosed_ with
    // it.
    ClosedHandler closed = onClosed_;
    closed(*this);
  }
}

}  // namespace driver_link
