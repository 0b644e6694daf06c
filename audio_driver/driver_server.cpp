/*
 * Runs the driver's end of the link. The listener hands each incoming connection to Accept, which
 * sends its frames to OnFrame and its closing to OnClosed, and keeps it in connections_. Link
 * frames decide which single connection is linked_. CopyData frames from that connection go
 * through the DriverCore, whose replies are sent before the Result frame that carries the status.
 * Announce connects out to a waiting program and links it at once, and DestroyRunningDriver is the
 * sending side of the Quit frame.
 */
#include "audio_driver/driver_server.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>

#include "platform/local_socket.h"

namespace audio_driver {

using driver_link::Frame;
using driver_link::FrameConnection;
using driver_link::FrameKind;

DriverServer::DriverServer(DriverCore& core, std::filesystem::path runtimeDir)
    : core_(core), runtimeDir_(std::move(runtimeDir)), window_(driver_link::NewWindowToken()) {}

DriverServer::~DriverServer() {
  // linked_ points at an entry of connections_, so it is cleared before they are destroyed.
  linked_ = nullptr;
  connections_.clear();
}

bool DriverServer::Start() {
  listener_ = std::make_unique<platform::LocalServer>();
  const auto path = runtimeDir_ / driver_link::kDriverSocketName;
  if (!listener_->Listen(path, [this](std::unique_ptr<platform::LocalStream> stream) {
        Accept(std::make_unique<FrameConnection>(std::move(stream)));
      }))
    return false;
  // The socket file's inode is kept so that StillReachable can tell whether the file at that path
  // is still this listener's. If stat fails, the inode stays 0.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) socketInode_ = st.st_ino;
  return true;
}

bool DriverServer::StillReachable() const {
  struct stat st {};
  const auto path = runtimeDir_ / driver_link::kDriverSocketName;
  // A socket file that was removed, or replaced by another driver's, fails the stat or the inode
  // check, so the driver counts itself unreachable.
  return listener_ && listener_->IsListening() && ::stat(path.c_str(), &st) == 0 &&
         S_ISSOCK(st.st_mode) && st.st_ino == socketInode_;
}

void DriverServer::Announce() {
  // Only one program can be linked. The outgoing connection goes through Accept, so its frames and
  // its close are handled like those of an accepted one.
  if (linked_) return;
  auto stream = platform::LocalStream::Connect(runtimeDir_ / driver_link::kProgramSocketName);
  if (!stream) return;
  auto conn = std::make_unique<FrameConnection>(std::move(stream));
  // The reference is taken before ownership moves into connections_.
  FrameConnection& ref = *conn;
  Accept(std::move(conn));
  linked_ = &ref;
  SendLink(ref, driver_link::kConnected);
}

void DriverServer::Stop() {
  if (linked_) SendLink(*linked_, driver_link::kRefused);
  linked_ = nullptr;
  connections_.clear();
  if (listener_) listener_->Close();
}

void DriverServer::Accept(std::unique_ptr<FrameConnection> conn) {
  conn->SetHandlers([this](FrameConnection& c, Frame&& f) { OnFrame(c, std::move(f)); },
                    [this](FrameConnection& c) { OnClosed(c); });
  connections_.push_back(std::move(conn));
}

void DriverServer::SendLink(FrameConnection& to, std::uint32_t code) {
  Frame frame;
  frame.kind = FrameKind::Link;
  frame.a = code;
  frame.b = window_;
  to.Send(frame);
}

void DriverServer::SendResult(FrameConnection& to, std::uint32_t seq, std::int32_t status) {
  Frame frame;
  frame.kind = FrameKind::Result;
  frame.seq = seq;
  frame.a = std::uint32_t(status);
  to.Send(frame);
}

void DriverServer::OnFrame(FrameConnection& from, Frame&& frame) {
  switch (frame.kind) {
    case FrameKind::Link:
      if (frame.a == driver_link::kConnectRequest) {
        // One program at a time; a second one is refused.
        if (!linked_ || linked_ == &from) {
          linked_ = &from;
          SendLink(from, driver_link::kConnected);
        } else {
          SendLink(from, driver_link::kRefused);
        }
      } else if (frame.a == driver_link::kDisconnect && linked_ == &from) {
        linked_ = nullptr;
      }
      // Every Link frame gets a kOk Result, even a refused connect: the refusal travels in the
      // Link frame sent before it.
      SendResult(from, frame.seq, kOk);
      return;
    case FrameKind::CopyData: {
      // Requests from a connection that is not the linked one fail without reaching the core.
      if (linked_ != &from) {
        SendResult(from, frame.seq, kFailed);
        return;
      }
      if (onRequest) onRequest(frame.b, frame.payload);
      // No Result is sent here, so the sender gets no answer to this request.
      if (leavesUnanswered && leavesUnanswered(frame.b)) return;
      std::vector<DriverReply> replies;
      int status = core_.Handle(frame.b, frame.payload, replies);
      // Replies go out in Handle's order, all before the Result, so the program has the data by
      // the time it sees the status.
      for (DriverReply& reply : replies) {
        Frame out;
        out.kind = FrameKind::CopyData;
        out.a = window_;
        out.b = reply.code;
        out.payload = std::move(reply.data);
        from.Send(out);
      }
      SendResult(from, frame.seq, status);
      return;
    }
    case FrameKind::Quit:
      if (onQuit) onQuit();
      return;
    case FrameKind::Result:
      return;
  }
}

void DriverServer::OnClosed(FrameConnection& from) {
  if (linked_ == &from) linked_ = nullptr;
  // The closed connection is dropped; linked_ was cleared first if it pointed there.
  std::erase_if(connections_, [&](const auto& c) { return c.get() == &from; });
}

bool DestroyRunningDriver(const std::filesystem::path& runtimeDir, int timeoutMs) {
  auto stream = platform::LocalStream::Connect(runtimeDir / driver_link::kDriverSocketName);
  // Nothing listens on the driver socket, so no driver runs, which counts as success.
  if (!stream) return true;
  Frame quit;
  quit.kind = FrameKind::Quit;
  if (!stream->Send(driver_link::EncodeFrame(quit))) return false;
  // The running driver closes every connection as it ends: wait for our end to read as closed.
  bool gone = false;
  // Incoming data is ignored; only the close handler matters, and it sets gone.
  stream->SetHandlers([](std::span<const std::uint8_t>) {}, [&gone] { gone = true; });
  auto start = std::chrono::steady_clock::now();
  while (!gone) {
    auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count();
    if (waited >= timeoutMs) break;
    // Waits only for the time left: with timeoutMs 5000 and 1200 ms gone, at most 3800 ms.
    // ReadPending then lets the close handler run.
    stream->WaitReadable(int(timeoutMs - waited));
    stream->ReadPending();
  }
  return gone;
}

}  // namespace audio_driver
