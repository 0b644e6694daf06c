#pragma once
// Unix stream sockets between processes of the same user, read through the UI thread's event
// loop. Peers are identified by the kernel (SO_PEERCRED), not by what they claim; a peer of
// another user is never accepted.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>

class QSocketNotifier;

namespace platform {

struct PeerCredentials {
  pid_t pid = 0;
  uid_t uid = 0;
};

// One connected socket. Incoming bytes are handed to the data handler as they arrive; the closed
// handler runs once when the peer goes away. Either handler may destroy the stream.
class LocalStream {
 public:
  using DataHandler = std::function<void(std::span<const std::uint8_t> data)>;
  using ClosedHandler = std::function<void()>;

  // Connects to a listener of this user. Null on failure; `error` then holds errno (EAGAIN when
  // the listener is busy, ENOENT or ECONNREFUSED when nobody listens).
  static std::unique_ptr<LocalStream> Connect(const std::filesystem::path& path,
                                              int* error = nullptr);
  // Takes over a connected, non-blocking socket.
  explicit LocalStream(int fd);
  ~LocalStream();
  LocalStream(const LocalStream&) = delete;
  LocalStream& operator=(const LocalStream&) = delete;

  void SetHandlers(DataHandler onData, ClosedHandler onClosed);
  // Writes everything; false when the peer is gone or does not take the bytes within 2 s.
  bool Send(std::span<const std::uint8_t> data);
  bool IsOpen() const { return fd_ >= 0; }
  const PeerCredentials& Peer() const { return peer_; }
  // Reads what is pending now without waiting for the event loop (used right after a send
  // whose answer is already due, and by tests).
  void ReadPending();
  // Blocks until bytes or the end of the stream can be read, or `timeoutMs` passes. For a
  // process without an event loop (a command-line word that waits for a peer).
  bool WaitReadable(int timeoutMs);
  // Ends this side's sending, so the peer reads the end of the stream, while its answer or its
  // own close can still be read.
  void FinishSending();
  void Close();

 private:
  void OnReadable();

  int fd_ = -1;
  PeerCredentials peer_;
  QSocketNotifier* notifier_ = nullptr;
  DataHandler onData_;
  ClosedHandler onClosed_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A listening socket. Only peers of the same user reach the accept handler.
class LocalServer {
 public:
  using AcceptHandler = std::function<void(std::unique_ptr<LocalStream> stream)>;

  LocalServer() = default;
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  // Listens at `path`, replacing a socket file that nobody listens on any more. False when a live
  // listener holds the path or the socket cannot be bound.
  bool Listen(const std::filesystem::path& path, AcceptHandler onAccept);
  // Stops listening and removes the socket file.
  void Close();
  bool IsListening() const { return fd_ >= 0; }

 private:
  void OnAcceptable();

  int fd_ = -1;
  std::filesystem::path path_;
  QSocketNotifier* notifier_ = nullptr;
  AcceptHandler onAccept_;
};

// True when the path fits into a socket address.
bool FitsSocketAddress(const std::filesystem::path& path);

}  // namespace platform
