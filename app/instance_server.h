#pragma once
// The running instance's end of the messages between starts, on a local socket in the private
// runtime folder. Each connection carries exactly one 12-byte message and then ends; anything
// else (more bytes, fewer, a peer that stalls) is dropped without effect. Only peers of this
// user get through the socket at all.
#include <QObject>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/instance_message.h"

namespace platform {
class LocalServer;
class LocalStream;
}  // namespace platform

namespace app {

class InstanceServer : public QObject {
  Q_OBJECT
 public:
  using Handler = std::function<void(InstanceRequest)>;

  static constexpr std::size_t kMaxConnections = 8;
  static constexpr int kConnectionTimeoutMs = 2000;

  explicit InstanceServer(Handler handler);
  ~InstanceServer() override;

  // Listens at `socketPath`, replacing a socket file that nobody listens on any more.
  bool Listen(const std::filesystem::path& socketPath);
  void Close();

 private:
  struct Connection {
    std::unique_ptr<platform::LocalStream> stream;
    std::vector<std::uint8_t> bytes;
  };

  void Accept(std::unique_ptr<platform::LocalStream> stream);
  void Finish(std::uint64_t id);

  Handler handler_;
  std::unique_ptr<platform::LocalServer> server_;
  std::map<std::uint64_t, Connection> connections_;  // by serial number
  std::uint64_t nextId_ = 1;
};

}  // namespace app
