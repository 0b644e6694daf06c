/*
 * Unix stream sockets that report only peers running under this process's effective user. Both the
 * stream and the server hand their descriptor to a QSocketNotifier, so reading and accepting
 * happen in the event loop. OnReadable and OnAcceptable then drain the socket until it would
 * block. LocalServer builds a LocalStream for each accepted descriptor and drops it unless the
 * kernel-reported uid matches. Handlers may close or destroy the object they run on, so each loop
 * checks fd_ or the alive_ token after every callback.
 */
#include "platform/local_socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// The path must be shorter than sun_path so the zeroed tail keeps a terminating zero; on Linux's
// 108-byte field a 107-byte path fits and a 108-byte one fails.
bool MakeAddress(const std::filesystem::path& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  const std::string& text = path.native();
  if (text.empty() || text.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, text.data(), text.size());
  return true;
}

PeerCredentials ReadPeer(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  PeerCredentials peer;
  // Starts as uid_t(-1) so a failed SO_PEERCRED query does not match the effective uid in the
  // same-user checks.
  peer.uid = uid_t(-1);
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0) {
    peer.pid = cred.pid;
    peer.uid = cred.uid;
  }
  return peer;
}

}  // namespace

bool FitsSocketAddress(const std::filesystem::path& path) {
  sockaddr_un addr;
  return MakeAddress(path, addr);
}

std::unique_ptr<LocalStream> LocalStream::Connect(const std::filesystem::path& path, int* error) {
  int dummy;
  // A null `error` is allowed; the local dummy takes the writes then.
  int& err = error ? *error : dummy;
  sockaddr_un addr;
  if (!MakeAddress(path, addr)) {
    err = ENAMETOOLONG;
    return nullptr;
  }
  // On a non-blocking Unix socket a full listen backlog makes connect fail with EAGAIN instead of
  // waiting.
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    err = errno;
    return nullptr;
  }
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    err = errno;
    ::close(fd);
    return nullptr;
  }
  auto stream = std::make_unique<LocalStream>(fd);
  // Returning nullptr destroys the stream, which closes the descriptor.
  if (stream->Peer().uid != ::geteuid()) {
    err = EACCES;
    return nullptr;
  }
  err = 0;
  return stream;
}

LocalStream::LocalStream(int fd) : fd_(fd) {
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  peer_ = ReadPeer(fd_);
  notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read);
  QObject::connect(notifier_, &QSocketNotifier::activated, [this] { OnReadable(); });
}

LocalStream::~LocalStream() {
  *alive_ = false;
  Close();
}

void LocalStream::SetHandlers(DataHandler onData, ClosedHandler onClosed) {
  onData_ = std::move(onData);
  onClosed_ = std::move(onClosed);
}

void LocalStream::Close() {
  if (notifier_) {
    notifier_->setEnabled(false);
    // deleteLater rather than delete, since Close can run inside the notifier's own activated
    // signal through OnReadable.
    notifier_->deleteLater();
    notifier_ = nullptr;
  }
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

void LocalStream::FinishSending() {
  if (fd_ >= 0) ::shutdown(fd_, SHUT_WR);
}

bool LocalStream::Send(std::span<const std::uint8_t> data) {
  std::size_t done = 0;
  while (done < data.size()) {
    if (fd_ < 0) return false;
    // MSG_NOSIGNAL turns a vanished peer into an EPIPE failure instead of a SIGPIPE.
    ssize_t n = ::send(fd_, data.data() + done, data.size() - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += std::size_t(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // The peer's buffer is full: block until it drains, but not for ever.
      pollfd p{fd_, POLLOUT, 0};
      // Each stall gets its own 2000 ms, so a slow reader that keeps draining can stretch the
      // whole send.
      if (::poll(&p, 1, 2000) <= 0) return false;
      continue;
    }
    return false;
  }
  return true;
}

void LocalStream::ReadPending() { OnReadable(); }

bool LocalStream::WaitReadable(int timeoutMs) {
  // A closed stream reports readable so the caller does not block on it.
  if (fd_ < 0) return true;
  pollfd p{fd_, POLLIN, 0};
  return ::poll(&p, 1, timeoutMs) > 0;
}

void LocalStream::OnReadable() {
  std::weak_ptr<bool> alive = alive_;
  std::uint8_t buffer[4096];
  while (fd_ >= 0) {
    ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    if (n > 0) {
      if (onData_) onData_({buffer, std::size_t(n)});
      // Destruction resets alive_, which expires this weak copy.
      if (alive.expired()) return;  // the handler destroyed the stream
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    // End of stream or a hard error: the peer is gone.
    Close();
    if (onClosed_) {
      // Calls a copy because the handler may destroy the stream and its onClosed_ member.
      ClosedHandler closed = onClosed_;
      closed();
    }
    return;
  }
}

LocalServer::~LocalServer() { Close(); }

bool LocalServer::Listen(const std::filesystem::path& path, AcceptHandler onAccept) {
  Close();
  sockaddr_un addr;
  if (!MakeAddress(path, addr)) return false;
  std::error_code ec;
  // symlink_status judges the entry itself, so a symlink is never treated as a stale socket.
  if (std::filesystem::is_socket(std::filesystem::symlink_status(path, ec))) {
    int err = 0;
    // A successful probe stream is destroyed at once.
    if (LocalStream::Connect(path, &err)) return false;  // somebody listens there
    if (err == EAGAIN) return false;                      // listening but busy
    // Only a socket nobody answered on is removed before binding.
    std::filesystem::remove(path, ec);
  }
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  path_ = path;
  onAccept_ = std::move(onAccept);
  notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read);
  QObject::connect(notifier_, &QSocketNotifier::activated, [this] { OnAcceptable(); });
  return true;
}

void LocalServer::Close() {
  if (notifier_) {
    notifier_->setEnabled(false);
    notifier_->deleteLater();
    notifier_ = nullptr;
  }
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
    std::error_code ec;
    // The file is removed only when a socket was actually bound, so a failed Listen leaves paths
    // alone.
    std::filesystem::remove(path_, ec);
  }
}

void LocalServer::OnAcceptable() {
  for (;;) {
    // One notification may stand for several pending connections, so accepting continues until
    // accept fails.
    int fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR) continue;
      return;
    }
    auto stream = std::make_unique<LocalStream>(fd);
    if (stream->Peer().uid != ::geteuid()) continue;  // another user: dropped unheard
    if (onAccept_) onAccept_(std::move(stream));
    if (fd_ < 0) return;  // the handler closed the server
  }
}

}  // namespace platform
