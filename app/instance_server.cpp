#include "app/instance_server.h"

#include <QTimer>
#include <optional>

#include "platform/local_socket.h"

namespace app {

InstanceServer::InstanceServer(Handler handler) : handler_(std::move(handler)) {}

InstanceServer::~InstanceServer() { Close(); }

bool InstanceServer::Listen(const std::filesystem::path& socketPath) {
  Close();
  server_ = std::make_unique<platform::LocalServer>();
  if (server_->Listen(socketPath, [this](auto stream) { Accept(std::move(stream)); })) return true;
  server_.reset();
  return false;
}

void InstanceServer::Close() {
  connections_.clear();
  server_.reset();
}

void InstanceServer::Accept(std::unique_ptr<platform::LocalStream> stream) {
  if (connections_.size() >= kMaxConnections) return;  // dropped unheard
  const std::uint64_t id = nextId_++;
  Connection& connection = connections_[id];
  connection.stream = std::move(stream);
  connection.stream->SetHandlers(
      [this, id](std::span<const std::uint8_t> data) {
        Connection& c = connections_.at(id);
        c.bytes.insert(c.bytes.end(), data.begin(), data.end());
        if (c.bytes.size() > kInstanceMessageSize) connections_.erase(id);  // not one message
      },
      [this, id] { Finish(id); });
  // A peer that never finishes its message must not hold a slot.
  QTimer::singleShot(kConnectionTimeoutMs, this, [this, id] { connections_.erase(id); });
}

void InstanceServer::Finish(std::uint64_t id) {
  auto it = connections_.find(id);
  if (it == connections_.end()) return;
  // The message is complete when the peer has finished sending: exactly one request.
  const std::optional<InstanceRequest> request = DecodeInstanceMessage(it->second.bytes);
  connections_.erase(it);
  // The handler may end the program; a copy keeps it alive however far that goes.
  Handler handler = handler_;
  if (request && handler) handler(*request);
}

}  // namespace app
